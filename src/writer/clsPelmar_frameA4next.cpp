// The frame of a following A4 sheet: the short title block of form 2a, the lower side-strip
// fields and the repeated table heading; also the bottom line of the registration sheet and the
// title page. Addresses are relative to the 36-row window of the sheet.
#include "model/clsAttDoc.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"

QString clsPelmar::FormulaEmptyIfAllOrDash(const QString& X, const QString& Y) {
    if (Y.isEmpty()) return {};
    if (!IsStampFormula(X)) return Y;
    QString x = X;
    x.remove(u'=');
    QString y;
    if (IsStampFormula(Y)) {
        y = Y;
        y.remove(u'=');
    } else {
        y = QuotedLiteral(Y);
    }
    return QStringLiteral("=IF(OR(%1=\"Все\",%1=\"—\"),,%2)").arg(x, y);
}

void clsPelmar::PutChangeValue(const clsAttDoc* oAD, xl::Range oCell, clsAttDoc::Field field) {
    if (!oAD) return;
    const QString X = oAD->getRef(clsAttDoc::aIzml);
    const QString text = FormulaEmptyIfAllOrDash(X, oAD->getRef(field));
    if (IsStampFormula(X) && !text.isEmpty())
        oCell.Cells(1, 1).setFormulaR1C1(text);
    else
        PutFrameValue(oCell, text);
}

void clsPelmar::PageA4Next(xl::Range oWindow, int nPage, const clsAttDoc* oAD, const QString& sFontName, bool bSideOnly,
                           const QString& sPageCell) {
    xl::Worksheet& sheet = sheetOf(mSheet);
    const auto R = [&](const QString& address) { return oWindow.SubRange(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto ref = [&](clsAttDoc::Field field) { return oAD ? oAD->getRef(field) : QString(); };
    // 1, 2
    const QString shortBlock = frames::rows(sheetrows::kShortBlockRow, sheetrows::kWindowRows);
    R(shortBlock).Insert();
    frames::formatShortBlockRows(R(shortBlock), sFontName, mFontItalic, size(10, 10, 12, 12));
    formgeometry::fitShortBlockRows(oWindow, formgeometry::kA4Zoom);

    // 3: the title block
    if (!bSideOnly) {
        R("C33:C34").Merge();
        PutChangeValue(oAD, R("C33:C34"), clsAttDoc::aIzme);
        R("C35").Font().setSize(size(9, 8, 11, 10));
        R("C35").setShrinkToFit(false);
        R("D32:E32").Merge();
        R("D33:E34").Merge();
        PutChangeValue(oAD, R("D33:E34"), clsAttDoc::aIzml);
        R("D35:E35").Merge();
        R("F32:H32").Merge();
        R("F32:H32").setShrinkToFit(true);
        R("F33:H34").Merge();
        R("F33:H34").setShrinkToFit(true);
        PutChangeValue(oAD, R("F33:H34"), clsAttDoc::aNdoc);
        R("F35:H35").Merge();
        for (const char* signature : {"I35:J35", "I32:J32", "I33:J34"})
            R(signature).Merge();
        for (const char* date : {"K32:L32", "K33:L34"}) {
            xl::Range cell = R(date);
            cell.Font().setSize(size(8, 7, 12, 10));
            cell.setHorizontalAlignment(xl::xlCenter);
            cell.setNumberFormat(QStringLiteral("dd.mm.yy"));
            cell.setShrinkToFit(true);
        }
        R("K32:L32").Merge();
        PutChangeValue(oAD, R("K33"), clsAttDoc::aIzmd);
        R("K33:L34").Merge();
        R("K35:L35").Merge();
        R("M32:Y35").Merge();
        R("M32:Y35").Font().setSize(size(18, 20, 22, 20));
        PutFrameValue(R("M32:Y35"), ref(clsAttDoc::aOboz));
        DesignationField(R("M32:Y35"));
        R("Z32:Z33").Merge();
        PutFrameValue(R("Z32:Z33"), RusOrEng(QStringLiteral("Лист")));
        // 4
        WriteRowTexts(R("C35:K35"), {RusOrEng("Изм."),
                                     RusOrEng("Лист"),
                                     {},
                                     RusOrEng("№ докум."),
                                     {},
                                     {},
                                     RusOrEng("Подп."),
                                     {},
                                     RusOrEng("Дата")});
        // 5
        PageNumberCell(R("Z34:Z35"), sFontName, {}, sPageCell, nPage, {});
    }

    // 6: the side strip
    struct SideField {
        const char* label;
        const char* caption;
        int labelAlign; // 0: as the column
        const char* value;
        clsAttDoc::Field field;
        int valueAlign;
    };
    const SideField fields[] = {
        {"A31:A35", "Инв. № подл.", xl::xlBottom, "B31:B35", clsAttDoc::aInpo, xl::xlBottom},
        {"A27:A30", "Подп. и дата", 0, "B27:B30", clsAttDoc::aInpd, xl::xlTop},
        {"A24:A26", "Взам. инв. №", 0, "B24:B26", clsAttDoc::aInvz, xl::xlBottom},
    };
    for (const SideField& f : fields) {
        xl::Range label = R(f.label);
        label.Merge();
        PutFrameValue(label, RusOrEng(QString::fromUtf8(f.caption)));
        label.Font().setSize(size(10, 10, 13, 12));
        if (f.labelAlign) label.setVerticalAlignment(f.labelAlign);
        xl::Range value = R(f.value);
        value.Merge();
        PutFrameValue(value, ref(f.field));
        value.Font().setSize(size(10, 11, 14, 12));
        value.setVerticalAlignment(f.valueAlign);
    }

    // 7: the first sheet's upper fields at the same height on this sheet
    sheet.Range(QStringLiteral("A16:B22")).Copy(R("A17:B24"));
}

void clsPelmar::PageA4NextWithHead(xl::Range oWindow, int nPrevPage, const clsAttDoc* oAD, const QString& sFontName,
                                   const QString& sPageCell) {
    xl::Worksheet& sheet = sheetOf(mSheet);
    const QString head = frames::rows(sheetrows::kWindowSheetRow, sheetrows::kWindowSheetRow);
    oWindow.SubRange(head).Insert();
    xl::Range row = oWindow.SubRange(head);
    row.setRowHeight(43);
    row.Interior().setColorIndex(xl::xlNone);
    xl::Font font = row.Font();
    font.setBold(false);
    font.setColor(0);
    font.setName(sFontName);
    font.setUnderline(xl::xlUnderlineStyleNone);
    sheet.Range(QStringLiteral("C1:Z1")).Copy(oWindow.SubRange(QStringLiteral("C2:Z2")));
    PageA4Next(oWindow, nPrevPage + 1, oAD, sFontName, false, sPageCell);
    formgeometry::fitNextHeading(oWindow, 2, formgeometry::kA4Zoom);
}

void clsPelmar::CopiedFormatRow(xl::Range oRow) const {
    oRow.SubRange(QStringLiteral("A1:L1")).Merge();
    xl::Range copied = oRow.SubRange(QStringLiteral("M1:R1"));
    copied.Merge();
    copied.setHorizontalAlignment(xl::xlLeft);
    PutFrameValue(copied, RusOrEng(QStringLiteral("Копировал")));
    xl::Range format = oRow.SubRange(QStringLiteral("S1:Z1"));
    format.setHorizontalAlignment(xl::xlRight);
    format.Merge();
    PutFrameValue(format, RusOrEng(QStringLiteral("Формат А4")));
}
