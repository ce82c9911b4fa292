#pragma once
#include "platform/excel/FormulaAst.h"

namespace xl::fx {

// The tree with `sheet` named in every reference written without a sheet name; nullptr when
// there is none.
std::unique_ptr<Node> namingSheet(const Node& root, SheetId sheet);
// Every reference of the tree (in the order they are written) for a formula of `sheet`.
std::vector<const Reference*> referencesOf(const Node& root);
// Copies of every reference of the tree, kept beside it so that finding what a formula reads
// needs no walk through its nodes.
std::vector<Reference> referenceList(const Node& root);
// The blocks the references read for the cell at `at` of `sheet`; deleted and off-sheet
// references read nothing.
std::vector<CellBlock> blocksOf(const std::vector<Reference>& refs, SheetId sheet, CellPos at);
// What a tree's references reach, so that most shifts are told harmless without walking it.
struct Reach {
    struct Axis {
        int relativeMin = 0; // offsets of the relative parts, when there are any
        int relativeMax = 0;
        bool relative = false;
        int absoluteMin = 0; // the absolute parts, 0 when there are none
        int absoluteMax = 0;
    };
    bool any = false;     // a live reference
    bool unusual = false; // a sheet named, or whole rows or columns: only a walk tells
    Axis rows;
    Axis columns;
};
Reach reachOf(const Node& root);
FormulaExtent extentOf(const Reach& reach, CellPos at);
// False when `shift` leaves every reference of a tree with `reach` as it is, for a formula of
// `sheet` that moved from `from` to `to`; true when it may change one.
bool mayChange(const Reach& reach, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to);
// The tree after `shift` for a formula of `sheet` that moved from `from` to `to`; nullptr when
// no reference changes.
std::unique_ptr<Node> shiftedTree(const Node& root, const SheetShift& shift, SheetId sheet, CellPos from, CellPos to);

} // namespace xl::fx
