#include "platform/excel/Structure.h"
#include "platform/excel/Application.h"
#include <algorithm>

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
Fate fateOf(const FormulaExtent& e, const SheetShift& shift, bool onShiftedSheet) {
    if (!onShiftedSheet) return e.exotic ? Fate::Walk : Fate::Stays;
    if (e.exotic || shift.count == 0 || shift.movedToSheet != 0 || shift.emptied) return Fate::Walk;
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    const int acrossFirst = rows ? e.first.col : e.first.row;
    const int acrossLast = rows ? e.last.col : e.last.row;
    if (acrossLast < shift.spanFirst || acrossFirst > shift.spanLast) return Fate::Stays;
    if (acrossFirst < shift.spanFirst || acrossLast > shift.spanLast) return Fate::Walk;
    const int alongFirst = rows ? e.first.row : e.first.col;
    const int alongLast = rows ? e.last.row : e.last.col;
    if (alongLast < shift.first) return Fate::Stays;
    const int kept = shift.count > 0 ? shift.first : shift.first - shift.count;
    const bool absolute = rows ? e.absoluteRows : e.absoluteColumns;
    if (alongFirst >= kept && !absolute && alongLast + shift.count <= (rows ? kMaxRows : kMaxColumns))
        return Fate::Moves;
    return Fate::Walk;
}

FormulaCell movedAlong(FormulaCell f, const SheetShift& shift) {
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    for (CellPos* p : {&f.pos, &f.extent.first, &f.extent.last})
        (rows ? p->row : p->col) += shift.count;
    return f;
}

bool byRow(const FormulaCell& a, const FormulaCell& b) {
    return a.pos.row != b.pos.row ? a.pos.row < b.pos.row : a.pos.col < b.pos.col;
}

// Shifts every stored formula, visiting only the cells that hold one and reading only those the
// shift may change; the results are stored after the cells themselves have moved. `moves`
// receives what the recalculation must know. A sheet's list is rewritten only from its first
// changed cell on, in one pass; it is sorted again only when a shift across part of the sheet
// has put cells out of row order.
std::vector<PendingFormula> shiftFormulas(Application& app, const Worksheet& shifted, const SheetShift& shift,
                                          std::vector<FormulaMove>& moves) {
    std::vector<PendingFormula> pending;
    for (auto& book : app.books())
        for (auto& sheet : book->sheets()) {
            const bool onShiftedSheet = sheet.get() == &shifted;
            const bool own = onShiftedSheet && !shift.emptied;
            const std::vector<FormulaCell>& cells = sheet->formulaCells();
            const auto firstTouched = std::find_if(cells.begin(), cells.end(), [&](const FormulaCell& cell) {
                return fateOf(cell.extent, shift, onShiftedSheet) != Fate::Stays;
            });
            if (firstTouched == cells.end()) continue;
            std::vector<FormulaCell> out;
            out.reserve(cells.size());
            out.insert(out.end(), cells.begin(), firstTouched);
            bool inOrder = true;
            const auto put = [&](const FormulaCell& cell) {
                if (!out.empty() && !byRow(out.back(), cell)) inOrder = false;
                out.push_back(cell);
            };
            for (auto it = firstTouched; it != cells.end(); ++it) {
                const FormulaCell& cell = *it;
                const CellPos p = cell.pos;
                const Fate fate = fateOf(cell.extent, shift, onShiftedSheet);
                if (fate == Fate::Stays) {
                    put(cell);
                    continue;
                }
                if (fate == Fate::Moves) {
                    put(movedAlong(cell, shift));
                    moves.push_back({sheet->id(), p, out.back().pos, false});
                    continue;
                }
                const std::optional<CellPos> to = own ? shiftedCell(p, shift) : p;
                if (!to) {
                    moves.push_back({sheet->id(), p, std::nullopt, true});
                    continue;
                }
                const std::shared_ptr<const Formula>& formula = sheet->grid().cell(p)->formula;
                auto f = formula->shifted(shift, sheet->id(), p, *to);
                put({*to, (f ? f : formula)->extent(*to)});
                if (f || !(*to == p)) moves.push_back({sheet->id(), p, *to, f != nullptr});
                if (f) pending.push_back({sheet.get(), *to, std::move(f)});
            }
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

void shiftSheet(Worksheet& sheet, const SheetShift& shift) {
    Application& app = *sheet.Application();
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    std::vector<FormulaMove> moves;
    const std::vector<PendingFormula> pending = shiftFormulas(app, sheet, shift, moves);

    if (rows)
        sheet.grid().shiftRows(shift.first, shift.count, shift.spanFirst, shift.spanLast);
    else
        sheet.grid().shiftColumns(shift.first, shift.count, shift.spanFirst, shift.spanLast);
    for (const PendingFormula& p : pending)
        p.sheet->grid().cellRecord(p.at).formula = p.formula;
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

void followEmptiedCells(Worksheet& sheet, const SheetShift& move) {
    Application& app = *sheet.Application();
    std::vector<FormulaMove> moves;
    for (const PendingFormula& p : shiftFormulas(app, sheet, move, moves))
        p.sheet->grid().cellRecord(p.at).formula = p.formula;
    app.cellsShifted(moves);
}

} // namespace xl
