#include "writer/DocColumns.h"

namespace doccolumns {

namespace {

using WorkWithEX::DocColumns;

const Column kPe[] = {
    {&DocColumns::zona, {.width = 3, .heading = "Зона", .headSize = {12, 14, 14, 14}, .headOrientation = 90}},
    {&DocColumns::refDes,
     {.width = 11, .heading = "Поз.\nобозна-\nчение", .headSize = {11, 11, 12, 12}, .shrink = 1, .headWrap = true}},
    {&DocColumns::name,
     {.width = 59, .heading = "Наименование", .align = ColumnAlign::LeftWhenBlank, .shrinkOffWhenBlank = true}},
    {&DocColumns::qty, {.width = 5, .heading = "Кол.", .align = ColumnAlign::Center}},
    {&DocColumns::note, {.width = 14.7, .heading = "Примечание", .shrink = 1}},
    {&DocColumns::spis},
    {&DocColumns::chars},
    {&DocColumns::sortKey},
    {&DocColumns::title},
    {&DocColumns::type},
    {&DocColumns::subType},
    {&DocColumns::value},
    {&DocColumns::spare},
    {&DocColumns::addit},
    {&DocColumns::docum},
    {&DocColumns::varNum},
};

const Column kSp[] = {
    {&DocColumns::frmt},     {&DocColumns::zona},    {&DocColumns::pos},        {&DocColumns::oboz},
    {&DocColumns::name},     {&DocColumns::qty},     {&DocColumns::refDes},     {&DocColumns::spare},
    {&DocColumns::section},  {&DocColumns::chars},   {&DocColumns::sortKey},    {&DocColumns::title},
    {&DocColumns::type},     {&DocColumns::subType}, {&DocColumns::value},      {&DocColumns::valueKey},
    {&DocColumns::addit},    {&DocColumns::docum},   {&DocColumns::varNum},     {&DocColumns::mark},
    {&DocColumns::compNote}, {&DocColumns::typeKey}, {&DocColumns::subTypeKey}, {&DocColumns::additKey},
};

// The text columns of the list of purchased items, left-aligned on a blank sheet under a two-row
// heading.
constexpr HeadColumn vpText(double width, const char* heading) {
    return {.width = width, .heading = heading, .headSize = {12, 14, 16, 14}, .align = ColumnAlign::LeftWhenBlank};
}

// The line numbers, the format's place, and the four quantities under their common heading are
// laid by the layout itself; the quantities in kits and in all are the layout's alone.
const Column kVp[] = {
    {&DocColumns::frmt},
    {&DocColumns::name, vpText(38, "Наименование")},
    {&DocColumns::prodCode, vpText(19.5, "Код продукции")},
    {&DocColumns::docum, vpText(32.25, "Обозначение\nдокумента\nна поставку")},
    {&DocColumns::supplier, vpText(26.7, "Поставщик")},
    {&DocColumns::whereUsed, vpText(35.5, "Куда входит\n(обозначение)")},
    {&DocColumns::qty},
    {},
    {&DocColumns::adjQty},
    {},
    {nullptr, vpText(12, "Приме-\nчание")},
    {&DocColumns::spare},
    {&DocColumns::section},
    {&DocColumns::chars},
    {&DocColumns::refDes},
    {&DocColumns::sortKey},
    {&DocColumns::title},
    {&DocColumns::type},
    {&DocColumns::subType},
    {&DocColumns::value},
    {&DocColumns::valueKey},
    {&DocColumns::addit},
    {&DocColumns::varNum},
    {&DocColumns::group},
    {&DocColumns::mark},
    {&DocColumns::compNote},
    {&DocColumns::typeKey},
    {&DocColumns::subTypeKey},
    {&DocColumns::additKey},
};

} // namespace

std::vector<Column> Pe(bool bZona) {
    return {std::begin(kPe) + (bZona ? 0 : 1), std::end(kPe)};
}

std::span<const Column> Sp() {
    return kSp;
}

std::span<const Column> Vp() {
    return kVp;
}

DocColumns Numbered(std::span<const Column> table) {
    DocColumns numbers;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].role) numbers.*table[i].role = int(i) + 1;
    numbers.last = int(table.size());
    return numbers;
}

std::vector<HeadColumn> Laid(std::span<const Column> table) {
    std::vector<HeadColumn> laid;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].look.heading) {
            laid.push_back(table[i].look);
            laid.back().column = int(i) + 1;
        }
    return laid;
}

} // namespace doccolumns
