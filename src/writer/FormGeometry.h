#pragma once
// The forms' millimetres as the ESKD standard gives them (frame 20/5/5/5 mm, title blocks of forms 2
// and 2a with their columns) and their translation into a workbook: column widths in the Normal
// font's digits, row heights in points and the print zoom, so that Excel and LibreOffice both
// print the frame and title-block lines where the standard puts them.
#include "platform/excel/xl.h"
#include <span>
#include <vector>

namespace formgeometry {

// The frame's distance from the paper's edges (binding margin on the left).
inline constexpr double kFrameLeftMm = 20;
inline constexpr double kFrameTopMm = 5;
inline constexpr double kFrameHeightMm = 287;
inline constexpr double kA4FrameWidthMm = 185;
inline constexpr double kA3FrameWidthMm = 395;
// A card of the card set lies on A4 landscape: 297 × 210 mm paper inside the same margins.
inline constexpr double kCardFrameWidthMm = 272;
inline constexpr double kCardFrameHeightMm = 200;

// The columns of the title blocks from the left: form 2 (Изм., Лист, № докум., Подп., Дата, the
// document's name, Лит. three times, Лист, Листов) and form 2a (the same five, designation, Лист).
inline constexpr double kFirstBlockColumnsMm[] = {7, 10, 23, 15, 10, 70, 5, 5, 5, 15, 20};
inline constexpr double kShortBlockColumnsMm[] = {7, 10, 23, 15, 10, 110, 10};
inline constexpr double kTitleBlockWidthMm = 185;
// The frame's and the title blocks' outer lines are drawn at least 0.6 mm wide, their inner lines
// thin.
inline constexpr double kThickLineMinMm = 0.6;

// The Normal font of a formed workbook. Excel draws its digits in whole pixels (xl::normalDigitPixels)
// and LibreOffice measures them at nearly the same millimetres, so a width prints alike in both.
inline const char* const kNormalFontName = "Courier New";
inline constexpr double kNormalFontSize = 10;
inline constexpr double kLibreOfficeDigitMm = 2.1134;
// Both programs hold a row's height in whole pixels at 96 dpi: Excel rounds to them, LibreOffice
// cuts a height down to them when it reads the file. A height on this step prints alike in both.
inline constexpr double kPixelPoints = 0.75;

// The print zoom: the sheets after the first hold 29 (A4) or 28 (A3) content rows of 26.25 pt under
// a heading of about 15 mm, more than the frame's 287 mm at 100 %. At 97 % an A4 following
// sheet's heading keeps only 33.75 pt, too low for its three-line caption "Поз. обозна-чение";
// at 96 % it keeps 42 pt.
inline constexpr int kA4Zoom = 96;
inline constexpr int kA3Zoom = 96;

// The printed widths of the grid A:Z of an A4 form: the side strip A:B (5 and 7 mm, inside the
// binding margin), then the frame C:Z of 185 mm, whose boundaries are those of form 2 (Изм. 7,
// Лист 10, № докум. 23, Подп. 15, Дата 10, name 70, Лит. 3 × 5, Лист 15, Листов 20) and of
// form 2a (designation 110, Лист 10), and of the tables between them.
inline constexpr double kA4ColumnsMm[] = {5,   7, 7,    5,  5,    3, 9.5, 10.5, 9, 6, 5, 5,  9.5,
                                          9.5, 6, 12.5, 20, 12.5, 5, 5,   5,    5, 5, 5, 10, 10};
// AA:AT of an A3 form after the A4 grid: AA closes the 210 mm left of the title block, which takes
// AB:AT (form 2 and 2a as on A4).
inline constexpr double kA3ExtraColumnsMm[] = {25, 7,  10, 12, 11, 15, 10, 14, 10, 11,
                                               15, 15, 5,  5,  5,  5,  5,  10, 10, 10};
inline constexpr double kSideStripMm = 12;
// The whole grid A:AT of an A3 form.
std::vector<double> a3ColumnsMm();

// Rows of the title blocks: form 2 has eight rows of 5 mm; form 2a three, its right column "Лист"
// split 7 mm over 8 mm, hence the rows 5, 2, 3, 5.
inline constexpr double kTitleRowMm = 5;
inline constexpr double kShortBlockRowsMm[] = {5, 2, 3, 5};
inline constexpr double kTitleBlockMm = 40;
inline constexpr double kShortBlockMm = 15;
// The "Копировал" line under the frame, inside the 5 mm bottom margin.
inline constexpr double kCopiedRowMm = 4.5;

inline constexpr double kPointsPerMm = 72 / 25.4;

// The points of a row printed `mm` high at the zoom, on whole pixels.
double rowPoints(double mm, int zoom);
// The points of rows printed `mm` high one under the other: each row boundary on whole pixels as
// near as they allow to where the standard puts it, so the steps do not add up down a title block.
std::vector<double> rowHeights(std::span<const double> mm, int zoom);
// The ColumnWidth values that print the columns `mm` wide at the zoom. Each column boundary lands
// as near as the file's widths allow to where the standard puts it, for Excel's pixel widths and
// for LibreOffice's, so the small errors do not add up along a row.
std::vector<double> columnWidths(std::span<const double> mm, int zoom);
// The columns from A given the widths worked out for `mm` at the zoom, each keeping the millimetres
// it is meant to print, so that the program's own pages draw them exactly.
void setColumns(xl::Worksheet& sheet, std::span<const double> mm, const std::vector<double>& widths, int zoom);
// The printed millimetres of a column in Excel: its file width through Excel's width-to-pixel
// rule with the Normal font's digit width, at 96 dpi and the zoom.
double excelColumnMm(double columnWidth, int zoom);
// The same in LibreOffice, which multiplies the file width by its digit width.
double libreOfficeColumnMm(double columnWidth, int zoom);

// The rows of a first sheet (`window` from its row 1): rows 28 to 35 hold form 2, row 36 the
// "Копировал" line; the fields' rows from `firstFieldRow` to 27 share by their weights what the
// heading and content rows above leave of the frame's height.
void fitFirstSheetRows(xl::Range window, int firstFieldRow, std::span<const double> weights, int zoom);
// The rows of a following sheet's window (row 1 the sheet before's last): rows 32 to 35 hold
// form 2a, row 36 the "Копировал" line.
void fitShortBlockRows(xl::Range window, int zoom);
// The heading row `headRow` of a following sheet's window takes what the other rows from row 2
// to the title block's last leave of the frame's height.
void fitNextHeading(xl::Range window, int headRow, int zoom);
// The registration sheet of changes in its window (row 1 the sheet before's last), an A4 form on
// either paper: its short title block as on a following sheet, its captions' row 4 taking the
// rest of the frame.
void fitRegistrationSheet(xl::Range window, int zoom);

// Every row with cells given room at once for the side strip's two columns and the spread's
// `inserts` (column ranges apart by blanks): the insertions then move each row's cells in place
// instead of growing the row at each of them.
void roomForFormedColumns(xl::Worksheet& sheet, const QString& inserts);

// The Normal font set on the sheet's workbook, whose other columns keep their printed widths.
void setNormalFont(xl::Worksheet& sheet);

// Where a page's print area starts on its paper, from the left and the top edge.
struct PageMargins {
    double leftMm;
    double topMm;
};
// A portrait form: the binding margin less the side strip on the left, the frame's 5 mm on top.
inline constexpr PageMargins kFrameMargins{kFrameLeftMm - kSideStripMm, kFrameTopMm};
// The page placed by its margins: no header or footer room, nothing centred.
void placePage(xl::PageSetup& setup, PageMargins margins);

// A form turned onto A4 landscape (the group specification): its frame 287 × 185 mm, 5 mm from the
// left, right and bottom edges, its side strip along the top, the long side bound with portrait
// sheets, within the binding margin of 20 mm.
inline constexpr double kTurnedFrameWidthMm = 287;
inline constexpr double kTurnedFrameHeightMm = 185;
// The strip's caption row and field row, as the portrait strip's columns.
inline constexpr double kStripRowsMm[] = {5, 7};
// The print zoom: a following sheet's 17 content rows leave about 15 mm to its heading.
inline constexpr int kGroupSpecZoom = 98;
// The turned frame's margins with `frontMm` of columns printed left of it.
constexpr PageMargins turnedFrameMargins(double frontMm) {
    return {kFrameTopMm - frontMm, kFrameLeftMm - kSideStripMm};
}
// A row of a turned frame: printed `mm` high, or sharing by `share` what the other rows leave of
// the frame's height, or (neither given) keeping its height.
struct FrameRow {
    double mm = 0;
    double share = 0;
};
// The rows of a turned sheet in `window`: rows 1 and 2 the side strip, then one row for each of
// `frame`, then, when `copiedRow`, the "Копировал" line under the frame.
void fitTurnedSheet(xl::Range window, std::span<const FrameRow> frame, bool copiedRow, int zoom);

// A card-set page: 44 rows of the columns A:BC on A4 landscape, one worksheet for the whole set,
// so every page shares the columns. A: the side strip's captions, B: its fields, C:BC the card
// frame, whose columns T:BC hold form 2 and 2a. C:I are also the lines of a portrait page's title
// block turned onto the landscape page.
inline constexpr double kCardColumnsMm[] = {
    5, 7, 5, 5, 5, 5, 5, 5, 5, 5.2, 5.2, 5.2, 5.2, 5.2, 5.2, 5.2, 5.2, 5.2, 5.2, 7, 5, 5, 5.75, 5.75, 5.75, 5.75, 5, 5,
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   5,   5,   5,   5,   5,   5,   5,   5,   5,   5, 5, 5, 5,    5,    5,    5,    5};
inline constexpr int kCardZoom = 100;
// The ColumnWidth values of many narrow columns (a card's 55): every column boundary as near the
// standard as the file's widths allow in Excel and LibreOffice at once, the worst boundary of the
// whole row the least, since choosing column by column lets the two programs drift apart.
std::vector<double> narrowColumnWidths(std::span<const double> mm, int zoom);
// The page placed by the card frame: the strip left of the frame, the frame's 5 mm on top.
void placeCardFrame(xl::PageSetup& setup);

} // namespace formgeometry
