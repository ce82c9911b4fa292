// Upkeep of the content rows of an edit layout: one row inserted in the content format, and the
// rows of other heights that a formed sheet leaves behind removed.
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "writer/RecordLines.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <cmath>

namespace {

// Allows 0.4 points either way: for a nominal 20, 20.3 is normal and 20.5 is not. A height of 0 is
// not normal.
bool isNormalHeight(double height) {
    return height > 0 &&
           std::fabs(static_cast<float>(height) - static_cast<float>(sheetrows::kNominalContentRowPoints)) <= 0.4f;
}

} // namespace

// The new row takes number r and the old one moves down. With oRng given, r counts within that
// range.
void clsPelmar::RowInsert(xl::Worksheet& oWorksheet, int r, const QString& sFontName, xl::Range oRng) {
    const xl::Range rows = oRng.isNothing() ? oWorksheet.Rows() : oRng.Rows();
    QString fontName = sFontName;
    // The name is read before the insertion, since afterwards Rows(r) is the new row.
    if (fontName.isEmpty()) {
        const std::optional<QString> name = rows.Rows(r).Font().Name();
        if (!name) throw vb::Error(vb::errTypeMismatch, QStringLiteral("В строке разные шрифты"));
        fontName = *name;
    }
    rows.Rows(r).Insert(xl::xlShiftDown);

    // An inserted row takes over the format of its neighbour, so a heading's bold, underline or
    // fill would carry on into it unless reset here.
    xl::Range row = rows.Rows(r);
    row.setRowHeight(sheetrows::kContentRowPoints);
    row.Interior().setPattern(xl::xlPatternNone);
    row.setVerticalAlignment(VerticAlignByUser());
    row.setOrientation(0);
    row.setWrapText(false);
    xl::Font font = row.Font();
    font.setBold(false);
    font.setColorIndex(xl::xlAutomatic);
    font.setUnderline(xl::xlUnderlineStyleNone);
    font.setName(fontName);
    font.setSize(SizeOf(fontName, recordlines::kContentSizes));
}

void clsPelmar::DeleteRowsNot26(int rFirst) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        const xl::Range used = sheet.UsedRange();
        const int last = std::max(used.RowsCount(), used.Row() + used.RowsCount() - 1);
        // Goes from the bottom up, so a deletion does not move the rows still to be checked.
        for (int i = last; i >= rFirst; --i) {
            const double height = sheet.rowHeightPoints(i);
            if (height <= 0 || isNormalHeight(height)) continue;
            // Adjoining odd rows go in one deletion: if 12 to 14 are odd, i = 14 takes first back
            // to 12, rows 12:14 are deleted, and the loop goes on at 11.
            int first = i;
            while (first > rFirst && !isNormalHeight(sheet.rowHeightPoints(first - 1)))
                --first;
            sheet.Rows(QStringLiteral("%1:%2").arg(first).arg(i)).Delete();
            i = first;
        }
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("DeleteRowsNot26") + vb::vbCrLf + vb::vbCrLf, e);
    }
}
