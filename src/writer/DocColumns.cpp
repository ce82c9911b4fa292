#include "writer/DocColumns.h"

#include "platform/excel/CellAddress.h"

namespace doccolumns {

namespace {

using WorkWithEX::ColumnNumbers;

// The list of elements; without the zone column its name takes the zone's place on the page.
const Column kPe[] = {
    {&ColumnNumbers::zona, {.width = 3, .heading = "Зона", .headSize = {12, 14, 14, 14}, .headOrientation = 90}, 1},
    {&ColumnNumbers::refDes,
     {.width = 11, .heading = "Поз.\nобозна-\nчение", .headSize = {11, 11, 12, 12}, .shrink = 1, .headWrap = true},
     4},
    {&ColumnNumbers::name,
     {.width = 59, .heading = "Наименование", .align = ColumnAlign::LeftWhenBlank, .shrinkOffWhenBlank = true},
     13},
    {&ColumnNumbers::qty, {.width = 5, .heading = "Кол.", .align = ColumnAlign::Center}, 2},
    {&ColumnNumbers::note, {.width = 14.7, .heading = "Примечание", .shrink = 1}, 4},
    {&ColumnNumbers::spis},
    {&ColumnNumbers::chars},
    {&ColumnNumbers::sortKey},
    {&ColumnNumbers::title},
    {&ColumnNumbers::type},
    {&ColumnNumbers::subType},
    {&ColumnNumbers::value},
    {&ColumnNumbers::constantFirst},
    {&ColumnNumbers::addit},
    {&ColumnNumbers::docum},
    {&ColumnNumbers::varNum},
};

// The specification's headings follow the label language; the sizes its layout sets by the font
// and the language are the layout's own.
const Column kSp[] = {
    {&ColumnNumbers::frmt,
     {.width = 3, .heading = "Формат", .columnSize = {11, 12, 14, 12}, .headOrientation = 90, .translated = true},
     1},
    {&ColumnNumbers::zona, {.width = 3, .heading = "Зона", .translated = true}, 1},
    {&ColumnNumbers::pos,
     {.width = 4,
      .heading = "Поз.",
      .align = ColumnAlign::Center,
      .shrink = 1,
      .headOrientation = 90,
      .translated = true},
     2},
    {&ColumnNumbers::oboz, {.width = 30, .heading = "Обозначение", .shrink = 1, .translated = true}, 9},
    {&ColumnNumbers::name, {.width = 34, .heading = "Наименование", .translated = true}, 6},
    {&ColumnNumbers::qty,
     {.width = 5,
      .heading = "Кол.",
      .align = ColumnAlign::Center,
      .shrink = 1,
      .headOrientation = 90,
      .translated = true},
     2},
    {&ColumnNumbers::refDes,
     {.width = 13.5, .heading = "Приме-\nчание", .shrink = 1, .headWrap = true, .translated = true},
     3},
    {&ColumnNumbers::constantFirst},
    {&ColumnNumbers::section},
    {&ColumnNumbers::chars},
    {&ColumnNumbers::sortKey},
    {&ColumnNumbers::title},
    {&ColumnNumbers::type},
    {&ColumnNumbers::subType},
    {&ColumnNumbers::value},
    {&ColumnNumbers::valueKey},
    {&ColumnNumbers::addit},
    {&ColumnNumbers::docum},
    {&ColumnNumbers::varNum},
    {&ColumnNumbers::mark},
    {&ColumnNumbers::compNote},
    {&ColumnNumbers::typeKey},
    {&ColumnNumbers::subTypeKey},
    {&ColumnNumbers::additKey},
};

// The text columns of the list of purchased items, left-aligned on a blank sheet under a two-row
// heading.
constexpr ColumnLook vpText(double width, const char* heading) {
    return {.width = width, .heading = heading, .headSize = {12, 14, 16, 14}, .align = ColumnAlign::LeftWhenBlank};
}

// The line numbers and the format's place are laid by the layout itself, and the four quantities
// under their common heading; the quantities in kits and in all are the layout's alone.
constexpr const char* kQuantity = "Количество";
const Column kVp[] = {
    {&ColumnNumbers::frmt, {}, 1},
    {&ColumnNumbers::name, vpText(38, "Наименование"), 11},
    {&ColumnNumbers::prodCode, vpText(19.5, "Код продукции"), 3},
    {&ColumnNumbers::docum, vpText(32.25, "Обозначение\nдокумента\nна поставку"), 9},
    {&ColumnNumbers::supplier, vpText(26.7, "Поставщик"), 4},
    {&ColumnNumbers::whereUsed, vpText(35.5, "Куда входит\n(обозначение)"), 6},
    {&ColumnNumbers::qty, {}, 1, kQuantity, "на из-\nделие"},
    {nullptr, {}, 1, kQuantity, "в ком-\nплекты"},
    {&ColumnNumbers::adjQty, {}, 3, kQuantity, "на ре-\nгулир."},
    {nullptr, {}, 2, kQuantity, "всего"},
    {nullptr, vpText(12, "Приме-\nчание"), 3},
    {&ColumnNumbers::constantFirst},
    {&ColumnNumbers::section},
    {&ColumnNumbers::chars},
    {&ColumnNumbers::refDes},
    {&ColumnNumbers::sortKey},
    {&ColumnNumbers::title},
    {&ColumnNumbers::type},
    {&ColumnNumbers::subType},
    {&ColumnNumbers::value},
    {&ColumnNumbers::valueKey},
    {&ColumnNumbers::addit},
    {&ColumnNumbers::varNum},
    {&ColumnNumbers::group},
    {&ColumnNumbers::mark},
    {&ColumnNumbers::compNote},
    {&ColumnNumbers::typeKey},
    {&ColumnNumbers::subTypeKey},
    {&ColumnNumbers::additKey},
};

// The formed page's grid begins right of the side strip A:B.
constexpr int kFirstGridColumn = 3;

} // namespace

std::vector<Column> Pe(bool bZona) {
    std::vector<Column> table(std::begin(kPe) + (bZona ? 0 : 1), std::end(kPe));
    if (!bZona)
        for (Column& c : table)
            if (c.role == &ColumnNumbers::name) c.formed += kPe[0].formed;
    return table;
}

std::span<const Column> Sp() {
    return kSp;
}

std::span<const Column> Vp() {
    return kVp;
}

ColumnNumbers Numbered(std::span<const Column> table) {
    ColumnNumbers numbers;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].role) numbers.*table[i].role = int(i) + 1;
    numbers.last = int(table.size());
    return numbers;
}

std::vector<ColumnLook> Laid(std::span<const Column> table) {
    std::vector<ColumnLook> laid;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].look.heading) {
            laid.push_back(table[i].look);
            laid.back().column = int(i) + 1;
        }
    return laid;
}

Block BlockOf(std::span<const Column> table) {
    Block block;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].blockHeading) continue;
        if (!block.first) block = {int(i) + 1, table[i].blockHeading, {}};
        block.subHeadings << QString::fromUtf8(table[i].subHeading);
    }
    return block;
}

std::vector<Heading> Headings(std::span<const Column> table) {
    std::vector<Heading> headings;
    int grid = kFirstGridColumn;
    for (size_t i = 0; i < table.size(); ++i) {
        const Column& c = table[i];
        // A run's common heading stands over its first column.
        const bool runStarts = c.blockHeading && (i == 0 || !table[i - 1].blockHeading);
        if (const char* text = c.look.heading ? c.look.heading : runStarts ? c.blockHeading : nullptr)
            headings.push_back({c.role, xl::columnName(int(i) + 1) + u'1', xl::columnName(grid) + u'1', text});
        grid += c.formed;
    }
    return headings;
}

Spread SpreadOf(std::span<const Column> table) {
    QStringList inserts, merges, heads;
    const Block block = BlockOf(table);
    int grid = kFirstGridColumn;
    for (size_t i = 0; i < table.size(); ++i) {
        const Column& c = table[i];
        if (c.formed == 0) continue;
        const QString first = xl::columnName(grid), last = xl::columnName(grid + c.formed - 1);
        if (c.formed > 1) {
            inserts.push_back(c.formed == 2 ? last : xl::columnName(grid + 1) + u':' + last);
            merges.push_back(first + u':' + last);
        }
        const int column = int(i) + 1;
        if (column == block.first) {
            int width = 0;
            for (int j = block.first; j <= block.last(); ++j)
                width += table[size_t(j - 1)].formed;
            heads.push_back(first + u'1' + u':' + xl::columnName(grid + width - 1) + u'1');
        }
        if (block.first == 0 || column < block.first || column > block.last())
            heads.push_back(first + u'1' + u':' + last + u'2');
        else if (c.formed > 1)
            heads.push_back(first + u'2' + u':' + last + u'2');
        grid += c.formed;
    }
    return {inserts.join(u' '), merges.join(u' '), heads.join(u' ')};
}

} // namespace doccolumns
