#include "platform/excel/Application.h"
#include "platform/excel/Collation.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"
#include <algorithm>
#include <optional>

namespace xl {
namespace {

// The text Find looks at: the displayed text for values, the formula (or the constant as
// entered) for formulas.
QString searchedText(const Worksheet& sheet, CellPos p, const Cell& c, int lookIn) {
    const Application& app = *sheet.Application();
    if (lookIn == xlFormulas) {
        if (c.formula()) return c.formula()->toA1(sheet.id(), p, app);
        return displayText(c.value(), QStringLiteral("General"));
    }
    const Value v = c.formula() ? app.cellValue(sheet.id(), p) : c.value();
    return displayText(v, sheet.styleAt(p).numberFormat);
}

// A character of the sought text, outside the wildcards, that a cell's text must hold; null when
// there is none. Case aside, so that any case of it is looked for.
QChar requiredChar(const QString& what) {
    for (qsizetype i = 0; i < what.size(); ++i) {
        const QChar ch = what[i];
        if (ch == u'~' && i + 1 < what.size()) return what[i + 1];
        if (ch != u'*' && ch != u'?') return ch;
    }
    return {};
}

// A constant number shown under "General" that cannot hold the required character is passed over
// without being formatted, as no match can be made of it.
bool cannotMatch(const Worksheet& sheet, CellPos p, const Cell& c, int lookIn, QChar required) {
    if (required.isNull() || c.formula()) return false;
    const QString& format = lookIn == xlFormulas ? QStringLiteral("General") : sheet.styleAt(p).numberFormat;
    return !mayShow(c.value(), format, required.toUpper()) && !mayShow(c.value(), format, required.toLower());
}

bool matches(const QString& text, const QString& what, const FindOptions& o) {
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (o.lookAt == xlWhole) return wildcardMatch(text, what, cs);
    return wildcardFind(text, what, 0, cs) >= 0;
}

// Whether a comes before b in the search order.
bool before(CellPos a, CellPos b, int order) {
    if (order == xlByColumns) return a.col != b.col ? a.col < b.col : a.row < b.row;
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

// The first cell of `a` from `from` to `to` (both in reading order, both included) that passes
// `test`, stopping there.
template <class Test>
std::optional<CellPos> firstByRows(const Grid& g, const Rect& a, CellPos from, CellPos to, Test& test) {
    const int rowLast = std::min({to.row, a.bottom, g.rowEnd() - 1});
    for (int r = std::max(from.row, a.top); r <= rowLast; ++r) {
        const RowData* data = g.row(r);
        if (!data) continue;
        const int colFirst = r == from.row ? std::max(from.col, a.left) : a.left;
        const int colLast = std::min(r == to.row ? std::min(to.col, a.right) : a.right, int(data->cells.size()));
        for (int c = colFirst; c <= colLast; ++c) {
            const Cell& cell = data->cells[c - 1];
            if (cell.exists() && test(CellPos{r, c}, cell)) return CellPos{r, c};
        }
    }
    return std::nullopt;
}

} // namespace

Range Range::Find(const FindOptions& options) const {
    if (isNothing()) return {};
    return Find(options, Range(sheet_, Rect{Row(), Column(), Row(), Column()}));
}

// The cells are searched from the one after `after` in the search order, wrapping round to the
// start of the range; `after` itself comes last.
Range Range::Find(const FindOptions& options, const Range& after) const {
    if (isNothing()) return {};
    sheet_->Application()->lastFind = options;
    const QString what = displayText(options.what, QStringLiteral("General"));
    if (what.isEmpty()) return {};
    const QChar required = requiredChar(what);
    const auto test = [&](CellPos p, const Cell& c) {
        return c.hasContent() && !cannotMatch(*sheet_, p, c, options.lookIn, required) &&
               matches(searchedText(*sheet_, p, c, options.lookIn), what, options);
    };
    const CellPos start = after.isNothing() ? CellPos{Row(), Column()} : CellPos{after.Row(), after.Column()};
    if (areas_.size() == 1 && options.searchOrder == xlByRows && options.searchDirection != xlPrevious) {
        // Forward by rows: the search stops at the first match after `start`, else wraps round.
        const Grid& g = sheet_->grid();
        auto hit = firstByRows(g, areas_[0], {start.row, start.col + 1}, {kMaxRows, kMaxColumns}, test);
        if (!hit) hit = firstByRows(g, areas_[0], {1, 1}, start, test);
        if (!hit) return {};
        return Range(sheet_, Rect{hit->row, hit->col, hit->row, hit->col});
    }
    std::vector<CellPos> found;
    for (const Rect& area : areas_)
        sheet_->grid().forEachCell(area, [&](CellPos p, const Cell& c) {
            if (test(p, c)) found.push_back(p);
        });
    if (found.empty()) return {};
    const int order = options.searchOrder;
    std::sort(found.begin(), found.end(), [&](CellPos a, CellPos b) { return before(a, b, order); });
    CellPos hit;
    if (options.searchDirection == xlPrevious) {
        const auto it = std::find_if(found.rbegin(), found.rend(), [&](CellPos p) { return before(p, start, order); });
        hit = it != found.rend() ? *it : found.back();
    } else {
        const auto it = std::find_if(found.begin(), found.end(), [&](CellPos p) { return before(start, p, order); });
        hit = it != found.end() ? *it : found.front();
    }
    return Range(sheet_, Rect{hit.row, hit.col, hit.row, hit.col});
}

Range Range::FindNext() const {
    return Find(sheet_ ? sheet_->Application()->lastFind : FindOptions{});
}

Range Range::FindNext(const Range& after) const {
    return Find(sheet_ ? sheet_->Application()->lastFind : FindOptions{}, after);
}

} // namespace xl
