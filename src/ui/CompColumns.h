#pragma once
// The columns of the component list lvComp: their numbers and, for each, its heading, alignment,
// width as designed and the column whose texts order the rows when its heading is clicked.
#include <Qt>
#include <array>

// By sub-item number; the row's own text is column 0.
namespace CompColumn {
enum : int {
    RefDes = 0,
    FuncGroup = 1,
    Naim = 2,
    Quantity = 3,
    Note = 4,
    Supp = 5,
    Code = 6,
    SectVP = 7,
    Vars = 8,
    Data = 9,
    Card = 10,
    Sort = 11,
    Count = 12,
};
} // namespace CompColumn

struct CompColumnLook {
    const char16_t* heading;
    Qt::Alignment alignment;
    int width; // twips
    // The column the rows are sorted on when this heading is clicked; -1 when the click is ignored.
    int sortedBy;
};

// The functional-group column stays closed until a listed component has a group.
inline constexpr int kFuncGroupOpenWidth = 700;

inline constexpr std::array<CompColumnLook, CompColumn::Count> kCompColumns{{
    {u"ПО", Qt::AlignLeft, 1100, CompColumn::Sort}, // designators sort by their sort key
    {u"ФГ", Qt::AlignHCenter, 0, -1},
    {u"Наименование", Qt::AlignLeft, 5000, CompColumn::Naim},
    {u"Кол.", Qt::AlignRight, 580, -1},
    {u"Примечание", Qt::AlignLeft, 1400, CompColumn::Note},
    {u"Поставщик", Qt::AlignLeft, 1400, CompColumn::Supp},
    {u"Код продукции", Qt::AlignLeft, 1440, CompColumn::Code},
    {u"Раздел ВП", Qt::AlignLeft, 1440, CompColumn::SectVP},
    {u"Для исполнений", Qt::AlignLeft, 1600, CompColumn::Vars},
    {u"= | --", Qt::AlignLeft, 500, CompColumn::Data},
    {u"Форма КРР", Qt::AlignLeft, 9000, CompColumn::Card},
    {u"For sort", Qt::AlignLeft, 0, CompColumn::Sort},
}};
