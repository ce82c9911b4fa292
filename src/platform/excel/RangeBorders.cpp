#include "platform/error/VbError.h"
#include "platform/excel/RangeOps.h"
#include "platform/excel/Workbook.h"
#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace xl {

namespace {

// The cell sides that make up one border index of an area. Whole rows and columns reach as far
// as the sheet has records.
template <class F>
void forEachSide(const Worksheet& sheet, Rect a, int index, F& f) {
    if (a.wholeRows()) a.right = std::max(1, sheet.grid().columnEnd() - 1);
    if (a.wholeColumns()) a.bottom = std::max(1, sheet.grid().rowEnd() - 1);
    switch (index) {
    case 0:
        for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i)
            forEachSide(sheet, a, i, f);
        return;
    case xlEdgeTop:
        for (int c = a.left; c <= a.right; ++c)
            f({a.top, c}, Top);
        return;
    case xlEdgeBottom:
        for (int c = a.left; c <= a.right; ++c)
            f({a.bottom, c}, Bottom);
        return;
    case xlEdgeLeft:
        for (int r = a.top; r <= a.bottom; ++r)
            f({r, a.left}, Left);
        return;
    case xlEdgeRight:
        for (int r = a.top; r <= a.bottom; ++r)
            f({r, a.right}, Right);
        return;
    case xlInsideHorizontal:
        for (int r = a.top; r < a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c)
                f({r, c}, Bottom);
        return;
    case xlInsideVertical:
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c < a.right; ++c)
                f({r, c}, Right);
        return;
    case xlDiagonalDown:
    case xlDiagonalUp:
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c)
                f({r, c}, sideOf(index));
        return;
    default:
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Недопустимый номер границы: %1").arg(index));
    }
}

// Beyond this many merged areas reaching out of a bordered block, each side asks the sheet.
constexpr size_t kFewOutreaching = 16;

// The sides of forEachSide, where a merged cell's side stands for that side of its whole merged
// area when the area reaches outside `a`: the merged area is one cell. Areas inside `a` draw
// like plain cells, so only those reaching out are looked for, once for the whole block.
template <class F>
void forEachDrawnSide(const Worksheet& sheet, const Rect& a, int index, F& f) {
    if (sheet.merges().empty()) return forEachSide(sheet, a, index, f);
    const std::vector<Rect> outreaching = sheet.merges().outreaching(a);
    if (outreaching.empty()) return forEachSide(sheet, a, index, f);
    const bool few = outreaching.size() <= kFewOutreaching;
    const auto outreachingAt = [&](CellPos p) -> const Rect* {
        if (!few) {
            const Rect* m = sheet.mergeAt(p);
            return m && !a.contains(*m) ? m : nullptr;
        }
        for (const Rect& m : outreaching)
            if (m.contains(p)) return &m;
        return nullptr;
    };
    std::set<std::tuple<int, int, int>> done; // merged areas by corner, with the side drawn on them
    auto drawn = [&](CellPos p, Side side) {
        const Rect* found = side == DiagonalDown || side == DiagonalUp ? nullptr : outreachingAt(p);
        if (!found) return f(p, side);
        const Rect m = *found;
        if (!done.insert({m.top, m.left, side}).second) return;
        if (side == Top || side == Bottom)
            for (int c = m.left; c <= m.right; ++c)
                f({side == Top ? m.top : m.bottom, c}, side);
        else
            for (int r = m.top; r <= m.bottom; ++r)
                f({r, side == Left ? m.left : m.right}, side);
    };
    forEachSide(sheet, a, index, drawn);
}

// The cell across a side and the side it shows there; false for diagonals and the sheet's edge.
bool neighbour(CellPos p, Side side, CellPos& other, Side& opposite) {
    switch (side) {
    case Top:
        other = {p.row - 1, p.col}, opposite = Bottom;
        return p.row > 1;
    case Bottom:
        other = {p.row + 1, p.col}, opposite = Top;
        return p.row < kMaxRows;
    case Left:
        other = {p.row, p.col - 1}, opposite = Right;
        return p.col > 1;
    case Right:
        other = {p.row, p.col + 1}, opposite = Left;
        return p.col < kMaxColumns;
    default:
        return false;
    }
}

// The line drawn on a side: the cell's own, else the one its neighbour keeps for the same edge.
BorderLine edgeLine(const Worksheet& sheet, CellPos p, Side side) {
    const BorderLine& own = sheet.styleAt(p).borders[side];
    CellPos other;
    Side opposite;
    if (own.isNone() && neighbour(p, side, other, opposite)) return sheet.styleAt(other).borders[opposite];
    return own;
}

// The last step of one border pass on one side of the edge: a frame gives the same few cells'
// styles the same line over and over, and so mostly repeats the step before.
struct LastStep {
    StyleId from = kNoStyle;
    Side side = Top;
    BorderLine line;
    StyleId to = kNoStyle;

    StyleId take(StyleTable& styles, StyleId id, Side s, const BorderLine& l) {
        if (id != from || s != side || !(l == line)) {
            from = id, side = s, line = l;
            to = styles.withBorder(id, s, l);
        }
        return to;
    }
};

template <class T>
std::optional<T> readBorder(const Range& range, int index, T (*get)(const BorderLine&)) {
    const Worksheet& sheet = sheetOf(range);
    std::optional<T> value;
    bool mixed = false;
    auto read = [&](CellPos p, Side side) {
        if (mixed) return;
        const T v = get(edgeLine(sheet, p, side));
        if (value && !(*value == v)) mixed = true;
        value = v;
    };
    for (const Rect& a : range.areas())
        forEachDrawnSide(sheet, a, index, read);
    if (mixed) return std::nullopt;
    return value;
}

// Whether each row from `top` to `bottom` shows no line on any side in its cells nor in the rows
// above and below it, as the vector's entry r - top: clearing lines leaves such a row as it is.
// Empty when a column or the sheet itself carries a line, as every row shows it then.
std::vector<bool> rowsWithoutLines(const Worksheet& sheet, int top, int bottom) {
    const StyleTable& styles = sheet.styles();
    const Grid& grid = sheet.grid();
    std::unordered_map<StyleId, bool> lined;
    const auto hasLine = [&](StyleId id) {
        auto found = lined.find(id);
        if (found == lined.end()) {
            const auto& borders = styles[id].borders;
            found = lined
                        .emplace(id, std::any_of(borders.begin(), borders.end(),
                                                 [](const BorderLine& b) { return !(b == BorderLine{}); }))
                        .first;
        }
        return found->second;
    };
    if (hasLine(grid.sheetStyle())) return {};
    for (int c = 1; c < grid.columnEnd(); ++c)
        if (grid.column(c)->style != kNoStyle && hasLine(grid.column(c)->style)) return {};
    // Rows top - 1 to bottom + 1: whether a row's own cells or its format show a line.
    std::vector<bool> own(size_t(bottom - top + 3), false);
    for (int r = std::max(1, top - 1); r <= bottom + 1 && r < grid.rowEnd(); ++r)
        if (const RowData* row = grid.row(r))
            own[size_t(r - top + 1)] = (row->style != kNoStyle && hasLine(row->style)) ||
                                       std::any_of(row->cells.begin(), row->cells.end(),
                                                   [&](const Cell& c) { return c.exists() && hasLine(c.style); });
    std::vector<bool> clean(size_t(bottom - top + 1), false);
    for (size_t i = 0; i < clean.size(); ++i)
        clean[i] = !own[i] && !own[i + 1] && !own[i + 2];
    return clean;
}

template <class Fn>
void writeBorder(const Range& range, int index, const Fn& fn, bool clearing = false) {
    Worksheet& sheet = sheetOf(range);
    Grid& grid = sheet.grid();
    StyleTable& styles = sheet.styles();
    // Clearing a long table's lines mostly finds none: the rows without any are passed over. The
    // rows are looked at once for a range of many rows only, where that pays.
    constexpr int kManyRows = 64;
    const bool single = range.areas().size() == 1;
    int top = 0, bottom = 0;
    if (single) {
        const Rect& a = range.area();
        top = a.top;
        bottom = std::min(a.bottom, grid.rowEnd());
    }
    const std::vector<bool> clean =
        clearing && single && bottom - top >= kManyRows ? rowsWithoutLines(sheet, top, bottom) : std::vector<bool>{};
    LastStep ownStep, theirStep;
    auto write = [&](CellPos p, Side side) {
        if (p.row >= top && size_t(p.row - top) < clean.size() && clean[size_t(p.row - top)]) return;
        // The edge as edgeLine reads it, with both records looked up once.
        const StyleId ownId = grid.styleId(p);
        const BorderLine own = styles[ownId].borders[side];
        CellPos other;
        Side opposite;
        const bool across = neighbour(p, side, other, opposite);
        const StyleId theirId = across ? grid.styleId(other) : kNoStyle;
        const BorderLine theirs = across ? styles[theirId].borders[opposite] : BorderLine{};
        BorderLine line = own.isNone() && across ? theirs : own;
        fn(line);
        if (!(line == own))
            if (const StyleId id = ownStep.take(styles, ownId, side, line); id != ownId) grid.cellRecord(p).style = id;
        // One edge, one line: the neighbour's record of it goes.
        if (across && !theirs.isNone())
            if (const StyleId id = theirStep.take(styles, theirId, opposite, BorderLine{}); id != theirId)
                grid.cellRecord(other).style = id;
    };
    for (const Rect& a : range.areas())
        forEachDrawnSide(sheet, a, index, write);
}

// A weight or colour given to an edge without a line draws a continuous one.
void ensureLine(BorderLine& b) {
    if (b.isNone()) b.lineStyle = xlContinuous;
}

} // namespace

xl::Border Range::Borders(int index) const {
    return xl::Border(*this, index);
}

Border::Border(const Range& range, int index) : range_(range), index_(index) {}

std::optional<int> Border::LineStyle() const {
    return readBorder<int>(range_, index_, [](const BorderLine& b) { return b.lineStyle; });
}
void Border::setLineStyle(int v) {
    writeBorder(
        range_, index_,
        [v](BorderLine& b) {
            if (v == xlLineStyleNone)
                b = BorderLine{};
            else
                b.lineStyle = v;
        },
        v == xlLineStyleNone);
}
std::optional<int> Border::Weight() const {
    return readBorder<int>(range_, index_, [](const BorderLine& b) { return b.weight; });
}
void Border::setWeight(int v) {
    writeBorder(range_, index_, [v](BorderLine& b) {
        ensureLine(b);
        b.weight = v;
    });
}
void Border::setLine(int lineStyle, int weight) {
    writeBorder(range_, index_, [lineStyle, weight](BorderLine& b) {
        if (lineStyle == xlLineStyleNone) {
            b = BorderLine{};
        } else {
            b.lineStyle = lineStyle;
            b.weight = weight;
        }
    });
}
std::optional<xl::Color> Border::Color() const {
    return readBorder<xl::Color>(range_, index_, [](const BorderLine& b) { return b.color; });
}
void Border::setColor(xl::Color v) {
    writeBorder(range_, index_, [v](BorderLine& b) {
        ensureLine(b);
        b.color = v;
        b.colorIndex = xlAutomatic;
    });
}
std::optional<int> Border::ColorIndex() const {
    return readBorder<int>(range_, index_, [](const BorderLine& b) {
        return b.colorIndex != xlAutomatic ? b.colorIndex : nearestPaletteIndex(b.color);
    });
}
void Border::setColorIndex(int v) {
    writeBorder(range_, index_, [v](BorderLine& b) {
        ensureLine(b);
        b.color = v == xlAutomatic ? kBlack : paletteColor(v);
        b.colorIndex = v;
    });
}

} // namespace xl
