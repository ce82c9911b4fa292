// Print set-up of a formed sheet: the grid as print area on its paper, placed by the frame's
// millimetres, one manual page break at each sheet boundary, the window in page-break preview.
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/clsPelmar.h"

void clsPelmar::PrintSetup(xl::Worksheet& sheet, const QString& sArea, int nOrientation, int nPaper, int nZoom,
                           const formgeometry::PageMargins& margins, const std::vector<int>& breaks) {
    xl::PageSetup& setup = sheet.PageSetup();
    setup.PrintArea = sArea;
    formgeometry::placePage(setup, margins);
    setup.Orientation = nOrientation;
    setup.PaperSize = nPaper;
    setup.PrintQuality = 1200;
    // A file keeps the zoom as given; the zoom is the largest at which the tallest sheet of the
    // form fits its paper.
    setup.Zoom = nZoom;
    xl::Window window = sheet.Application()->ActiveWindow();
    window.setDisplayGridlines(false);
    window.setView(xl::xlPageBreakPreview);
    sheet.rowBreaks().clear();
    xl::PageBreaks pageBreaks = sheet.HPageBreaks();
    for (int row : breaks)
        pageBreaks.Add(sheet.Rows(row));
}
