#include "platform/excel/PagePainter.h"
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/DrawnBaseline.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/PageCanvas.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/XlsxStyles.h"
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

namespace xl {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// Texts are laid out in tenths of a point, where the glyphs' advances, held in 64ths of the
// layout's unit, add up along a line to their design widths.
constexpr double kLayoutDpi = 720;
constexpr double kUnitsPerPoint = kLayoutDpi / 72;
// Room a text keeps from its cell's sides, points.
constexpr double kTextMarginPt = 1.5;
constexpr double kTextMarginVerticalPt = 0.75;
// A page is full only when a row overshoots it by more than the rounding of the rows' heights.
constexpr double kFitSlackMm = 0.05;
// How far a column's width may print from the millimetres its form meant for them still to hold.
constexpr double kFormWidthSlackMm = 1;
// A sheet that would print more pages, or make the drawing visit more cells, is refused before
// anything is drawn: a stray value far off or a merge of the whole sheet, not a document.
constexpr qint64 kPageLimit = 10000;
constexpr qint64 kCellLimit = 5000000;

QColor colorOf(Color c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Qt::PenStyle penStyleOf(int lineStyle) {
    switch (lineStyle) {
    case xlDash:
        return Qt::DashLine;
    case xlDot:
        return Qt::DotLine;
    case xlDashDot:
        return Qt::DashDotLine;
    case xlDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

const BorderLine& stronger(const BorderLine& a, const BorderLine& b) {
    if (a.isNone()) return b;
    if (b.isNone() || a == b) return a;
    return borderPoints(b) > borderPoints(a) ? b : a;
}

bool showsSomething(const Style& s) {
    if (s.interior.pattern != xlPatternNone) return true;
    for (int side = Left; side <= Right; ++side)
        if (!s.borders[size_t(side)].isNone()) return true;
    return false;
}

// Where along one direction a text lies in its room.
enum class Place { Start, Middle, End };

Place flipped(Place p) {
    return p == Place::Start ? Place::End : p == Place::End ? Place::Start : Place::Middle;
}

Place horizontalPlace(const Style& s, const Value& v) {
    switch (s.horizontalAlignment) {
    case xlRight:
        return Place::End;
    case xlCenter:
    case xlCenterAcrossSelection:
    case xlDistributed:
        return Place::Middle;
    case xlGeneral:
        if (std::holds_alternative<double>(v) || std::holds_alternative<DateValue>(v)) return Place::End;
        if (std::holds_alternative<bool>(v) || std::holds_alternative<ErrorValue>(v)) return Place::Middle;
        return Place::Start;
    default:
        return Place::Start;
    }
}

Place verticalPlace(const Style& s) {
    switch (s.verticalAlignment) {
    case xlTop:
        return Place::Start;
    case xlBottom:
        return Place::End;
    default:
        return Place::Middle;
    }
}

double placed(Place p, double start, double room, double size) {
    switch (p) {
    case Place::Start:
        return start;
    case Place::Middle:
        return start + (room - size) / 2;
    case Place::End:
        return start + room - size;
    }
    return start;
}

// The text's angle in degrees, counter-clockwise; the constants of stacked and turned text as
// their angles.
int angleOf(const Style& s) {
    switch (s.orientation) {
    case xlUpward:
        return 90;
    case xlDownward:
        return -90;
    case xlHorizontal:
    case xlVertical:
        return 0;
    default:
        return std::clamp(s.orientation, -90, 90);
    }
}

QTextCharFormat charFormat(const FontFormat& f) {
    // A subscript or superscript prints at 58 % of its size, a fifth of its height below or above
    // the line, as the spreadsheet program prints it; the writer sizes such a digit by that share.
    constexpr double kScriptShare = 0.58;
    constexpr double kScriptOffsetPercent = 20;
    QTextCharFormat format;
    FontFormat drawn = f;
    if (f.subscript || f.superscript) {
        drawn.size = f.size * kScriptShare;
        format.setBaselineOffset(f.subscript ? -kScriptOffsetPercent : kScriptOffsetPercent);
    }
    format.setFont(paintFont(drawn));
    format.setForeground(colorOf(f.color));
    return format;
}

} // namespace

double borderPoints(const BorderLine& line) {
    if (line.isNone()) return 0;
    if (line.lineStyle == xlDouble) return 2.5;
    switch (line.weight) {
    case xlHairline:
        return 0.5;
    case xlMedium:
        return 1.75;
    case xlThick:
        return 2.5;
    default:
        return 0.75;
    }
}

QSizeF paperMm(const PageSetup& setup) {
    const QSizeF portrait = setup.PaperSize == xlPaperA3 ? QSizeF(297, 420) : QSizeF(210, 297);
    return setup.Orientation == xlLandscape ? portrait.transposed() : portrait;
}

QFont paintFont(const FontFormat& format) {
    QFont font = programFonts().font(format);
    font.setUnderline(format.underline != xlUnderlineStyleNone);
    font.setStrikeOut(format.strikethrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The merged areas about one page, each cell's found in one step: the page's cells and the ring of
// cells around it (where its edges look), every other cell through the sheet.
class PagePainter::PageMerges {
public:
    PageMerges(const Worksheet& sheet, const Rect& page)
        : sheet_(sheet), around_{std::max(page.top - 1, 1), std::max(page.left - 1, 1),
                                 std::min(page.bottom + 1, kMaxRows), std::min(page.right + 1, kMaxColumns)},
          width_(around_.right - around_.left + 1), areas_(sheet.merges().intersecting(around_)),
          holder_(size_t(width_) * size_t(around_.bottom - around_.top + 1), -1) {
        for (size_t i = 0; i < areas_.size(); ++i) {
            const Rect& area = areas_[i];
            for (int r = std::max(area.top, around_.top); r <= std::min(area.bottom, around_.bottom); ++r)
                for (int c = std::max(area.left, around_.left); c <= std::min(area.right, around_.right); ++c)
                    holder_[index({r, c})] = int(i);
        }
    }

    // The area holding a cell, or nullptr.
    const Rect* at(CellPos p) const {
        if (!around_.contains(p)) return sheet_.mergeAt(p);
        const int i = holder_[index(p)];
        return i < 0 ? nullptr : &areas_[size_t(i)];
    }

private:
    size_t index(CellPos p) const {
        return size_t(p.row - around_.top) * size_t(width_) + size_t(p.col - around_.left);
    }

    const Worksheet& sheet_;
    Rect around_;
    int width_;
    std::vector<Rect> areas_;
    std::vector<int> holder_;
};

PagePainter::~PagePainter() = default;

PagePainter::PagePainter(const Worksheet& sheet) : sheet_(sheet), device_(1, 1, QImage::Format_RGB32) {
    device_.setDotsPerMeterX(int(std::lround(kLayoutDpi / 0.0254)));
    device_.setDotsPerMeterY(int(std::lround(kLayoutDpi / 0.0254)));
    const FontFormat normal = sheet.Parent() ? sheet.Parent()->normalFont() : FontFormat();
    digitMm_ = programFonts().widthPoints(normal, QStringLiteral("0")) / kPointsPerMm;
    const PageSetup& setup = sheet.PageSetup();
    paper_ = xl::paperMm(setup);
    room_ = QSizeF(paper_.width() - (setup.LeftMargin + setup.RightMargin) / kPointsPerMm,
                   paper_.height() - (setup.TopMargin + setup.BottomMargin) / kPointsPerMm);
    findArea();
    if (empty_) return;
    colEdge_.reserve(size_t(area_.right - area_.left + 2));
    colEdge_.assign(1, 0);
    for (int c = area_.left; c <= area_.right; ++c)
        colEdge_.push_back(colEdge_.back() + columnMm(c));
    rowEdge_.reserve(size_t(area_.bottom - area_.top + 2));
    rowEdge_.assign(1, 0);
    for (int r = area_.top; r <= area_.bottom; ++r)
        rowEdge_.push_back(rowEdge_.back() + sheet.rowHeightPoints(r) / kPointsPerMm);
    findScale();
    cutPages();
}

void PagePainter::findArea() {
    const Grid& grid = sheet_.grid();
    const auto used = grid.usedRect();
    int bottom = 0, right = 0;
    const auto shows = [&](const Cell& c) { return c.hasContent() || showsSomething(sheet_.styles()[c.style]); };
    if (used) {
        grid.forEachCell(*used, [&](CellPos p, const Cell& c) {
            if (!shows(c)) return;
            bottom = std::max(bottom, p.row);
            right = std::max(right, p.col);
        });
    }
    // A merged area showing something shows to its far corner. Only an area crossing the edge of
    // what the cells show can reach beyond it, so the others need no look at their cells.
    if (bottom > 0) {
        const Rect shown{1, 1, bottom, right};
        for (const Rect& area : sheet_.merges().outreaching(shown)) {
            bool showing = false;
            const Rect inside{area.top, area.left, std::min(area.bottom, shown.bottom),
                              std::min(area.right, shown.right)};
            grid.forEachCell(inside, [&](CellPos, const Cell& c) { showing = showing || shows(c); });
            if (!showing) continue;
            bottom = std::max(bottom, area.bottom);
            right = std::max(right, area.right);
        }
    }
    for (const PictureData& pic : sheet_.pictures()) {
        bottom = std::max(bottom, pic.anchor.row);
        right = std::max(right, pic.anchor.col);
    }
    empty_ = bottom == 0;
    area_ = Rect{1, 1, std::max(bottom, 1), std::max(right, 1)};
    // A print area of whole columns or rows ends where the sheet shows its last thing, as the
    // spreadsheet programs leave out the empty pages after it.
    const QString printArea = sheet_.PageSetup().PrintArea;
    if (printArea.isEmpty()) return;
    const Rect asked = parseAddress(printArea.mid(printArea.lastIndexOf(u'!') + 1)).front();
    area_ = Rect{asked.top, asked.left, std::max(asked.top, std::min(asked.bottom, area_.bottom)),
                 std::max(asked.left, std::min(asked.right, area_.right))};
}

double PagePainter::columnMm(int col) const {
    const ColumnData* c = sheet_.grid().column(col);
    if (c && c->hidden) return 0;
    const double mm = xlsx::fileWidth(c && c->width >= 0 ? c->width : sheet_.StandardWidth()) * digitMm_;
    // The form's own millimetres while the width still prints near them: a width changed since by
    // another program is drawn as it is.
    return c && c->printMm >= 0 && std::abs(c->printMm - mm) < kFormWidthSlackMm ? c->printMm : mm;
}

void PagePainter::findScale() {
    const PageSetup& setup = sheet_.PageSetup();
    if (setup.Zoom > 0) {
        scale_ = setup.Zoom / 100.0;
        return;
    }
    scale_ = 1;
    if (setup.FitToPagesWide > 0) scale_ = std::min(scale_, room_.width() * setup.FitToPagesWide / colEdge_.back());
    if (setup.FitToPagesTall > 0) scale_ = std::min(scale_, room_.height() * setup.FitToPagesTall / rowEdge_.back());
}

std::vector<std::pair<int, int>> PagePainter::cut(int first, int last, const std::vector<double>& edge, double room,
                                                  const std::set<int>& breaks, bool rows) {
    std::vector<std::pair<int, int>> runs;
    int start = first, bandStart = first;
    auto nextBreak = breaks.lower_bound(first);
    for (int i = first; i <= last; ++i) {
        const bool manual = nextBreak != breaks.end() && *nextBreak == i;
        if (manual) {
            bandStart = i;
            ++nextBreak;
        }
        const double used = edge[size_t(i + 1 - first)] - edge[size_t(start - first)];
        if (i > start && (manual || used > room + kFitSlackMm)) {
            if (!manual && bandStart <= start) {
                const int bandEnd = nextBreak == breaks.end() || *nextBreak > last ? last : *nextBreak - 1;
                const QString what =
                    rows ? QStringLiteral("строки %1–%2").arg(bandStart).arg(bandEnd)
                         : QStringLiteral("столбцы %1–%2").arg(columnName(bandStart), columnName(bandEnd));
                const QString note =
                    QStringLiteral("Лист «%1»: %2 не умещаются на одной странице и разбиты на несколько.")
                        .arg(sheet_.Name(), what);
                if (!notes_.contains(note)) notes_ << note;
            }
            runs.emplace_back(start, i - 1);
            start = i;
        }
    }
    runs.emplace_back(start, last);
    return runs;
}

void PagePainter::cutPages() {
    const auto columns = cut(area_.left, area_.right, colEdge_, room_.width() / scale_, sheet_.columnBreaks(), false);
    const auto rows = cut(area_.top, area_.bottom, rowEdge_, room_.height() / scale_, sheet_.rowBreaks(), true);
    const qint64 pages = qint64(columns.size()) * qint64(rows.size());
    const qint64 cells = qint64(area_.right - area_.left + 1) * qint64(area_.bottom - area_.top + 1);
    if (pages > kPageLimit || cells > kCellLimit)
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("Лист «%1» даёт %2 страниц%3: печать не выполнена.")
                            .arg(sheet_.Name())
                            .arg(pages)
                            .arg(cells > kCellLimit ? QStringLiteral(" из %1 ячеек").arg(cells) : QString()));
    for (const auto& [left, right] : columns)
        for (const auto& [top, bottom] : rows)
            pages_.push_back(Rect{top, left, bottom, right});
}

QRectF PagePainter::cellRect(const Rect& cells) const {
    const int bottom = std::min(cells.bottom, area_.bottom), right = std::min(cells.right, area_.right);
    return QRectF(QPointF(x(cells.left), y(cells.top)), QPointF(x(right + 1), y(bottom + 1)));
}

void PagePainter::paint(QPainter& painter, int index) const {
    PainterCanvas canvas(painter);
    paint(canvas, index);
}

void PagePainter::paint(PageCanvas& canvas, int index) const {
    const Rect& page = pages_[size_t(index)];
    const PageSetup& setup = sheet_.PageSetup();
    const double width = (x(page.right + 1) - x(page.left)) * scale_;
    const double height = (y(page.bottom + 1) - y(page.top)) * scale_;
    double left = setup.LeftMargin / kPointsPerMm, top = setup.TopMargin / kPointsPerMm;
    if (setup.CenterHorizontally) left += (room_.width() - width) / 2;
    if (setup.CenterVertically) top += (room_.height() - height) / 2;
    QTransform sheetToPage;
    sheetToPage.translate(left, top);
    sheetToPage.scale(scale_, scale_);
    sheetToPage.translate(-x(page.left), -y(page.top));
    canvas.setTransform(sheetToPage);
    const std::vector<int> styled = styledRows(page);
    const PageMerges merges(sheet_, page);
    paintFills(canvas, page, styled, merges);
    paintPictures(canvas, page);
    paintTexts(canvas, sheetToPage, page, merges);
    canvas.setTransform(sheetToPage);
    paintBorders(canvas, page, styled, merges);
}

std::vector<int> PagePainter::styledRows(const Rect& page) const {
    const Grid& grid = sheet_.grid();
    const StyleTable& styles = sheet_.styles();
    auto shows = [&](StyleId id) { return id != kNoStyle && showsSomething(styles[id]); };
    bool everyRow = shows(grid.sheetStyle());
    for (int c = page.left; c <= page.right && !everyRow; ++c)
        if (const ColumnData* column = grid.column(c)) everyRow = shows(column->style);
    std::vector<int> rows;
    for (int r = page.top; r <= page.bottom; ++r) {
        const RowData* row = grid.row(r);
        bool styled = everyRow || (row && shows(row->style));
        for (int c = page.left; row && !styled && c <= std::min(page.right, int(row->cells.size())); ++c)
            styled = row->cells[size_t(c - 1)].exists() && shows(row->cells[size_t(c - 1)].style);
        if (styled) rows.push_back(r);
    }
    return rows;
}

void PagePainter::paintFills(PageCanvas& canvas, const Rect& page, const std::vector<int>& styled,
                             const PageMerges& merges) const {
    const Grid& grid = sheet_.grid();
    for (int r : styled)
        for (int c = page.left; c <= page.right; ++c) {
            const Style& style = sheet_.styles()[grid.styleId({r, c})];
            if (style.interior.pattern == xlPatternNone) continue;
            const Rect* merge = merges.at({r, c});
            if (merge && (merge->top != r || merge->left != c)) continue;
            canvas.fillRect(cellRect(merge ? *merge : Rect{r, c, r, c}), colorOf(style.interior.color));
        }
}

void PagePainter::paintPictures(PageCanvas& canvas, const Rect& page) const {
    const auto& pictures = sheet_.pictures();
    pictures_.resize(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureData& pic = pictures[i];
        if (!page.contains(pic.anchor)) continue;
        if (pictures_[i].isNull()) pictures_[i] = QImage::fromData(pic.image);
        const QRectF box(x(pic.anchor.col) + pic.dx / kPointsPerMm, y(pic.anchor.row) + pic.dy / kPointsPerMm,
                         pic.width / kPointsPerMm, pic.height / kPointsPerMm);
        canvas.drawImage(box, pictures_[i]);
    }
}

void PagePainter::paintTexts(PageCanvas& canvas, const QTransform& sheetToPage, const Rect& page,
                             const PageMerges& merges) const {
    sheet_.grid().forEachCell(page, [&](CellPos p, const Cell& cell) {
        if (!cell.hasContent()) return;
        const Rect* merge = merges.at(p);
        if (merge && (merge->top != p.row || merge->left != p.col)) return;
        paintText(canvas, sheetToPage, cellRect(merge ? *merge : Rect{p.row, p.col, p.row, p.col}), cell.style, p);
    });
}

size_t PagePainter::TextKeyHash::operator()(const TextKey& key) const {
    return qHashMulti(0, key.text, key.style, key.lineWidth);
}

QString PagePainter::shownText(const Value& value, StyleId styleId, const Style& style) const {
    const double* number = std::get_if<double>(&value);
    if (!number) return displayText(value, style.numberFormat);
    // Keyed by the number's bits: every number, not a number too, finds its text again.
    auto [known, added] = numbers_.try_emplace(std::pair(std::bit_cast<quint64>(*number), styleId));
    if (added) known->second = displayText(value, style.numberFormat);
    return known->second;
}

const QFont& PagePainter::fontOf(StyleId id) const {
    auto known = fonts_.find(id);
    // Made for the layout device once: a layout then shares the font's engines instead of
    // finding them again for a copy at the device's resolution.
    if (known == fonts_.end()) known = fonts_.emplace(id, QFont(paintFont(sheet_.styles()[id].font), &device_)).first;
    return known->second;
}

PagePainter::LaidText PagePainter::layText(const QString& text, const Style& style, const Cell& cell,
                                           double lineWidth) const {
    QTextLayout layout(text, fontOf(cell.style), &device_);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(style.wrapText ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    // The glyphs shaped for the lines are kept for their runs, not shaped a second time.
    layout.setCacheEnabled(true);
    // The text's stretches in their colours: the cell's own where no run of its own font says.
    struct Stretch {
        int from, length;
        QColor color;
        double shift = 0; // down from the line's baseline
    };
    std::vector<Stretch> stretches{{0, int(text.size()), colorOf(style.font.color)}};
    if (const auto& runs = cell.runs()) {
        QList<QTextLayout::FormatRange> ranges;
        if (!runs->empty()) stretches.front().length = std::min(runs->front().start, int(text.size()));
        for (size_t i = 0; i < runs->size(); ++i) {
            const int end = i + 1 < runs->size() ? (*runs)[i + 1].start : int(text.size());
            const QTextCharFormat format = charFormat((*runs)[i].font);
            ranges.append({(*runs)[i].start, end - (*runs)[i].start, format});
            stretches.push_back({(*runs)[i].start, end - (*runs)[i].start, colorOf((*runs)[i].font.color),
                                 drawnBaselineShift(format, &device_)});
        }
        layout.setFormats(ranges);
    }
    LaidText laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.widest = std::max(laid.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        LaidLine& laidLine = laid.lines.emplace_back();
        laidLine.width = line.naturalTextWidth();
        for (const Stretch& stretch : stretches) {
            if (stretch.length <= 0) continue;
            for (QGlyphRun run : line.glyphRuns(stretch.from, stretch.length)) {
                if (stretch.shift != 0) {
                    QList<QPointF> positions = run.positions();
                    for (QPointF& p : positions)
                        p.ry() += stretch.shift;
                    run.setPositions(positions);
                }
                laidLine.runs.emplace_back(run, stretch.color);
            }
        }
    }
    return laid;
}

void PagePainter::paintText(PageCanvas& canvas, const QTransform& sheetToPage, const QRectF& box, StyleId styleId,
                            CellPos pos) const {
    const Style& style = sheet_.styles()[styleId];
    const Cell& cell = *sheet_.grid().cell(pos);
    const Value value = cell.formula() ? sheet_.Application()->cellValue(sheet_.id(), pos) : cell.value();
    QString text = shownText(value, styleId, style);
    if (text.isEmpty()) return;
    text.replace(u'\n', QChar::LineSeparator);

    const int angle = angleOf(style);
    const bool turned = std::abs(angle) == 90;
    // The room along and across the text in the layout's units.
    const QSizeF cellUnits = box.size() * kPointsPerMm * kUnitsPerPoint;
    const QSizeF room = turned ? cellUnits.transposed() : cellUnits;
    const double margin = kTextMarginPt * kUnitsPerPoint, marginVertical = kTextMarginVerticalPt * kUnitsPerPoint;
    Place along = horizontalPlace(style, value), across = verticalPlace(style);
    if (angle == 90) std::tie(along, across) = std::pair(flipped(across), along);
    if (angle == -90) std::tie(along, across) = std::pair(across, flipped(along));

    const double indent = style.indentLevel * 3 * digitMm_ * kPointsPerMm * kUnitsPerPoint;
    const double width = room.width() - 2 * margin - indent;
    const double lineWidth = style.wrapText ? std::max(width, 1.0) : std::numeric_limits<float>::max() / 4;
    // A text of several fonts is laid out for its cell alone.
    LaidText own;
    const LaidText* laid = &own;
    if (cell.runs()) {
        own = layText(text, style, cell, lineWidth);
    } else {
        auto [known, added] = texts_.try_emplace(TextKey{text, styleId, lineWidth});
        if (added) known->second = layText(text, style, cell, lineWidth);
        laid = &known->second;
    }
    const double height = laid->height, widest = laid->widest;
    const double shrink = style.shrinkToFit && !style.wrapText && widest > width && width > 0 ? width / widest : 1;

    QTransform toCell;
    toCell.translate(box.center().x(), box.center().y());
    toCell.scale(1 / (kPointsPerMm * kUnitsPerPoint), 1 / (kPointsPerMm * kUnitsPerPoint));
    toCell.rotate(-angle);
    const QRectF local(-room.width() / 2, -room.height() / 2, room.width(), room.height());
    const bool clipped = widest * shrink > width || height * shrink > room.height();
    const double startX = local.left() + margin + (along == Place::Start ? indent : 0);
    const double top =
        placed(across, local.top() + marginVertical, room.height() - 2 * marginVertical, height * shrink);
    toCell.translate(0, top);
    toCell.scale(shrink, shrink);
    // A text in the colour beneath it is how a form hides it: not on the paper, so not in the file
    // either, where a search or a copy would find it.
    const QColor beneath = style.interior.pattern == xlPatternNone ? QColor(Qt::white) : colorOf(style.interior.color);
    for (const LaidLine& line : laid->lines) {
        const double lineX =
            (placed(along, startX, width + (along == Place::Start ? 0 : indent), line.width * shrink)) / shrink;
        // The cell's room in the line's own units.
        const QRectF clip = clipped ? QRectF((local.left()) / shrink - lineX, (local.top() - top) / shrink,
                                             local.width() / shrink, local.height() / shrink)
                                    : QRectF();
        canvas.setTransform(QTransform::fromTranslate(lineX, 0) * toCell * sheetToPage);
        for (const auto& [run, color] : line.runs)
            if (color != beneath) canvas.drawGlyphs(run, color, clip);
    }
}

void PagePainter::paintBorders(PageCanvas& canvas, const Rect& page, const std::vector<int>& styled,
                               const PageMerges& merges) const {
    const BorderLine none;
    // The style of each cell an edge may ask, found once: an edge asks its two cells, a cell has
    // four edges. Only cells on the page of the styled rows and the rows beside them are asked, so a
    // page of bare rows costs nothing however many it holds.
    // Each asked row's place among them, by its place on the page.
    std::vector<int> slot(size_t(page.bottom - page.top + 1), -1);
    int asked = 0;
    for (int styledRow : styled)
        for (int r = std::max(page.top, styledRow - 1); r <= std::min(page.bottom, styledRow + 1); ++r)
            if (int& s = slot[size_t(r - page.top)]; s < 0) s = asked++;
    const size_t width = size_t(page.right - page.left + 1);
    std::vector<const Style*> styles(width * size_t(asked));
    for (int r = page.top; r <= page.bottom; ++r)
        if (const int s = slot[size_t(r - page.top)]; s >= 0)
            for (int c = page.left; c <= page.right; ++c)
                styles[size_t(s) * width + size_t(c - page.left)] = &sheet_.styleAt({r, c});
    auto side = [&](int r, int c, Side s) -> const BorderLine& {
        return styles[size_t(slot[size_t(r - page.top)]) * width + size_t(c - page.left)]->borders[size_t(s)];
    };
    auto sameMerge = [&](CellPos a, CellPos b) {
        const Rect* m = merges.at(a);
        return m && m->contains(b);
    };
    auto draw = [&](const BorderLine& line, QPointF from, QPointF to) {
        const QPen pen(colorOf(line.color), borderPoints(line) / kPointsPerMm, penStyleOf(line.lineStyle),
                       line.lineStyle == xlContinuous || line.lineStyle == xlDouble ? Qt::SquareCap : Qt::FlatCap);
        canvas.drawLine(QLineF(from, to), pen);
    };
    // Each edge takes the stronger of the lines its two cells give it, an edge of the page only its
    // cell on the page (the next page's frame is not drawn under this one's); a run of equal lines
    // is drawn as one, so a frame is one line and not a dash per cell.
    auto edge = [&](CellPos before, Side beforeSide, CellPos after, Side afterSide) -> const BorderLine& {
        if (!page.contains(before)) return side(after.row, after.col, afterSide);
        if (!page.contains(after)) return side(before.row, before.col, beforeSide);
        return stronger(side(before.row, before.col, beforeSide), side(after.row, after.col, afterSide));
    };
    // Only the edges of rows that may show a border: a row of bare cells adds nothing.
    std::vector<int> edgeRows;
    for (int r : styled) {
        if (edgeRows.empty() || edgeRows.back() < r) edgeRows.push_back(r);
        edgeRows.push_back(r + 1);
    }
    for (int r : edgeRows) {
        BorderLine run;
        int runStart = page.left;
        for (int c = page.left; c <= page.right + 1; ++c) {
            BorderLine line;
            if (c <= page.right && !sameMerge({r - 1, c}, {r, c})) line = edge({r - 1, c}, Bottom, {r, c}, Top);
            if (line == run) continue;
            if (!run.isNone()) draw(run, {x(runStart), y(r)}, {x(c), y(r)});
            run = line;
            runStart = c;
        }
    }
    for (int c = page.left; c <= page.right + 1; ++c) {
        BorderLine run;
        int runStart = page.top;
        auto reach = [&](int r, const BorderLine& line) {
            if (line == run) return;
            if (!run.isNone()) draw(run, {x(c), y(runStart)}, {x(c), y(r)});
            run = line;
            runStart = r;
        };
        int next = page.top;
        for (int r : styled) {
            if (r > next) reach(next, none);
            reach(r, sameMerge({r, c - 1}, {r, c}) ? none : edge({r, c - 1}, Right, {r, c}, Left));
            next = r + 1;
        }
        reach(next, none);
    }
    for (int r : styled)
        for (int c = page.left; c <= page.right; ++c) {
            const BorderLine& down = side(r, c, DiagonalDown);
            const BorderLine& up = side(r, c, DiagonalUp);
            if (down.isNone() && up.isNone()) continue;
            const QRectF box = cellRect(Rect{r, c, r, c});
            if (!down.isNone()) draw(down, box.topLeft(), box.bottomRight());
            if (!up.isNone()) draw(up, box.bottomLeft(), box.topRight());
        }
}

} // namespace xl
