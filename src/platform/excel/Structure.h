#pragma once
#include "platform/excel/Formula.h"
#include <optional>
#include <vector>

namespace xl {

class Worksheet;
struct Rect;

// Where a row (or column) number goes under a shift: unchanged above it, moved by the count at
// and below it, nullopt when deleted.
std::optional<int> shiftedIndex(int index, int first, int count);
// A rectangle under a shift of its sheet: it grows when rows are inserted inside it and shrinks
// when some of its rows are deleted; nullopt when all are deleted.
std::optional<Rect> shiftedRect(const Rect& r, const SheetShift& shift);

// Moves the cells of a sheet and everything that points at them: the formulas of every sheet of
// every open workbook, merged areas, hyperlinks, defined names, page breaks and pictures.
// A shift deleting all rows empties the sheet (used when the sheet itself goes). The
// recalculation hears of it at once.
void shiftSheet(Worksheet& sheet, const SheetShift& shift);

// Deletes the whole rows of several disjoint spans as deleting each from the bottom up with
// shiftSheet does, moving the sheet's cells once for all of them where the sheet has no formulas.
void deleteRows(Worksheet& sheet, std::vector<Rect> spans);

// Points the references wholly inside the cells a move emptied (`move`: a deletion with
// movedToSheet and emptied set) at the cells' new place, in every formula of every open workbook;
// no cell moves.
void followEmptiedCells(Worksheet& sheet, const SheetShift& move);

} // namespace xl
