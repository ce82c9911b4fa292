#include "platform/excel/Structure.h"
#include "platform/excel/Application.h"
#include <algorithm>
#include <limits>
#include <utility>

namespace xl {

std::optional<int> shiftedIndex(int index, int first, int count) {
    if (index < first) return index;
    if (count >= 0) return index + count;
    const int last = first - count - 1;
    if (index <= last) return std::nullopt;
    return index + count;
}

std::optional<Rect> shiftedRect(const Rect& r, const SheetShift& shift) {
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    const int spanFirst = rows ? r.left : r.top;
    const int spanLast = rows ? r.right : r.bottom;
    if (spanFirst < shift.spanFirst || spanLast > shift.spanLast) return r;
    int lo = rows ? r.top : r.left;
    int hi = rows ? r.bottom : r.right;
    const int limit = rows ? kMaxRows : kMaxColumns;
    // A whole-sheet axis stays whole.
    if (lo == 1 && hi == limit) return r;
    if (shift.count > 0) {
        if (lo >= shift.first) lo += shift.count;
        if (hi >= shift.first) hi += shift.count;
        if (lo > limit) return std::nullopt;
        hi = std::min(hi, limit);
    } else {
        const int last = shift.first - shift.count - 1;
        const int newLo = lo < shift.first ? lo : (lo > last ? lo + shift.count : shift.first);
        const int newHi = hi < shift.first ? hi : (hi > last ? hi + shift.count : shift.first - 1);
        if (newHi < newLo) return std::nullopt;
        lo = newLo;
        hi = newHi;
    }
    Rect out = r;
    (rows ? out.top : out.left) = lo;
    (rows ? out.bottom : out.right) = hi;
    return out;
}

namespace {

// The new place of a cell of the shifted sheet; nullopt when the cell is deleted.
std::optional<CellPos> shiftedCell(CellPos p, const SheetShift& shift) {
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    const int across = rows ? p.col : p.row;
    if (across < shift.spanFirst || across > shift.spanLast) return p;
    const auto moved = shiftedIndex(rows ? p.row : p.col, shift.first, shift.count);
    if (!moved || *moved > (rows ? kMaxRows : kMaxColumns)) return std::nullopt;
    return rows ? CellPos{*moved, p.col} : CellPos{p.row, *moved};
}

bool wholeLines(const SheetShift& shift) {
    return shift.spanFirst <= 1 && shift.spanLast >= (shift.axis == SheetShift::Axis::Rows ? kMaxColumns : kMaxRows);
}

struct PendingFormula {
    Worksheet* sheet;
    CellPos at;
    std::shared_ptr<const Formula> formula;
};

enum class Fate { Stays, Moves, Walk };

// What a shift does to a formula cell, told from its extent where that suffices: it stays when
// neither it nor what it reads moves, it moves unchanged when all of that moves alike
// (references relative to the cell keep their offsets); any other needs its references walked.
// The shift's bounds are worked out once, as every formula cell of the book is judged.
class FateJudge {
public:
    explicit FateJudge(const SheetShift& shift)
        : rows_(shift.axis == SheetShift::Axis::Rows),
          walkAll_(shift.count == 0 || shift.movedToSheet != 0 || shift.emptied), first_(shift.first),
          kept_(shift.count > 0 ? shift.first : shift.first - shift.count), spanFirst_(shift.spanFirst),
          spanLast_(shift.spanLast), room_((rows_ ? kMaxRows : kMaxColumns) - shift.count) {}

    // Every formula of the shifted sheet needs its references walked.
    bool walksAll() const { return walkAll_; }
    bool alongRows() const { return rows_; }

    Fate operator()(const FormulaExtent& e, bool onShiftedSheet) const {
        if (!onShiftedSheet) return e.exotic ? Fate::Walk : Fate::Stays;
        if (e.exotic || walkAll_) return Fate::Walk;
        const int acrossFirst = rows_ ? e.first.col : e.first.row;
        const int acrossLast = rows_ ? e.last.col : e.last.row;
        if (acrossLast < spanFirst_ || acrossFirst > spanLast_) return Fate::Stays;
        if (acrossFirst < spanFirst_ || acrossLast > spanLast_) return Fate::Walk;
        const int alongFirst = rows_ ? e.first.row : e.first.col;
        const int alongLast = rows_ ? e.last.row : e.last.col;
        if (alongLast < first_) return Fate::Stays;
        const bool absolute = rows_ ? e.absoluteRows : e.absoluteColumns;
        if (alongFirst >= kept_ && !absolute && alongLast <= room_) return Fate::Moves;
        return Fate::Walk;
    }

private:
    bool rows_;
    bool walkAll_;
    int first_;
    int kept_;
    int spanFirst_;
    int spanLast_;
    int room_; // the last line that still fits once moved
};

FormulaCell movedAlong(FormulaCell f, const SheetShift& shift) {
    if (shift.axis == SheetShift::Axis::Rows) {
        f.pos.row += shift.count;
        f.extent.first.row += shift.count;
        f.extent.last.row += shift.count;
    } else {
        f.pos.col += shift.count;
        f.extent.first.col += shift.count;
        f.extent.last.col += shift.count;
    }
    return f;
}

bool byRow(const FormulaCell& a, const FormulaCell& b) {
    return a.pos.row != b.pos.row ? a.pos.row < b.pos.row : a.pos.col < b.pos.col;
}

// Shifts every stored formula, visiting only the cells that hold one and reading only those the
// shift may change; the results are stored after the cells themselves have moved. `moves`
// receives what the recalculation must know. A sheet's list is rewritten only from its first
// changed cell on, in the same pass; it is sorted again only when a shift across part of the
// sheet has put cells out of row order.
std::vector<PendingFormula> shiftFormulas(Application& app, const Worksheet& shifted, const SheetShift& shift,
                                          std::vector<FormulaMove>& moves) {
    std::vector<PendingFormula> pending;
    const FateJudge fateOf(shift);
    // Across whole lines every moved cell moves alike, so the row order holds.
    const bool keepsOrder = wholeLines(shift);
    const bool reportMoved = app.followsMovedFormulas();
    for (auto& book : app.books())
        for (auto& sheet : book->sheets()) {
            const bool onShiftedSheet = sheet.get() == &shifted;
            const bool own = onShiftedSheet && !shift.emptied;
            const std::vector<FormulaCell>& cells = sheet->formulaCells();
            std::vector<FormulaCell> out;
            bool touched = false;
            bool inOrder = true;
            const auto put = [&](const FormulaCell& cell) {
                if (!keepsOrder && !out.empty() && !byRow(out.back(), cell)) inOrder = false;
                out.push_back(cell);
            };
            // Cells that keep above the first shifted row stay, as do all but the exotic ones
            // on other sheets.
            size_t first = 0;
            if (!onShiftedSheet)
                first = sheet->firstFormulaReaching(std::numeric_limits<int>::max());
            else if (fateOf.alongRows() && !fateOf.walksAll())
                first = sheet->firstFormulaReaching(shift.first);
            for (size_t i = first; i < cells.size(); ++i) {
                const FormulaCell& cell = cells[i];
                const Fate fate = fateOf(cell.extent, onShiftedSheet);
                if (fate == Fate::Stays) {
                    if (touched) put(cell);
                    continue;
                }
                if (!touched) {
                    touched = true;
                    out.reserve(cells.size());
                    out.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i));
                }
                const CellPos p = cell.pos;
                if (fate == Fate::Moves) {
                    put(movedAlong(cell, shift));
                    if (reportMoved) moves.push_back({sheet->id(), p, out.back().pos, false});
                    continue;
                }
                const std::optional<CellPos> to = own ? shiftedCell(p, shift) : p;
                if (!to) {
                    moves.push_back({sheet->id(), p, std::nullopt, true});
                    continue;
                }
                const std::shared_ptr<const Formula>& formula = sheet->grid().cell(p)->formula();
                auto f = formula->shifted(shift, sheet->id(), p, *to);
                put({*to, (f ? f : formula)->extent(*to)});
                if (f || !(*to == p)) moves.push_back({sheet->id(), p, *to, f != nullptr});
                if (f) pending.push_back({sheet.get(), *to, std::move(f)});
            }
            if (!touched) continue;
            if (!inOrder) std::sort(out.begin(), out.end(), byRow);
            sheet->setFormulaCells(std::move(out));
        }
    return pending;
}

void shiftNames(Workbook& book, const Worksheet& sheet, const SheetShift& shift) {
    for (DefinedName& n : book.names()) {
        if (n.sheet != sheet.id()) continue;
        if (auto r = shiftedRect(n.area, shift)) {
            n.area = *r;
        } else {
            n.sheet = 0;
            n.formula = QStringLiteral("=#REF!");
        }
    }
}

void shiftBreaks(std::set<int>& breaks, int first, int count) {
    std::set<int> moved;
    for (int b : breaks)
        if (auto i = shiftedIndex(b, first, count); i && *i > 1) moved.insert(*i);
    breaks = std::move(moved);
}

} // namespace

namespace {

// The shift of everything but the sheet's own cells when `cells` is false: the caller moves them
// later, which only a sheet without formula cells allows.
void shiftSheetWith(Worksheet& sheet, const SheetShift& shift, bool cells) {
    Application& app = *sheet.Application();
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    std::vector<FormulaMove> moves;
    const std::vector<PendingFormula> pending = shiftFormulas(app, sheet, shift, moves);

    if (cells && rows)
        sheet.grid().shiftRows(shift.first, shift.count, shift.spanFirst, shift.spanLast);
    else if (cells)
        sheet.grid().shiftColumns(shift.first, shift.count, shift.spanFirst, shift.spanLast);
    for (const PendingFormula& p : pending)
        p.sheet->grid().cellRecord(p.at).setFormula(p.formula);
    app.cellsShifted(moves);

    // Only the merged areas at and after the first shifted line can move.
    std::vector<Rect> reached;
    if (rows) {
        reached = sheet.merges().takeFromRow(shift.first);
    } else {
        const Rect reach{1, shift.first, kMaxRows, kMaxColumns};
        reached = sheet.merges().intersecting(reach);
        sheet.merges().removeIntersecting(reach);
    }
    for (const Rect& m : reached)
        if (auto r = shiftedRect(m, shift); r && r->rows() * static_cast<long long>(r->columns()) > 1)
            sheet.merges().add(*r);

    std::vector<HyperlinkData> links;
    for (HyperlinkData link : sheet.hyperlinks())
        if (auto r = shiftedRect(link.anchor, shift)) {
            link.anchor = *r;
            links.push_back(link);
        }
    sheet.hyperlinks().assign(std::move(links));

    shiftNames(*sheet.Parent(), sheet, shift);

    if (wholeLines(shift)) shiftBreaks(rows ? sheet.rowBreaks() : sheet.columnBreaks(), shift.first, shift.count);

    // A picture whose cell is deleted stays, at the first cell after the deletion.
    for (PictureData& pic : sheet.pictures()) {
        const int across = rows ? pic.anchor.col : pic.anchor.row;
        if (across < shift.spanFirst || across > shift.spanLast) continue;
        int& index = rows ? pic.anchor.row : pic.anchor.col;
        index = shiftedIndex(index, shift.first, shift.count).value_or(shift.first);
    }
}

// The grid with the rows of the spans (first, last; bottom up) deleted, as deleting each span in
// turn leaves it: the rows below move up, a row without a record stays without one and the rows
// end where they would.
Grid withoutRows(Grid& g, const std::vector<std::pair<int, int>>& spansBottomUp) {
    Grid out;
    const int size = g.rowEnd() - 1;
    int kept = 0;
    auto span = spansBottomUp.rbegin();
    for (int r = 1; r <= size; ++r) {
        while (span != spansBottomUp.rend() && span->second < r)
            ++span;
        if (span != spansBottomUp.rend() && span->first <= r) continue;
        ++kept;
        if (g.row(r)) out.rowRecord(kept) = std::move(g.rowRecord(r));
    }
    // A last row without a record: one made past it and deleted leaves the rows ending there.
    if (out.rowEnd() - 1 < kept) {
        out.rowRecord(kept + 1);
        out.shiftRows(kept + 1, -1, 1, kMaxColumns);
    }
    for (int c = 1; c < g.columnEnd(); ++c)
        out.columnRecord(c) = *g.column(c);
    out.setSheetStyle(g.sheetStyle());
    return out;
}

} // namespace

void shiftSheet(Worksheet& sheet, const SheetShift& shift) {
    shiftSheetWith(sheet, shift, true);
}

void deleteRows(Worksheet& sheet, std::vector<Rect> spans) {
    std::sort(spans.begin(), spans.end(), [](const Rect& a, const Rect& b) { return a.top > b.top; });
    SheetShift shift{.sheet = sheet.id(), .axis = SheetShift::Axis::Rows};
    // Without formula cells on the sheet no later step reads its cells, so they move once at the end.
    const bool later = sheet.formulaCells().empty();
    std::vector<std::pair<int, int>> rows;
    for (const Rect& span : spans) {
        shift.first = span.top;
        shift.count = -span.rows();
        shiftSheetWith(sheet, shift, !later);
        rows.emplace_back(span.top, span.bottom);
    }
    if (later) sheet.grid() = withoutRows(sheet.grid(), rows);
}

void followEmptiedCells(Worksheet& sheet, const SheetShift& move) {
    Application& app = *sheet.Application();
    std::vector<FormulaMove> moves;
    for (const PendingFormula& p : shiftFormulas(app, sheet, move, moves))
        p.sheet->grid().cellRecord(p.at).setFormula(p.formula);
    app.cellsShifted(moves);
}

} // namespace xl
