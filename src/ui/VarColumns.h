#pragma once
// The columns of the variants list lvVars, by sub-item number; the row's own text, column 0, is
// the execution's number.
namespace VarColumn {
enum : int {
    Number = 0,
    Cipher = 1,
    Literal = 2,
    Hours = 3,
    Count = 4,
};
} // namespace VarColumn
