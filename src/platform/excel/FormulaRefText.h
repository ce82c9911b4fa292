#pragma once
#include "platform/excel/FormulaAst.h"

// Cell references as text, both ways, in A1 and R1C1 form.
namespace xl::fx {

// The length of the A1 cell ("B7", "$AB$23") at `pos` of `s`, 0 when there is none; `out` gets
// it relative to `at` where written without "$".
qsizetype parseA1Cell(const QString& s, qsizetype pos, CellPos at, CellRef& out);
// The same for R1C1 ("R5C6", "R[-3]C", "R[-189]c[+10]"; letters in either case).
qsizetype parseR1C1Cell(const QString& s, qsizetype pos, CellRef& out);

// The cell as Excel writes it; "#REF!" when a relative part falls off the sheet.
QString a1CellText(const CellRef& cell, CellPos at);
QString r1c1CellText(const CellRef& cell);
// A sheet name as formulas and references write it before "!": in apostrophes (doubled inside)
// unless it is a plain name that cannot be read as a cell.
QString quotedSheetName(const QString& name);

} // namespace xl::fx
