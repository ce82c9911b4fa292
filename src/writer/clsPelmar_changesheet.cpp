// The change-registration sheet: its table of change entries, the first entry filled from the
// document's current change, and the short title block below. Always on the A4 columns A:Z.
#include "model/clsAttDoc.h"
#include "writer/clsPelmar.h"

namespace {

// Sizes by the document's font (Arial, Calibri, GOST type A, Arial Narrow): capitals of 1.8 mm
// at least at the sheet's 96 %.
struct Heading {
    const char* range;
    const char* text;
    float a, c, g, n;
};

const Heading kHeadings[] = {
    {"C2:Z2", "Лист регистрации изменений", 11, 9, 13, 13},
    {"E3:N3", "Номера листов (страниц)", 11, 9, 13, 13},
    {"C3:D4", "Изм.", 11, 9, 13, 13},
    {"E4:G4", "изме-\nненных", 10, 9, 13, 12},
    {"H4:I4", "заме-\nненных", 10, 9, 13, 12},
    {"J4:L4", "новых", 10, 9, 13, 12},
    {"M4:N4", "аннули-\nрованных", 9, 8.5, 12, 10},
    {"O3:P4", "Всего\nлистов\n(страниц) в\nдокументе", 8, 9, 10, 9},
    {"Q3:Q4", "Номер\nдокумента", 10, 9, 13, 10},
    {"R3:U4", "Входящий номер\nсопроводительного\nдокумента и дата", 8, 8.5, 11, 9},
    {"V3:X4", "Подпись", 10, 9, 13, 11},
    {"Y3:Z4", "Дата", 10, 9, 13, 13},
};

// The merged runs of grid columns of every entry line (Q stays a single column).
const char* const kEntryColumns[] = {"C:D", "E:G", "H:I", "J:L", "M:N", "O:P", "R:U", "V:X", "Y:Z"};

} // namespace

void clsPelmar::PageLR(xl::Range oWindow, const clsAttDoc* oAD, int nPrevPages, int h, int nExtWeight, int nIntWeight,
                       bool bAccoFields, const QString& sFontName, bool bLined, int iSepaHead,
                       const QString& sPageCell) {
    const auto R = [&](const QString& address) { return oWindow.SubRange(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto row = [](const QString& columns, int r) {
        const QStringList pair = columns.split(u':');
        return pair[0] + QString::number(r) + u':' + pair[1] + QString::number(r);
    };

    // 1, 2
    oWindow.Font().setSize(size(11, 10, 13, 12));
    R("1:1").Font().setSize(size(10, 10, 12, 12));
    xl::Range heads = R("2:4");
    heads.setHorizontalAlignment(xl::xlCenter);
    heads.setVerticalAlignment(xl::xlCenter);
    heads.setOrientation(0);
    heads.setAddIndent(false);
    heads.setIndentLevel(0);
    heads.setReadingOrder(xl::xlContext);
    heads.Font().setSize(size(11, 11, 14, 12));
    // On whole pixels, which both spreadsheet programs print as written.
    R("2:2").setRowHeight(25.5);
    R("3:3").setRowHeight(25.5);
    R("4:4").setRowHeight(43);
    R("5:5").setRowHeight(24.75);

    // 3
    for (const Heading& head : kHeadings) {
        xl::Range cell = R(QString::fromLatin1(head.range));
        cell.Font().setSize(size(head.a, head.c, head.g, head.n));
        cell.Merge();
        PutFrameValue(cell, QString::fromUtf8(head.text));
        cell.setHorizontalAlignment(xl::xlCenter);
        cell.setVerticalAlignment(xl::xlCenter);
    }

    // 4, 5
    xl::Range entry = R("C5:Y5");
    entry.setNumberFormat(QStringLiteral("General"));
    entry.setHorizontalAlignment(xl::xlCenter);
    entry.setVerticalAlignment(xl::xlBottom);
    entry.setWrapText(false);
    if (oAD) {
        PutFrameValue(R("C5"), oAD->getRef(clsAttDoc::aIzme));
        PutFrameValue(R("Q5"), oAD->getRef(clsAttDoc::aNdoc));
        R("Q5").setShrinkToFit(true);
    }

    // 6
    for (int r = 5; r <= 31; ++r)
        for (const char* columns : kEntryColumns)
            R(row(QString::fromLatin1(columns), r)).Merge();

    // 7: the first entry line follows the change number and the document number
    if (oAD) {
        const QString izme = oAD->getRef(clsAttDoc::aIzme);
        if (IsStampFormula(izme))
            R("E5").setFormulaR1C1(QStringLiteral("=IF(") + izme.mid(1) + QStringLiteral("=\"\",\"\",\"—\")"));
        R("H5").setFormulaR1C1(QStringLiteral("=IF(RC[-5]=\"\",\"\",IF(RC[-5]=\"—\",\"—\",\"Все\"))"));
        R("J5").setFormulaR1C1(QStringLiteral("=IF(RC[-7]=\"—\",\"Все\",\"\")"));
        const int columnOffset = sPageCell == QLatin1String("AQ32") ? 30 : 10;
        const QString total = QStringLiteral("R[-%1]c[+%2]").arg(R("O5").Row() - 32).arg(columnOffset);
        R("O5").setFormulaR1C1(QStringLiteral("=IF(AND(RC[-7]<>\"\", RC[-7]<>\"—\"),") + total +
                               QStringLiteral(",IF(AND(RC[-2]<>\"\", RC[-2]<>\"—\"),") + total +
                               QStringLiteral(",IF(AND(RC[-7]=\"\", RC[-2]=\"\"),\"\",\"—\")))"));
        R("R5").setFormulaR1C1(QStringLiteral("=IF(RC[-1]=\"\",\"\",\"—\")"));
        PutFrameValue(R("Y5"), oAD->getRef(clsAttDoc::aIzmd));
    }

    // 8 to 10
    PageA4Next(oWindow, nPrevPages + 1, oAD, sFontName, false, sPageCell);
    if (bAccoFields) {
        xl::Range strip = R(QStringLiteral("A%1:B%2").arg(h - 18).arg(h - 1));
        strip.Borders().setLineStyle(LineStyleContinuous());
        strip.Borders().setWeight(nExtWeight);
        strip.Font().setColor(0);
    }
    CopiedFormatRow(R(QStringLiteral("%1:%1").arg(h)));

    // 11 to 14: the lines
    xl::Range frame = R(QStringLiteral("C2:Z%1").arg(h - 1));
    frame.Borders().setLineStyle(LineStyleContinuous());
    frame.Borders().setWeight(nExtWeight);
    R("C32:L34").Borders(xl::xlInsideHorizontal).setWeight(nIntWeight);
    if (bLined)
        R("C5:Z31").Borders(xl::xlInsideHorizontal).setWeight(nIntWeight);
    else
        R("C5:Z31").Borders(xl::xlInsideHorizontal).setLineStyle(xl::xlLineStyleNone);
    if (iSepaHead == 1 || iSepaHead == 2) DoubleTopBorder(R("C5:Z5"));
}
