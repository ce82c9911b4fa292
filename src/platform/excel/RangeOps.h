#pragma once
// Helpers the range's units share: applying and reading formats over areas.
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"
#include <functional>
#include <optional>

namespace xl {

// The sheet of a range; error 424 for a range that is Nothing.
Worksheet& sheetOf(const Range& range);

// The areas and every merged area they touch and do not hold: a format given to part of a
// merged area reaches all of it, and no cell outside both.
std::vector<Rect> withMerges(const Worksheet& sheet, std::vector<Rect> areas);
// The areas grown to the rectangles that hold every merged area they touch, as merging takes them.
std::vector<Rect> mergeBounds(const Worksheet& sheet, std::vector<Rect> areas);

// Gives every cell of the areas the style `change` makes of its own: the sheet's, a whole row's
// or column's, and each cell's record. Equal styles are changed once.
void changeStyles(Worksheet& sheet, const std::vector<Rect>& areas, const std::function<void(Style&)>& change);

// Every style the cells of the areas show, until `visit` returns false.
void visitStyles(const Worksheet& sheet, const std::vector<Rect>& areas,
                 const std::function<bool(const Style&)>& visit);

// The common value of `get` over the areas' styles; nullopt when they differ.
template <class T>
std::optional<T> commonStyleValue(const Worksheet& sheet, const std::vector<Rect>& areas,
                                  const std::function<T(const Style&)>& get) {
    std::optional<T> common;
    bool mixed = false;
    visitStyles(sheet, areas, [&](const Style& s) {
        T v = get(s);
        if (!common)
            common = v;
        else if (!(*common == v))
            mixed = true;
        return !mixed;
    });
    if (mixed) return std::nullopt;
    return common;
}

// True when the number format shows a date or time.
bool isDateFormat(const QString& numberFormat);

} // namespace xl
