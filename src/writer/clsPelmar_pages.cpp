// Page markers of the edit layout: where each sheet of the finished form will end, marked on the
// edit sheet itself, and the tidying done while scanning it.
#include "platform/vb/vb.h"
#include "writer/RegistrySheets.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

namespace {

// These colours are also how isMark knows a mark again: with other values, marks already standing
// in a workbook would no longer be removed.
constexpr xl::Color kGreen = 32768;
constexpr xl::Color kRed = 255;

// Both the text and the colour have to fit, so a user's own "Лист 1" in another colour survives. A
// cell of mixed colours has no single colour and is no mark.
bool isMark(const xl::Value& value, const xl::Worksheet& sheet, int row, int col) {
    const QString* text = std::get_if<QString>(&value);
    if (!text || !vb::Like(*text, QStringLiteral("Лист *"))) return false;
    const std::optional<xl::Color> color = sheet.Cells(row, col).Font().Color();
    return color == kGreen || color == kRed;
}

// PageSpliterDelete undoes what is drawn here, so the text has to keep matching isMark's pattern
// and the line has to run from column 1 to the marker's cell.
void drawMark(xl::Worksheet& sheet, int r, int cSpis, int page, bool lastPage) {
    const xl::Color color = lastPage ? kRed : kGreen;
    xl::Border bottom = sheet.Range(sheet.Cells(r, 1), sheet.Cells(r, cSpis)).Borders(xl::xlEdgeBottom);
    bottom.setLineStyle(xl::xlDashDot);
    bottom.setWeight(xl::xlMedium);
    bottom.setColor(color);
    xl::Range marker = sheet.Cells(r, cSpis);
    marker.setValue(QStringLiteral("Лист %1").arg(page));
    marker.Font().setColor(color);
    marker.setShrinkToFit(true);
}

// м2, м3 and мм2, см3, дм3 in a note cell get their digit raised.
void raiseUnitDigit(xl::Range note) {
    const QString text = note.Text();
    if (text.isEmpty()) return;
    // The pattern covers the whole text: "м2" is changed, "5 м2" is not.
    if (vb::Like(text, QStringLiteral("[м][23]")))
        note.Characters(2, 1).Font().setSuperscript(true);
    else if (vb::Like(text, QStringLiteral("[мсд][м][23]")))
        note.Characters(3, 1).Font().setSuperscript(true);
}

} // namespace

// Removes the old marks, then walks the content rows and draws a new mark at each sheet end,
// counting the pages in nPagesCount. For specifications the rows are formatted on the way. A sheet
// whose state has no row scheme is left unmarked and nPagesCount keeps the caller's value. After a
// failure it holds the pages marked so far.
void clsPelmar::PageSpliterUpdate(xl::Worksheet& oWorksheet, bool bCarryRec, int& nPagesCount, int& sod,
                                  const QStringList& sArrTdocsMAD) {
    ExcelSpeedBracket bracket(*this, oWorksheet.Application());
    try {
        xl::SheetRef ref(&oWorksheet);
        int headRows = 0, colFrmt = 0, colPrim = 0, contentRows = 0;
        sod = StateOfDocument(ref, headRows, colFrmt, colPrim, contentRows);
        const sheetrows::SheetRows* rows = sheetrows::editRowsOf(sod);
        if (!rows) {
            bracket.close();
            return;
        }
        const sheetrows::SheetRows& g = *rows;
        nPagesCount = 0;
        const bool specification = sod == SPA_EDIT || sod == SPB_EDIT;
        if (specification) SetHyperlinksOboz(oWorksheet);
        oWorksheet.Rows().Borders().setLineStyle(xl::xlNone);
        int cSpis = 0;
        // Has to run before the used range is read, as it also deletes blank rows at the end,
        // which would otherwise count as content and add pages. cSpis comes back as the link
        // column, or stays 0 if that heading is not found; the last used column then serves
        // instead.
        PageSpliterDelete(&oWorksheet, cSpis, 0);

        const xl::Range used = oWorksheet.UsedRange();
        // The sheet row of the last used row: a range from row 2 with 10 rows ends at 2+10-1 = 11.
        const int n = used.Row() + used.RowsCount() - 1;
        if (cSpis == 0) cSpis = used.Column() + used.ColumnsCount() - 1;
        SpecificationPass pass{oWorksheet, colPrim, g.firstContentRow(), sArrTdocsMAD, {}, {}};
        // Runs past the last row so that the page holding it reaches its end too. With n = 40,
        // nextContentRows = 30 and ends at rows 29 and 59, row 29 gets a green mark, row 59 the
        // red one, and the walk stops before 70.
        for (int r = g.firstContentRow(); r < n + g.nextContentRows;) {
            if (g.isSheetEnd(r)) {
                if (specification && bCarryRec) CarryOver(pass, r);
                if (specification) {
                    PageEndOboz(pass, r);
                    // A heading or an assembly on the last row of a page is formatted as on any
                    // other row; the reproduction note stays off, its row insertion would move
                    // the page end.
                    SectionHeadsFormat(oWorksheet.Cells(r, 5));
                    FormatA4ByOboz(oWorksheet.Cells(r, 1), oWorksheet.Cells(r, 4));
                }
                ++nPagesCount;
                drawMark(oWorksheet, r, cSpis, nPagesCount, r >= n);
                if (specification) pass.clearGroup();
            } else if (specification) {
                RowSteps(pass, r);
            }
            ++r;
            raiseUnitDigit(oWorksheet.Cells(r, g.noteColumn));
        }
        bracket.close();
    } catch (const std::exception& e) {
        bracket.closeQuietly();
        ProgramBox("PageSpliterUpdate:" + RepeatChar(2, vb::vbCrLf), e);
    }
}

// A heading count of 0 means that StateOfDocument is asked for it. cSpis is written only if the
// link heading is found, so the caller has to set it beforehand. False means no sheet, an unknown
// or empty one, or a failure.
bool clsPelmar::PageSpliterDelete(xl::Worksheet* oWorksheet, int& cSpis, int nHeadrowsCount) {
    if (!oWorksheet) return false;
    if (nHeadrowsCount == 0) {
        xl::SheetRef ref(oWorksheet);
        int colFrmt = 0, colPrim = 0, contentRows = 0;
        if (StateOfDocument(ref, nHeadrowsCount, colFrmt, colPrim, contentRows) == SOD_UNKNOWN) return false;
    }
    const xl::Range used = oWorksheet->UsedRange();
    // An empty sheet still reports one used cell.
    if (used.Count() == 1 && xl::isEmpty(used.Value())) return false;

    ExcelSpeedBracket bracket(*this, oWorksheet->Application());
    try {
        const int n = used.RowsCount();
        const int m = used.ColumnsCount();
        // The headings, then the values from the link's column on as they are before any mark goes:
        // not a copy of the whole sheet's values.
        const xl::ValueArray heads = used.Resize(1, m).Values();
        for (int c = 1; c <= m; ++c) {
            const xl::Value& head = heads(1, c);
            if (std::holds_alternative<xl::ErrorValue>(head)) continue;
            if (!spis::isNamed(VarToText(head, false), spis::kLinkHeading, spis::Match::IgnoringCase)) continue;
            cSpis = c;
            const xl::ValueArray values = used.Offset(0, c - 1).Resize(n, m - c + 1).Values();
            for (int cc = c; cc <= m; ++cc)
                for (int rr = 1; rr <= n; ++rr) {
                    // The array begins at column c, hence the shift: with c = 18, column 20 is its
                    // third. The row and column also address the sheet, which presumes a used
                    // range starting at A1.
                    if (!isMark(values(rr, cc - c + 1), *oWorksheet, rr, cc)) continue;
                    xl::Range cell = oWorksheet->Cells(rr, cc);
                    oWorksheet->Range(oWorksheet->Cells(rr, 1), cell)
                        .Borders(xl::xlEdgeBottom)
                        .setLineStyle(xl::xlNone);
                    cell.ClearContents();
                    // Without this, a text typed here later would still have the mark's colour and
                    // could be taken for one.
                    cell.Font().setColorIndex(xl::xlAutomatic);
                }
            break;
        }
        // With n = 50 and the last filled row 45, rows 46 to 52 go. The search stops at the
        // headings, so a sheet without content keeps them.
        if (n > nHeadrowsCount) {
            int r = n;
            while (r > nHeadrowsCount && oWorksheet->Rows(r).IsBlank())
                --r;
            oWorksheet->Rows(QStringLiteral("%1:%2").arg(r + 1).arg(n + 2)).Delete();
        }
        bracket.close();
        return true;
    } catch (const std::exception& e) {
        bracket.closeQuietly();
        ProgramBox(QStringLiteral("PageSpliterDelete:") + vb::vbCrLf, e);
        return false;
    }
}

// Counts the sheets by their "Копировал" and compares them with the "Лист" labels in V:Z: 5 sheets
// with 4 labels mean a title page. Without labels bTitPageExist keeps the caller's value.
int clsPelmar::FormingDocumPagesCount(xl::Worksheet* oWorksheet, bool& bTitPageExist) {
    if (!oWorksheet) return 0;
    const auto count = [](xl::Range where, const QString& what, int lookAt) {
        xl::FindOptions options;
        options.what = what;
        options.lookIn = xl::xlValues;
        options.lookAt = lookAt;
        options.searchOrder = xl::xlByRows;
        int hits = 0;
        try {
            const xl::Range first = where.Find(options);
            if (first.isNothing()) return 0;
            hits = 1;
            // FindNext starts again from the top after the last hit, so the return to the first
            // address ends the count.
            for (xl::Range hit = where.FindNext(first); !hit.isNothing() && hit.Address() != first.Address();
                 hit = where.FindNext(hit))
                ++hits;
        } catch (const std::exception&) {
            // A failing search counts what it found so far.
        }
        return hits;
    };
    const int sheets = count(oWorksheet->Cells(), QStringLiteral("Копировал"), xl::xlPart);
    if (sheets == 0) return 0;
    // The whole cell has to match, or "Листов" would count as well.
    const int labels = count(oWorksheet->Columns("V:Z"), QStringLiteral("Лист"), xl::xlWhole);
    if (labels > 0) bTitPageExist = labels < sheets;
    return sheets;
}
