// The component list's widths as the window's width changes: on a wide window a long note shows
// whole beside the names, the names and notes filling the list; on a narrow one each keeps its
// designed width at least.
#include "core/API.h"
#include "ui/CompColumns.h"
#include "ui/NameColumn.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

int textWidth(const QTreeWidget& list, int column) {
    return static_cast<const QAbstractItemView&>(list).sizeHintForColumn(column);
}

TEST(NameColumn, TheNotesTakeTheSpareWidthAsFarAsTheirTextNeeds) {
    QTreeWidget list;
    list.setColumnCount(CompColumn::Count);
    list.header()->setStretchLastSection(false);
    for (int c = 0; c < CompColumn::Count; ++c)
        list.setColumnWidth(c, API::TwipsToPixelsX(kCompColumns[size_t(c)].width));
    auto* row = new QTreeWidgetItem(&list);
    row->setText(CompColumn::Naim, QStringLiteral("Конденсатор К10-17в 0,1 мкФ"));
    row->setText(CompColumn::Note, QStringLiteral("Не устанавливается в исполнениях 01, 02, 03 и 04"));
    const int namesDesigned = API::TwipsToPixelsX(kCompColumns[CompColumn::Naim].width);
    const int notesDesigned = API::TwipsToPixelsX(kCompColumns[CompColumn::Note].width);
    struct Case {
        int width;
        bool noteWhole;
    };
    for (const Case c : {Case{1900, true}, Case{900, false}, Case{2400, true}}) {
        SCOPED_TRACE(c.width);
        list.resize(c.width, 300);
        list.show();
        NameColumn::shareWithNotes(&list);
        const int notes = list.columnWidth(CompColumn::Note);
        EXPECT_EQ(notes >= textWidth(list, CompColumn::Note), c.noteWhole) << notes;
        EXPECT_GE(notes, notesDesigned);
        EXPECT_GE(list.columnWidth(CompColumn::Naim), std::min(namesDesigned, textWidth(list, CompColumn::Naim)));
        if (c.noteWhole) {
            EXPECT_EQ(list.header()->length(), list.viewport()->width());
        }
    }
}

} // namespace
