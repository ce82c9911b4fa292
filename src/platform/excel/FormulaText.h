#pragma once
#include "platform/excel/FormulaAst.h"

namespace xl::fx {

// The formula text ("=" and the expression) as Excel shows it for the cell at `at` of `sheet`.
// An error value as formulas and files write it ("#DIV/0!").
const char16_t* errorLiteral(ErrorValue e);
QString formulaText(const Node& root, bool r1c1, SheetId sheet, CellPos at, const FormulaContext& context);

} // namespace xl::fx
