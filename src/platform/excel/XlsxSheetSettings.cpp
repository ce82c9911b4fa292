/*
 * Appends two stretches of a worksheet's XML to the caller's byte array: the view, and the run
 * from print options to page breaks. Neither keeps state, and both emit elements in the order the
 * worksheet schema fixes, so the steps cannot be rearranged. Page values the XML does not carry as
 * they are go to the caller's ExactValues as text keyed by the sheet's index.
 */
#include "platform/excel/XlsxSheetSettings.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/XlsxSheetPart.h"
#include "platform/excel/XmlText.h"

namespace xl::xlsx {

namespace {

// Points become inches, 72 to the inch, so 54 points is written as 0.75.
void margin(QByteArray& out, const char* name, double points) {
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, points / 72);
    out += '"';
}

// The file numbers a break by the row (column) before it, from 0.
void appendBreaks(QByteArray& out, const char* element, const std::set<int>& breaks, int across) {
    if (breaks.empty()) return;
    out += '<';
    out += element;
    appendAttribute(out, "count", qsizetype(breaks.size()));
    appendAttribute(out, "manualBreakCount", qsizetype(breaks.size()));
    out += '>';
    for (int b : breaks) {
        out += "<brk";
        // A break held as 11 gets id 10. `max` is the last index, from 0, along the break, so row
        // breaks are given the last column and column breaks the last row.
        appendAttribute(out, "id", b - 1);
        appendAttribute(out, "max", across);
        out += " man=\"1\"/>";
    }
    out += "</";
    out += element;
    out += '>';
}

} // namespace

void appendSheetView(QByteArray& out, const SheetView& v, bool active) {
    out += "<sheetViews><sheetView";
    if (!v.displayGridlines) out += " showGridLines=\"0\"";
    if (!v.displayHeadings) out += " showRowColHeaders=\"0\"";
    if (!v.displayZeros) out += " showZeros=\"0\"";
    if (active) out += " tabSelected=\"1\"";
    if (v.view == xlPageBreakPreview) out += " view=\"pageBreakPreview\"";
    if (v.view == xlPageLayoutView) out += " view=\"pageLayout\"";
    // zoomScale is the zoom of the view now shown, and the second attribute keeps the same zoom
    // for that mode. 100 is the file's default and is left out.
    if (v.zoom != 100) {
        appendAttribute(out, "zoomScale", v.zoom);
        appendAttribute(out,
                        v.view == xlPageBreakPreview ? "zoomScaleSheetLayoutView"
                        : v.view == xlPageLayoutView ? "zoomScalePageLayoutView"
                                                     : "zoomScaleNormal",
                        v.zoom);
    }
    out += " workbookViewId=\"0\">";
    // Stays null without frozen panes; otherwise it names the pane with the scrolling cells, which
    // the selection below must name too. One frozen row and no column gives bottomLeft, ySplit 1
    // and top left cell A2.
    const char* pane = nullptr;
    if (v.freezePanes && (v.splitRow > 0 || v.splitColumn > 0)) {
        pane = v.splitRow > 0 && v.splitColumn > 0 ? "bottomRight" : v.splitRow > 0 ? "bottomLeft" : "topRight";
        out += "<pane";
        if (v.splitColumn > 0) appendAttribute(out, "xSplit", v.splitColumn);
        if (v.splitRow > 0) appendAttribute(out, "ySplit", v.splitRow);
        out += " topLeftCell=\"";
        appendCellName(out, v.splitRow + 1, v.splitColumn + 1);
        out += "\" activePane=\"";
        out += pane;
        out += "\" state=\"frozen\"/>";
    }
    // The file's selection starts at its active cell.
    const Rect sel = v.selection.contains(v.activeCell)
                         ? v.selection
                         : Rect{v.activeCell.row, v.activeCell.col, v.activeCell.row, v.activeCell.col};
    // A selection equal to a default Rect is reduced to the pane's name, and without panes is not
    // written at all.
    if (!(sel == Rect{})) {
        out += "<selection";
        if (pane) out += QByteArray(" pane=\"") + pane + '"';
        out += " activeCell=\"";
        appendCellName(out, sel.top, sel.left);
        out += "\" sqref=\"";
        appendArea(out, sel.top, sel.left, sel.bottom, sel.right);
        out += "\"/>";
    } else if (pane) {
        out += QByteArray("<selection pane=\"") + pane + "\"/>";
    }
    out += "</sheetView></sheetViews>";
}

void appendPageSetup(QByteArray& out, const Worksheet& sheet, ExactValues& exact) {
    const PageSetup& p = sheet.PageSetup();
    if (p.CenterHorizontally || p.CenterVertically) {
        out += "<printOptions";
        if (p.CenterHorizontally) out += " horizontalCentered=\"1\"";
        if (p.CenterVertically) out += " verticalCentered=\"1\"";
        out += "/>";
    }
    out += "<pageMargins";
    margin(out, "left", p.LeftMargin);
    margin(out, "right", p.RightMargin);
    margin(out, "top", p.TopMargin);
    margin(out, "bottom", p.BottomMargin);
    // A header or footer without a margin keeps the standard one here, where spreadsheet
    // programs lay the page out by it; the exact values hold the zero.
    margin(out, "header", p.HeaderMargin > 0 ? p.HeaderMargin : PageSetup{}.HeaderMargin);
    margin(out, "footer", p.FooterMargin > 0 ? p.FooterMargin : PageSetup{}.FooterMargin);
    out += "/><pageSetup";
    if (p.PaperSize > 0) appendAttribute(out, "paperSize", p.PaperSize);
    if (p.Zoom != 0 && p.Zoom != 100) appendAttribute(out, "scale", p.Zoom);
    // Zoom 0 means fitting to a number of pages, so the page counts take the place of the scale.
    if (p.Zoom == 0) {
        appendAttribute(out, "fitToWidth", p.FitToPagesWide);
        appendAttribute(out, "fitToHeight", p.FitToPagesTall);
    }
    out += p.Orientation == xlLandscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
    out += "<headerFooter><oddHeader></oddHeader><oddFooter></oddFooter></headerFooter>";
    // The print quality and zero margins of the header and footer the reader takes from these.
    const QString key = QString::number(sheet.Index()) + u':';
    // These tests mirror the ones that chose the standard margins above, so a replaced margin
    // leaves an entry: on the sheet with index 2 a zero header margin adds "2:header=0". A
    // negative margin is recorded as 0 too.
    if (p.HeaderMargin <= 0) exact.page << key + "header=0";
    if (p.FooterMargin <= 0) exact.page << key + "footer=0";
    if (p.PrintQuality != PageSetup{}.PrintQuality) exact.page << key + "quality=" + QString::number(p.PrintQuality);
    appendBreaks(out, "rowBreaks", sheet.rowBreaks(), kMaxColumns - 1);
    appendBreaks(out, "colBreaks", sheet.columnBreaks(), kMaxRows - 1);
}

} // namespace xl::xlsx
