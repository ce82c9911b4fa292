#pragma once
#include "platform/excel/Formula.h"
#include <optional>

// What a text written into a cell becomes, as Excel types an entry for a Russian user.
namespace xl {

// How the text was written: as the cell's value, or through Formula / FormulaR1C1.
enum class EntryForm { Value, FormulaA1, FormulaR1C1 };

// A cell's content after an entry: a formula, or else a value.
struct CellEntry {
    Value value;
    std::shared_ptr<const Formula> formula;
};

// A number ("1,25", "-3", "1E-10") or a date ("12.03.24", "1.2.2024") in the Russian entry
// forms; nothing for any other text.
std::optional<Value> numberFromText(const QString& text);

// The entry of `text` into the cell at `at` of `sheet`. A text-formatted cell ("@") keeps any
// text as it is. Otherwise "=..." becomes a formula (raising error 1004 when Excel would refuse
// it), a number or date a number or date, "ИСТИНА"/"ЛОЖЬ"/"TRUE"/"FALSE" a Boolean, and any other
// text stays text. Through Formula and FormulaR1C1 numbers are read with a decimal point, as
// Excel reads formulas.
CellEntry typeEntry(const QString& text, bool textFormat, EntryForm form, SheetId sheet, CellPos at,
                    const FormulaContext& context);

// Excel's serial day number of a date (1900 system, 1900 counted as a leap year).
double dateSerial(int year, int month, int day);

} // namespace xl
