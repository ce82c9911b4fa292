#include "platform/excel/Application.h"
#include "platform/excel/ValueTyping.h"
#include "platform/excel/Worksheet.h"

namespace xl {

void Worksheet::writeText(CellPos p, const QString& text) {
    const bool textFormat = styleAt(p).numberFormat == QLatin1String("@");
    const CellEntry entry = typeEntry(text, textFormat, EntryForm::Value, id_, p, *Application());
    if (entry.formula)
        setCellFormula(p, entry.formula, Value());
    else
        setCellValue(p, entry.value);
    if (std::holds_alternative<DateValue>(entry.value)) showAsDate(p);
}

} // namespace xl
