// The failure-rate estimate: the mean time between failures of each variant in use, from the
// failure rates of the component library.
#include "ui/frmMain.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbNumber.h"
#include "ui/ListRows.h"
#include "ui/VarColumns.h"

#include <QHash>
#include <QLabel>
#include <QTreeWidget>
#include <vector>

namespace {

const QString kPanel = QStringLiteral("Средняя наработка на отказ ");

// Name key of the properties table: blanks removed, upper case.
QString nameKey(const QString& name) {
    QString key = name;
    key.remove(u' ');
    return key.toUpper();
}

// A rate as the library stores it, in either decimal form; a text that is no number reads as 0.
double rateValue(const QString& text) {
    QString number = text.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

QString frmMain::FormatMTBF(double dSummFr) {
    if (dSummFr < 0) return QStringLiteral("?");
    if (dSummFr == 0) return {};
    const double hours = 1e8 / dSummFr;
    const QString whole = vb::Format(hours, QStringLiteral("0"));
    if (whole.size() > 15) return whole;
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += u' ';
        grouped += whole.at(i);
    }
    return grouped;
}

void frmMain::MTBFByVars() {
    if (!Start::ReliabilityCalculate) {
        for (int p = 0; p < lvVars->topLevelItemCount(); ++p) {
            QTreeWidgetItem* row = lvVars->topLevelItem(p);
            row->setText(VarColumn::Hours, variantOf(row).inUse() ? QStringLiteral("—") : QString());
        }
        panelText(QStringLiteral("mtbf"), kPanel + QStringLiteral("(расчет отключен)"));
        return;
    }
    ProductVariants::ProductTable prods;
    QString numbers;
    QString xml;
    ProductVarNums(prods, numbers, xml);
    const qsizetype m = prods.size() - 1;
    std::vector<double> sums(size_t(m + 1), 0.0);
    std::vector<bool> approximate(size_t(m + 1), false);

    // The first row with a rate answers for its name.
    QHash<QString, QString> rates;
    rates.reserve(Start::arrProperties.size());
    for (const QStringList& property : Start::arrProperties) {
        const QString rate = property.value(33);
        if (!rate.isEmpty() && !rates.contains(property.value(0))) rates.insert(property.value(0), rate);
    }

    for (const auto& comp : Common::arrComponents) {
        Progress::YieldToEvents();
        if (!comp || !Common::IsRealComponent(comp->aTitle(), comp->aNote())) continue;
        const QStringList componentNumbers = comp->arrVarNums(Common::arrComponents);
        for (qsizetype a = 0; a <= m; ++a) {
            double& sum = sums[size_t(a)];
            if (sum < 0 || !componentNumbers.contains(prods[a][0])) continue;
            const auto found =
                rates.constFind(nameKey(comp->NaimForListView(prods[a][0], ValueNotation::FromRecord())));
            if (found == rates.constEnd()) {
                sum = -1;
                continue;
            }
            QString text = *found;
            double rate = 0;
            const bool zero = text == u"-" || text == u"—";
            if (!zero) {
                if (text.startsWith(u'~')) {
                    approximate[size_t(a)] = true;
                    text.remove(0, 1);
                }
                rate = rateValue(text);
            }
            if (rate > 0 || zero)
                sum += rate;
            else
                sum = -1;
        }
    }

    if (m > 0) {
        qsizetype a = 0;
        for (int p = 0; p < lvVars->topLevelItemCount(); ++p) {
            QTreeWidgetItem* row = lvVars->topLevelItem(p);
            if (!variantOf(row).inUse() || a > m) {
                row->setText(VarColumn::Hours, QString());
                continue;
            }
            row->setText(VarColumn::Hours,
                         (approximate[size_t(a)] ? QStringLiteral("~") : QString()) + FormatMTBF(sums[size_t(a)]));
            ++a;
        }
        panelText(QStringLiteral("mtbf"), kPanel + QStringLiteral(" см. таблицу"));
        return;
    }
    for (int p = 0; p < lvVars->topLevelItemCount(); ++p)
        lvVars->topLevelItem(p)->setText(VarColumn::Hours, QString());
    const QString hours =
        sums[0] < 0 ? QStringLiteral("?")
                    : (approximate[0] ? QStringLiteral("~") : QString()) + FormatMTBF(sums[0]) + QStringLiteral(" ч");
    panelText(QStringLiteral("mtbf"), kPanel + QStringLiteral("Tо = ") + hours);
}
