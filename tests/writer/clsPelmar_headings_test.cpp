// A heading is never the last line of a printed page: in every kind of document a group's heading
// that would end a sheet goes to the next one with the group's first row, in the workbook's page
// breaks; the closing notes, which head no group, stay where they fall.
#include "platform/excel/Workbook.h"
#include "writer/FrameTestSupport.h"

#include <algorithm>

namespace {

// An edit layout by its columns: the record's number or designator, the name, the quantity.
struct Kind {
    int sod;
    const char* form;
    int keyColumn, nameColumn, qtyColumn;
};
const Kind kKinds[] = {
    {PE_EDIT, "ListOfElements", 1, 2, 3},
    {SPA_EDIT, "Specification", 3, 5, 6},
    {VPA_EDIT, "PurchasedItems", 3, 2, 7},
    {SPB_EDIT, "GroupSpecification", 4, 5, 6},
};

class HeadingsTest : public FrameTest, public testing::WithParamInterface<Kind> {
protected:
    HeadingsTest() { writer.DocumentBlank(sheet, GetParam().sod, QStringLiteral("Arial"), false, 2); }

    const sheetrows::SheetRows& pages() const { return *sheetrows::editRowsOf(GetParam().sod); }

    void record(int r, const QString& name) {
        const Kind& k = GetParam();
        sheet->Cells(r, k.keyColumn).setValue(QStringLiteral("К%1").arg(r));
        sheet->Cells(r, k.nameColumn).setValue(name);
        sheet->Cells(r, k.qtyColumn).setValue(1.0);
        sheet->Rows(r).setRowHeight(26);
    }
    void line(int r, const QString& text) {
        sheet->Cells(r, GetParam().nameColumn).setValue(text);
        sheet->Rows(r).setRowHeight(26);
    }
    // Records from the first content row to `last`.
    void records(int last) {
        for (int r = pages().firstContentRow(); r <= last; ++r)
            record(r, QStringLiteral("Изделие %1").arg(r));
    }

    void form() {
        clsPelmar::FormingArgs args;
        args.sFontName = QStringLiteral("Arial");
        args.bForPrint = true;
        int count = 0;
        bool events = false;
        writer.Forming(&ad, *sheet, args, count, events);
    }

    // The printed page of the formed row holding the text, 0 where none does.
    int pageOf(const QString& wanted) const {
        int row = 0;
        sheet->grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
            if (row == 0 && sheet->Cells(p.row, p.col).Text() == wanted) row = p.row;
        });
        if (row == 0) return 0;
        const auto& breaks = sheet->rowBreaks();
        return 1 + int(std::count_if(breaks.begin(), breaks.end(), [&](int b) { return b <= row; }));
    }
};

TEST_P(HeadingsTest, AHeadingAtASheetsFootGoesOverWithItsGroup) {
    const int end = pages().lastRowOfSheet1();
    struct Case {
        const char* what;
        int headings; // stacked above the group, the last on the sheet's last row
    };
    for (const Case c : {Case{"one heading", 1}, Case{"two stacked", 2}}) {
        SCOPED_TRACE(c.what);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        writer.DocumentBlank(sheet, GetParam().sod, QStringLiteral("Arial"), false, 2);
        const int first = end - c.headings + 1;
        records(first - 2);
        for (int h = 0; h < c.headings; ++h)
            line(first + h, QStringLiteral("Заголовок %1").arg(h + 1));
        for (int r = end + 1; r <= end + 4; ++r)
            record(r, QStringLiteral("Изделие группы %1").arg(r));
        form();
        EXPECT_EQ(boxes.prompts(), QStringList());
        const int group = pageOf(QStringLiteral("Изделие группы %1").arg(end + 1));
        EXPECT_EQ(group, 2);
        for (int h = 0; h < c.headings; ++h)
            EXPECT_EQ(pageOf(QStringLiteral("Заголовок %1").arg(h + 1)), group) << h;
        EXPECT_EQ(pageOf(QStringLiteral("Изделие %1").arg(first - 2)), 1);
    }
}

TEST_P(HeadingsTest, ClosingNotesOverASheetEndStay) {
    const int end = pages().lastRowOfSheet1();
    records(end - 2);
    for (int r = end; r <= end + 2; ++r)
        line(r, QStringLiteral("%1 Примечание").arg(r - end + 1));
    form();
    EXPECT_EQ(pageOf(QStringLiteral("1 Примечание")), 1);
    EXPECT_EQ(pageOf(QStringLiteral("2 Примечание")), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeadingsTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.form); });

} // namespace
