#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace xl {
namespace {

// Fonts of the office suite and the free fonts drawn to the same metrics.
QString availableFamily(const QString& family) {
    if (QFontDatabase::hasFamily(family)) return family;
    static const std::pair<const char*, const char*> compatible[] = {
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},
        {"Arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [name, metricTwin] : compatible)
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 &&
            QFontDatabase::hasFamily(QLatin1String(metricTwin)))
            return QLatin1String(metricTwin);
    return QStringLiteral("Liberation Sans");
}

// Metrics at 96 dots per inch, as the sheet measures in pixels of that size; made once per font.
const QFontMetricsF& metricsOf(const FontFormat& f) {
    static const QImage screen = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    static std::map<std::tuple<QString, double, bool, bool>, QFontMetricsF> made;
    const auto key = std::make_tuple(f.name, f.size, f.bold, f.italic);
    auto it = made.find(key);
    if (it == made.end()) {
        QFont font(availableFamily(f.name));
        font.setPointSizeF(f.size);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        it = made.emplace(key, QFontMetricsF(font, &screen)).first;
    }
    return it->second;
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
        ColumnData& record = sheet.grid().columnRecord(col);
        record.width = std::min(kMaxWidth, std::round(width * 100) / 100);
        record.printMm = -1;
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
