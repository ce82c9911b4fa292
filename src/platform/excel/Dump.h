#pragma once
#include "platform/excel/Range.h"
#include <QString>

namespace xl {

class Workbook;

// A readable text of a range for golden tests: one line per cell that holds something, in
// address order ("B3 = 1,5 | bold; border-bottom=1/2"), values and formulas first, then every
// format that differs from the default. Sheet-wide state (widths, heights, merges, names, links,
// pictures, page set-up, breaks, view) follows when the range is the whole used range.
QString dump(const Range& range);
// The whole workbook, sheet by sheet, with the sheet-wide state.
QString dump(const Workbook& book);

} // namespace xl
