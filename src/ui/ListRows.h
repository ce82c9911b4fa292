#pragma once
// Row behaviours of the window's flat lists that the toolkit does not give as such: check boxes
// that can be hidden while the rows keep their marks and that tell a user's toggle from the
// program's, in-place editing of a row's value that hands the typed text to the window instead of
// the row, and the bold look of a row.
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>
#include <functional>

class QTreeWidget;

class RowChecks : public QStyledItemDelegate {
public:
    // `toggled` runs through the handlers' boundary under the name `handler`.
    RowChecks(QTreeWidget* list, const char* handler, std::function<void(QTreeWidgetItem*)> toggled);
    // Hidden check boxes are neither drawn nor toggled; the marks stay.
    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QTreeWidget* list_;
    const char* handler_;
    std::function<void(QTreeWidgetItem*)> toggled_;
    bool shown_ = true;
};

// Edits the value in a row's first cell; the other cells are captions, never edited: a click on
// one of them edits the row's value.
class RowEdits : public QStyledItemDelegate {
public:
    // `edited` runs through the handlers' boundary under the name `handler`.
    RowEdits(QTreeWidget* list, const char* handler, std::function<void(QTreeWidgetItem*, const QString&)> edited);

protected:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QTreeWidget* list_;
    const char* handler_;
    std::function<void(QTreeWidgetItem*, const QString&)> edited_;
};

// A row of the component list. Its text colour is held once for the whole row (a colour set on
// a cell still wins), and it keeps its texts beside the toolkit's cells, so that rows compare
// their texts in the sort column as the toolkit's rows do without wrapping each in a variant.
class ListRow : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    ListRow() : QTreeWidgetItem(Type) {}
    // Every cell of the row in `ink`, as if it were set on each of the first `columns` cells.
    void setInk(const QBrush& ink, int columns);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    QStringView textAt(int column) const;

    QVariant ink_;
    bool cellInk_ = false;
    QStringList texts_;
};

// What the window's lists keep in a row's first cell beside its text.
namespace RowRole {
enum : int {
    // The row's tag: in lvComp the component's index in the component list, in lvStamp and
    // lvTitlePage ","; on lvComp's header the picture key.
    Tag = Qt::UserRole,
    // In lvComp the component's ItemKey, in lvLoaded the designator letters of the row.
    Key = Qt::UserRole + 1,
    // In lvStamp and lvTitlePage the value as loaded for the document set and for the card set.
    KeptDoc = Qt::UserRole + 2,
    KeptKrr = Qt::UserRole + 3,
};
} // namespace RowRole

namespace ListRows {
bool isBold(const QTreeWidgetItem* row);
void setBold(QTreeWidgetItem* row, bool bold);
} // namespace ListRows
