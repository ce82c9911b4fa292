#pragma once
#include "platform/excel/FormulaAst.h"

namespace xl::fx {

// The formula text ("=" and the expression) as Excel shows it for the cell at `at` of `sheet`.
QString formulaText(const Node& root, bool r1c1, SheetId sheet, CellPos at, const FormulaContext& context);

} // namespace xl::fx
