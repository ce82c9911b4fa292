#pragma once
// Measuring a printed form two ways: the stroked lines of a PDF page (as the desktop spreadsheet
// program prints a workbook), read through `pdftocairo -svg`; and the geometry Excel works out
// from the saved .xlsx itself: column widths through its width-to-pixel rule with the Normal
// font's digit width at 96 dpi, row heights in points, the print zoom and the margins. All
// positions are millimetres from the paper's top-left corner.
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace formmeasure {

inline constexpr double kMmPerPt = 25.4 / 72;
inline constexpr double kMmPerPx = 25.4 / 96;

// A straight stroked segment, x1 <= x2 and y1 <= y2; its width is the pen's.
struct Stroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
    bool vertical() const;
    bool horizontal() const;
};

struct PdfPage {
    double width = 0; // mm
    double height = 0;
    std::vector<Stroke> strokes;
};

// Every page of the PDF with its horizontal and vertical strokes; empty when it cannot be read.
std::vector<PdfPage> pdfStrokes(const QString& pdf);

// The size of every page of the PDF in millimetres, width and height, page by page (a PDF may mix
// sizes); empty when it cannot be read.
std::vector<std::pair<double, double>> pdfPageSizes(const QString& pdf);

// Whether the page has a line at `at` (x of a vertical line, y of a horizontal one) within `tol`,
// at least `minWidth` thick, whose collinear strokes together cover `from` to `to` (but `tol` at
// either end).
bool hasVerticalLine(const PdfPage& page, double x, double from, double to, double minWidth, double tol);
bool hasHorizontalLine(const PdfPage& page, double y, double from, double to, double minWidth, double tol);

// The frame of a page: its outermost lines at least `minWidth` thick that run over three quarters
// of the paper's height (left, right; the side strip's line runs about half of it) or a third of
// its width (top, bottom).
struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<Frame> frameOf(const PdfPage& page, double minWidth);

// A sheet as Excel lays it out on paper, from the saved file alone.
struct SheetGeometry {
    int digitPx = 0; // the Normal font's widest digit at 96 dpi, 0 for a font this helper does not know
    QString normalFont;
    double normalSize = 0;
    std::map<int, double> columnWidths; // the file's widths by column number; absent: the default
    double defaultColumnWidth = 0;
    std::map<int, double> rowPoints; // by row number; absent: the default
    double defaultRowPoints = 15;    // 0: the Normal font's, which this helper does not know
    int zoom = 100;
    bool fitToPage = false;
    double leftMm = 0, rightMm = 0, topMm = 0, bottomMm = 0;
    bool centredHorizontally = false, centredVertically = false;
    bool landscape = false;
    int paperSize = 0;
    std::vector<int> rowBreaks; // a page ends after each of these rows

    // Excel's pixels of a column: trunc(((256 w + trunc(128 / mdw)) / 256) mdw).
    int columnPixels(int column) const;
    // The printed millimetres of a column, and of a row, at the zoom.
    double columnMm(int column) const;
    double rowMm(int row) const;
    // The paper's x of a column's left edge (the print area from column A), and the y of a row's
    // top edge on the page whose first row is `pageFirstRow`.
    double columnX(int column) const;
    double rowY(int row, int pageFirstRow) const;
    // The first row of every page: 1 and the row after each break.
    std::vector<int> pageFirstRows() const;
};

// The geometry of the workbook's `sheet`-th sheet (from 1); nothing when the file cannot be read.
std::optional<SheetGeometry> excelGeometry(const QString& xlsx, int sheet = 1);

} // namespace formmeasure
