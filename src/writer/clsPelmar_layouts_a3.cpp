// Edit layouts of the A3 statements with two heading rows: specifications, permits, holders of
// originals and the two materials statements.
#include "platform/vb/VbString.h"
#include "writer/clsPelmar.h"

namespace {

using Align = clsPelmar::ColumnAlign;
using Sizes = clsPelmar::FamilySizes;

constexpr Sizes kText{12, 14, 16, 14};
constexpr Sizes kLineNumbers{11, 12, 13, 14};
constexpr Sizes kLineNumbersHead{11, 12, 10, 14};

// The first column of the numbered statements: the line numbers, turned on their side in the
// heading.
const clsPelmar::ColumnLook kLineNumbersColumn{.column = 1,
                                               .width = 3,
                                               .heading = "№ строки",
                                               .columnSize = kLineNumbers,
                                               .headSize = kLineNumbersHead,
                                               .cleared = true,
                                               .general = true,
                                               .headOrientation = 90};

} // namespace

void clsPelmar::LayTwoRowLayout(const QString& sFontName, bool bBlank, const TwoRowLayout& layout) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        for (const ColumnLook& c : layout.columns) {
            LayColumn(sheet, sFontName, bBlank, c, 2);
            if (layout.after) layout.after(sheet, c.column);
        }
        sheet.Rows(1).setRowHeight(24);
        sheet.Rows(2).setRowHeight(50);
        SpisLink(sheet, sFontName, layout.columns.back().column + 1, 2);
        xl::Range rows = sheet.Rows("1:2");
        rows.setHorizontalAlignment(xl::xlCenter);
        rows.setVerticalAlignment(xl::xlCenter);
    } catch (const std::exception& e) {
        const QString member = QString::fromLatin1(layout.member) + u':';
        if (layout.programBox)
            ProgramBox(member + QStringLiteral(" ") + vb::vbCrLf + vb::vbCrLf, e);
        else
            PelmarBox(member + u' ', e);
    }
}

void clsPelmar::ColWidthAndHead_VSA_VED(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2,
         .width = 38.4,
         .heading = "Обозначение",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 3,
         .width = 68.26,
         .heading = "Наименование",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 6,
         .width = 6,
         .heading = "Общее\nкол.",
         .headSize = {12, 12, 15, 15},
         .align = Align::LeftWhenBlank,
         .headOrientation = 90},
        {.column = 7, .width = 42.2, .heading = "Примечание", .columnSize = kText, .align = Align::LeftWhenBlank},
    };
    // "Куда входит" over the columns D and E, laid after column 3: they are no columns of the table.
    const auto whereUsed = [&](xl::Worksheet& sheet, int laid) {
        if (laid != 3) return;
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
    };
    LayTwoRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VSA_VDE", .columns = columns, .after = whereUsed});
}

void clsPelmar::ColWidthAndHead_VI(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2,
         .width = 48.2,
         .heading = "Наименование",
         .headSize = kText,
         .align = Align::Left,
         .headCentered = true},
        {.column = 3,
         .width = 38,
         .heading = "Обозначение\nдокумента\nна поставку",
         .headSize = kText,
         .align = Align::Left,
         .headCentered = true},
        {.column = 4,
         .width = 38,
         .heading = "Организация,\nвыдавшая\nразрешение",
         .headSize = kText,
         .align = Align::Left,
         .headCentered = true},
        {.column = 5,
         .width = 19.8,
         .heading = "№ протокола\nразрешения\nи дата",
         .headSize = kText,
         .align = Align::Center,
         .headCentered = true},
        {.column = 6,
         .width = 37.2,
         .heading = "Куда входит\n(обозначение)",
         .headSize = kText,
         .align = Align::Left,
         .headCentered = true},
        {.column = 7,
         .width = 17.2,
         .heading = "Приме-\nчание",
         .headSize = kText,
         .align = Align::Left,
         .headCentered = true},
    };
    // The line-number column takes the italic setting.
    const auto italicNumbers = [this](xl::Worksheet& sheet, int laid) {
        if (laid == 1) sheet.Columns(1).Font().setItalic(mFontItalic);
    };
    LayTwoRowLayout(sFontName, bBlank,
                    {.member = "ColWidthAndHead_VI", .columns = columns, .after = italicNumbers, .programBox = true});
}

void clsPelmar::ColWidthAndHead_DP(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2,
         .width = 43,
         .heading = "Обозначение",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 3,
         .width = 72,
         .heading = "Наименование",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 4, .width = 9.5, .heading = "Кол.\nлистов", .headSize = kText, .align = Align::LeftWhenBlank},
        {.column = 5, .width = 57, .heading = "Держатель подлинника", .headSize = kText, .align = Align::LeftWhenBlank},
        {.column = 6, .width = 40.4, .heading = "Примечание", .columnSize = kText, .align = Align::LeftWhenBlank},
    };
    LayTwoRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_DP", .columns = columns});
}

void clsPelmar::ColWidthAndHead_VM(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1,
         .width = 10,
         .heading = "Позиция",
         .headSize = kText,
         .align = Align::Center,
         .cleared = true,
         .general = true},
        {.column = 2,
         .width = 65,
         .heading = "Наименование и техническая характеристика",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .headCentered = true},
        {.column = 3,
         .width = 28,
         .heading = "Тип, марка,\nобозначение документа,\nопросного листа",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .headCentered = true},
        {.column = 4,
         .width = 20,
         .heading = "Код оборудо-\nвания, изделия,\nматериала",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 5, .width = 20, .heading = "Завод-\nизготовитель", .headSize = kText, .align = Align::Center},
        {.column = 6,
         .width = 16.5,
         .heading = "Единица\nизмере-\nния",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 7, .width = 11.5, .heading = "Коли-\nчество", .headSize = kText, .align = Align::LeftWhenBlank},
        {.column = 8,
         .width = 10,
         .heading = "Масса\nединицы,\nкг",
         .headSize = {14, 11, 15, 14},
         .align = Align::LeftWhenBlank,
         .headCentered = true},
        {.column = 9,
         .width = 19,
         .heading = "Примечания",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .headCentered = true},
    };
    LayTwoRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VM", .columns = columns});
}

void clsPelmar::ColWidthAndHead_D27(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1,
         .width = 10,
         .heading = "Позиция",
         .headSize = kText,
         .align = Align::Center,
         .cleared = true,
         .general = true},
        {.column = 2,
         .width = 75,
         .heading = "Наименование и техническая характеристика оборудования\nи материалов. Завод-изготовитель "
                    "(для импортного оборудования - \nстрана, фирма)",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 3,
         .width = 26,
         .heading = "Тип, марка\nоборудования.\nОбозначение\nдокумента и номер\nопросного листа",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 6, .width = 20, .heading = "Код\nзавода-\nизготовителя", .headSize = kText, .align = Align::Center},
        {.column = 7,
         .width = 20,
         .heading = "Код\nоборудования,\nматериала",
         .headSize = kText,
         .align = Align::Center},
        {.column = 8,
         .width = 15,
         .heading = "Цена\nединицы\nоборудо-\nвания,\nтыс. рубл.",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 9, .width = 9, .heading = "Коли-\nчество", .headSize = kText, .align = Align::LeftWhenBlank},
        {.column = 10,
         .width = 13,
         .heading = "Масса\nединицы\nоборудо-\nвания, кг",
         .headSize = kText,
         .align = Align::LeftWhenBlank},
    };
    // "Единица измерения" over the columns D and E, laid after column 3: they are no columns of the
    // table.
    const auto unitColumns = [&](xl::Worksheet& sheet, int laid) {
        if (laid != 3) return;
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
    };
    LayTwoRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_D27", .columns = columns, .after = unitColumns});
}
