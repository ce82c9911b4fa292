// The check after the reading: every entry of the list against the records loaded from it, so
// that a list written in a way no rule of the reader foresaw is told, not misread in silence.
#include "import/Common_import.h"
#include "import/WorkWithEX.h"
#include "model/DbxUtils.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

#include <algorithm>

#include <QHash>

#include <cmath>

namespace WorkWithEX {

namespace {

// Blanks and letter case aside, and the alphabet of look-alike letters.
QString comparable(const QString& text) {
    return FoldLookAlikes(QString(text).remove(QLatin1Char(' ')));
}

// The rows where the blocks of the executions begin: under the title of their section, every row
// that holds a designation alone ("АБВГ.468179.001-01").
std::vector<int> ExecutionBlockStarts(const CellTable& arrCells) {
    static const QRegularExpression designation(QStringLiteral("^\\S+\\.\\d{3}(-\\d{2,3})?$"));
    std::vector<int> starts;
    bool bSection = false;
    for (int r = 2; r <= arrCells.RowCount(); ++r) {
        if (arrCells.RowIsBlank(r)) continue;
        const QString sName = vb::Trim(arrCells.Text(r, nColName));
        if (!bSection) {
            bSection = sName == kPeda;
            continue;
        }
        if (arrCells.Text(r, nColRefDes).isEmpty() && arrCells.Text(r, nColQty).isEmpty() &&
            designation.match(sName).hasMatch())
            starts.push_back(r);
    }
    return starts;
}

} // namespace

QString EntryRowText(const CellTable& arrCells, const ListEntry& entry) {
    const auto& [row, typed] =
        entry.typed.isEmpty() ? std::pair<int, QString>{entry.nFirstRow, QString()} : entry.typed.front();
    return QStringLiteral("строка ") + QString::number(arrCells.SheetRow(row)) + QStringLiteral(": ") + typed;
}

QStringList CheckLoadedEntries(const CellTable& arrCells, const std::vector<ListEntry>& entries) {
    // A designator is written once in a list, or once in each execution's block of its own.
    const std::vector<int> blocks = ExecutionBlockStarts(arrCells);
    QHash<QString, int> listed; // designator and block
    for (const ListEntry& entry : entries) {
        const auto block = std::upper_bound(blocks.cbegin(), blocks.cend(), entry.nFirstRow) - blocks.cbegin();
        for (const QString& one : entry.sRefDes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ++listed[one + QLatin1Char('|') + QString::number(block)];
    }
    const auto& arrComponents = Common::arrComponents;
    QStringList lines;
    for (const ListEntry& entry : entries) {
        const auto block = std::upper_bound(blocks.cbegin(), blocks.cend(), entry.nFirstRow) - blocks.cbegin();
        const QStringList refDes = entry.sRefDes.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QStringList repeated;
        for (const QString& one : refDes)
            if (listed.value(one + QLatin1Char('|') + QString::number(block)) > 1 && !repeated.contains(one))
                repeated << one;
        QStringList why;
        if (!repeated.isEmpty())
            why << QStringLiteral("записаны в списке не один раз: ") + repeated.join(QStringLiteral(", "));
        // Designators not read are named already, with the quantity they leave short.
        if (entry.nQty >= 0 && entry.nUnreadable == 0 && std::lround(entry.nQty) != refDes.size())
            why << QStringLiteral("количество %1, а позиционных обозначений %2")
                       .arg(vb::CStr(entry.nQty))
                       .arg(refDes.size());
        const clsComponentSCH* comp =
            entry.nRecord < arrComponents.size() ? arrComponents[entry.nRecord].get() : nullptr;
        if (comp && !refDes.isEmpty() && !entry.sFirstName.isEmpty()) {
            const QString sLoaded = comp->aTitle() + comp->aType1() + comp->aAddit() + comp->aDocum();
            if (!comparable(sLoaded).contains(comparable(entry.sFirstName)))
                why << QStringLiteral("наименование «%1» загружено как «%2»")
                           .arg(entry.sFirstName,
                                DbxUtils::CollapseSpaces(comp->aTitle() + QLatin1Char(' ') + comp->aType1() +
                                                         QLatin1Char(' ') + comp->aAddit() + QLatin1Char(' ') +
                                                         comp->aDocum()));
        }
        if (!why.isEmpty())
            lines << EntryRowText(arrCells, entry) + QStringLiteral(" — ") + why.join(QStringLiteral("; "));
    }
    return lines;
}

} // namespace WorkWithEX
