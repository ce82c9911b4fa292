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

void centreRow1(xl::Worksheet& sheet) {
    xl::Range row = sheet.Rows(1);
    row.setHorizontalAlignment(xl::xlCenter);
    row.setVerticalAlignment(xl::xlCenter);
}

} // namespace

void clsPelmar::ColWidthAndHead_PT_EP_TP(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kEight, Align::Keep, -1, true, true, true, 90},
            {2, 3, "Формат", {11, 12, 14, 12}, {9, 9, 12, 11}, Align::Keep, -1, false, true, false, 90},
            {3, 30, "Обозначение", kText, kText, Align::LeftWhenBlank},
            {4, 33, "Наименование", kText, kText, Align::LeftWhenBlank},
            {5, 4.5, "Кол.\nлистов", {12, 10, 13, 13}, {11, 12, 14, 14}, Align::Keep, -1, false, false, false, 90},
            {6, 4.5, "№\nэкз.", kText, {11, 11, 13, 13}},
            {7, 11.5, "Приме-\nчание", kText, {}, Align::LeftWhenBlank},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 8, 1);
        sheet.Rows(1).setRowHeight(43);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_PT_EP_TP: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VN(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const QString name = sheet.Name();
        LayColumn(sheet, sFontName, bBlank,
                  {1, 3, "№ строки", kLineNumbers, kEight, Align::Keep, -1, true, true, false, 90}, 1);
        LayColumn(sheet, sFontName, bBlank,
                  {2,
                   41,
                   "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма",
                   {},
                   {12, 11, 14, 14},
                   Align::Keep,
                   1},
                  1);
        if (bBlank) WriteText(sheet.Range("B3"), QString(name).replace(QStringLiteral(" ВН"), QStringLiteral(" ДН")));
        LayColumn(sheet, sFontName, bBlank, {3, 34, "Наименование", {}, {}, Align::LeftWhenBlank, 0}, 1);
        if (bBlank) {
            if (vb::Like(name, QStringLiteral("[А-Яа-я][А-Яа-я][А-Яа-я][А-Яа-я].75*")))
                sheet.Range("C3").setValue(QStringLiteral("Плата печатная."));
            else if (vb::Like(name, QStringLiteral("[А-Яа-я][А-Яа-я][А-Яа-я][А-Яа-я].68*")))
                sheet.Range("C3").setValue(QStringLiteral("Плата печатная многослойная."));
            sheet.Range("C4").setValue(QStringLiteral("Носитель данных"));
        }
        LayColumn(sheet, sFontName, bBlank, {4, 14.7, "Примечание", {}, {}, Align::Keep, 1}, 1);
        SpisLink(sheet, sFontName, 5, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VN: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VF(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kEight, Align::Keep, -1, true, true, true, 90},
            {2, 41, "Имя файла", {}, {}, Align::LeftWhenBlank, 1},
            {3, 34, "Программа", {}, {}, Align::LeftWhenBlank, 0},
            {4, 14.7, "Примечание", {}, {}, Align::Keep, 1},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 5, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VF: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VDZ(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kEight, Align::Keep, -1, true, true, true, 90},
            {2, 38, "Изделие\n(обозначение)", {}, {}, Align::LeftWhenBlank, 1},
            {3, 37, "Допустимая замена\n(обозначение)", {}, {}, Align::LeftWhenBlank, 0},
            {4, 14.7, "Примечание", {}, {}, Align::LeftWhenBlank, 1},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 5, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VDZ: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VE(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        LayColumn(sheet, sFontName, bBlank, {1, 33, "Обозначение документа", {}, kText, Align::LeftWhenBlank, 1}, 1);
        if (bBlank) {
            QString name = sheet.Name();
            if (const int bracket = vb::InStr(name, QStringLiteral("(")); bracket > 0)
                name = vb::Trim(vb::Left(name, bracket - 1));
            WriteText(sheet.Range("A5"), name);
        }
        LayColumn(sheet, sFontName, bBlank, {2, 35, "Наименование документа", {}, kText, Align::LeftWhenBlank, 0}, 1);
        if (bBlank) {
            xl::Range section = sheet.Range("B3");
            section.setValue(QStringLiteral("Документация общая"));
            section.setHorizontalAlignment(xl::xlCenter);
            section.Font().setUnderline(xl::xlUnderlineStyleSingle);
            sheet.Range("B5").setValue(QStringLiteral("Ведомость эксплуатационных"));
            sheet.Range("B6").setValue(QStringLiteral("документов"));
        }
        LayColumn(sheet, sFontName, bBlank,
                  {3, 5, "Кол.\nэкз.,\nшт.", {}, {11, 11, 13, 13}, Align::Keep, 0, false, true}, 1);
        if (bBlank) sheet.Range("C5").setValue(1.0);
        LayColumn(sheet, sFontName, bBlank, {4, 5, "№\nэкз.", {}, {12, 12, 14, 14}, Align::Keep, 1}, 1);
        LayColumn(sheet, sFontName, bBlank, {5, 15, "Место-\nнахождение", {}, kText, Align::LeftWhenBlank, 1}, 1);
        SpisLink(sheet, sFontName, 6, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VE: "), e);
    }
}

void clsPelmar::ColWidthAndHead_UD(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        LayColumn(sheet, sFontName, bBlank, {1, 30, "Обозначение", {}, kText}, 1);
        if (bBlank) WriteText(sheet.Range("A2"), QString(sheet.Name()).remove(QStringLiteral("-УД")));
        const HeadColumn columns[] = {
            {2, 14, "Разработал", {}, {12, 12, 14, 14}},
            {3, 16, "Изготовил", {}, {11, 12, 14, 14}},
            {4, 14, "Согласовал", {}, {12, 12, 14, 14}},
            {5, 16, "Утвердил", {}, {12, 12, 14, 14}, Align::Keep, 1},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 6, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_UD: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VD_OP(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kEight, Align::Keep, -1, true, true, true, 90},
            {2, 35, "Обозначение", {}, {}, Align::LeftWhenBlank, 1},
            {3, 54.5, "Наименование", {}, {}, Align::LeftWhenBlank},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 4, 1);
        centreRow1(sheet);
        sheet.Activate();
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VD_OP: "), e);
    }
}

void clsPelmar::ColWidthAndHead_OP1(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 3, "№ строки", kLineNumbers, kTen, Align::Keep, -1, true, true, true, 90},
            {2, 33, "Обозначение", {}, kText, Align::LeftWhenBlank, 1},
            {3, 35, "Наименование", {}, kText, Align::LeftWhenBlank, 0},
            {4, 5, "Кол.\nэкз.", {}, {11, 11, 13, 13}, Align::Keep, 0, false, true},
            {5, 18, "Примечание", {}, kText, Align::LeftWhenBlank, 1},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 6, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_OP1: "), e);
    }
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
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const HeadColumn columns[] = {
            {1, 11.29, "Проводник", {}, {12, 12, 14, 14}, Align::Keep, 1},
            {2, 8.29, "Поз.", {}, kText, Align::Keep, 1},
            {3, 24, "Откуда идет", {}, kText, Align::LeftWhenBlank, 0},
            {4, 24, "Куда поступает", {}, kText, Align::LeftWhenBlank, 1},
            {5, 10, "Длина, см", {}, kText, Align::Keep, 1},
            {6, 14.57, "Примечание", {}, kText, Align::LeftWhenBlank, 1},
        };
        for (const HeadColumn& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, 7, 1);
        centreRow1(sheet);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_TB: "), e);
    }
}
