// Headings kept with the rows they head: a heading, or a stack of them, that a sheet of the form
// would end with moves to the next sheet together with its group's first row, for every kind of
// document alike, before the edit sheet is cut into sheets.
#include "platform/excel/Worksheet.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

#include <vector>

namespace {

// A row of the edit sheet by the texts in its cells: none; one (a heading, a line of a text, the
// next line of a record's name); several (a record).
enum class Line { Empty, Text, Record };

Line lineOf(const xl::Worksheet& sheet, int r) {
    int texts = 0;
    sheet.grid().forEachCell(xl::Rect{r, 1, r, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
        if (texts < 2 && !sheet.Cells(p.row, p.col).Text().trimmed().isEmpty()) ++texts;
    });
    return texts == 0 ? Line::Empty : texts == 1 ? Line::Text : Line::Record;
}

// The rows from `first` to the last one with text: what each holds, and whether it is a heading,
// a text row under an empty row, the table's top or another heading; a text row right under a
// record or a record's next line carries the record on.
struct Rows {
    int first = 0;
    std::vector<Line> lines;
    std::vector<bool> headings;

    Rows(const xl::Worksheet& sheet, int firstRow, int lastRow) : first(firstRow) {
        for (int r = firstRow; r <= lastRow; ++r) {
            const Line line = lineOf(sheet, r);
            const bool top = r == firstRow || lines.back() == Line::Empty || headings.back();
            lines.push_back(line);
            headings.push_back(line == Line::Text && top);
        }
    }
    int last() const { return first + int(lines.size()) - 1; }
    Line line(int r) const { return lines[size_t(r - first)]; }
    bool emptyOrHeading(int r) const { return line(r) == Line::Empty || headings[size_t(r - first)]; }
    // Empty rows put in at r: what stands below keeps what it is.
    void insertEmpty(int r, int count) {
        lines.insert(lines.begin() + (r - first), size_t(count), Line::Empty);
        headings.insert(headings.begin() + (r - first), size_t(count), false);
    }
};

} // namespace

void clsPelmar::KeepHeadingsWithRows(xl::Worksheet& sheet, const sheetrows::SheetRows& pages, int from) {
    const int top = pages.firstContentRow();
    Rows rows(sheet, top, LastTextRow(sheet));
    for (int end = pages.lastRowOfSheet1(); end < rows.last(); end += pages.nextContentRows) {
        const int sheetFirst = end == pages.lastRowOfSheet1() ? top : end - pages.nextContentRows + 1;
        if (sheetFirst < from) continue;
        // The headings and empty rows the sheet ends with, from the first heading among them.
        int run = end;
        while (run >= sheetFirst && rows.emptyOrHeading(run))
            --run;
        int heading = run + 1;
        while (heading <= end && rows.line(heading) == Line::Empty)
            ++heading;
        // None, or a sheet of headings alone, which no move would help.
        if (heading > end || run < sheetFirst) continue;
        // Only the headings of a group that begins on the next sheet: the closing notes stay.
        int next = end + 1;
        while (next <= rows.last() && rows.emptyOrHeading(next))
            ++next;
        if (next > rows.last() || rows.line(next) != Line::Record) continue;
        const QString moved = QStringLiteral("%1:%2").arg(heading).arg(end);
        sheet.Rows(moved).Insert(xl::xlShiftDown);
        xl::Range fillers = sheet.Rows(moved);
        fillers.setRowHeight(sheetrows::kContentRowPoints);
        fillers.setOrientation(0);
        rows.insertEmpty(heading, end - heading + 1);
    }
}
