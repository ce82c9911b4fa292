#include "writer/FormGeometry.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/XlsxStyles.h"
#include "writer/SheetRows.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace formgeometry {

namespace {

constexpr double kMmPerPx = 25.4 / 96;

double onPixels(double points) {
    return std::round(points / kPixelPoints) * kPixelPoints;
}

bool readsAsContentRow(double points) {
    return std::abs(points - sheetrows::kNominalContentRowPoints) <= sheetrows::kContentRowTolerance;
}

// The nearest whole-pixel height on the side `up` that no reader takes for a content row.
double clearOfContentRows(bool up) {
    const double edge = sheetrows::kNominalContentRowPoints + (up ? 1 : -1) * sheetrows::kContentRowTolerance;
    const double pixels = edge / kPixelPoints;
    return (up ? std::floor(pixels) + 1 : std::ceil(pixels) - 1) * kPixelPoints;
}

} // namespace

std::vector<double> a3ColumnsMm() {
    std::vector<double> mm(std::begin(kA4ColumnsMm), std::end(kA4ColumnsMm));
    mm.insert(mm.end(), std::begin(kA3ExtraColumnsMm), std::end(kA3ExtraColumnsMm));
    return mm;
}

double rowPoints(double mm, int zoom) {
    return onPixels(mm * kPointsPerMm * 100 / zoom);
}

std::vector<double> rowHeights(std::span<const double> mm, int zoom) {
    std::vector<double> heights;
    heights.reserve(mm.size());
    double target = 0, placed = 0;
    for (double height : mm) {
        target += height * kPointsPerMm * 100 / zoom;
        heights.push_back(onPixels(target - placed));
        placed += heights.back();
    }
    return heights;
}

void setColumns(xl::Worksheet& sheet, std::span<const double> mm, const std::vector<double>& widths, int zoom) {
    for (size_t c = 0; c < widths.size(); ++c)
        sheet.Columns(int(c) + 1).setColumnWidthMm(widths[c], mm[c] * 100 / zoom);
}

double excelColumnMm(double columnWidth, int zoom) {
    xl::FontFormat normal;
    normal.name = QString::fromLatin1(kNormalFontName);
    normal.size = kNormalFontSize;
    return xl::columnPixelsInExcel(columnWidth, normal) * kMmPerPx * zoom / 100;
}

double libreOfficeColumnMm(double columnWidth, int zoom) {
    return xl::xlsx::fileWidth(columnWidth) * kLibreOfficeDigitMm * zoom / 100;
}

std::vector<double> columnWidths(std::span<const double> mm, int zoom) {
    std::vector<double> widths;
    widths.reserve(mm.size());
    double target = 0, excel = 0, libre = 0;
    for (double width : mm) {
        target += width;
        const int guess = int(std::lround((target - (excel + libre) / 2) * 100 / zoom / kLibreOfficeDigitMm * 7));
        double best = 0, bestError = 0, bestExcel = 0, bestLibre = 0;
        for (int units = std::max(1, guess - 2); units <= guess + 2; ++units) {
            const double candidate = xl::widthOfPixels(units);
            const double e = excel + excelColumnMm(candidate, zoom);
            const double l = libre + libreOfficeColumnMm(candidate, zoom);
            const double error = std::max(std::abs(e - target), std::abs(l - target));
            if (best == 0 || error < bestError) {
                best = candidate;
                bestError = error;
                bestExcel = e;
                bestLibre = l;
            }
        }
        widths.push_back(best);
        excel = bestExcel;
        libre = bestLibre;
    }
    return widths;
}

namespace {

void setRowPoints(xl::Range window, int row, double points) {
    window.SubRange(QStringLiteral("%1:%1").arg(row)).setRowHeight(points);
}

double heightOf(xl::Range window, int firstRow, int lastRow) {
    return firstRow > lastRow ? 0 : window.SubRange(QStringLiteral("%1:%2").arg(firstRow).arg(lastRow)).Height();
}

// Rows the frame holds besides its own (headings, content rows of older workbooks at 26 pt) put on
// the whole pixel Excel shows them at; LibreOffice would cut them down and print the frame short.
void putOnPixels(xl::Range window, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        const double points = heightOf(window, row, row);
        if (onPixels(points) != points) setRowPoints(window, row, onPixels(points));
    }
}

} // namespace

void fitFirstSheetRows(xl::Range window, int firstFieldRow, std::span<const double> weights, int zoom) {
    constexpr int kFirstTitleRow = sheetrows::kTitleBlockRow;
    constexpr int kTitleRows = sheetrows::kCopiedRow - kFirstTitleRow;
    static_assert(kTitleRows * kTitleRowMm == kTitleBlockMm);
    const std::vector<double> titleRowsMm(kTitleRows, kTitleRowMm);
    const std::vector<double> title = rowHeights(titleRowsMm, zoom);
    for (size_t i = 0; i < title.size(); ++i)
        setRowPoints(window, kFirstTitleRow + int(i), title[i]);
    setRowPoints(window, sheetrows::kCopiedRow, rowPoints(kCopiedRowMm, zoom));
    putOnPixels(window, 1, firstFieldRow - 1);
    // The title block as placed on pixels, so its rounding does not add to the fields'.
    const double rest = kFrameHeightMm * kPointsPerMm * 100 / zoom - heightOf(window, 1, firstFieldRow - 1) -
                        heightOf(window, kFirstTitleRow, sheetrows::kCopiedRow - 1);
    double total = 0;
    for (double weight : weights)
        total += weight;
    // Taller rows above than the frame holds: the fields keep their own heights.
    const double scale = rest > 0 ? rest / total : 1;
    // A field's row never reads as a content row: one that would is moved a pixel clear of them, the
    // row below taking the difference, or for the last row the row above.
    std::vector<double> heights;
    double target = 0, placed = 0;
    for (double weight : weights) {
        target += weight * scale;
        double points = onPixels(target - placed);
        if (readsAsContentRow(points)) {
            const bool last = heights.size() + 1 == weights.size();
            if (!last) {
                points = clearOfContentRows(target - placed >= sheetrows::kNominalContentRowPoints);
            } else {
                // Of the two pixels clear of the band, the one that leaves the row above clear too.
                const double up = clearOfContentRows(true), down = clearOfContentRows(false);
                const bool takeUp = heights.empty() || !readsAsContentRow(heights.back() - (up - points));
                const double moved = (takeUp ? up : down) - points;
                if (!heights.empty()) heights.back() -= moved;
                points += moved;
            }
        }
        heights.push_back(points);
        placed += points;
    }
    for (size_t i = 0; i < heights.size(); ++i)
        setRowPoints(window, firstFieldRow + int(i), heights[i]);
}

constexpr int kFirstShortBlockRow = sheetrows::kShortBlockRow;
static_assert(std::size(kShortBlockRowsMm) == sheetrows::kCopiedRow - kFirstShortBlockRow);

void fitShortBlockRows(xl::Range window, int zoom) {
    const std::vector<double> block = rowHeights(kShortBlockRowsMm, zoom);
    for (size_t i = 0; i < block.size(); ++i)
        setRowPoints(window, kFirstShortBlockRow + int(i), block[i]);
    setRowPoints(window, sheetrows::kCopiedRow, rowPoints(kCopiedRowMm, zoom));
}

void fitNextHeading(xl::Range window, int headRow, int zoom) {
    putOnPixels(window, 2, headRow - 1);
    putOnPixels(window, headRow + 1, kFirstShortBlockRow - 1);
    const double rest = kFrameHeightMm * kPointsPerMm * 100 / zoom - heightOf(window, 2, headRow - 1) -
                        heightOf(window, headRow + 1, sheetrows::kCopiedRow - 1);
    if (rest > 0) setRowPoints(window, headRow, onPixels(rest));
}

void fitRegistrationSheet(xl::Range window, int zoom) {
    fitShortBlockRows(window, zoom);
    fitNextHeading(window, 4, zoom);
}

void roomForFormedColumns(xl::Worksheet& sheet, const QString& inserts) {
    int added = 2;
    for (const QString& columns : inserts.split(u' '))
        added += sheet.Columns(columns).ColumnsCount();
    xl::Grid& grid = sheet.grid();
    for (int r = 1; r < grid.rowEnd(); ++r)
        if (const xl::RowData* row = grid.row(r); row && !row->cells.empty())
            grid.rowRecord(r).cells.reserve(row->cells.size() + size_t(added));
}

void setNormalFont(xl::Worksheet& sheet) {
    sheet.Parent()->changeNormalFont(QString::fromLatin1(kNormalFontName), kNormalFontSize);
}

void placePage(xl::PageSetup& setup, PageMargins margins) {
    setup.LeftMargin = margins.leftMm * kPointsPerMm;
    setup.TopMargin = margins.topMm * kPointsPerMm;
    setup.RightMargin = 0;
    setup.BottomMargin = 0;
    setup.HeaderMargin = 0;
    setup.FooterMargin = 0;
    setup.CenterHorizontally = false;
    setup.CenterVertically = false;
}

void fitTurnedSheet(xl::Range window, std::span<const FrameRow> frame, bool copiedRow, int zoom) {
    const std::vector<double> strip = rowHeights(kStripRowsMm, zoom);
    for (size_t i = 0; i < strip.size(); ++i)
        setRowPoints(window, 1 + int(i), strip[i]);
    constexpr int kFirstFrameRow = 1 + int(std::size(kStripRowsMm));
    // The rows given in millimetres one under the other, so their rounding does not add up.
    std::vector<double> mm;
    for (const FrameRow& row : frame)
        if (row.mm > 0) mm.push_back(row.mm);
    const std::vector<double> fixed = rowHeights(mm, zoom);
    double rest = kTurnedFrameHeightMm * kPointsPerMm * 100 / zoom, shares = 0;
    size_t next = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        const int row = kFirstFrameRow + int(i);
        if (frame[i].mm > 0) {
            setRowPoints(window, row, fixed[next]);
            rest -= fixed[next++];
        } else if (frame[i].share > 0) {
            shares += frame[i].share;
        } else {
            putOnPixels(window, row, row);
            rest -= heightOf(window, row, row);
        }
    }
    double target = 0, placed = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i].mm > 0 || frame[i].share <= 0) continue;
        target += rest * frame[i].share / shares;
        const double points = onPixels(target - placed);
        setRowPoints(window, kFirstFrameRow + int(i), points);
        placed += points;
    }
    if (copiedRow) setRowPoints(window, kFirstFrameRow + int(frame.size()), rowPoints(kCopiedRowMm, zoom));
}

namespace {

constexpr double columnsMm(std::span<const double> mm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += mm[i];
    return sum;
}

constexpr bool nearly(double a, double b) {
    return a - b < 1e-9 && b - a < 1e-9;
}

// Each grid holds the side strip A:B and its frame; the A3 grid's last 19 columns, like the card
// set's, hold the title block.
static_assert(nearly(columnsMm(kA4ColumnsMm, 0, 2), kSideStripMm));
static_assert(nearly(columnsMm(kA4ColumnsMm, 2, std::size(kA4ColumnsMm)), kA4FrameWidthMm));
static_assert(nearly(kA4FrameWidthMm + columnsMm(kA3ExtraColumnsMm, 0, std::size(kA3ExtraColumnsMm)), kA3FrameWidthMm));
static_assert(nearly(columnsMm(kA3ExtraColumnsMm, 1, std::size(kA3ExtraColumnsMm)), kTitleBlockWidthMm));
static_assert(nearly(columnsMm(kCardColumnsMm, 0, 2), kSideStripMm));
static_assert(nearly(columnsMm(kCardColumnsMm, 2, std::size(kCardColumnsMm)), kCardFrameWidthMm));
static_assert(nearly(columnsMm(kCardColumnsMm, 19, std::size(kCardColumnsMm)), kTitleBlockWidthMm));

} // namespace

std::vector<double> narrowColumnWidths(std::span<const double> mm, int zoom) {
    // A state of the row so far: the printed widths in Excel and in LibreOffice to 10 µm (rows
    // that close count as one); per state the least worst boundary error and the step that reached
    // it. States more than a column's step off are not followed.
    using State = std::pair<long long, long long>;
    struct Step {
        double worst;
        double excel;
        double libre;
        State from;
        int units;
    };
    constexpr double kKeyScale = 1e2;
    constexpr double kGiveUpMm = 2;
    std::vector<std::map<State, Step>> steps;
    steps.reserve(mm.size());
    std::map<State, Step> states{{{0, 0}, {0, 0, 0, {0, 0}, 0}}};
    double target = 0;
    for (double width : mm) {
        target += width;
        std::map<State, Step> next;
        for (const auto& [state, step] : states) {
            const double excel = step.excel;
            const double libre = step.libre;
            const int guess = int(std::lround((target - (excel + libre) / 2) * 100 / zoom / kLibreOfficeDigitMm * 7));
            for (int units = std::max(1, guess - 4); units <= guess + 4; ++units) {
                const double e = excel + excelColumnMm(xl::widthOfPixels(units), zoom);
                const double l = libre + libreOfficeColumnMm(xl::widthOfPixels(units), zoom);
                const double worst = std::max({step.worst, std::abs(e - target), std::abs(l - target)});
                if (worst > kGiveUpMm) continue;
                const State key{std::llround(e * kKeyScale), std::llround(l * kKeyScale)};
                const auto found = next.find(key);
                if (found == next.end() || worst < found->second.worst) next[key] = {worst, e, l, state, units};
            }
        }
        if (next.empty()) return columnWidths(mm, zoom);
        steps.push_back(next);
        states = std::move(next);
    }
    State at = std::min_element(states.begin(), states.end(), [](const auto& a, const auto& b) {
                   return a.second.worst < b.second.worst;
               })->first;
    std::vector<double> widths(mm.size());
    for (size_t i = mm.size(); i-- > 0;) {
        const Step& step = steps[i].at(at);
        widths[i] = xl::widthOfPixels(step.units);
        at = step.from;
    }
    return widths;
}

void placeCardFrame(xl::PageSetup& setup) {
    placePage(setup, kFrameMargins);
    setup.Zoom = kCardZoom;
}

} // namespace formgeometry
