// Waits here: no window turns a formed sheet back; the writer offers it.
// Turning a formed sheet back into the edit layout of its kind: the frames, title blocks, side
// strip and grid columns go, the content rows stay and the kind's headings are laid again.
#include "platform/error/VbError.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <cmath>
#include <optional>

namespace {

// A form of no known kind is turned back as an A4 one.
const sheetrows::SheetRows& rowsOf(int code) {
    const sheetrows::SheetRows* rows = sheetrows::sheetRowsOf(code);
    return rows ? *rows : sheetrows::kA4;
}

// A content row whose height the user changed keeps its text: the content rows of the first sheet
// and of every sheet that repeats the heading get the content height before rows are deleted by height.
void keepContentRows(xl::Worksheet& sheet, int code) {
    const sheetrows::SheetRows& f = rowsOf(code);
    const int firstContentRow = f.formedFirstContentRow();
    sheet.Rows(QStringLiteral("%1:%2").arg(firstContentRow).arg(firstContentRow + f.firstContentRows - 1))
        .setRowHeight(sheetrows::kContentRowPoints);
    const xl::Range used = sheet.UsedRange();
    // The used range need not start at row 1, so its first row enters the sum.
    const int lastRow = used.Row() + used.RowsCount() - 1;
    const int from = firstContentRow + f.firstContentRows;
    if (lastRow < from) return;
    const xl::ValueArray heading =
        xl::Range(&sheet, xl::Rect{f.formedHeadRow, f.formedFirstColumn, f.formedHeadRow, f.formedLastColumn})
            .Values2();
    const xl::ValueArray rows =
        xl::Range(&sheet, xl::Rect{from, f.formedFirstColumn, lastRow, f.formedLastColumn}).Values2();
    const int width = f.formedLastColumn - f.formedFirstColumn + 1;
    // The distance from a heading row to the first content row below it, taken from the first
    // sheet and applied to every later one.
    const int offset = firstContentRow - f.formedHeadRow;
    for (int i = 1; i <= rows.rows(); ++i) {
        bool same = true;
        for (int c = 1; c <= width && same; ++c)
            same = rows(i, c) == heading(1, c);
        if (!same) continue;
        // If the later rows start at 25 and the offset is 2, a match at i = 4 is sheet row 28 and
        // its content starts at 30.
        const int first = from + i - 1 + offset;
        sheet.Rows(QStringLiteral("%1:%2").arg(first).arg(first + f.nextContentRows - 1))
            .setRowHeight(sheetrows::kContentRowPoints);
        // Jumps over the block just handled. With offset 2 and 25 content rows, i goes from 4 to
        // 30, the loop makes it 31, and the search resumes at sheet row 55, right below rows 30 to
        // 54.
        i += offset + f.nextContentRows - 1;
    }
}

// The columns in which no cell shows text, as runs from the right, so each run goes at once.
void deleteEmptyColumns(xl::Worksheet& sheet) {
    const xl::Range used = sheet.UsedRange();
    const int last = used.Column() + used.ColumnsCount() - 1;
    std::vector<bool> shown(size_t(last) + 1, false);
    // Goes by the displayed text, so a column counts as shown as soon as one cell displays
    // something, even a single blank. DisbandGroupHeading relies on this to keep columns.
    sheet.grid().forEachCell(
        xl::Rect{1, 1, used.Row() + used.RowsCount() - 1, last}, [&](xl::CellPos p, const xl::Cell&) {
            if (!shown[size_t(p.col)])
                shown[size_t(p.col)] = !xl::Range(&sheet, xl::Rect{p.row, p.col, p.row, p.col}).Text().isEmpty();
        });
    // Going from right to left keeps the numbers of the columns still to be visited valid after
    // each deletion. With text in columns 1, 2 and 5 of 6, column 6 goes first, then 3 and 4
    // together.
    for (int c = last; c >= 1; --c) {
        if (shown[size_t(c)]) continue;
        int first = c;
        while (first > 1 && !shown[size_t(first - 1)])
            --first;
        sheet.Range(xl::Range(&sheet, xl::Rect{1, first, 1, first}), xl::Range(&sheet, xl::Rect{1, c, 1, c}))
            .EntireColumn()
            .Delete();
        c = first;
    }
}

// Every row of column D whose cell contains the text, each once: merged over D:E.
template <class Each>
void forEachFoundInD(xl::Worksheet& sheet, const QString& what, Each each) {
    const xl::Range column = sheet.Columns(4);
    const xl::Range first = column.Find({what});
    if (first.isNothing()) return;
    xl::Range found = first;
    // FindNext wraps round to the top, and the return to the first row found ends the loop. The
    // callback must therefore leave the text in column D; the ones used here only format and
    // merge.
    do {
        each(found.Row());
        found = column.FindNext(found);
    } while (!found.isNothing() && found.Row() != first.Row());
}

void dropName(xl::Worksheet& sheet, const QString& name) {
    try {
        sheet.Names().Item(name).Delete();
    } catch (const std::exception&) {
        // Never added: nothing to drop.
    }
}

} // namespace

// Turns the given sheet back, or the active one if none is given, which the caller then gets in
// oWorksheet. The result is false on every path and tells nothing about success.
bool clsPelmar::Disband(xl::Application* oApp, xl::SheetRef& oWorksheet, const QString& sFontName, bool bFontItalic,
                        bool, bool bCarryRec, int* nPagesCount, const QStringList& sArrTdocsMAD,
                        bool bWithPageSplitter) {
    // 1
    mFontItalic = bFontItalic;
    if (oWorksheet.isNothing() && oApp) oWorksheet = oApp->ActiveSheet();
    // Set before any work and emptied at the end: DeleteRowsNot26 and the heading methods are
    // called without a sheet argument.
    mSheet = oWorksheet;
    // 2
    int code = SOD_UNKNOWN;
    bool bIsSPB = false, bIsOD = false;
    // Only the answer 1 starts the work, and the call also fills code with the kind of form, which
    // keepContentRows needs.
    if (oWorksheet.get() && DocumIsForm(oWorksheet, code, bIsSPB, bIsOD, oApp) == 1)
        DisbandForm(*oWorksheet.get(), code, sFontName, bFontItalic, bCarryRec, nPagesCount, sArrTdocsMAD,
                    bWithPageSplitter);
    // 20
    mSheet = {};
    return false;
}

// The order is binding: heights are repaired while the formed layout still stands, formats and
// merges go next, then columns and rows, and the edit headings come last. An exception ends the
// work at the step reached, and the steps already done stay on the sheet.
void clsPelmar::DisbandForm(xl::Worksheet& sheet, int code, const QString& sFontName, bool bFontItalic, bool bCarryRec,
                            int* nPagesCount, const QStringList& sArrTdocsMAD, bool bWithPageSplitter) {
    xl::Application* app = sheet.Application();
    const QString rowName = QStringLiteral("ZeltDisbandRow");
    // Declared outside the try so that the handler can reach it. It stays empty until step 5, so
    // an earlier failure has nothing to switch back.
    std::optional<ExcelSpeedBracket> bracket;
    try {
        // Uses the row and column positions of the formed sheet, so it must come before anything
        // is deleted.
        keepContentRows(sheet, code);
        // 3
        DocNameSet(sheet, {});
        // 4: a hidden name follows the row through the deletions above it
        if (bWithPageSplitter) {
            const int active = app->ActiveWindow().ActiveCell().Row();
            // Fallback for when no suitable row is found: row 3, or the active row itself if it
            // lies above that.
            int row = active < 3 ? active : 3;
            // Looks upward from the cursor for the nearest filled row whose height is within 4
            // points of a content row. A cursor in a title block thus moves to the last content
            // row above it.
            for (int r = active; r >= 3; --r)
                if (!IsBlankRow(sheet, r) &&
                    std::abs(sheet.rowHeightPoints(r) - sheetrows::kNominalContentRowPoints) < 4) {
                    row = r;
                    break;
                }
            sheet.Names().Add(rowName, sheet.Rows(row).Address(), false);
        }
        // 5
        bracket.emplace(*this, app);
        // 6
        xl::Window window = app->ActiveWindow();
        window.setView(xl::xlNormalView);
        window.setDisplayGridlines(true);
        window.setFreezePanes(false);
        // 7
        xl::Shapes shapes = sheet.Shapes();
        // Counts down because each deletion shifts the shapes behind it.
        for (int i = shapes.Count(); i >= 1; --i)
            if (shapes.Item(i).Name().compare(QStringLiteral("LOGO"), Qt::CaseInsensitive) == 0)
                shapes.Item(i).Delete();
        // 8
        code = StateOfDocument(xl::SheetRef(&sheet));
        // 9
        xl::Range cells = sheet.Cells();
        cells.Borders().setLineStyle(xl::xlNone);
        // Merges are dissolved before any row or column is deleted, so that no deletion cuts
        // through a merged area.
        cells.UnMerge();
        cells.Font().setItalic(bFontItalic);
        cells.Font().setName(sFontName);
        cells.setVerticalAlignment(VerticAlignByUser());
        if (code != SPB_FORM) {
            // 10
            sheet.Columns(QStringLiteral("A:B")).Delete();
        } else {
            // 11
            DisbandGroupHeading(sheet);
        }
        const int firstRow = rowsOf(code).firstContentRow();
        // 12, 13
        DeleteRowsNot26(firstRow);
        // Follows the row deletion, because text in the rows that go would otherwise keep its
        // column alive.
        deleteEmptyColumns(sheet);
        // 14 to 17
        DisbandHeading(sheet, sFontName);
        // 18
        sheet.Activate();
        if (bWithPageSplitter) {
            SplitRowAndFreezPanes(xl::SheetRef(&sheet), 100, firstRow - 1);
            int pages = 0;
            int sod = 0;
            // A caller that passes no counter gets a local one, as the method needs a variable to
            // write to.
            PageSpliterUpdate(sheet, bCarryRec, nPagesCount ? *nPagesCount : pages, sod, sArrTdocsMAD);
        }
        // 19
        bracket->close();
    } catch (const std::exception& e) {
        // The switches come back on the way out: leaving them off would keep the application in
        // manual calculation after the failure.
        if (bracket) bracket->closeQuietly();
        ProgramBox(QStringLiteral("Disband:") + vb::vbCrLf + vb::vbCrLf, e, vb::vbCrLf);
        // The hidden name is removed on this path too, so it does not stay in the workbook after a
        // failure. Without the page splitter it was never added, which dropName accepts.
        dropName(sheet, rowName);
        return;
    }
    if (!bWithPageSplitter) return;
    try {
        const xl::Range row = sheet.Names().Item(rowName).RefersToRange();
        row.Select();
        app->ActiveWindow().setScrollRow(row.Row());
        // Reduces the selection from the whole row to its active cell.
        app->ActiveWindow().ActiveCell().Select();
        if (app->ActiveWorkbook()) app->ActiveWorkbook()->Activate();
    } catch (const std::exception&) {
        // The reselection is a courtesy; the sheet is turned back all the same.
    }
    dropName(sheet, rowName);
}

void clsPelmar::DisbandGroupHeading(xl::Worksheet& sheet) {
    // 11.1: the column that the change-registration sheet put in front
    if (sheet.Range(QStringLiteral("A1:A27")).IsBlank()) sheet.Columns(1).Delete();
    // 11.2 to 11.4: the литера and project rows return above the content
    sheet.Rows(QStringLiteral("1:2")).Delete();
    // Makes room for four rows and shifts everything from row 3 down by four, which the next line
    // counts on.
    sheet.Rows(QStringLiteral("3:6")).Insert();
    // These were rows 13 to 16 of the formed sheet: the deletion of two rows made them 11 to 14,
    // and the insertion of four made them 15 to 18. Changing either step means changing these
    // numbers.
    sheet.Rows(QStringLiteral("15:18")).Copy(sheet.Rows(QStringLiteral("3:6")));
    // 11.5: an execution without a number keeps its column
    const xl::Range found = sheet.Rows(1).Find({QStringLiteral("Кол. на исполн.")});
    // Without this heading the execution columns cannot be located; DisbandForm catches the error,
    // reports it and stops.
    if (found.isNothing()) throw vb::Error(91, QStringLiteral("Нет заголовка «Кол. на исполн.»"));
    const xl::Range anchor = found.Offset(1, 0);
    // Fills the empty cells one row below the heading, counted from its column. A blank is enough
    // for deleteEmptyColumns to keep a column; offsets 3, 9 and 11 are not filled, so those
    // columns may still go.
    for (int offset : {0, 1, 2, 4, 5, 6, 7, 8, 10, 12}) {
        xl::Range cell = anchor.Offset(0, offset);
        if (xl::isEmpty(cell.Value2())) cell.setValue(offset == 0 ? QStringLiteral("-") : QStringLiteral(" "));
    }
    // 11.6
    xl::Range code = sheet.Rows(6).Find({QStringLiteral("Код")});
    if (code.isNothing()) code = sheet.Rows(6).Find({QStringLiteral("Шифр")});
    // Row 6 is the last of the rows copied in above, so the search works only after that copy. If
    // neither heading is there, no column is deleted.
    if (!code.isNothing()) code.EntireColumn().Delete();
}

void clsPelmar::DisbandHeading(xl::Worksheet& sheet, const QString& sFontName) {
    using Heading = void (clsPelmar::*)(const QString&, bool);
    struct Entry {
        int code;
        Heading heading;
        bool zoom75;
    };
    static const Entry kHeadings[] = {
        {SPA_EDIT, &clsPelmar::ColWidthAndHead_SPA, false},
        {PE_EDIT_Z, &clsPelmar::ColWidthAndHead_PE_Zona, false},
        {PE_EDIT, &clsPelmar::ColWidthAndHead_PE_NoZona, false},
        {VSA_EDIT, &clsPelmar::ColWidthAndHead_VSA_VED, true},
        {VD_OP_EDIT, &clsPelmar::ColWidthAndHead_VD_OP, false},
        {OP1_EDIT, &clsPelmar::ColWidthAndHead_OP1, false},
        {VPA_EDIT, &clsPelmar::ColWidthAndHead_VPA, true},
        {VI_EDIT, &clsPelmar::ColWidthAndHead_VI, true},
        {DP_EDIT, &clsPelmar::ColWidthAndHead_DP, true},
        {PT_EP_TP_EDIT, &clsPelmar::ColWidthAndHead_PT_EP_TP, false},
        {VN_EDIT, &clsPelmar::ColWidthAndHead_VN, false},
        {TB_EDIT, &clsPelmar::ColWidthAndHead_TB, false},
        {VE_EDIT, &clsPelmar::ColWidthAndHead_VE, false},
        {VF_EDIT, &clsPelmar::ColWidthAndHead_VF, false},
        {VDZ_EDIT, &clsPelmar::ColWidthAndHead_VDZ, false},
        {UD_EDIT, &clsPelmar::ColWidthAndHead_UD, false},
        {OD_EDIT, &clsPelmar::ColWidthAndHead_OD, false},
        {VK_EDIT, &clsPelmar::ColWidthAndHead_VK, false},
        {CHU_EDIT, &clsPelmar::ColWidthAndHead_CHU, false},
        {CHU1_EDIT, &clsPelmar::ColWidthAndHead_CHU1, false},
        {VM_EDIT, &clsPelmar::ColWidthAndHead_VM, true},
        {D27_EDIT, &clsPelmar::ColWidthAndHead_D27, true},
    };
    // 14
    const int code = StateOfDocument(xl::SheetRef(&sheet));
    // Kept out of the table because its method takes a third argument and does not fit the Heading
    // pointer type.
    if (code == SPB_EDIT) {
        ColWidthAndHead_SPB(sFontName, false, 0);
    } else {
        for (const Entry& entry : kHeadings) {
            if (entry.code != code) continue;
            (this->*entry.heading)(sFontName, false);
            if (entry.zoom75) sheet.Application()->ActiveWindow().setZoom(75);
        }
    }
    const auto mergeDE = [&](int row) { sheet.Range(QStringLiteral("D%1:E%1").arg(row)).Merge(); };
    const auto firstRowOf = [&](const QString& what) {
        const xl::Range found = sheet.Columns(4).Find({what});
        // Rows start at 1, so 0 can stand for "not found" and the callers can test it directly.
        return found.isNothing() ? 0 : found.Row();
    };
    const auto leftMergedFrom = [&](const QString& what) {
        const int first = firstRowOf(what);
        if (first == 0) return;
        // Runs down from the first match and ends at the first empty cell in D, so the block must
        // have no gaps.
        for (int r = first; !xl::isEmpty(sheet.Cells(r, 4).Value2()); ++r) {
            sheet.Range(QStringLiteral("D%1:E%1").arg(r)).setHorizontalAlignment(xl::xlLeft);
            mergeDE(r);
        }
    };
    const auto underlinedMerged = [&](int row) {
        xl::Range cells = sheet.Range(QStringLiteral("D%1:E%1").arg(row));
        cells.Font().setUnderline(xl::xlUnderlineStyleSingle);
        cells.setHorizontalAlignment(xl::xlCenter);
        cells.Merge();
    };
    if (code == SPA_EDIT) {
        // 15
        if (const int row = firstRowOf(QStringLiteral("Переменные данные"))) {
            xl::Range cells = sheet.Range(QStringLiteral("D%1:E%1").arg(row));
            // Both cells are emptied before the merge, so the full sentence written next replaces
            // a heading that was split over D and E.
            cells.ClearContents();
            cells.Merge();
            cells.Cells(1, 1).setValue(QStringLiteral("Переменные данные для исполнений"));
            cells.setHorizontalAlignment(xl::xlCenter);
            cells.Font().setUnderline(xl::xlUnderlineStyleSingle);
        }
        leftMergedFrom(QStringLiteral("Различия исполнений"));
        forEachFoundInD(sheet, QStringLiteral("Устанавливают п"), underlinedMerged);
        leftMergedFrom(QStringLiteral("П р и м е ч а н и"));
    } else if (code == SPB_EDIT) {
        // 16
        forEachFoundInD(sheet, QStringLiteral("Устанавливают п"), underlinedMerged);
    }
    // 17
    if (code == SPA_EDIT || code == SPB_EDIT) {
        if (const int first = firstRowOf(QStringLiteral("Примечани"))) {
            const xl::Range used = sheet.UsedRange();
            // Empty rows are passed over and do not end the loop, unlike in leftMergedFrom, so
            // notes separated by gaps are merged down to the end. The search text does not match
            // the letter-spaced heading handled in step 15.
            for (int r = first; r <= used.RowsCount(); ++r)
                if (!xl::isEmpty(sheet.Cells(r, 4).Value2())) mergeDE(r);
        }
    }
}
