// Edit layouts of the A4 kinds with one heading row: design-stage, data-media, file and
// substitution statements, operating documents, the certification sheet, the document lists, the
// general data and main set, the drawing tables and the wiring table.
#include "platform/vb/vb.h"
#include "writer/clsPelmar.h"

namespace {

using Align = clsPelmar::ColumnAlign;
using Sizes = clsPelmar::FamilySizes;

constexpr Sizes kText{12, 14, 16, 14};
constexpr Sizes kLineNumbers{11, 12, 13, 14};
constexpr Sizes kEight{8, 8, 8, 8};
constexpr Sizes kTen{10, 10, 10, 10};

// The first column of most statements: the line numbers, turned on their side in the heading.
const clsPelmar::ColumnLook kLineNumbersColumn{.column = 1,
                                               .width = 3,
                                               .heading = "№ строки",
                                               .columnSize = kLineNumbers,
                                               .headSize = kEight,
                                               .cleared = true,
                                               .general = true,
                                               .noWrap = true,
                                               .headOrientation = 90};

} // namespace

void clsPelmar::LayOneRowLayout(const QString& sFontName, bool bBlank, const OneRowLayout& layout) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        for (const ColumnLook& c : layout.columns) {
            LayColumn(sheet, sFontName, bBlank, c, 1);
            if (bBlank && layout.starters) layout.starters(sheet, c.column);
        }
        SpisLink(sheet, sFontName, layout.columns.back().column + 1, 1);
        if (layout.rowHeight > 0) sheet.Rows(1).setRowHeight(layout.rowHeight);
        xl::Range row = sheet.Rows(1);
        row.setHorizontalAlignment(xl::xlCenter);
        row.setVerticalAlignment(xl::xlCenter);
        if (layout.activate) sheet.Activate();
    } catch (const std::exception& e) {
        PelmarBox(QString::fromLatin1(layout.member) + QStringLiteral(": "), e);
    }
}

void clsPelmar::ColWidthAndHead_PT_EP_TP(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2,
         .width = 3,
         .heading = "Формат",
         .columnSize = {11, 12, 14, 12},
         .headSize = {9, 9, 12, 11},
         .general = true,
         .headOrientation = 90},
        {.column = 3,
         .width = 30,
         .heading = "Обозначение",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 4,
         .width = 33,
         .heading = "Наименование",
         .columnSize = kText,
         .headSize = kText,
         .align = Align::LeftWhenBlank},
        {.column = 5,
         .width = 4.5,
         .heading = "Кол.\nлистов",
         .columnSize = {12, 10, 13, 13},
         .headSize = {11, 12, 14, 14},
         .headOrientation = 90},
        {.column = 6, .width = 4.5, .heading = "№\nэкз.", .columnSize = kText, .headSize = {11, 11, 13, 13}},
        {.column = 7, .width = 11.5, .heading = "Приме-\nчание", .columnSize = kText, .align = Align::LeftWhenBlank},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_PT_EP_TP", .columns = columns, .rowHeight = 43});
}

void clsPelmar::ColWidthAndHead_VN(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1,
         .width = 3,
         .heading = "№ строки",
         .columnSize = kLineNumbers,
         .headSize = kEight,
         .cleared = true,
         .general = true,
         .headOrientation = 90},
        {.column = 2,
         .width = 41,
         .heading = "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма",
         .headSize = {12, 11, 14, 14},
         .shrink = 1},
        {.column = 3, .width = 34, .heading = "Наименование", .align = Align::LeftWhenBlank, .shrink = 0},
        {.column = 4, .width = 14.7, .heading = "Примечание", .shrink = 1},
    };
    const auto starters = [](xl::Worksheet& sheet, int column) {
        const QString name = sheet.Name();
        if (column == 2)
            WriteText(sheet.Range("B3"), QString(name).replace(QStringLiteral(" ВН"), QStringLiteral(" ДН")));
        if (column == 3) {
            if (vb::Like(name, QStringLiteral("[А-Яа-я][А-Яа-я][А-Яа-я][А-Яа-я].75*")))
                sheet.Range("C3").setValue(QStringLiteral("Плата печатная."));
            else if (vb::Like(name, QStringLiteral("[А-Яа-я][А-Яа-я][А-Яа-я][А-Яа-я].68*")))
                sheet.Range("C3").setValue(QStringLiteral("Плата печатная многослойная."));
            sheet.Range("C4").setValue(QStringLiteral("Носитель данных"));
        }
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VN", .columns = columns, .starters = starters});
}

void clsPelmar::ColWidthAndHead_VF(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2, .width = 41, .heading = "Имя файла", .align = Align::LeftWhenBlank, .shrink = 1},
        {.column = 3, .width = 34, .heading = "Программа", .align = Align::LeftWhenBlank, .shrink = 0},
        {.column = 4, .width = 14.7, .heading = "Примечание", .shrink = 1},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VF", .columns = columns});
}

void clsPelmar::ColWidthAndHead_VDZ(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2, .width = 38, .heading = "Изделие\n(обозначение)", .align = Align::LeftWhenBlank, .shrink = 1},
        {.column = 3,
         .width = 37,
         .heading = "Допустимая замена\n(обозначение)",
         .align = Align::LeftWhenBlank,
         .shrink = 0},
        {.column = 4, .width = 14.7, .heading = "Примечание", .align = Align::LeftWhenBlank, .shrink = 1},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VDZ", .columns = columns});
}

void clsPelmar::ColWidthAndHead_VE(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1,
         .width = 33,
         .heading = "Обозначение документа",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
        {.column = 2,
         .width = 35,
         .heading = "Наименование документа",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 0},
        {.column = 3,
         .width = 5,
         .heading = "Кол.\nэкз.,\nшт.",
         .headSize = {11, 11, 13, 13},
         .shrink = 0,
         .general = true},
        {.column = 4, .width = 5, .heading = "№\nэкз.", .headSize = {12, 12, 14, 14}, .shrink = 1},
        {.column = 5,
         .width = 15,
         .heading = "Место-\nнахождение",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
    };
    const auto starters = [](xl::Worksheet& sheet, int column) {
        if (column == 1) {
            QString name = sheet.Name();
            if (const int bracket = vb::InStr(name, QStringLiteral("(")); bracket > 0)
                name = vb::Trim(vb::Left(name, bracket - 1));
            WriteText(sheet.Range("A5"), name);
        }
        if (column == 2) {
            xl::Range section = sheet.Range("B3");
            section.setValue(QStringLiteral("Документация общая"));
            section.setHorizontalAlignment(xl::xlCenter);
            section.Font().setUnderline(xl::xlUnderlineStyleSingle);
            sheet.Range("B5").setValue(QStringLiteral("Ведомость эксплуатационных"));
            sheet.Range("B6").setValue(QStringLiteral("документов"));
        }
        if (column == 3) sheet.Range("C5").setValue(1.0);
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VE", .columns = columns, .starters = starters});
}

void clsPelmar::ColWidthAndHead_UD(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1, .width = 30, .heading = "Обозначение", .headSize = kText},
        {.column = 2, .width = 14, .heading = "Разработал", .headSize = {12, 12, 14, 14}},
        {.column = 3, .width = 16, .heading = "Изготовил", .headSize = {11, 12, 14, 14}},
        {.column = 4, .width = 14, .heading = "Согласовал", .headSize = {12, 12, 14, 14}},
        {.column = 5, .width = 16, .heading = "Утвердил", .headSize = {12, 12, 14, 14}, .shrink = 1},
    };
    const auto starters = [](xl::Worksheet& sheet, int column) {
        if (column == 1) WriteText(sheet.Range("A2"), QString(sheet.Name()).remove(QStringLiteral("-УД")));
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_UD", .columns = columns, .starters = starters});
}

void clsPelmar::ColWidthAndHead_VD_OP(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        kLineNumbersColumn,
        {.column = 2, .width = 35, .heading = "Обозначение", .align = Align::LeftWhenBlank, .shrink = 1},
        {.column = 3, .width = 54.5, .heading = "Наименование", .align = Align::LeftWhenBlank},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_VD_OP", .columns = columns, .activate = true});
}

void clsPelmar::ColWidthAndHead_OP1(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1,
         .width = 3,
         .heading = "№ строки",
         .columnSize = kLineNumbers,
         .headSize = kTen,
         .cleared = true,
         .general = true,
         .noWrap = true,
         .headOrientation = 90},
        {.column = 2,
         .width = 33,
         .heading = "Обозначение",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
        {.column = 3,
         .width = 35,
         .heading = "Наименование",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 0},
        {.column = 4, .width = 5, .heading = "Кол.\nэкз.", .headSize = {11, 11, 13, 13}, .shrink = 0, .general = true},
        {.column = 5,
         .width = 18,
         .heading = "Примечание",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_OP1", .columns = columns});
}

void clsPelmar::ColWidthAndHead_OD(const QString& sFontName, bool bBlank) {
    ColWidthAndHead_OD_VK(sFontName, bBlank, QStringLiteral("№\nстроки"), QStringLiteral("ColWidthAndHead_OD: "));
}

void clsPelmar::ColWidthAndHead_VK(const QString& sFontName, bool bBlank) {
    // The main set differs from the general data by the Latin c that begins the second line of A1.
    ColWidthAndHead_OD_VK(sFontName, bBlank, QStringLiteral("№\n\x63троки"),
                          QStringLiteral("ColWidthAndHead_OD_and_VK: "));
}

void clsPelmar::ColWidthAndHead_OD_VK(const QString& sFontName, bool bBlank, const QString& headA1,
                                      const QString& sErrText) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);

        xl::Range column = sheet.Columns(1);
        column.ClearContents();
        column.setColumnWidth(3);
        column.Font().setSize(FontSizeByFontName(sFontName, 12, 8, 14, 14, 0));
        column.setHorizontalAlignment(xl::xlCenter);
        column.setNumberFormat(QStringLiteral("General"));
        column.setWrapText(false);
        column.setShrinkToFit(true);
        xl::Range a1 = sheet.Range("A1");
        a1.Font().setSize(FontSizeByFontName(sFontName, 10, 12, 11, 11, 0));
        a1.setOrientation(90);
        a1.setVerticalAlignment(xl::xlCenter);
        a1.setWrapText(true);
        a1.setValue(QStringLiteral("№\nстроки"));

        sheet.Columns(2).setColumnWidth(3);
        sheet.Columns(2).Font().setSize(FontSizeByFontName(sFontName, 11, 12, 14, 12, 0));
        sheet.Range("B1").Font().setSize(FontSizeByFontName(sFontName, 9, 9, 12, 11, 0));
        sheet.Columns(3).setColumnWidth(32);
        sheet.Columns(3).setShrinkToFit(true);
        sheet.Columns(4).setColumnWidth(34);
        sheet.Columns(5).setColumnWidth(5);
        sheet.Columns(5).Font().setSize(FontSizeByFontName(sFontName, 12, 10, 13, 13, 0));
        sheet.Range("E1").Font().setSize(FontSizeByFontName(sFontName, 11, 12, 14, 14, 0));
        sheet.Columns(5).setShrinkToFit(true);
        sheet.Columns(6).setColumnWidth(15.5);
        sheet.Columns(6).setShrinkToFit(true);

        SpisLink(sheet, sFontName, 7, 1);
        xl::Range heads = sheet.Range("A1:F1");
        WriteRowTexts(heads, {headA1, "Формат", "Обозначение", "Наименование", "Кол.\nлистов", "Примечание"});
        heads.setVerticalAlignment(xl::xlCenter);
        if (bBlank) {
            sheet.Columns("C:D").setHorizontalAlignment(xl::xlLeft);
            sheet.Range("A1:B1").setOrientation(90);
            sheet.Range("E1").setOrientation(90);
            sheet.Range("C1:F1").setHorizontalAlignment(xl::xlCenter);
        }
        sheet.Activate();
    } catch (const std::exception& e) {
        PelmarBox(sErrText, e);
    }
}

void clsPelmar::ColWidthAndHead_CHU(const QString& sFontName, bool bBlank) {
    ColWidthAndHead_CHU_CHU1(sFontName, bBlank, QStringLiteral("Поз."), QStringLiteral("ColWidthAndHead_CHU: "));
}

void clsPelmar::ColWidthAndHead_CHU1(const QString& sFontName, bool bBlank) {
    // The cable-laying drawing differs from the installation drawing by the Latin o of A1.
    ColWidthAndHead_CHU_CHU1(sFontName, bBlank, QStringLiteral("П\x6Fз."), QStringLiteral("ColWidthAndHead_CHU1: "));
}

void clsPelmar::ColWidthAndHead_CHU_CHU1(const QString& sFontName, bool bBlank, const QString& headA1,
                                         const QString& sErrText) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const std::pair<double, bool> columns[] = {{6, true}, {35, true}, {32, false}, {5, true}, {15.5, true}};
        for (int c = 1; c <= 5; ++c) {
            const auto& [width, shrink] = columns[c - 1];
            sheet.Columns(c).setColumnWidth(width);
            if (shrink) sheet.Columns(c).setShrinkToFit(true);
        }
        SpisLink(sheet, sFontName, 6, 1);
        xl::Range heads = sheet.Range("A1:E1");
        WriteRowTexts(heads, {headA1, "Обозначение", "Наименование", "Кол.", "Примечание"});
        heads.setVerticalAlignment(xl::xlCenter);
        if (bBlank) {
            sheet.Columns("B:C").setHorizontalAlignment(xl::xlLeft);
            sheet.Range("D1").setOrientation(90);
            heads.setHorizontalAlignment(xl::xlCenter);
        }
        sheet.Activate();
    } catch (const std::exception& e) {
        PelmarBox(sErrText, e);
    }
}

void clsPelmar::ColWidthAndHead_TB(const QString& sFontName, bool bBlank) {
    const ColumnLook columns[] = {
        {.column = 1, .width = 11.29, .heading = "Проводник", .headSize = {12, 12, 14, 14}, .shrink = 1},
        {.column = 2, .width = 8.29, .heading = "Поз.", .headSize = kText, .shrink = 1},
        {.column = 3,
         .width = 24,
         .heading = "Откуда идет",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 0},
        {.column = 4,
         .width = 24,
         .heading = "Куда поступает",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
        {.column = 5, .width = 10, .heading = "Длина, см", .headSize = kText, .shrink = 1},
        {.column = 6,
         .width = 14.57,
         .heading = "Примечание",
         .headSize = kText,
         .align = Align::LeftWhenBlank,
         .shrink = 1},
    };
    LayOneRowLayout(sFontName, bBlank, {.member = "ColWidthAndHead_TB", .columns = columns});
}
