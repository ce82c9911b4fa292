#pragma once
#include "platform/excel/FormulaAst.h"

namespace xl::fx {

// Parses a formula text ("=" and an expression) written in A1 or R1C1 form in the cell at `at`
// of `sheet`. Sheet names are looked up in `context`. Raises vb::Error 1004 for a text Excel would refuse:
// a syntax error, an unknown sheet, a reference off the sheet, a known function with the wrong
// number of arguments.
std::unique_ptr<Node> parseFormula(const QString& text, bool r1c1, SheetId sheet, CellPos at,
                                   const FormulaContext& context);

} // namespace xl::fx
