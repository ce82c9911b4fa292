// Small pieces the frames and the forming share: formula texts, line weights, the hidden name of
// the name field, the sheet-number cell and the name field's size by its number of lines.
#include "platform/vb/vb.h"
#include "writer/FrameParts.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

QString clsPelmar::SumFormula(const QString& sRef, int nAdd) {
    return QStringLiteral("=SUM(") + sRef + u',' + QString::number(nAdd) + u')';
}

int clsPelmar::LineWeightByCode(const QString& sCode) {
    if (sCode == QLatin1String("0")) return xl::xlHairline;
    if (sCode == QLatin1String("1")) return xl::xlThin;
    if (sCode == QLatin1String("2")) return xl::xlMedium;
    if (sCode == QLatin1String("3")) return xl::xlThick;
    return 0;
}

QString clsPelmar::FormulaConcatenate(const QString& sRef, const QString& sText) {
    QString ref = sRef;
    ref.remove(u'=');
    return QStringLiteral("=CONCATENATE(") + ref + QStringLiteral(",\"     \",") + sText + u')';
}

void clsPelmar::DocNameSet(xl::Worksheet& oSheet, const QString& sRefersTo) {
    const QString name = QStringLiteral("DocName");
    try {
        xl::Names names = oSheet.Names();
        for (int i = names.Count(); i >= 1; --i)
            if (names.Item(i).Name().compare(name, Qt::CaseInsensitive) == 0) names.Item(i).Delete();
        if (!sRefersTo.isEmpty()) names.Add(name, sRefersTo, false);
    } catch (const std::exception&) {
        // The sheet simply stays without the name.
    }
}

void clsPelmar::PageNumberCell(xl::Range oCell, const QString& sFontName, const QString& sValue,
                               const QString& sStartRef, int nCount, xl::Range oHideWhenOne) const {
    oCell.Merge();
    oCell.Font().setSize(FontSizeByFontName(sFontName, 12, 11, 14, 11, 0));
    oCell.setNumberFormat(QStringLiteral("General"));
    if (!sValue.isEmpty()) {
        // The first sheet's number: a number the document data give, or its registry reference.
        if (vb::IsNumeric(sValue))
            oCell.Cells(1, 1).setValue(vb::CDbl(sValue));
        else
            PutFrameValue(oCell, sValue);
    } else {
        oCell.Cells(1, 1).setFormula(SumFormula(sStartRef, nCount - 1));
        if (!oHideWhenOne.isNothing()) {
            const bool one = VarToText(oCell.Cells(1, 1).Value(), false) == QLatin1String("1");
            oHideWhenOne.Font().setColor(one ? xl::kWhite : xl::kBlack);
        }
    }
    oCell.setVerticalAlignment(xl::xlCenter);
}

float clsPelmar::FontSizeByLines(const QString& sText, const QString& sFontName) const {
    if (sText.isEmpty()) return 8;
    const int feeds = static_cast<int>(sText.split(u'\n').size()) - 1;
    switch (feeds) {
    case 0:
    case 1:
        return FontSizeByFontName(sFontName, 13, 14, 18, 14, 0);
    case 2:
        return FontSizeByFontName(sFontName, 13, 14, 16, 14, 0);
    case 3:
        return FontSizeByFontName(sFontName, 13, 14, 14, 11, 0);
    case 4:
        return FontSizeByFontName(sFontName, 11, 11, 11, 9, 0);
    case 5:
        return FontSizeByFontName(sFontName, 9, 9, 9, 6, 0);
    default:
        return FontSizeByFontName(sFontName, 8, 7, 8, 5, 0);
    }
}

bool clsPelmar::IsStampFormula(const QString& sValue) {
    return sValue.startsWith(spis::kReferencePrefix);
}

void clsPelmar::PutFrameValue(xl::Range oCell, const QString& sValue) {
    xl::Range first = oCell.Cells(1, 1);
    if (IsStampFormula(sValue))
        first.setFormulaR1C1(sValue);
    else if (sValue.isEmpty())
        first.setValue(xl::Value());
    else
        WriteText(first, sValue);
}

QString clsPelmar::QuotedLiteral(QString text) {
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void frames::formatShortBlockRows(xl::Range rows, const QString& fontName, bool italic, double size) {
    rows.setRowHeight(15);
    rows.setHorizontalAlignment(xl::xlCenter);
    rows.setVerticalAlignment(xl::xlCenter);
    rows.setWrapText(false);
    rows.Interior().setColorIndex(xl::xlNone);
    rows.setNumberFormat(QStringLiteral("General"));
    rows.setShrinkToFit(false);
    xl::Font font = rows.Font();
    font.setName(fontName);
    font.setBold(false);
    font.setColor(0);
    font.setItalic(italic);
    font.setSize(size);
    font.setUnderline(xl::xlUnderlineStyleNone);
}

void frames::formatFirstBlock(xl::Range block, xl::Range strip, bool showStrip, const QString& fontName, double size) {
    block.setNumberFormat(QStringLiteral("General"));
    xl::Font font = block.Font();
    font.setBold(false);
    font.setColor(0);
    font.setName(fontName);
    font.setSize(size);
    font.setUnderline(xl::xlUnderlineStyleNone);
    if (!showStrip) strip.Font().setColor(xl::kWhite);
    block.setWrapText(false);
    block.setShrinkToFit(false);
    block.Interior().setColorIndex(xl::xlNone);
}

void frames::mergeSpans(xl::Range rows, const QString& spans, int firstRow, int lastRow) {
    for (const QString& columns : spans.split(u' ')) {
        const QStringList pair = columns.split(u':');
        rows.SubRange(pair[0] + QString::number(firstRow) + u':' + pair[1] + QString::number(lastRow)).Merge(true);
    }
}
