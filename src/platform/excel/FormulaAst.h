#pragma once
#include "platform/excel/CellAddress.h"
#include <QString>
#include <memory>
#include <vector>

// The parsed form of a formula. References keep the form they were written in: an absolute row
// or column holds its number, a relative one its offset from the formula's own cell, so the same
// tree serves every cell that holds the formula.
namespace xl::fx {

// One coordinate of a reference.
struct RefPart {
    int value = 0;
    bool absolute = false;
    int resolve(int own) const { return absolute ? value : own + value; }
    bool operator==(const RefPart&) const = default;
};

struct CellRef {
    RefPart row;
    RefPart col;
    bool operator==(const CellRef&) const = default;
};

// A cell or a rectangular area, on the formula's own sheet (sheet 0) or a named one.
struct Reference {
    // Whole rows ("3:5") or columns ("B:D"): the other axis spans the sheet and stays put.
    enum class Whole { None, Rows, Columns };
    SheetId sheet = 0;
    CellRef first;
    CellRef last;
    bool area = false;
    bool deleted = false; // points at cells that were deleted: evaluates to #ССЫЛКА!
    Whole whole = Whole::None;
    bool operator==(const Reference&) const = default;
};

enum class Op { Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, Neg, Plus, Percent };

inline bool isComparison(Op op) {
    return op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Gt || op == Op::Le || op == Op::Ge;
}

struct Node {
    enum class Kind { Number, Text, Bool, Error, Ref, Missing, Unary, Binary, Call, Paren, Name };
    Kind kind = Kind::Missing;
    QString lead; // blanks and line feeds written before the node, kept as Excel keeps them
    double number = 0;
    QString text; // Text: the string; Call: the function name in capitals; Name: the defined name
    bool boolean = false;
    ErrorValue error = ErrorValue::Value;
    Reference ref;
    Op op = Op::Add;
    int function = -1; // index into the function table; -1 for a name Excel does not know here
    QString opLead;    // Binary: blanks before the operator
    QString closeLead; // Call, Paren: blanks before the closing parenthesis
    std::vector<std::unique_ptr<Node>> args;

    std::unique_ptr<Node> clone() const;
};

// Whether the layer evaluates the tree: it calls only functions the layer knows and uses no
// defined names.
bool knownFunctionsOnly(const Node& root);

} // namespace xl::fx
