#pragma once
#include "platform/excel/FormulaAst.h"

namespace xl::fx {

// The tree with `sheet` named in every reference written without a sheet name; nullptr when
// there is none.
std::unique_ptr<Node> namingSheet(const Node& root, SheetId sheet);
// Every reference of the tree (in the order they are written) for a formula of `sheet`.
std::vector<const Reference*> referencesOf(const Node& root);
// The blocks the tree reads for the cell at `at` of `sheet`; deleted and off-sheet references
// read nothing.
std::vector<CellBlock> blocksOf(const Node& root, SheetId sheet, CellPos at);
// The tree after `shift` for a formula of `sheet` that moved from `from` to `to`; nullptr when
// no reference changes.
std::unique_ptr<Node> shiftedTree(const Node& root, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to);

} // namespace xl::fx
