// The frame of the first A4 sheet: the title block of form 2 with the customer's fields above
// it, the "Копировал" line and the side strip, on the grid of columns A:Z.
#include "core/Start.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"
#include "platform/vb/vb.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"
#include <array>

namespace {

// The side strip: caption cells in A, value cells in B; 0 keeps the column's alignment.
struct SideField {
    const char* caption;
    const char* label;
    int labelAlign;
    const char* value;
    clsAttDoc::Field field; // aPerv: the first-use rule
    int valueAlign;
};

// The ranges cover rows 1 to 35 without overlap, except 14 and 15, which PageA4First joins after
// its loop. Keep them apart when editing: merging a range that overlaps an earlier merged one
// would run two fields together.
const SideField kSideA4[] = {
    {"Перв. примен.", "A1:A6", 0, "B1:B6", clsAttDoc::aPerv, 0},
    {"Справ. №", "A7:A13", 0, "B7:B13", clsAttDoc::aSpra, xl::xlBottom},
    {"Подп. и дата", "A16:A19", 0, "B16:B19", clsAttDoc::aIndd, xl::xlCenter},
    {"Инв. № дубл.", "A20:A22", xl::xlCenter, "B20:B22", clsAttDoc::aIndu, xl::xlCenter},
    {"Взам. инв. №", "A23:A25", xl::xlBottom, "B23:B25", clsAttDoc::aInvz, xl::xlCenter},
    {"Подп. и дата", "A26:A30", 0, "B26:B30", clsAttDoc::aInpd, xl::xlCenter},
    {"Инв. № подл.", "A31:A35", xl::xlBottom, "B31:B35", clsAttDoc::aInpo, xl::xlCenter},
};

} // namespace

// Works on the sheet in mSheet. PageA4First reads logo boxes in points, so the columns need these
// widths before the frame is built. Both calls take the same zoom, which also sizes the rows
// there.
void clsPelmar::ColWidthsAtoZ() {
    xl::Worksheet& sheet = sheetOf(mSheet);
    formgeometry::setColumns(sheet, formgeometry::kA4ColumnsMm,
                             formgeometry::columnWidths(formgeometry::kA4ColumnsMm, formgeometry::kA4Zoom),
                             formgeometry::kA4Zoom);
}

// Inserts the rows of the block, sizes them, then merges and fills the fields by fixed address.
// General formats are set first and single fields override them, so the order of the steps
// matters. With a null oAD the captions, merges and formats are still made and the document's
// values are left out.
void clsPelmar::PageA4First(const clsAttDoc* oAD, const QString& sTitle, bool bAccoFields, const QString& sFontName,
                            const QString& sLogo9Path, const QString& sLogo27Path) {
    // An exception ends the frame at the step that threw. It is shown by the handler at the end
    // and not passed on, so the caller carries on with a sheet that keeps whatever was done up to
    // then.
    try {
        xl::Worksheet& sheet = sheetOf(mSheet);
        const auto R = [&](const QString& address) { return sheet.Range(address); };
        const auto size = [&](float a, float c, float g, float n) {
            return FontSizeByFontName(sFontName, a, c, g, n, 0);
        };
        // Dereferences oAD without a check, so each use has to stand under a test of oAD.
        const auto ref = [&](clsAttDoc::Field field) { return oAD->getRef(field); };
        const auto logo = [&](const QString& path, const xl::Range& box) {
            if (!LogoAdd(sheet, path, box.Left(), box.Top(), box.Width(), box.Height())) LogoMissing();
        };

        // 1 to 4: the block of the title block's rows
        const int first = sheetrows::firstTitleRow(sheetrows::kA4);
        // Moves anything from this row on below the first sheet's window. The fixed row numbers
        // that follow hold only after this insertion.
        R(frames::rows(first, sheetrows::kWindowRows)).Insert();
        xl::Range block = R(frames::area("A", first, "Z", sheetrows::kWindowRows));
        frames::formatFirstBlock(block, R(frames::area("A", first, "B", sheetrows::kCopiedRow - 1)), bAccoFields,
                                 sFontName, size(10, 10, 12, 12));
        block.setVerticalAlignment(xl::xlCenter);
        // The customer's fields above the title block share the rest of the frame; none comes near
        // the 26 points that mark a content row.
        const double fieldWeights[] = {34, 14, 30, 22};
        formgeometry::fitFirstSheetRows(sheet.Rows(), first, fieldWeights, formgeometry::kA4Zoom);
        // Takes whole rows, so the side strip's cells in A and B get this centring and size as
        // well; the strip's loop runs later and sets its own values over them.
        xl::Range inscription = R(frames::rows(sheetrows::kTitleBlockRow, sheetrows::kWindowRows));
        inscription.setHorizontalAlignment(xl::xlCenter);
        inscription.setVerticalAlignment(xl::xlCenter);
        inscription.Font().setSize(size(10, 10, 12, 12));

        // 5: hidden in the theme's background colour when a title page carries it
        xl::Range approvalSheet = R("C25:L27");
        approvalSheet.Merge();
        approvalSheet.setHorizontalAlignment(xl::xlLeft);
        approvalSheet.setWrapText(true);
        approvalSheet.setIndentLevel(2);
        if (oAD) {
            PutFrameValue(approvalSheet, ref(clsAttDoc::ObozLU));
            approvalSheet.Font().setSize(size(12, 12, 14, 12));
            if (!oAD->get(clsAttDoc::TitYes).isEmpty())
                approvalSheet.Font().setThemeColor(xl::xlThemeColorDark1);
            else
                approvalSheet.Font().setColorIndex(xl::xlAutomatic);
        }

        // 6 to 11: the customer's fields
        R("M25:N26").Merge();
        // The picture is placed by the box's current position and size, which is why the rows are
        // fitted earlier in the method.
        logo(sLogo27Path, R("M25:N26"));
        for (const auto& [cells, field] : {std::pair{"O25:R26", clsAttDoc::aAlit}, {"S25:Z26", clsAttDoc::aAdoc}}) {
            xl::Range cell = R(cells);
            cell.Merge();
            cell.setHorizontalAlignment(xl::xlCenter);
            if (oAD) PutFrameValue(cell, ref(field));
        }
        xl::Range index = R("M27:Z27");
        index.Merge();
        // A size given by the user as text wins; an empty one falls back to the size for the font.
        index.Font().setSize(mIcusFontSize.isEmpty() ? size(18, 20, 22, 20) : vb::CDbl(mIcusFontSize));
        // Code 1 gives left, 2 right and 3 centre, the code less one being the array index. With
        // another value no horizontal alignment is set here.
        if (mIcusAlign >= 1 && mIcusAlign <= 3)
            index.setHorizontalAlignment(std::array{xl::xlLeft, xl::xlRight, xl::xlCenter}[mIcusAlign - 1]);
        index.setVerticalAlignment(VerticAlignByUser());
        if (oAD) PutFrameValue(index, ref(clsAttDoc::aIcus));
        R("C24:L24").Merge();
        xl::Range above = R("M24:Z24");
        above.Merge();
        above.Font().setSize(size(14, 14, 20, 16));
        above.setHorizontalAlignment(xl::xlCenter);
        above.setVerticalAlignment(VerticAlignByUser());
        if (oAD) PutFrameValue(above, ref(clsAttDoc::aAtop));

        // 12, 13: designation and name
        xl::Range designation = R("M28:Z30");
        designation.Merge();
        designation.Font().setSize(size(18, 20, 22, 20));
        if (oAD) PutFrameValue(designation, ref(clsAttDoc::aOboz));
        DesignationField(designation);
        xl::Range name = R("M31:R35");
        name.Merge();
        name.setWrapText(true);
        if (oAD) PutNameAndTitle(name, *oAD, sTitle, true);
        // Reads the text as the cell shows it, so a name written as a formula is measured by its
        // result. Before PutNameAndTitle there would be nothing to measure.
        name.Font().setSize(FontSizeByLines(R("M31").Text(), sFontName));
        DocNameSet(sheet, name.Address());

        // 14 to 16: the change area
        for (const char* cells : {"D28:E28", "D29:E29", "D30:E30"})
            R(cells).Merge();
        // Each row gets three merged cells: F:H, I:J and K:L. From the first signer's row on, C:E
        // is joined too for the role, while in the change rows above C stays separate from D:E, as
        // they take different fields.
        for (int r = sheetrows::kTitleBlockRow; r < sheetrows::kCopiedRow; ++r) {
            if (r >= frames::kFirstSignerRow) R(QStringLiteral("C%1:E%1").arg(r)).Merge();
            for (const char* columns : {"F%1:H%1", "I%1:J%1", "K%1:L%1"})
                R(QString::fromLatin1(columns).arg(r)).Merge();
        }
        xl::Range changeDate = R("K28:L29");
        changeDate.Font().setSize(size(8, 7, 12, 10));
        changeDate.setHorizontalAlignment(xl::xlCenter);
        changeDate.setNumberFormat(QStringLiteral("dd.mm.yy"));
        changeDate.setShrinkToFit(true);
        R("C30").Font().setSize(size(9, 8, 11, 10));
        R("C30").setShrinkToFit(false);
        if (oAD) {
            PutFrameValue(R("C29"), ref(clsAttDoc::aIzme));
            PutFrameValue(R("D29"), ref(clsAttDoc::aIzml));
            PutFrameValue(R("F29"), ref(clsAttDoc::aNdoc));
            PutFrameValue(R("K29"), ref(clsAttDoc::aIzmd));
            R("K29").setVerticalAlignment(xl::xlCenter);
        }
        R("F28:H29").setShrinkToFit(true);
        // One text for each column from C to K. The empty ones fall on the hidden parts of merged
        // cells: E under D, G and H under F, J under I. They keep the later captions in their
        // columns.
        WriteRowTexts(R("C30:K30"), {RusOrEng("Изм."),
                                     RusOrEng("Лист"),
                                     {},
                                     RusOrEng("№ докум."),
                                     {},
                                     {},
                                     RusOrEng("Подп."),
                                     {},
                                     RusOrEng("Дата")});
        // Overrides the centring of the whole rows for the roles and surnames only; the signature
        // and date columns stay centred.
        R("C31:H35").setHorizontalAlignment(xl::xlLeft);

        // 17, 18: the signers; a long surname runs over the signature cell
        for (const frames::Signer& signer : frames::kSigners) {
            const QString row = QString::number(frames::kFirstSignerRow + signer.offset);
            if (oAD) {
                // A signer without a fixed role is named by the document's aAddb field, which is
                // not passed through RusOrEng because it is the user's text and not a caption.
                PutFrameValue(R("C" + row),
                              signer.role ? RusOrEng(QString::fromUtf8(signer.role)) : ref(clsAttDoc::aAddb));
                PutFrameValue(R("F" + row), ref(signer.surname));
                PutFrameValue(R("K" + row), ref(signer.date));
                // A result above 14 joins F:H with the signature's I:J into one cell; 14 itself
                // does not. The check follows the writing of the surname because it works on the
                // cell.
                if (FitFontToText(R("F" + row), sFontName) > 14) R("F" + row + ":J" + row).Merge();
            } else if (signer.role) {
                // Without a document only the fixed roles can be filled in; the signer whose role
                // comes from the document is left blank.
                PutFrameValue(R("C" + row), RusOrEng(QString::fromUtf8(signer.role)));
            }
        }
        xl::Range dates = R("K31:L35");
        dates.Font().setSize(size(8, 7, 12, 10));
        dates.setHorizontalAlignment(xl::xlCenter);
        dates.setNumberFormat(QStringLiteral("dd.mm.yy"));
        dates.setShrinkToFit(true);

        // 19, 20: литеры, sheets and the organisation
        for (const auto& [cells, caption] :
             {std::pair{"S31:U31", "Лит."}, {"V31:X31", "Лист"}, {"Y31:Z31", "Листов"}}) {
            R(cells).Merge();
            PutFrameValue(R(cells), RusOrEng(QString::fromUtf8(caption)));
        }
        // One field is spread over three cells, which together lie under the merged caption
        // S31:U31.
        if (oAD) LitesInsert(ref(clsAttDoc::aLite), R("S32"), R("T32"), R("U32"));
        R("V32:X32").Merge();
        R("Y32:Z32").Merge();
        xl::Range firm = R("S33:Z35");
        firm.Merge();
        firm.Font().setSize(size(12, 11, 14, 11));
        firm.setWrapText(true);
        if (oAD) PutFrameValue(firm, ref(clsAttDoc::aFirm));
        logo(sLogo9Path, firm);

        // 21: the format line
        xl::Range copied = R("M36:R36");
        copied.Merge();
        copied.setHorizontalAlignment(xl::xlLeft);
        PutFrameValue(copied, RusOrEng(QStringLiteral("Копировал")));
        xl::Range format = R("S36:Z36");
        format.Merge();
        format.setHorizontalAlignment(xl::xlRight);
        PutFrameValue(format, RusOrEng(QStringLiteral("Формат А4")));

        // 22: the side strip
        for (const SideField& f : kSideA4) {
            xl::Range label = R(QString::fromLatin1(f.label));
            label.Merge();
            PutFrameValue(label, RusOrEng(QString::fromUtf8(f.caption)));
            if (f.labelAlign) label.setVerticalAlignment(f.labelAlign);
            xl::Range value = R(QString::fromLatin1(f.value));
            value.Merge();
            // Needed for the lower fields in particular, whose size was set with the whole rows of
            // the title block.
            value.Font().setSize(size(10, 11, 14, 12));
            if (f.field == clsAttDoc::aPerv) {
                // Excel ignores shrinking while wrapping is on, so wrapping goes off first; the
                // first use and the project then stay on one line and shrink to the cell.
                value.setWrapText(false);
                value.setShrinkToFit(true);
                if (oAD) PutFirstUse(value, *oAD, true);
            } else if (oAD) {
                PutFrameValue(value, ref(f.field));
            }
            if (f.valueAlign) value.setVerticalAlignment(f.valueAlign);
        }
        R("A14:B15").Merge();
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("PageA4First:\r\r"), e);
    }
}

// Writes the document's name with the statement's title on a second line. bA4Rules, set by
// PageA4First and not by PageA3First, adds two cases: an inventory title gets its number, and an
// empty title leaves the name alone without a line break. sTitle is taken by value because the
// first case rewrites it.
void clsPelmar::PutNameAndTitle(xl::Range oCell, const clsAttDoc& oAD, QString sTitle, bool bA4Rules) {
    const QString naim = oAD.getRef(clsAttDoc::aNaim);
    // An inventory names its number, taken from the document code of the designation.
    if (bA4Rules && !sTitle.isEmpty() && !sTitle.contains(u'№') && sTitle.contains(QStringLiteral("Опись")) &&
        sTitle.size() > QStringLiteral("Опись").size()) {
        // Reached by a title such as "Опись документов", but not by the bare word or by one that
        // already has "№". ObozFromString fills all eight strings, of which only code is used;
        // without oDesiDocDB it stays empty and goes to TypeDocAddNumber that way.
        QString prod, code, oneLine, multiLine, naimen, withSpace, izme, izmRnd;
        if (Start::oDesiDocDB)
            Start::oDesiDocDB->ObozFromString(oAD.get(clsAttDoc::aOboz), prod, code, oneLine, multiLine, naimen,
                                              withSpace, izme, izmRnd);
        sTitle = TypeDocAddNumber(sTitle, code);
    }
    // A name that is a stamp formula must stay one, so the title is appended as a quoted operand:
    // =X becomes =X&"title", with the line break inside the quotes. Joined as plain text, it would
    // no longer be a valid formula. It goes to the first cell of the merged range.
    if (bA4Rules && sTitle.isEmpty())
        PutFrameValue(oCell, naim);
    else if (IsStampFormula(naim))
        oCell.Cells(1, 1).setFormulaR1C1(naim + QStringLiteral("&") + QuotedLiteral(u'\n' + sTitle));
    else
        PutFrameValue(oCell, naim + u'\n' + sTitle);
}

// Fills the first-use field from aPerv and, if bWithProject is set, aProj. A formula in aPerv is
// extended by the project as a further operand; two plain texts are joined; otherwise the one that
// is present is written. If there is nothing to write, the cell keeps its content and only its
// number format changes.
void clsPelmar::PutFirstUse(xl::Range oCell, const clsAttDoc& oAD, bool bWithProject, JoinedFirstUse joined) {
    const QString perv = oAD.getRef(clsAttDoc::aPerv);
    const QString proj = oAD.getRef(clsAttDoc::aProj);
    // Has to precede the writing: in a cell formatted as text Excel would store a formula as its
    // characters and not calculate it.
    oCell.setNumberFormat(QStringLiteral("General"));
    if (bWithProject && IsStampFormula(perv)) {
        // A registry without the project column gives the project as plain text: a literal then.
        const QString operand = IsStampFormula(u'=' + proj) ? proj : QuotedLiteral(proj);
        oCell.Cells(1, 1).setFormulaR1C1(FormulaConcatenate(perv, operand));
    } else if (bWithProject && !proj.isEmpty() && !perv.isEmpty()) {
        // Five spaces part the two: "A" and "B" give "A     B". Trimmed removes spaces at the ends
        // only, so the gap between them remains.
        const QString both = perv + QStringLiteral("     ") + proj;
        PutFrameValue(oCell, joined == JoinedFirstUse::Trimmed ? vb::Trim(both) : both);
    } else if (!perv.isEmpty()) {
        // Reached when the project is empty or not wanted. A formula in aPerv also comes here if
        // bWithProject is false.
        PutFrameValue(oCell, perv);
    } else if (bWithProject && !proj.isEmpty()) {
        PutFrameValue(oCell, proj);
    }
}
