#include "ui/ListRows.h"

#include "ui/Guarded.h"

#include <QLineEdit>
#include <QTreeWidget>

RowChecks::RowChecks(QTreeWidget* list, const char* handler, std::function<void(QTreeWidgetItem*)> toggled)
    : QStyledItemDelegate(list), list_(list), handler_(handler), toggled_(std::move(toggled)) {}

void RowChecks::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!shown_) option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

bool RowChecks::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
    if (!shown_ || index.column() != 0) return false;
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && index.data(Qt::CheckStateRole) != before && toggled_)
        guardedHandler(handler_, [&] { toggled_(list_->topLevelItem(index.row())); });
    return handled;
}

RowEdits::RowEdits(QTreeWidget* list, const char* handler, std::function<void(QTreeWidgetItem*, const QString&)> edited)
    : QStyledItemDelegate(list), list_(list), handler_(handler), edited_(std::move(edited)) {}

QWidget* RowEdits::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() == 0) return QStyledItemDelegate::createEditor(parent, option, index);
    // The view is in the middle of opening this cell's editor; the value's opens once it is done.
    const QPersistentModelIndex value = index.siblingAtColumn(0);
    QMetaObject::invokeMethod(
        list_,
        [list = list_, value] {
            if (value.isValid()) list->edit(value);
        },
        Qt::QueuedConnection);
    return nullptr;
}

void RowEdits::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const auto* box = qobject_cast<QLineEdit*>(editor);
    if (box && edited_) guardedHandler(handler_, [&] { edited_(list_->topLevelItem(index.row()), box->text()); });
}

void ListRow::setInk(const QBrush& ink, int columns) {
    const QVariant value = ink;
    if (cellInk_) {
        // Colours set on cells give way, as a colour set on every cell would replace them.
        for (int c = 0; c < columns; ++c)
            QTreeWidgetItem::setData(c, Qt::ForegroundRole, value);
        cellInk_ = false;
        ink_ = value;
        return;
    }
    if (ink_ == value) return;
    ink_ = value;
    emitDataChanged();
}

QVariant ListRow::data(int column, int role) const {
    if (role != Qt::ForegroundRole || cellInk_) return QTreeWidgetItem::data(column, role);
    return ink_;
}

void ListRow::setData(int column, int role, const QVariant& value) {
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0) {
        if (texts_.size() <= column) texts_.resize(column + 1);
        texts_[column] = value.toString();
    }
    if (role == Qt::ForegroundRole && !cellInk_) {
        // From now on the cells hold their own colours: the row's one is copied into them first.
        cellInk_ = true;
        if (ink_.isValid())
            for (int c = 0; c < columnCount(); ++c)
                QTreeWidgetItem::setData(c, Qt::ForegroundRole, ink_);
    }
    QTreeWidgetItem::setData(column, role, value);
}

QStringView ListRow::textAt(int column) const {
    return column >= 0 && column < texts_.size() ? QStringView(texts_[column]) : QStringView();
}

bool ListRow::operator<(const QTreeWidgetItem& other) const {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (other.type() != Type) return QString::localeAwareCompare(textAt(column), other.text(column)) < 0;
    return QString::localeAwareCompare(textAt(column), static_cast<const ListRow&>(other).textAt(column)) < 0;
}

namespace ListRows {

bool isBold(const QTreeWidgetItem* row) {
    return row->font(0).bold();
}

void setBold(QTreeWidgetItem* row, bool bold) {
    for (int c = 0; c < row->columnCount(); ++c) {
        QFont font = row->font(c);
        font.setBold(bold);
        row->setFont(c, font);
    }
}

} // namespace ListRows
