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

// The printed widths of the formed grid A:AE, the turned frame's 287 mm: Формат A:B, Зона C:D,
// Поз. E, Обозначение F:H, Наименование I:N, the ten executions O to AB, Примечание AC:AE. Their
// boundaries carry the title blocks' lines (from J: Изм. 7, Лист 10, № докум. 23, Подп. M:N 15,
// Дата 10, the name P:X 70 or the designation P:AD 110, Лит. 3 × 5, Лист AB:AC 15, Листов AD:AE
// 20 or Лист AE 10) and the side strip's boxes above them (Инв. № подл. A:F 25, Подп. и дата G
// 35, Взам. инв. № H 25, Инв. № дубл. I:J 24, Подп. и дата K:M 36, Справ. № P:V 60, Перв.
// примен. W:AE 60). A:D are also the lines of the turned change-registration sheet's title block.
inline constexpr double kFormColumnsMm[] = {4, 2, 2,  4,  8,  5,  35, 25, 17, 7, 10, 23, 3,  12, 10, 10,
                                            5, 5, 10, 10, 10, 10, 5,  5,  5,  5, 5,  5,  10, 10, 10};
// The column the change-registration sheet puts in front of the grid for its "Копировал" line,
// inside the frame's left margin.
inline constexpr double kFrontColumnMm = 4.5;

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
