// Edit layouts of the A3 statements with two heading rows: specifications, permits, holders of
// originals and the two materials statements.
#include "writer/clsPelmar.h"

namespace {

using Align = clsPelmar::ColumnAlign;
using Sizes = clsPelmar::FamilySizes;

constexpr Sizes kText{12, 14, 16, 14};
constexpr Sizes kLineNumbers{11, 12, 13, 14};
constexpr Sizes kLineNumbersHead{11, 12, 10, 14};

} // namespace

void clsPelmar::FinishA3Heading(xl::Worksheet& sheet, const QString& sFontName, int linkColumn) {
    sheet.Rows(1).setRowHeight(24);
    sheet.Rows(2).setRowHeight(50);
    SpisLink(sheet, sFontName, linkColumn, 2);
    xl::Range rows = sheet.Rows("1:2");
    rows.setHorizontalAlignment(xl::xlCenter);
    rows.setVerticalAlignment(xl::xlCenter);
}

void clsPelmar::ColWidthAndHead_VSA_VED(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        LayColumn(sheet, sFontName, bBlank,
                  {1, 3, "№ строки", kLineNumbers, kLineNumbersHead, Align::Keep, -1, true, true, false, 90}, 2);
        LayColumn(sheet, sFontName, bBlank, {2, 38.4, "Обозначение", kText, kText, Align::LeftWhenBlank}, 2);
        LayColumn(sheet, sFontName, bBlank, {3, 68.26, "Наименование", kText, kText, Align::LeftWhenBlank}, 2);

        xl::Range column = sheet.Columns(4);
        column.setColumnWidth(35.79);
        if (bBlank) column.setHorizontalAlignment(xl::xlLeft);
        column.Font().setSize(SizeOf(sFontName, kText));
        sheet.Range("D2").setValue(QStringLiteral("Обозначение"));
        column = sheet.Columns(5);
        column.setColumnWidth(4.5);
        if (bBlank) column.setHorizontalAlignment(xl::xlLeft);
        sheet.Range("E2").Font().setSize(FontSizeByFontName(sFontName, 12, 11, 14, 14, 0));
        sheet.Range("E2").setValue(QStringLiteral("Кол."));
        xl::Range group = sheet.Range("D1:E1");
        group.Font().setSize(SizeOf(sFontName, kText));
        group.Merge();
        group.Cells(1, 1).setValue(QStringLiteral("Куда входит"));

        LayColumn(sheet, sFontName, bBlank,
                  {6, 6, "Общее\nкол.", {}, {12, 12, 15, 15}, Align::LeftWhenBlank, -1, false, false, false, 90}, 2);
        LayColumn(sheet, sFontName, bBlank, {7, 42.2, "Примечание", kText, {}, Align::LeftWhenBlank}, 2);
        FinishA3Heading(sheet, sFontName, 8);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VSA_VDE: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VI(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        LayColumn(sheet, sFontName, bBlank,
                  {1, 3, "№ строки", kLineNumbers, kLineNumbersHead, Align::Keep, -1, true, true, false, 90}, 2);
        sheet.Columns(1).Font().setItalic(mFontItalic);
        const HeadColumn columns[] = {
            {2, 48.2, "Наименование", {}, kText, Align::Left, -1, false, false, false, 0, true},
            {3, 38, "Обозначение\nдокумента\nна поставку", {}, kText, Align::Left, -1, false, false, false, 0, true},
            {4, 38, "Организация,\nвыдавшая\nразрешение", {}, kText, Align::Left, -1, false, false, false, 0, true},
            {5, 19.8, "№ протокола\nразрешения\nи дата", {}, kText, Align::Center, -1, false, false, false, 0, true},
            {6, 37.2, "Куда входит\n(обозначение)", {}, kText, Align::Left, -1, false, false, false, 0, true},
            {7, 17.2, "Приме-\nчание", {}, kText, Align::Left, -1, false, false, false, 0, true},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 2);
        FinishA3Heading(sheet, sFontName, 8);
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("ColWidthAndHead_VI: \r\n\r\n"), e);
    }
}

void clsPelmar::ColWidthAndHead_DP(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kLineNumbersHead, Align::Keep, -1, true, true, false, 90},
            {2, 43, "Обозначение", kText, kText, Align::LeftWhenBlank},
            {3, 72, "Наименование", kText, kText, Align::LeftWhenBlank},
            {4, 9.5, "Кол.\nлистов", {}, kText, Align::LeftWhenBlank},
            {5, 57, "Держатель подлинника", {}, kText, Align::LeftWhenBlank},
            {6, 40.4, "Примечание", kText, {}, Align::LeftWhenBlank},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 2);
        FinishA3Heading(sheet, sFontName, 7);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_DP: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VM(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 10, "Позиция", {}, kText, Align::Center, -1, true, true},
            {2,
             65,
             "Наименование и техническая характеристика",
             {},
             kText,
             Align::LeftWhenBlank,
             -1,
             false,
             false,
             false,
             0,
             true},
            {3,
             28,
             "Тип, марка,\nобозначение документа,\nопросного листа",
             {},
             kText,
             Align::LeftWhenBlank,
             -1,
             false,
             false,
             false,
             0,
             true},
            {4, 20, "Код оборудо-\nвания, изделия,\nматериала", {}, kText, Align::LeftWhenBlank},
            {5, 20, "Завод-\nизготовитель", {}, kText, Align::Center},
            {6, 16.5, "Единица\nизмере-\nния", {}, kText, Align::LeftWhenBlank},
            {7, 11.5, "Коли-\nчество", {}, kText, Align::LeftWhenBlank},
            {8,
             10,
             "Масса\nединицы,\nкг",
             {},
             {14, 11, 15, 14},
             Align::LeftWhenBlank,
             -1,
             false,
             false,
             false,
             0,
             true},
            {9, 19, "Примечания", {}, kText, Align::LeftWhenBlank, -1, false, false, false, 0, true},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 2);
        FinishA3Heading(sheet, sFontName, 10);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VM: "), e);
    }
}

void clsPelmar::ColWidthAndHead_D27(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        LayColumn(sheet, sFontName, bBlank, {1, 10, "Позиция", {}, kText, Align::Center, -1, true, true}, 2);
        LayColumn(sheet, sFontName, bBlank,
                  {2,
                   75,
                   "Наименование и техническая характеристика оборудования\nи материалов. Завод-изготовитель "
                   "(для импортного оборудования - \nстрана, фирма)",
                   {},
                   kText,
                   Align::LeftWhenBlank},
                  2);
        LayColumn(sheet, sFontName, bBlank,
                  {3,
                   26,
                   "Тип, марка\nоборудования.\nОбозначение\nдокумента и номер\nопросного листа",
                   {},
                   kText,
                   Align::LeftWhenBlank},
                  2);

        const float unitSize = FontSizeByFontName(sFontName, 11, 10, 13, 11, 0);
        xl::Range units = sheet.Columns("D:E");
        units.setColumnWidth(5.3);
        units.setHorizontalAlignment(xl::xlCenter);
        xl::Range group = sheet.Range("D1:E1");
        group.Font().setSize(unitSize);
        group.Merge();
        group.setHorizontalAlignment(xl::xlCenter);
        group.setVerticalAlignment(xl::xlCenter);
        group.Cells(1, 1).setValue(QStringLiteral("Единица\nизмерения"));
        for (const auto& [cell, text] : {std::pair{"D2", "Наи-\nмено-\nвание"}, std::pair{"E2", "Код"}}) {
            xl::Range sub = sheet.Range(cell);
            sub.Font().setSize(unitSize);
            sub.setVerticalAlignment(xl::xlCenter);
            sub.setValue(QString::fromUtf8(text));
        }

        const HeadColumn columns[] = {
            {6, 20, "Код\nзавода-\nизготовителя", {}, kText, Align::Center},
            {7, 20, "Код\nоборудования,\nматериала", {}, kText, Align::Center},
            {8, 15, "Цена\nединицы\nоборудо-\nвания,\nтыс. рубл.", {}, kText, Align::LeftWhenBlank},
            {9, 9, "Коли-\nчество", {}, kText, Align::LeftWhenBlank},
            {10, 13, "Масса\nединицы\nоборудо-\nвания, кг", {}, kText, Align::LeftWhenBlank},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 2);
        FinishA3Heading(sheet, sFontName, 11);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_D27: "), e);
    }
}
