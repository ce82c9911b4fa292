// Edit layouts of the three documents the program generates: the list of elements (with and
// without the zone column), the specification and the list of purchased items.
#include "platform/vb/VbString.h"
#include "writer/RecordLines.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

using spis::kSpisName;

void clsPelmar::WriteRowTexts(xl::Range oRange, const QStringList& texts) {
    xl::ValueArray values(1, static_cast<int>(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        values(1, i + 1) = texts[i];
    oRange.setValues(values);
}

void clsPelmar::WriteText(xl::Range oCell, const QString& text) {
    xl::Worksheet& sheet = *oCell.Worksheet();
    sheet.setCellValue({oCell.Row(), oCell.Column()}, recordlines::printableText(text));
    sheet.Application()->contentChanged(sheet, oCell.area());
}

void clsPelmar::LayColumn(xl::Worksheet& sheet, const QString& sFontName, bool bBlank, const ColumnLook& c,
                          int headRows) {
    xl::Range column = sheet.Columns(c.column);
    if (c.cleared) column.ClearContents();
    column.setColumnWidth(c.width);
    if (c.align == ColumnAlign::Left || (c.align == ColumnAlign::LeftWhenBlank && bBlank))
        column.setHorizontalAlignment(xl::xlLeft);
    else if (c.align == ColumnAlign::Center)
        column.setHorizontalAlignment(xl::xlCenter);
    if (c.shrink >= 0) column.setShrinkToFit(c.shrink == 1);
    if (c.shrinkOffWhenBlank && bBlank) column.setShrinkToFit(false);
    if (c.columnSize[0] > 0) column.Font().setSize(SizeOf(sFontName, c.columnSize));
    if (c.general) column.setNumberFormat(QStringLiteral("General"));
    if (c.noWrap) column.setWrapText(false);

    xl::Range head = column.Resize(headRows, 1);
    if (c.headSize[0] > 0) head.Font().setSize(SizeOf(sFontName, c.headSize));
    if (headRows > 1) head.Merge();
    if (c.headOrientation != 0) head.setOrientation(c.headOrientation);
    if (c.headCentered) head.setHorizontalAlignment(xl::xlCenter);
    if (c.headWrap) head.setWrapText(true);
    // A merged heading shows its first cell's text; the cells under it stay empty.
    const QString heading = QString::fromUtf8(c.heading);
    head.Cells(1, 1).setValue(c.translated ? RusOrEng(heading) : heading);
}

QString clsPelmar::SheetSubAddress(const QString& sSheetName) {
    QString name = sSheetName;
    return u'\'' + name.replace(u'\'', QStringLiteral("''")) + QStringLiteral("'!A1");
}

void clsPelmar::SpisLink(xl::Worksheet& sheet, const QString& sFontName, int column, int headRows) {
    // Only a project workbook holds the registry sheet; a stand-alone one keeps the heading, which
    // marks the column, without the link.
    const bool registry = sheet.Parent() && spis::sheetNamed(*sheet.Parent(), kSpisName, spis::Match::Exactly);
    SetHyperlinkHead(sheet.Columns(column).Resize(headRows, 1), sFontName, {},
                     registry ? SheetSubAddress(kSpisName) : QString(), spis::kLinkHeading);
}

void clsPelmar::LayPeLayout(const QString& sFontName, bool bBlank, bool bZona) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const std::vector<ColumnLook> columns = doccolumns::Laid(doccolumns::Pe(bZona));
        for (const ColumnLook& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);
        SpisLink(sheet, sFontName, columns.back().column + 1, 1);
        xl::Range head = sheet.Range(sheet.Cells(1, 1), sheet.Cells(1, columns.back().column));
        head.setVerticalAlignment(xl::xlCenter);
        head.setHorizontalAlignment(xl::xlCenter);
        sheet.Activate();
    } catch (const std::exception& e) {
        if (bZona)
            ProgramBox(QStringLiteral("ColWidthAndHead_PE_Zona: ") + vb::vbCrLf, e);
        else
            PelmarBox(QStringLiteral("ColWidthAndHead_PE_NoZona: "), e);
    }
}

void clsPelmar::ColWidthAndHead_PE_Zona(const QString& sFontName, bool bBlank) {
    LayPeLayout(sFontName, bBlank, true);
}

void clsPelmar::ColWidthAndHead_PE_NoZona(const QString& sFontName, bool bBlank) {
    LayPeLayout(sFontName, bBlank, false);
}

void clsPelmar::ColWidthAndHead_SPA(const QString& sFontName, bool bBlank) {
    const WorkWithEX::ColumnNumbers cols = doccolumns::Numbered(doccolumns::Sp());
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);
        const std::vector<ColumnLook> columns = doccolumns::Laid(doccolumns::Sp());
        for (const ColumnLook& c : columns)
            LayColumn(sheet, sFontName, bBlank, c, 1);

        // The format's heading is sized by the label language; the zone and position columns by
        // the font only where the layout names one.
        const bool russian = mLanguage == QLatin1String("0");
        sheet.Cells(1, cols.frmt)
            .Font()
            .setSize(russian ? FontSizeByFontName(sFontName, 9, 9, 12, 11, 0)
                             : FontSizeByFontName(sFontName, 11, 14, 16, 14, 0));
        if (!sFontName.isEmpty()) {
            sheet.Columns(cols.zona).Font().setSize(FontSizeByFontName(sFontName, 12, 14, 14, 14, 0));
            xl::Range zoneHead = sheet.Cells(1, cols.zona);
            zoneHead.Font().setSize(FontSizeByFontName(sFontName, 11, 14, 16, 14, 0));
            zoneHead.setOrientation(90);
            zoneHead.setHorizontalAlignment(xl::xlCenter);
            sheet.Columns(cols.pos).Font().setSize(FontSizeByFontName(sFontName, 12, 14, 14, 14, 0));
            sheet.Cells(1, cols.pos).Font().setSize(FontSizeByFontName(sFontName, 12, 14, 16, 14, 0));
        }

        SpisLink(sheet, sFontName, columns.back().column + 1, 1);
        if (!bBlank)
            SetHyperlinkHead(sheet.Cells(1, columns.back().column + 2), sFontName, {}, SheetSubAddress(spis::kTreeName),
                             spis::kTreeName);
        sheet.Rows(1).setVerticalAlignment(xl::xlCenter);
        sheet.Rows(1).setHorizontalAlignment(xl::xlCenter);
        sheet.Activate();
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_SPA: "), e);
    }
}

void clsPelmar::ColWidthAndHead_VPA(const QString& sFontName, bool bBlank) {
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        CellsFontAndAlign(sheet.Cells(), sFontName, bBlank);

        xl::Range colA = sheet.Columns(1);
        colA.ClearContents();
        colA.setColumnWidth(3);
        colA.Font().setItalic(mFontItalic);
        colA.Font().setSize(FontSizeByFontName(sFontName, 11, 12, 13, 14, 0));
        colA.setNumberFormat(QStringLiteral("General"));
        colA.setWrapText(false);
        colA.setShrinkToFit(true);
        xl::Range headA = colA.SubRange("A1:A2");
        headA.Font().setSize(FontSizeByFontName(sFontName, 11, 12, 10, 14, 0));
        headA.Merge();
        headA.setOrientation(90);
        headA.Cells(1, 1).setValue(QStringLiteral("№ строки"));

        const std::vector<ColumnLook> laid = doccolumns::Laid(doccolumns::Vp());
        for (const ColumnLook& c : laid)
            LayColumn(sheet, sFontName, bBlank, c, 2);

        // The four quantities, from the product's on, under one heading.
        const doccolumns::Block block = doccolumns::BlockOf(doccolumns::Vp());
        xl::Range quantities = sheet.Range(sheet.Columns(block.first), sheet.Columns(block.last()));
        quantities.setColumnWidth(7.75);
        quantities.setHorizontalAlignment(xl::xlCenter);
        xl::Range quantityHead = sheet.Range(sheet.Cells(1, block.first), sheet.Cells(1, block.last()));
        quantityHead.Font().setSize(FontSizeByFontName(sFontName, 12, 14, 16, 14, 0));
        quantityHead.Merge();
        quantityHead.Cells(1, 1).setValue(QString::fromUtf8(block.heading));
        xl::Range quantitySubHeads = sheet.Range(sheet.Cells(2, block.first), sheet.Cells(2, block.last()));
        quantitySubHeads.Font().setSize(FontSizeByFontName(sFontName, 11, 11, 13, 11, 0));
        quantitySubHeads.setHorizontalAlignment(xl::xlCenter);
        WriteRowTexts(quantitySubHeads, block.subHeadings);
        quantitySubHeads.setVerticalAlignment(xl::xlCenter);
        // The kits' heading, the longest, a size smaller.
        sheet.Cells(2, block.first + 1).Font().setSize(FontSizeByFontName(sFontName, 10, 11, 13, 11, 0));

        sheet.Rows(1).setRowHeight(24);
        sheet.Rows(2).setRowHeight(50);
        SpisLink(sheet, sFontName, laid.back().column + 1, 2);
        xl::Range headRows = sheet.Rows("1:2");
        headRows.setHorizontalAlignment(xl::xlCenter);
        headRows.setVerticalAlignment(xl::xlCenter);
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("ColWidthAndHead_VPA: "), e);
    }
}
