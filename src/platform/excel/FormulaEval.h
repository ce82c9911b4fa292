#pragma once
#include "platform/excel/FormulaAst.h"
#include <optional>

namespace xl::fx {

// A node's result before it is reduced to one value: a reference stays a block, so that SUM, AND
// and OR can walk it.
struct Operand {
    Value value;
    std::optional<CellBlock> block;
};

// Evaluates the nodes of one formula for the cell at `at` of `sheet`.
class Evaluator {
public:
    Evaluator(SheetId sheet, CellPos at, const FormulaContext& context) : sheet_(sheet), at_(at), context_(context) {}

    // The formula's result: an empty cell referred to reads as 0, as Excel shows it.
    Value result(const Node& root) const;
    Operand operand(const Node& node) const;
    // The node as one value: a block gives its cell in the formula's row or column (Excel's
    // implicit intersection), #ЗНАЧ! when there is none.
    Value value(const Node& node) const;
    Value cell(SheetId sheet, CellPos pos) const { return context_.cellValue(sheet, pos); }

    // Calls `f` with the value of every cell of the block, row by row, until it returns false.
    // Rows past the sheet's stored ones are empty and skipped, so whole columns cost their
    // stored rows.
    template <class F>
    void forEachCell(const CellBlock& block, F f) const {
        const CellBlock stored = context_.storedPart(block);
        for (int r = stored.first.row; r <= stored.last.row; ++r)
            for (int c = stored.first.col; c <= stored.last.col; ++c)
                if (!f(cell(stored.sheet, {r, c}))) return;
    }

private:
    SheetId sheet_;
    CellPos at_;
    const FormulaContext& context_;

    Operand reference(const Reference& ref) const;
    Value unary(const Node& node) const;
    Value binary(const Node& node) const;
};

// Excel's conversions of one value; an error value is passed on as the result.
Value toNumber(const Value& v); // a double or an error
Value toText(const Value& v);   // a QString or an error
Value toBool(const Value& v);   // a bool or an error
// The text a number takes in a formula result ("1,5", "1E-10").
QString numberText(double value);

inline const ErrorValue* errorOf(const Value& v) {
    return std::get_if<ErrorValue>(&v);
}

} // namespace xl::fx
