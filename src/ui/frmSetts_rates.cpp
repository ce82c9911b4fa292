// The failure-rate list: one row per component name of the loaded design with its stored rate; an
// administrator edits a rate with F2 and it is stored at once.
#include "ui/frmSetts.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

QString nameKey(const QString& name) {
    return QString(name).remove(u' ').toUpper();
}

void rowColour(QTreeWidgetItem* row, bool red) {
    const QBrush brush = red ? QBrush(QColor(255, 0, 0)) : QApplication::palette().text();
    for (int c = 0; c < row->columnCount(); ++c)
        row->setForeground(c, brush);
}

} // namespace

QString frmSetts::storedRate(const QString& key) const {
    return rates_.value(key);
}

void frmSetts::fillFailureRates(const PropertiesTable& table) {
    // The first non-empty rate of each name, looked up by key rather than by a walk per component.
    rates_.clear();
    for (const QStringList& row : table)
        if (row.size() > 33 && !row[33].isEmpty() && !rates_.contains(row[0])) rates_.insert(row[0], row[33]);
    QList<QTreeWidgetItem*> rows;
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        const QString title = comp->aTitle();
        if (title.isEmpty() || title == u"No Title") continue;
        QStringList numbers = comp->arrVarNums(Common::arrComponents);
        if (numbers.isEmpty()) numbers << QString();
        for (const QString& number : numbers) {
            const QString name = comp->NaimForListView(number, ValueNotation::FromRecord());
            const QString key = nameKey(name);
            if (frRows_.contains(key)) continue;
            auto* row = new QTreeWidgetItem;
            row->setText(0, QStringLiteral("?"));
            row->setText(1, name);
            row->setData(0, Qt::UserRole, key);
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            const QString rate = storedRate(key);
            if (rate.isEmpty())
                rowColour(row, true);
            else
                row->setText(0, rate);
            frRows_.insert(key, row);
            rows << row;
        }
    }
    rateEditing_ = true;
    lvFr->addTopLevelItems(rows);
    rateEditing_ = false;
}

void frmSetts::lvFr_KeyUp(int key) {
    if (key != Qt::Key_F2) return;
    QTreeWidgetItem* row = lvFr->currentItem();
    // Editing works on the selected row and needs the administrator right.
    if (!row || !row->isSelected() || !Start::bIsAdmin) return;
    lvFr->editItem(row, 0);
}

void frmSetts::lvFr_AfterLabelEdit(QTreeWidgetItem* row, const QString& text) {
    QString t = text;
    const int tilde = vb::InStr(t, QStringLiteral("~"));
    const bool dash = vb::Like(t, QStringLiteral("[-—]"));
    if (dash)
        t = QStringLiteral("1");
    else if (tilde > 0)
        t = vb::Mid(t, 2);
    // A rate reads with a decimal comma or point, whatever the machine's locale.
    const QString number = QString(t).replace(u'.', u',');
    // A number beyond single precision fails to convert and is refused like any other bad number.
    float value = 0.0f;
    if (vb::IsNumeric(number)) guarded([&] { value = vb::CSng(number); });
    rateEditing_ = true;
    if (value > 0) {
        t = vb::Format(double(value), QStringLiteral("0.0000"));
        if (dash)
            t = QStringLiteral("—");
        else if (tilde > 0)
            t = u'~' + t;
        row->setText(0, t);
        const int stored =
            Start::oPCADMSEDB->FailureRateUpdate(row->data(0, Qt::UserRole).toString(), t, Start::sCmpu, Start::sUser);
        if (stored > 0) {
            const PropertiesTable table = Start::oPCADMSEDB->ArrayProperties(true);
            // A failed read never replaces the table the whole program holds.
            if (!table.isEmpty()) Start::arrProperties = table;
            rowColour(row, false);
        } else {
            rowColour(row, true);
        }
    } else {
        row->setText(0, text);
        rowColour(row, true);
    }
    rateEditing_ = false;
}

void frmSetts::lvFr_ColumnClick(int column) {
    const Qt::SortOrder order =
        lvFr->header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvFr->sortItems(column, order);
}
