#include "platform/excel/Structure.h"
#include "platform/excel/Application.h"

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

struct PendingFormula {
    Worksheet* sheet;
    CellPos at;
    std::shared_ptr<const Formula> formula;
};

// Shifts every stored formula, visiting only the cells that hold one; the results are stored
// after the cells themselves have moved. `moves` receives what the recalculation must know.
std::vector<PendingFormula> shiftFormulas(Application& app, const Worksheet& shifted, const SheetShift& shift,
                                          std::vector<FormulaMove>& moves) {
    std::vector<PendingFormula> pending;
    for (auto& book : app.books())
        for (auto& sheet : book->sheets()) {
            const bool own = sheet.get() == &shifted && !shift.emptied;
            std::vector<CellPos> kept;
            for (CellPos p : sheet->formulaCells()) {
                const std::optional<CellPos> to = own ? shiftedCell(p, shift) : p;
                if (!to) {
                    moves.push_back({sheet->id(), p, std::nullopt, true});
                    continue;
                }
                if (own) kept.push_back(*to);
                auto f = sheet->grid().cell(p)->formula->shifted(shift, sheet->id(), p, *to);
                if (f || !(*to == p)) moves.push_back({sheet->id(), p, *to, f != nullptr});
                if (f) pending.push_back({sheet.get(), *to, std::move(f)});
            }
            if (own) sheet->setFormulaCells(std::move(kept));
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

    const bool wholeLines = shift.spanFirst <= 1 && shift.spanLast >= (rows ? kMaxColumns : kMaxRows);
    if (wholeLines) shiftBreaks(rows ? sheet.rowBreaks() : sheet.columnBreaks(), shift.first, shift.count);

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
