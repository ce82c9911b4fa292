#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace xl {
namespace {

const QFontMetricsF& metricsOf(const FontFormat& f) {
    return programFonts().metrics(f);
}

constexpr double kPointsPerPixel = 0.75;
constexpr double kDigitPixels = 7;   // the widest digit of the default font
constexpr double kColumnPadding = 5; // pixels a column adds to its characters
constexpr double kCellMargin = 3;    // pixels AutoFit leaves beside a text
constexpr double kMaxWidth = 255;
constexpr double kMaxHeight = 409.5;

QString shownText(const Worksheet& sheet, CellPos p, const Cell& c) {
    const Value v = c.formula() ? sheet.Application()->cellValue(sheet.id(), p) : c.value();
    return displayText(v, sheet.styleAt(p).numberFormat);
}

bool inMerge(const Worksheet& sheet, CellPos p) {
    return sheet.mergeAt(p) != nullptr;
}

double textWidthPixels(const Worksheet& sheet, CellPos p, const Cell& c) {
    const QFontMetricsF& fm = metricsOf(sheet.styleAt(p).font);
    double widest = 0;
    for (const QString& line : shownText(sheet, p, c).split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double textHeightPixels(const Worksheet& sheet, CellPos p, const Cell& c) {
    const Style& style = sheet.styleAt(p);
    const QFontMetricsF& fm = metricsOf(style.font);
    // A line is the font's height and two pixels: 15 pt for Calibri 11, 12.75 pt for Arial 10.
    const double lineHeight = std::round(fm.height()) + 2;
    int lines = 1;
    if (style.wrapText) {
        const double width = sheet.columnWidthPoints(p.col) / kPointsPerPixel - kCellMargin;
        const QRectF box =
            fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, shownText(sheet, p, c));
        lines = std::max(1, int(std::lround(box.height() / fm.lineSpacing())));
    }
    return lines * lineHeight;
}

void fitColumns(Worksheet& sheet, const Rect& area) {
    for (int col = area.left; col <= area.right; ++col) {
        double widest = -1;
        sheet.grid().forEachCell(Rect{area.top, col, area.bottom, col}, [&](CellPos p, const Cell& c) {
            if (c.hasContent() && !inMerge(sheet, p)) widest = std::max(widest, textWidthPixels(sheet, p, c));
        });
        if (widest < 0) continue;
        const double pixels = std::ceil(widest) + kCellMargin;
        const double width = std::max(0.0, (pixels - kColumnPadding) / kDigitPixels);
        sheet.grid().columnRecord(col).width = std::min(kMaxWidth, std::round(width * 100) / 100);
    }
}

void fitRows(Worksheet& sheet, const Rect& area) {
    const int last = std::min(area.bottom, sheet.grid().rowEnd() - 1);
    for (int row = area.top; row <= last; ++row) {
        double tallest = 0;
        sheet.grid().forEachCell(Rect{row, area.left, row, area.right}, [&](CellPos p, const Cell& c) {
            if (c.hasContent() && !inMerge(sheet, p)) tallest = std::max(tallest, textHeightPixels(sheet, p, c));
        });
        const double height = tallest > 0 ? tallest * kPointsPerPixel : sheet.StandardHeight();
        sheet.grid().rowRecord(row).height = std::min(kMaxHeight, height);
    }
}

} // namespace

// Whole rows fit their heights; any other range fits the widths of its columns to its own cells
// (whole columns: to every cell of the column). Merged cells are left out, as Excel leaves them.
void Range::AutoFit() const {
    if (isNothing()) return;
    for (const Rect& area : areas_) {
        if (area.wholeRows() && !area.wholeColumns())
            fitRows(*sheet_, area);
        else
            fitColumns(*sheet_, area);
    }
}

} // namespace xl
