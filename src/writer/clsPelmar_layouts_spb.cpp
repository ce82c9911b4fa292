// Edit layout of the specification with a quantity column per execution.
#include "model/GroupSpecColumns.h"
#include "platform/vb/vb.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

namespace {

using groupspec::kFixedExecutions;
// Executions beyond the fixed ones are laid out to the right of this column, and the link cells
// come after those.
constexpr int kNoteColumn = groupspec::kNote;

} // namespace

// Works from the general to the particular: the whole sheet, then the columns, their headings in
// rows 1 and 2, and last rows 3 to 6. A later setting replaces an earlier one wherever they share
// cells, so the order is part of the result. With an empty sFontName the font size steps here are
// skipped. A blank form (bBlank) gets its headings but neither the sheet's base name nor the link
// to the tree sheet. A failure ends in a message box and leaves the sheet formatted up to that
// point.
void clsPelmar::ColWidthAndHead_SPB(const QString& sFontName, bool bBlank, int nVarsCount) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        QString baseName = sheet.Name();
        // A copy's number is cut off: "ABC(2)" has its bracket at 4 and gives "ABC". A bracket in
        // the first place would leave nothing, so such a name stays whole.
        if (const int bracket = vb::InStr(baseName, QStringLiteral("(")); bracket > 1)
            baseName = vb::Left(baseName, bracket - 1);
        const bool withFont = !sFontName.isEmpty();
        const auto size = [&](float a, float c, float g, float n) {
            return FontSizeByFontName(sFontName, a, c, g, n, 0);
        };
        const auto head = [&](int column) { return sheet.Columns(column).Resize(2, 1); };
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);

        // The column is set before its heading because the heading's two cells belong to the
        // column. The other way round, the column's sizes 11, 12, 14, 12 would overwrite the
        // heading's 9, 9, 12, 11.
        xl::Range column = sheet.Columns(1);
        column.setColumnWidth(3);
        column.setHorizontalAlignment(xl::xlCenter);
        if (withFont) column.Font().setSize(size(11, 12, 14, 12));
        xl::Range heading = head(1);
        if (withFont) heading.Font().setSize(size(9, 9, 12, 11));
        heading.setVerticalAlignment(sFontName == QLatin1String("Arial") ? xl::xlCenter : xl::xlBottom);
        heading.Merge();
        heading.setOrientation(90);
        heading.Cells(1, 1).setValue(QStringLiteral("Формат"));

        column = sheet.Columns(2);
        column.setColumnWidth(3);
        if (withFont) column.Font().setSize(size(12, 14, 14, 14));
        heading = head(2);
        if (withFont) heading.Font().setSize(size(11, 14, 16, 14));
        heading.setOrientation(90);
        heading.setHorizontalAlignment(xl::xlCenter);
        heading.Merge();
        heading.Cells(1, 1).setValue(QStringLiteral("Зона"));
        heading.setVerticalAlignment(xl::xlCenter);

        column = sheet.Columns(3);
        column.setColumnWidth(4);
        column.setHorizontalAlignment(xl::xlCenter);
        if (withFont) column.Font().setSize(size(12, 14, 14, 14));
        column.setShrinkToFit(true);
        heading = head(3);
        heading.setOrientation(90);
        if (withFont) heading.Font().setSize(size(12, 14, 16, 14));
        heading.Merge();
        heading.Cells(1, 1).setValue(QStringLiteral("Поз."));
        heading.setVerticalAlignment(xl::xlCenter);

        const auto centredHeading = [&](int col, double width, const QString& text) {
            sheet.Columns(col).setColumnWidth(width);
            xl::Range h = head(col);
            h.setHorizontalAlignment(xl::xlCenter);
            h.Merge();
            h.Cells(1, 1).setValue(text);
            h.setVerticalAlignment(xl::xlCenter);
        };
        // Left alignment has to precede centredHeading, which then centres the two heading cells
        // alone.
        sheet.Columns(4).setHorizontalAlignment(xl::xlLeft);
        sheet.Columns(4).setShrinkToFit(true);
        centredHeading(4, 30, QStringLiteral("Обозначение"));
        centredHeading(5, 32, QStringLiteral("Наименование"));

        xl::Range executions = sheet.Columns("F:O");
        executions.setColumnWidth(4.5);
        executions.setVerticalAlignment(VerticAlignByUser());
        executions.setHorizontalAlignment(xl::xlCenter);
        // Covers F to T in rows 1 to 4 and replaces the user's vertical alignment there, set two
        // steps earlier.
        sheet.Range("F1").Resize(4, 15).setVerticalAlignment(xl::xlCenter);
        // The ten columns share one line of heading in two merged halves: the quantity heading is
        // pushed right up to column I, and the base name with its hyphen starts at the left of J,
        // so the two read on as one text.
        xl::Range group = sheet.Range("F1:I1");
        group.setHorizontalAlignment(xl::xlRight);
        group.Merge();
        group.Cells(1, 1).setValue(QString::fromUtf8(groupspec::kQuantityHeading));
        group = sheet.Range("J1:O1");
        group.Merge();
        group.setHorizontalAlignment(xl::xlLeft);
        if (!bBlank) WriteText(group.Cells(1, 1), baseName + "-");
        xl::Range numbers = sheet.Range("F2:O2");
        // Text format keeps an execution number such as 01 from turning into 1.
        numbers.setNumberFormat(QStringLiteral("@"));
        numbers.setHorizontalAlignment(xl::xlCenter);

        if (bBlank) sheet.Columns(kNoteColumn).setHorizontalAlignment(xl::xlLeft);
        centredHeading(kNoteColumn, 15, QStringLiteral("Примечание"));

        // With ten fixed executions and nVarsCount 13, extra is 3: those take the three columns
        // after the note, and linkColumn is the fourth. Fewer than ten give 0, not a negative
        // count.
        const int extra = std::max(0, nVarsCount - kFixedExecutions);
        for (int i = 1; i <= extra; ++i) {
            column = sheet.Columns(kNoteColumn + i);
            column.setColumnWidth(4.5);
            sheet.Cells(2, kNoteColumn + i).setNumberFormat(QStringLiteral("@"));
            column.setVerticalAlignment(xl::xlCenter);
        }

        // The link cells follow the last execution column, so that more than ten executions keep
        // their row-2 numbers.
        const int linkColumn = kNoteColumn + 1 + extra;
        // SetHyperlinkHead takes its font from the cell to the left, here the one in linkColumn,
        // so SpisLink goes first.
        SpisLink(sheet, sFontName, linkColumn, 2);
        if (!bBlank)
            SetHyperlinkHead(head(linkColumn + 1), sFontName, {}, SheetSubAddress(spis::kTreeName), spis::kTreeName);
        head(linkColumn + 2).Merge();
        head(linkColumn + 3).Merge();
        heading = head(linkColumn + 4);
        heading.Merge();
        heading.setHorizontalAlignment(xl::xlCenter);
        heading.setVerticalAlignment(xl::xlCenter);

        sheet.Rows(1).setRowHeight(20);
        sheet.Rows(2).setRowHeight(23);
        // Set after the columns, as the crossing cells keep the last value: the column's 11 in
        // A3:A5 becomes 12.
        xl::Range rows = sheet.Rows("3:5");
        rows.setRowHeight(15);
        rows.setOrientation(90);
        rows.setShrinkToFit(true);
        if (withFont) rows.Font().setSize(size(12, 14, 14, 14));
        rows.setVerticalAlignment(xl::xlCenter);
        rows.setHorizontalAlignment(xl::xlCenter);
        // Row 6 gets no font size or alignment here and keeps those of its columns.
        rows = sheet.Rows(6);
        rows.setRowHeight(57);
        rows.setOrientation(90);
        rows.setShrinkToFit(true);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_SPB: "), e);
    }
}
