#pragma once
#include "platform/excel/FormulaAst.h"

// Cell references as text, both ways, in A1 and R1C1 form.
namespace xl::fx {

// The length of the A1 cell ("B7", "$AB$23") at `pos` of `s`, 0 when there is none; `out` gets
// it relative to `at` where written without "$".
qsizetype parseA1Cell(const QString& s, qsizetype pos, CellPos at, CellRef& out);
// The same for R1C1 ("R5C6", "R[-3]C", "R[-189]c[+10]"; letters in either case).
qsizetype parseR1C1Cell(const QString& s, qsizetype pos, CellRef& out);

// The length of a reference to whole columns ("B:D", "$B:$B") or rows ("3:5") at `pos` of `s`,
// 0 when there is none; `out` gets it relative to `at` where written without "$".
qsizetype parseA1Whole(const QString& s, qsizetype pos, CellPos at, Reference& out);
// The same in R1C1 form ("C2:C4", "R[1]:R[2]").
qsizetype parseR1C1Whole(const QString& s, qsizetype pos, Reference& out);
// Whole rows or columns as the application writes them.
QString a1WholeText(const Reference& ref, CellPos at);
QString r1c1WholeText(const Reference& ref);

// Whether a text may name a defined name: letters, digits, "_", "." and "\", starting with a
// letter, "_" or "\", and not readable as a cell.
bool isDefinedNameText(const QString& name);

// The cell as Excel writes it; "#REF!" when a relative part falls off the sheet.
QString a1CellText(const CellRef& cell, CellPos at);
QString r1c1CellText(const CellRef& cell);
// A sheet name as formulas and references write it before "!": in apostrophes (doubled inside)
// unless it is a plain name that cannot be read as a cell.
QString quotedSheetName(const QString& name);

} // namespace xl::fx
