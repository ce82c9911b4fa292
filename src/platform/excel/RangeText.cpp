#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"

namespace xl {

namespace {

QString shownText(const Worksheet& sheet, const Application& app, CellPos p, const Cell& c) {
    const xl::Value v = c.formula() ? app.cellValue(sheet.id(), p) : c.value();
    return isEmpty(v) ? QString() : displayText(v, sheet.styleAt(p).numberFormat);
}

} // namespace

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
            const QString shown = shownText(*sheet_, app, p, c);
            take(shown.isEmpty() ? nothing : shown);
        });
    }
    if (seen < Count()) take(nothing);
    if (mixed) return {};
    return *common;
}

bool Range::IsBlank() const {
    if (isNothing()) return true;
    const Application& app = *sheet_->Application();
    bool blank = true;
    for (const Rect& area : areas_) {
        sheet_->grid().forEachCell(area, [&](CellPos p, const Cell& c) {
            if (blank && !shownText(*sheet_, app, p, c).isEmpty()) blank = false;
        });
        if (!blank) break;
    }
    return blank;
}

} // namespace xl
