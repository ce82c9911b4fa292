#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"

namespace xl {

// Cells without a record show nothing; a range of cells that do not all show the same text has
// no text (a null QString), while one whose cells all show nothing has the empty text.
QString Range::Text() const {
    if (isNothing()) return {};
    const Application& app = *sheet_->Application();
    const QString nothing = QStringLiteral("");
    std::optional<QString> common;
    bool mixed = false;
    long long seen = 0;
    auto take = [&](const QString& text) {
        if (!common)
            common = text;
        else if (*common != text)
            mixed = true;
    };
    for (const Rect& area : areas_) {
        sheet_->grid().forEachCell(area, [&](CellPos p, const Cell& c) {
            ++seen;
            if (mixed) return;
            const xl::Value v = c.formula() ? app.cellValue(sheet_->id(), p) : c.value();
            take(isEmpty(v) ? nothing : displayText(v, sheet_->styleAt(p).numberFormat));
        });
    }
    if (seen < Count()) take(nothing);
    if (mixed) return {};
    return *common;
}

} // namespace xl
