#pragma once
// The columns of the group specification's edit sheet: the specification's own, then a quantity
// column for each of the first ten executions under the common heading, the note, and the
// executions beyond the tenth after it, which the forming cuts into blocks of ten. The blank, the
// recogniser, the builder and the forming take them from here.
#include <QString>

namespace groupspec {

inline constexpr int kFrmt = 1, kZona = 2, kPos = 3, kOboz = 4, kName = 5;
inline constexpr int kFirstQuantity = 6;                        // F
inline constexpr int kFixedExecutions = 10;                     // F:O
inline constexpr int kNote = kFirstQuantity + kFixedExecutions; // P
inline constexpr int kFirstExtra = kNote + 1;                   // Q: the eleventh execution
// The common heading over the quantities, its base designation over the executions' numbers, the
// row of the numbers, and the first row of content below the side-field rows.
inline constexpr const char* kQuantityHeading = "Кол. на исполн.";
inline constexpr const char* kBaseCell = "J1";
inline constexpr int kNumberRow = 2;
inline constexpr int kFirstContentRow = 7;
// The quantity of a record an execution does not take.
inline const QString kNotTaken = QStringLiteral("–");

struct Columns {
    int frmt = kFrmt, zona = kZona, pos = kPos, oboz = kOboz, name = kName, note = kNote;
    int executions = 0;
    // The quantity column of the execution at 0-based `index`.
    int Quantity(int index) const {
        return index < kFixedExecutions ? kFirstQuantity + index : kFirstExtra + index - kFixedExecutions;
    }
    // The last column of the table: the note, or the last execution beyond the tenth.
    int Last() const { return executions > kFixedExecutions ? Quantity(executions - 1) : note; }
};

inline Columns Of(int executions) {
    Columns columns;
    columns.executions = executions;
    return columns;
}

} // namespace groupspec
