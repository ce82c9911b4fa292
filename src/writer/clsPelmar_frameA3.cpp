// The frames of an A3 landscape statement on the grid A:AT: the first sheet with the customer
// block, the title block and the side strip, and the short title block of every following sheet.
// The A3 captions are Russian only.
#include "model/clsAttDoc.h"
#include "platform/vb/vb.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"
#include <array>

namespace {

// One field of the side strip. The frame loops merge both ranges, write the caption into label and
// the document's field into value. The ranges are sheet addresses in kSideA3, but count from the
// top of the window passed to PageA3Next in kSideA3Next.
struct SideField {
    const char* caption;
    const char* label;
    const char* value;
    clsAttDoc::Field field; // aPerv: the first-use rule
    int valueAlign;         // 0: none set
};

// Rows 14 and 15 belong to no entry; PageA3First joins them separately. The two entries in rows 16
// to 22 are also what PageA3Next copies to each following sheet, so moving them means changing the
// source address there.
const SideField kSideA3[] = {
    {"Перв. примен.", "A1:A6", "B1:B6", clsAttDoc::aPerv, 0},
    {"Справ. №", "A7:A13", "B7:B13", clsAttDoc::aSpra, xl::xlBottom},
    {"Подп. и дата", "A16:A19", "B16:B19", clsAttDoc::aIndd, xl::xlTop},
    {"Инв. № дубл.", "A20:A22", "B20:B22", clsAttDoc::aIndu, xl::xlBottom},
    {"Взам. инв. №", "A23:A25", "B23:B25", clsAttDoc::aInvz, xl::xlBottom},
    {"Подп. и дата", "A26:A30", "B26:B30", clsAttDoc::aInpd, xl::xlTop},
    {"Инв. № подл.", "A31:A35", "B31:B35", clsAttDoc::aInpo, xl::xlBottom},
};

// Rows count from the window's first row, which is the last row of the sheet before, so A31 here
// is not A31 of the worksheet.
const SideField kSideA3Next[] = {
    {"Инв. № подл.", "A31:A35", "B31:B35", clsAttDoc::aInpo, xl::xlBottom},
    {"Подп. и дата", "A27:A30", "B27:B30", clsAttDoc::aInpd, xl::xlTop},
    {"Взам. инв. №", "A24:A26", "B24:B26", clsAttDoc::aInvz, xl::xlBottom},
};

} // namespace

void clsPelmar::ColWidthsAAtoAT() {
    xl::Worksheet& sheet = sheetOf(mSheet);
    // The whole grid: the A4 grid's columns again, at the A3 print zoom, then the A3 columns.
    const std::vector<double> mm = formgeometry::a3ColumnsMm();
    // The same zoom goes to the widths here, to the row fitting in both page methods and, in
    // FormingA3, to PrintSetup. Changing it in one place alone would put widths, heights and print
    // scale out of step.
    formgeometry::setColumns(sheet, mm, formgeometry::columnWidths(mm, formgeometry::kA3Zoom), formgeometry::kA3Zoom);
}

// Works on the sheet in mSheet by fixed addresses, so FormingA3 calls it only after the columns
// have been inserted and sized. The rows of the block are inserted first, then sized, then merged
// and filled. With a null oAD the frame still gets its captions and formats, but no document
// values. bProjNameBottomLeft keeps the project out of the first-use field.
void clsPelmar::PageA3First(const clsAttDoc* oAD, const QString& sTitle, bool bAccoFields, const QString& sFontName,
                            const QString& sLogo9Path, const QString& sLogo27Path, bool bProjNameBottomLeft) {
    xl::Worksheet& sheet = sheetOf(mSheet);
    const auto R = [&](const QString& address) { return sheet.Range(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    // Callers pass the top left cell of a merged block, such as AH25 for AH25:AT25, because that
    // is the cell in which Excel keeps a merged area's value.
    const auto put = [&](const QString& address, clsAttDoc::Field field) {
        if (oAD) PutFrameValue(R(address), oAD->getRef(field));
    };
    const auto merged = [&](const QString& address) {
        xl::Range range = R(address);
        range.Merge();
        return range;
    };
    // The box is read in points at the moment of the call, so column widths and row heights must
    // be final by then; a later change of size would leave the picture off its cells.
    const auto logo = [&](const QString& path, const xl::Range& box) {
        if (!LogoAdd(sheet, path, box.Left(), box.Top(), box.Width(), box.Height())) LogoMissing();
    };

    // 1, 2
    const int first = sheetrows::firstTitleRow(sheetrows::kA3);
    // Pushes whatever stands from this row on below the first sheet, where the loop in FormingA3
    // finds it as content of the following sheets. Until this is done the fixed addresses further
    // down would hit content rows.
    R(frames::rows(first, sheetrows::kWindowRows)).Insert();
    xl::Range block = R(frames::area("A", first, "AT", sheetrows::kWindowRows));
    frames::formatFirstBlock(block, R(frames::area("A", first, "B", sheetrows::kCopiedRow - 1)), bAccoFields, sFontName,
                             size(10, 10, 12, 12));
    // The customer's fields above the title block share the rest of the frame.
    const double fieldWeights[] = {31, 37, 23};
    // Must come before the logos, which take their top and height from these rows.
    formgeometry::fitFirstSheetRows(sheet.Rows(), first, fieldWeights, formgeometry::kA3Zoom);
    // Centring is the default for the whole block; the fields that need another alignment set it
    // afterwards, so this has to stay ahead of them.
    block.setHorizontalAlignment(xl::xlCenter);
    block.setVerticalAlignment(xl::xlCenter);

    // 3: the customer block
    merged("C25:AA35");
    xl::Range approvalSheet = merged("AB26:AG27");
    if (oAD) PutFrameValue(approvalSheet, oAD->getRef(clsAttDoc::ObozLU));
    approvalSheet.Font().setSize(size(12, 12, 14, 14));
    approvalSheet.setHorizontalAlignment(xl::xlLeft);
    approvalSheet.setWrapText(true);
    approvalSheet.setIndentLevel(2);
    // When there is a title page the text stays in the cell and only its colour changes, so
    // anything that reads the cell still finds it. The other branch restores the automatic colour.
    if (oAD && !oAD->get(clsAttDoc::TitYes).isEmpty())
        approvalSheet.Font().setThemeColor(xl::xlThemeColorDark1);
    else
        approvalSheet.Font().setColorIndex(xl::xlAutomatic);
    merged("AB25:AG25").setHorizontalAlignment(xl::xlCenter);
    merged("AH25:AT25").setHorizontalAlignment(xl::xlCenter);
    put("AH25", clsAttDoc::aAtop);
    logo(sLogo27Path, R("AH26"));
    merged("AI26:AL26").setHorizontalAlignment(xl::xlCenter);
    put("AI26", clsAttDoc::aAlit);
    merged("AM26:AT26").setHorizontalAlignment(xl::xlCenter);
    put("AM26", clsAttDoc::aAdoc);
    xl::Range index = merged("AH27:AT27");
    put("AH27", clsAttDoc::aIcus);
    index.Font().setSize(mIcusFontSize.isEmpty() ? size(18, 20, 22, 20) : vb::CDbl(mIcusFontSize));
    // Codes 1 to 3 pick left, right and centre: 2 takes element 1, xlRight. The range check guards
    // the array index, and another code leaves the centring set for the block.
    if (mIcusAlign >= 1 && mIcusAlign <= 3)
        index.setHorizontalAlignment(std::array{xl::xlLeft, xl::xlRight, xl::xlCenter}[mIcusAlign - 1]);
    index.setVerticalAlignment(VerticAlignByUser());

    // 4, 5: designation and name
    xl::Range designation = merged("AH28:AT30");
    designation.Font().setSize(size(18, 20, 22, 20));
    put("AH28", clsAttDoc::aOboz);
    DesignationField(designation);
    xl::Range name = merged("AH31:AM35");
    name.setWrapText(true);
    if (oAD) PutNameAndTitle(name, *oAD, sTitle, false);
    // Measured from the cell and not from sTitle, because PutNameAndTitle may have written a
    // formula whose result is known only once it is in the sheet. It therefore has to follow that
    // call.
    name.Font().setSize(FontSizeByLines(VarToText(R("AH31").Value2(), false), sFontName));
    DocNameSet(sheet, name.Address());

    // 6 to 8: the change area and the signers
    for (int r = sheetrows::kTitleBlockRow; r < sheetrows::kCopiedRow; ++r)
        merged(QStringLiteral("AD%1:AE%1").arg(r));
    // Only the signers' rows join AB and AC, to make room for the role. In the change rows above
    // them the two columns stay apart, since AB takes the change and AC the sheet.
    for (int r = frames::kFirstSignerRow; r < sheetrows::kCopiedRow; ++r)
        merged(QStringLiteral("AB%1:AC%1").arg(r));
    xl::Range changeDate = R("AG29");
    changeDate.Font().setSize(size(7, 7, 12, 10));
    changeDate.setHorizontalAlignment(xl::xlCenter);
    changeDate.setNumberFormat(QStringLiteral("dd.mm.yy"));
    changeDate.setShrinkToFit(true);
    R("AB30").Font().setSize(size(9, 8, 11, 10));
    R("AB30").setShrinkToFit(false);
    R("AD29:AE29").setShrinkToFit(true);
    put("AB29", clsAttDoc::aIzme);
    put("AC29", clsAttDoc::aIzml);
    put("AD29", clsAttDoc::aNdoc);
    put("AG29", clsAttDoc::aIzmd);
    R("AB29:AG29").setVerticalAlignment(xl::xlBottom);
    // Texts go by position, one for each column from AB to AG. The empty fourth one falls on AE,
    // which is merged into AD; dropping it would shift the last two captions to the left.
    WriteRowTexts(R("AB30:AG30"), {"Изм.", "Лист", "№ докум.", {}, "Подп.", "Дата"});
    R("AB30:AG30").setVerticalAlignment(xl::xlCenter);
    xl::Range dates = R("AG31:AG35");
    dates.Font().setSize(size(7, 7, 12, 10));
    dates.setHorizontalAlignment(xl::xlCenter);
    dates.setVerticalAlignment(xl::xlBottom);
    dates.setNumberFormat(QStringLiteral("dd.mm.yy"));
    dates.setShrinkToFit(true);
    R("AB31:AE35").setHorizontalAlignment(xl::xlLeft);
    // A signer without a fixed role takes the role from the document's aAddb field. Without a
    // document only the fixed roles are written and the row is left at that.
    for (const frames::Signer& signer : frames::kSigners) {
        const QString row = QString::number(frames::kFirstSignerRow + signer.offset);
        if (signer.role) PutFrameValue(R("AB" + row), QString::fromUtf8(signer.role));
        if (!oAD) continue;
        if (!signer.role) put("AB" + row, clsAttDoc::aAddb);
        put("AD" + row, signer.surname);
        put("AG" + row, signer.date);
        // Above 14 the surname's cell is widened over AF, the signature column; at exactly 14 the
        // signature cell stays separate. The surname must already be in the cell.
        if (FitFontToText(R("AD" + row), sFontName) > 14) merged("AD" + row + ":AF" + row);
    }

    // 9, 10: литеры, sheets and the organisation
    for (const auto& [cells, caption] :
         {std::pair{"AN31:AP31", "Лит."}, {"AQ31:AR31", "Лист"}, {"AS31:AT31", "Листов"}})
        PutFrameValue(merged(cells), QString::fromUtf8(caption));
    if (oAD) LitesInsert(oAD->getRef(clsAttDoc::aLite), R("AN32"), R("AO32"), R("AP32"));
    // PageA3Next names AQ32 as the base of the following sheets' numbers, so this cell cannot move
    // without changing the address there.
    merged("AQ32:AR32");
    merged("AS32:AT32");
    xl::Range firm = merged("AN33:AT35");
    put("AN33", clsAttDoc::aFirm);
    firm.Font().setSize(size(12, 11, 14, 11));
    firm.setWrapText(true);
    logo(sLogo9Path, firm);

    // 11: the bottom line
    merged("A36:AG36");
    xl::Range copied = merged("AH36:AM36");
    PutFrameValue(copied, QStringLiteral("Копировал"));
    copied.setHorizontalAlignment(xl::xlLeft);
    xl::Range format = merged("AN36:AT36");
    PutFrameValue(format, QStringLiteral("Формат А3"));
    format.setHorizontalAlignment(xl::xlRight);

    // 12: the side strip
    for (const SideField& f : kSideA3) {
        // Addresses are plain ASCII and can be read as Latin-1; the Cyrillic captions have to go
        // through fromUtf8 or they would come out garbled.
        PutFrameValue(merged(QString::fromLatin1(f.label)), QString::fromUtf8(f.caption));
        xl::Range value = merged(QString::fromLatin1(f.value));
        if (f.field == clsAttDoc::aPerv) {
            if (oAD) PutFirstUse(value, *oAD, !bProjNameBottomLeft);
            value.setWrapText(false);
            value.setShrinkToFit(true);
        } else {
            put(QString::fromLatin1(f.value), f.field);
        }
        if (f.valueAlign) value.setVerticalAlignment(f.valueAlign);
    }
    merged("A14:B15");
}

// Turns the window oRange into the frame of one more sheet. The heading and part of the side strip
// are copied from the top sheet, so PageA3First must have run before. Addresses given to R count
// from the window's first row, while those given to sheet.Range are absolute. nIndex is the number
// of the sheet before: FormingA3 passes 1 for sheet 2.
void clsPelmar::PageA3Next(xl::Range oRange, const clsAttDoc* oAD, const QString& sFontName, int nIndex) {
    xl::Worksheet& sheet = sheetOf(mSheet);
    const auto R = [&](const QString& address) { return oRange.SubRange(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto merged = [&](const QString& address) {
        xl::Range range = R(address);
        range.Merge();
        return range;
    };
    const auto dateFormat = [&](xl::Range cell) {
        cell.Font().setSize(size(7, 7, 12, 10));
        cell.setHorizontalAlignment(xl::xlGeneral);
        cell.setNumberFormat(QStringLiteral("dd.mm.yy"));
        cell.setShrinkToFit(true);
    };

    // 1 to 3: the repeated heading and room for the title block
    constexpr int head = sheetrows::kWindowSheetRow;
    R(frames::rows(head, head + sheetrows::kA3.formedHeadRows - 1)).Insert();
    // Copying a cell range does not carry row heights, so the new heading rows get theirs
    // explicitly.
    R(frames::rows(head, head)).setRowHeight(24);
    R(frames::rows(head + 1, head + 1)).setRowHeight(50);
    sheet.Range(QStringLiteral("C1:AT2")).Copy(R(frames::cell("C", head)));
    const QString shortBlock = frames::rows(sheetrows::kShortBlockRow, sheetrows::kWindowRows);
    // Follows the heading's insertion because the block's rows are counted with the heading in
    // place; inserted earlier, the block would be pushed down by the heading rows.
    R(shortBlock).Insert();

    // 4
    frames::formatShortBlockRows(R(shortBlock), sFontName, mFontItalic, size(10, 10, 12, 12));

    // 5 to 7: the change lines and their captions
    merged("C32:AA35");
    merged("AD32:AE32");
    PutChangeValue(oAD, merged("AB33:AB34"), clsAttDoc::aIzme);
    PutChangeValue(oAD, merged("AC33:AC34"), clsAttDoc::aIzml);
    R("AD32:AE32").setShrinkToFit(true);
    xl::Range number = merged("AD33:AE34");
    number.setShrinkToFit(true);
    PutChangeValue(oAD, number, clsAttDoc::aNdoc);
    merged("AF33:AF34");
    dateFormat(R("AG32"));
    // Written before AG33:AG34 is merged two lines down; merging keeps the value of the upper left
    // cell, so nothing is lost.
    PutChangeValue(oAD, R("AG33"), clsAttDoc::aIzmd);
    dateFormat(merged("AG33:AG34"));
    R("AB35").Font().setSize(size(9, 8, 11, 10));
    R("AB35").setShrinkToFit(false);
    merged("AD35:AE35");
    WriteRowTexts(R("AB35:AG35"), {"Изм.", "Лист", "№ докум.", {}, "Подп.", "Дата"});

    // 8 to 10: designation and sheet number
    xl::Range designation = merged("AH32:AS35");
    if (oAD) PutFrameValue(designation, oAD->getRef(clsAttDoc::aOboz));
    designation.Font().setSize(size(18, 20, 22, 20));
    designation.setVerticalAlignment(xl::xlCenter);
    DesignationField(designation);
    xl::Range sheetLabel = merged("AT32:AT33");
    PutFrameValue(sheetLabel, QStringLiteral("Лист"));
    sheetLabel.setVerticalAlignment(xl::xlCenter);
    formgeometry::fitShortBlockRows(oRange, formgeometry::kA3Zoom);
    formgeometry::fitNextHeading(oRange, 3, formgeometry::kA3Zoom);
    // AQ32 is an absolute address on the first sheet, unlike AT34:AT35, which lies in the window.
    // With nIndex 1 the number passed is 2.
    PageNumberCell(R("AT34:AT35"), sFontName, {}, QStringLiteral("AQ32"), nIndex + 1, {});

    // 11, 12: the side strip, its upper fields copied from the first sheet
    for (const SideField& f : kSideA3Next) {
        PutFrameValue(merged(QString::fromLatin1(f.label)), QString::fromUtf8(f.caption));
        xl::Range value = merged(QString::fromLatin1(f.value));
        if (oAD) PutFrameValue(value, oAD->getRef(f.field));
        // Set without a test for 0, since each entry of kSideA3Next has an alignment; an entry
        // with 0 would need the check that PageA3First makes.
        value.setVerticalAlignment(f.valueAlign);
    }
    sheet.Range(QStringLiteral("A16:B22")).Copy(R("A17:B24"));
}
