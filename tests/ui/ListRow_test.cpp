// The component list's row against the toolkit's own row: the same order under every sort and the
// same colours in every cell, whatever order the row's colour and its cells' colours are set in.
#include "ui/ListRows.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kColumns = 4;

// The order of the rows, each told by its column 3, after sorting on `column`.
std::string sortedIds(QTreeWidget& list, int column, Qt::SortOrder order) {
    list.sortByColumn(column, order);
    QStringList ids;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        ids << list.topLevelItem(i)->text(3);
    return ids.join(u' ').toStdString();
}

TEST(ListRow, SortsAsTheToolkitsRow) {
    // The user's language sorts case and signs apart from their codes.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Case, digits, blanks, signs, both alphabets, empty and missing cells, and equal texts whose
    // first order must stay.
    const QList<QStringList> rows{
        {"C10", "Резистор", "", "1"},
        {"c2", "резистор", "x", "2"},
        {"C2", "Конденсатор", "", "3"},
        {"", "", "", "4"},
        {"R1-R3", "Ёмкость", "b", "5"},
        {"R1", " Резистор", "", "6"},
        {"VD1", "Диод", "a", "7"},
        {"V1", "диод", "a", "8"},
        {"C2", "Конденсатор", "", "9"},
        {"X•1", "Ж-12", "", "10"},
        {"Z", "ж12", "", "11"},
        {"01", "Zeta", "", "12"},
        {"C1", "Резистор 10 кОм", "", "13"},
        {"C1", "Резистор 9 кОм", "", "14"},
    };
    QTreeWidget plain;
    QTreeWidget ours;
    for (QTreeWidget* list : {&plain, &ours})
        list->setColumnCount(kColumns);
    for (const QStringList& texts : rows) {
        auto* p = new QTreeWidgetItem(&plain);
        auto* o = new ListRow;
        for (int c = 0; c < kColumns; ++c) {
            // A cell left unset stays without text in both.
            if (c == 2 && texts[c].isEmpty()) continue;
            p->setText(c, texts[c]);
            o->setText(c, texts[c]);
        }
        ours.addTopLevelItem(o);
    }
    for (int column : {0, 1, 2})
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
            EXPECT_EQ(sortedIds(ours, column, order), sortedIds(plain, column, order))
                << "column " << column << (order == Qt::AscendingOrder ? " up" : " down");
    QLocale::setDefault(before);
}

// A step on a row: the row's colour for all its cells, or a colour on one cell.
struct Step {
    int column; // -1: the whole row
    QColor colour;
};

// The toolkit's row given the row's colour cell by cell, as the list did it before.
void apply(QTreeWidgetItem& row, const Step& step) {
    if (step.column >= 0) {
        row.setForeground(step.column, step.colour);
        return;
    }
    for (int c = 0; c < kColumns; ++c)
        row.setData(c, Qt::ForegroundRole, QBrush(step.colour));
}

void apply(ListRow& row, const Step& step) {
    if (step.column >= 0)
        row.setForeground(step.column, step.colour);
    else
        row.setInk(QBrush(step.colour), kColumns);
}

TEST(ListRow, ColoursAsCellByCell) {
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    const QColor grey(128, 128, 128);
    const QColor red(Qt::red);
    const std::vector<std::vector<Step>> cases{
        {{-1, blue}},
        {{-1, blue}, {-1, green}},
        {{-1, blue}, {2, red}},
        {{-1, blue}, {2, red}, {-1, green}},
        {{0, red}, {1, red}, {-1, grey}},
        {{0, red}, {3, green}},
        {{-1, blue}, {2, red}, {2, grey}, {-1, blue}, {1, red}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        QTreeWidget list;
        list.setColumnCount(kColumns);
        auto* plain = new QTreeWidgetItem(&list, {"a", "b", "c", "d"});
        auto* ours = new ListRow;
        ours->setText(kColumns - 1, "d");
        list.addTopLevelItem(ours);
        for (const Step& step : cases[i]) {
            apply(*plain, step);
            apply(*ours, step);
            for (int c = 0; c < kColumns; ++c)
                EXPECT_EQ(ours->data(c, Qt::ForegroundRole), plain->data(c, Qt::ForegroundRole))
                    << "case " << i << ", cell " << c;
        }
    }
}

TEST(ListRow, TellsTheViewOfANewColourOnly) {
    QTreeWidget list;
    list.setColumnCount(kColumns);
    auto* row = new ListRow;
    row->setText(kColumns - 1, "d");
    list.addTopLevelItem(row);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    row->setInk(QBrush(Qt::blue), kColumns);
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex first = changed[0][0].toModelIndex();
    const QModelIndex last = changed[0][1].toModelIndex();
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(first.column(), 0);
    EXPECT_EQ(last.column(), kColumns - 1);
    row->setInk(QBrush(Qt::blue), kColumns);
    EXPECT_EQ(changed.size(), 1);
    row->setInk(QBrush(Qt::green), kColumns);
    EXPECT_EQ(changed.size(), 2);
}

} // namespace
