/*
 * Rewrites the references of a parsed formula when cells are inserted, deleted or moved, and works
 * out which cells a formula refers to. `shiftedReference` does the core work: it resolves both
 * corners from the formula's old cell, moves them, and stores them again as seen from its new
 * cell. `reachOf` sums up a tree's references once, after which `mayChange` and `extentOf` answer
 * for a given cell without walking the tree. A sheet of 0 in a reference means the formula's own
 * sheet.
 */
#include "platform/excel/FormulaShift.h"
#include <algorithm>

namespace xl::fx {
namespace {

template <class NodeT, class F>
void walkReferences(NodeT& node, F&& f) {
    if (node.kind == Node::Kind::Ref) f(node.ref);
    for (auto& arg : node.args)
        walkReferences(*arg, f);
}

// One axis of a block moved by the shift; false when all its cells are deleted.
bool moveSpan(int& lo, int& hi, const SheetShift& shift, int limit) {
    // Inserting 2 rows at 5 turns 3..7 into 3..9 and 5..7 into 7..9. A block pushed past the limit
    // also counts as lost.
    if (shift.count > 0) {
        if (lo >= shift.first) lo += shift.count;
        if (hi >= shift.first) hi += shift.count;
        return hi <= limit;
    }
    // Deleting 3 rows from 5 takes away 5..7. Then 3..6 shrinks to 3..4, and 6..9 becomes 5..6: an
    // end inside the gap snaps to its edge.
    const int dFirst = shift.first;
    const int dLast = shift.first - shift.count - 1;
    if (lo >= dFirst && hi <= dLast) return false;
    const int newLo = lo < dFirst ? lo : lo <= dLast ? dFirst : lo + shift.count;
    const int newHi = hi < dFirst ? hi : hi <= dLast ? dFirst - 1 : hi + shift.count;
    lo = newLo;
    hi = newHi;
    return true;
}

// A block wholly inside the cells a move takes away goes where they were copied; false for
// any other block or shift.
bool followMovedCells(int& lo, int& hi, const SheetShift& shift) {
    const int dFirst = shift.first;
    const int dLast = shift.first - shift.count - 1;
    if (shift.count >= 0 || shift.movedToSheet == 0 || lo < dFirst || hi > dLast) return false;
    int offset = shift.movedTo - dFirst;
    // `movedTo` counts lines as they were before the removal. With rows 5..7 moved to 10 and then
    // removed, the copy slides up by 3, so row 5 ends at 7, not 10. Emptied cells leave no gap to
    // close.
    if (shift.movedToSheet == shift.sheet && shift.movedTo > dLast && !shift.emptied) offset += shift.count;
    lo += offset;
    hi += offset;
    return true;
}

RefPart storedPart(const RefPart& old, int target, int own) {
    return old.absolute ? RefPart{target, true} : RefPart{target - own, false};
}

Reference shiftedReference(const Reference& ref, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to) {
    if (ref.deleted) return ref;
    int r1 = ref.first.row.resolve(from.row), r2 = ref.last.row.resolve(from.row);
    int c1 = ref.first.col.resolve(from.col), c2 = ref.last.col.resolve(from.col);
    const bool onShiftedSheet = (ref.sheet != 0 ? ref.sheet : sheet) == shift.sheet;
    SheetId target = ref.sheet;
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    // Whole columns stay whole when rows come or go, and whole rows when columns do.
    const bool alongWhole = ref.whole == (rows ? Reference::Whole::Columns : Reference::Whole::Rows);
    if (onShiftedSheet && shift.count != 0 && !alongWhole) {
        // The shift may cover just part of the other axis. Cells pushed down in columns B to D
        // leave a reference to A1:C9 alone, as it is not wholly inside them.
        const int spanLo = std::min(rows ? c1 : r1, rows ? c2 : r2);
        const int spanHi = std::max(rows ? c1 : r1, rows ? c2 : r2);
        if (spanLo >= shift.spanFirst && spanHi <= shift.spanLast) {
            // These refer to the corner variables themselves, so a reference written backwards,
            // such as B9:B3, keeps its order.
            int& lo = rows ? (r1 <= r2 ? r1 : r2) : (c1 <= c2 ? c1 : c2);
            int& hi = rows ? (r1 <= r2 ? r2 : r1) : (c1 <= c2 ? c2 : c1);
            // Moved cells are asked about first, since `moveSpan` would report the same block as
            // deleted.
            if (followMovedCells(lo, hi, shift)) {
                // The reference stays without a sheet if it had none and the cells land on the
                // formula's own sheet; otherwise it names the new one.
                target = ref.sheet == 0 && shift.movedToSheet == sheet ? 0 : shift.movedToSheet;
            } else if (!shift.emptied && !moveSpan(lo, hi, shift, rows ? kMaxRows : kMaxColumns)) {
                Reference gone = ref;
                gone.deleted = true;
                return gone;
            }
        }
    }
    Reference moved = ref;
    moved.sheet = target;
    moved.first = {storedPart(ref.first.row, r1, to.row), storedPart(ref.first.col, c1, to.col)};
    moved.last = {storedPart(ref.last.row, r2, to.row), storedPart(ref.last.col, c2, to.col)};
    return moved;
}

} // namespace

// The pointers lead into the tree and hold only while its nodes live; `referenceList` gives
// copies.
std::vector<const Reference*> referencesOf(const Node& root) {
    std::vector<const Reference*> refs;
    walkReferences(root, [&](const Reference& ref) { refs.push_back(&ref); });
    return refs;
}

std::vector<Reference> referenceList(const Node& root) {
    std::vector<Reference> refs;
    walkReferences(root, [&](const Reference& ref) { refs.push_back(ref); });
    return refs;
}

std::vector<CellBlock> blocksOf(const std::vector<Reference>& refs, SheetId sheet, CellPos at) {
    std::vector<CellBlock> blocks;
    blocks.reserve(refs.size());
    for (const Reference& ref : refs) {
        if (ref.deleted) continue;
        CellBlock b{ref.sheet != 0 ? ref.sheet : sheet,
                    {ref.first.row.resolve(at.row), ref.first.col.resolve(at.col)},
                    {ref.last.row.resolve(at.row), ref.last.col.resolve(at.col)}};
        if (b.first.row > b.last.row) std::swap(b.first.row, b.last.row);
        if (b.first.col > b.last.col) std::swap(b.first.col, b.last.col);
        // The corners are in order by now, so these four tests cover both. Skipped references make
        // the result shorter than `refs`, so indexes need not match.
        if (b.first.row < 1 || b.first.col < 1 || b.last.row > kMaxRows || b.last.col > kMaxColumns) continue;
        blocks.push_back(b);
    }
    return blocks;
}

Reach reachOf(const Node& root) {
    Reach reach;
    auto note = [](Reach::Axis& axis, const RefPart& part) {
        // Absolute positions start at 1, so a maximum of 0 means none seen yet. Offsets may be 0
        // or negative and need the `relative` flag for that.
        if (part.absolute) {
            axis.absoluteMin = axis.absoluteMax > 0 ? std::min(axis.absoluteMin, part.value) : part.value;
            axis.absoluteMax = std::max(axis.absoluteMax, part.value);
            return;
        }
        axis.relativeMin = axis.relative ? std::min(axis.relativeMin, part.value) : part.value;
        axis.relativeMax = axis.relative ? std::max(axis.relativeMax, part.value) : part.value;
        axis.relative = true;
    };
    walkReferences(root, [&](const Reference& ref) {
        if (ref.deleted) return;
        reach.any = true;
        if (ref.sheet != 0 || ref.whole != Reference::Whole::None) reach.unusual = true;
        for (const CellRef* corner : {&ref.first, &ref.last}) {
            note(reach.rows, corner->row);
            note(reach.columns, corner->col);
        }
    });
    return reach;
}

FormulaExtent extentOf(const Reach& reach, CellPos at) {
    // Starts from the formula's own cell, so the result contains it. In row 10, offsets -3..2 and
    // absolute row 20 give 7..20. Nothing is clipped to the sheet.
    FormulaExtent e{at, at, reach.unusual, reach.rows.absoluteMax > 0, reach.columns.absoluteMax > 0};
    auto widen = [](int& lo, int& hi, int own, const Reach::Axis& axis) {
        if (axis.relative) {
            lo = std::min(lo, own + axis.relativeMin);
            hi = std::max(hi, own + axis.relativeMax);
        }
        if (axis.absoluteMax > 0) {
            lo = std::min(lo, axis.absoluteMin);
            hi = std::max(hi, axis.absoluteMax);
        }
    };
    widen(e.first.row, e.last.row, at.row, reach.rows);
    widen(e.first.col, e.last.col, at.col, reach.columns);
    return e;
}

// True only means that a reference may change, so cases the summary cannot settle answer true.
bool mayChange(const Reach& reach, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to) {
    if (!reach.any) return false;
    if (reach.unusual || shift.count == 0 || shift.movedToSheet != 0 || shift.emptied) return true;
    // Without a named sheet every reference points at the formula's own sheet.
    if (sheet != shift.sheet) return false;
    const bool rows = shift.axis == SheetShift::Axis::Rows;
    const int limit = rows ? kMaxRows : kMaxColumns;
    if (shift.spanFirst > 1 || shift.spanLast < (rows ? kMaxColumns : kMaxRows)) return true;
    const Reach::Axis& axis = rows ? reach.rows : reach.columns;
    // An absolute part at or after the first shifted line moves.
    if (axis.absoluteMax >= shift.first) return true;
    if (!axis.relative) return false;
    const int own = rows ? from.row : from.col;
    const bool moved = (rows ? to.row : to.col) != own;
    // A relative part keeps its offset when its target and the formula move alike.
    if (!moved) return own + axis.relativeMax >= shift.first;
    // Insert 2 rows at 5, and a formula in row 10 goes to 12. Its offset -3 means row 7, which
    // moves too, so nothing changes; offset -6 means row 4, which stays, so it must become -8. For
    // a deletion `past` is the first line after the deleted ones.
    const int past = shift.count > 0 ? shift.first : shift.first - shift.count;
    return own + axis.relativeMin < past || own + axis.relativeMax + shift.count > limit;
}

std::unique_ptr<Node> shiftedTree(const Node& root, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to) {
    // Most formulas do not change: find out before copying anything.
    bool changed = false;
    walkReferences(root, [&](const Reference& ref) {
        changed = changed || !(shiftedReference(ref, shift, sheet, from, to) == ref);
    });
    // Null means that the tree can be kept as it is.
    if (!changed) return nullptr;
    auto copy = root.clone();
    walkReferences(*copy, [&](Reference& ref) { ref = shiftedReference(ref, shift, sheet, from, to); });
    return copy;
}

// Returns null when each reference already names a sheet, and also when there are none.
std::unique_ptr<Node> namingSheet(const Node& root, SheetId sheet) {
    const auto refs = referencesOf(root);
    if (std::none_of(refs.begin(), refs.end(), [](const Reference* r) { return r->sheet == 0; })) return nullptr;
    auto copy = root.clone();
    walkReferences(*copy, [&](Reference& ref) {
        if (ref.sheet == 0) ref.sheet = sheet;
    });
    return copy;
}

} // namespace xl::fx
