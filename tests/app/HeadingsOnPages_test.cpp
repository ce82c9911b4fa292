// No printed page ends with a heading: each design of the table, its list of elements,
// specification and list of purchased items formed for print, and its group specification where it
// has executions, read page by page as the page breaks part the formed sheet. A page whose last
// line is a text alone under an empty row (or a stack of them) while the document goes on with the
// records of that group on the next page ends with a heading.
#include "DesignRoad.h"

#include "model/VariantList.h"
#include "writer/SheetRows.h"

#include <QMenu>
#include <cmath>

using namespace designs;

namespace {

enum class Line { Empty, Text, Record };

// A content row of the formed sheet by its printed texts: the side strip's turned captions and
// the white texts that print nothing are not counted.
Line lineOf(const xl::Worksheet& sheet, int r) {
    int texts = 0;
    sheet.grid().forEachCell(xl::Rect{r, 1, r, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
        const xl::Style& style = sheet.styleAt(p);
        if (style.orientation != 0 || style.font.color == xl::kWhite) return;
        if (!sheet.Cells(p.row, p.col).Text().trimmed().isEmpty()) ++texts;
    });
    return texts == 0 ? Line::Empty : texts == 1 ? Line::Text : Line::Record;
}

// The pages that end with a heading, each as "page N: text".
QStringList headingsAtTheFoot(const xl::Worksheet& sheet) {
    // The content rows of every page, those of the content rows' height.
    std::vector<int> breaks(sheet.rowBreaks().begin(), sheet.rowBreaks().end());
    const xl::Range used = sheet.UsedRange();
    breaks.push_back(used.Row() + used.RowsCount());
    std::vector<std::vector<std::pair<int, Line>>> pages;
    int from = 1;
    for (int next : breaks) {
        // The change-registration sheet after the document's pages is none of them.
        bool registration = false;
        sheet.grid().forEachCell(xl::Rect{from, 1, next - 1, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
            registration = registration || sheet.Cells(p.row, p.col).Text().contains(QStringLiteral("регистрации"));
        });
        if (registration) break;
        std::vector<std::pair<int, Line>> rows;
        for (int r = from; r < next; ++r)
            if (std::abs(sheet.rowHeightPoints(r) - sheetrows::kNominalContentRowPoints) <=
                sheetrows::kContentRowTolerance)
                rows.push_back({r, lineOf(sheet, r)});
        pages.push_back(rows);
        from = next;
    }
    QStringList faults;
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
        const auto& rows = pages[p];
        // The page's last text, and the record above it on the page.
        int last = int(rows.size()) - 1;
        while (last >= 0 && rows[size_t(last)].second == Line::Empty)
            --last;
        if (last < 0 || rows[size_t(last)].second == Line::Record) continue;
        int record = last;
        while (record >= 0 && rows[size_t(record)].second != Line::Record)
            --record;
        // A page of texts alone, which no move would help.
        if (record < 0) continue;
        // The texts right under the record carry its name on.
        int text = record + 1;
        while (text <= last && rows[size_t(text)].second == Line::Text)
            ++text;
        if (text > last) continue;
        // The document goes on with records on the following pages: the texts head them.
        bool records = false;
        for (size_t q = p + 1; q < pages.size(); ++q)
            for (const auto& row : pages[q])
                records = records || row.second == Line::Record;
        if (records) faults << QStringLiteral("page %1, row %2").arg(p + 1).arg(rows[size_t(last)].first);
    }
    return faults;
}

class HeadingsOnPages : public DesignRoad, public testing::WithParamInterface<DesignRow> {};

TEST_P(HeadingsOnPages, NoPageEndsWithAHeading) {
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(GetParam(), design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    for (Kind kind : {Kind::List, Kind::Specification, Kind::Purchased})
        generate(main, kind, "0", [&](const xl::Worksheet& sheet) {
            const QStringList faults = headingsAtTheFoot(sheet);
            EXPECT_TRUE(faults.isEmpty()) << kindName(kind) << ":\n  " << faults.join("\n  ").toStdString();
        });
    if (ProductVariants::InUse(DesignState::variants).size() >= 2) {
        Start::OutSpFor = QStringLiteral("0");
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        QAction* sp = main->tbButtons.value(QStringLiteral("sp"));
        ASSERT_TRUE(sp && sp->menu());
        for (QAction* item : sp->menu()->actions())
            if (item->objectName() == u"mnu_gsp") item->trigger();
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        ASSERT_TRUE(Spreadsheet::xlRunning.Workbooks().Count() > before && book && book->ActiveSheet());
        const QStringList faults = headingsAtTheFoot(*book->ActiveSheet());
        EXPECT_TRUE(faults.isEmpty()) << "group specification:\n  " << faults.join("\n  ").toStdString();
        book->Close(false);
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, HeadingsOnPages, testing::ValuesIn(designRows()), designRowName);

} // namespace
