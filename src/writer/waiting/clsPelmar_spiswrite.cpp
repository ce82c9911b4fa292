// Waits here: no window writes a document's attributes to the registry sheet; the writer offers it.
// Writing a document's attribute set into its row of the registry sheet "список", with the
// navigation cells of the document sheet that show the row's designation, name and change.
#include "core/Start.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

namespace {

using spis::kTreeName;

// The columns written straight into their cells, in the order written; each is followed by its
// loaded copy.
constexpr spis::Entry kCellEntries[] = {
    spis::Proj, spis::Perv, spis::Izme, spis::Izml, spis::Ndoc, spis::Izmd, spis::Desi, spis::Chec,
    spis::Addb, spis::Addf, spis::Ncon, spis::Appr, spis::Desd, spis::Ched, spis::Addd, spis::Ncod,
    spis::Appd, spis::Oboz, spis::Naim, spis::Lite, spis::Firm, spis::Spra, spis::Alit, spis::Adoc,
    spis::Icus, spis::Inpo, spis::Inpd, spis::Invz, spis::Indu, spis::Indd,
};

// The title-page columns written through AttribToSpis after ОбозначениеЛУ and ТитЛистДа.
constexpr spis::Entry kTitleEntries[] = {spis::TitDepa, spis::TitCode, spis::TitMark, spis::TitYear};
// Order matters in a registry that lacks these columns. AttribToSpis puts a missing column to the
// right of the used range, so new columns stand in the order of the calls, these last.
constexpr spis::Entry kPageEntries[] = {spis::Page, spis::Pags, spis::Atop};

// The navigation link cell in rows 1 to 4, found by part of its text, letter case ignored.
xl::Range findLinkCell(xl::Worksheet& sheet, const QString& text) {
    xl::FindOptions options;
    options.what = text;
    options.lookIn = xl::xlValues;
    options.lookAt = xl::xlPart;
    return sheet.Rows(QStringLiteral("1:4")).Find(options);
}

} // namespace

// Finds the document's registry row, points the navigation cells of the document sheet at it, then
// writes the attributes in two ways. The columns in kCellEntries must exist and stop the run when
// missing; the rest go through AttribToSpis, which adds the column. Each write is paired with
// letFirst, so the loaded copy in oAD follows the registry. Without a row nothing is written, and
// cells written before a failure stay written.
void clsPelmar::AttribsToSPIS(xl::Worksheet* oSheetDoc, clsAttDoc& oAD, const QString& sFontName, bool bFontItalic) {
    // 1
    if (!oSheetDoc) return;
    // 2
    ExcelSpeedBracket bracket(*this, oSheetDoc->Application());
    try {
        // 4
        xl::SheetRef ref(oSheetDoc);
        bool bLookOnly = true, bDisableEvents = false;
        int nLastCol = 0;
        const xl::Range row = RowWithAttribs(ref, mSpisColumns, true, bLookOnly, nLastCol, bDisableEvents);
        if (!row.isNothing()) {
            xl::Worksheet& oSpis = *row.Worksheet();
            xl::Workbook& book = *oSheetDoc->Parent();
            // A column this run must write and the registry lacks stops the run, naming its heading.
            const auto column = [&](spis::Entry e) {
                const int c = mSpisColumns[e];
                if (c <= 0)
                    throw vb::Error(
                        vb::errApplicationDefined,
                        QStringLiteral("Нет столбца \"%1\" в листе список").arg(sArrSpisHead[spis::info(e).head]));
                return c;
            };
            // 5
            const QString sName = mSheet.get()->Name();
            const QString sRow = spis::rowReference(row.Row());
            const QString F1 = sRow + QString::number(column(spis::Oboz));
            const QString F2 = sRow + QString::number(column(spis::Naim));
            // Columns are given by number because the formulas are set in R1C1 form. mid(1) drops
            // the first character of the row reference, since this formula already opens with its
            // own "=". These three column checks come before any cell is changed.
            const QString F3 = QStringLiteral("=CONCATENATE(\"Изм. \",%1%2)").arg(sRow.mid(1)).arg(column(spis::Izme));
            // 6
            xl::Range oLink = findLinkCell(*oSheetDoc, kTreeName);
            bool bMerged = false;
            if (!oLink.isNothing()) {
                bMerged = oLink.MergeCells().value_or(false);
                // Without a tree sheet just the link is left out. The cell found still marks where
                // the three formulas go.
                if (SheetByName(book, kTreeName))
                    SetHyperlinkHead(oLink, sFontName, {}, SheetSubAddress(kTreeName), kTreeName);
            } else {
                oLink = findLinkCell(*oSheetDoc, spis::kLinkHeading);
                if (!oLink.isNothing()) {
                    bMerged = oLink.MergeCells().value_or(false);
                    QString sProduct;
                    // The plain heading turns into a link to the tree if the designation carries
                    // no document code; for other documents the cell keeps its text.
                    if (!ObozHasDocCode(oAD.get(clsAttDoc::aOboz), sProduct) && SheetByName(book, kTreeName))
                        SetHyperlinkHead(oLink, sFontName, {}, SheetSubAddress(kTreeName), kTreeName);
                }
            }
            // 7
            if (!oLink.isNothing()) {
                const int R = oLink.Row(), C = oLink.Column();
                xl::Range target = oSheetDoc->Range(oSheetDoc->Cells(R, C + 1), oSheetDoc->Cells(R, C + 3));
                if (bMerged) {
                    // Each of the three cells is merged with the one below it, column by column,
                    // to match the height of a merged link cell. For a link in A1 this gives
                    // B1:B2, C1:C2 and D1:D2; one merge of the whole block would leave a single
                    // cell for three formulas.
                    for (int c = C + 1; c <= C + 3; ++c)
                        oSheetDoc->Range(oSheetDoc->Cells(R, c), oSheetDoc->Cells(R + 1, c)).Merge();
                    target = oSheetDoc->Range(oSheetDoc->Cells(R, C + 1), oSheetDoc->Cells(R + 1, C + 3));
                }
                // The number format has to be set before the formulas: Excel keeps a formula
                // entered into a text-formatted cell as plain text.
                target.setNumberFormat(QStringLiteral("General"));
                target.setVerticalAlignment(xl::xlCenter);
                target.setHorizontalAlignment(xl::xlLeft);
                target.Font().setBold(true);
                const QString formulas[] = {F1, F2, F3};
                for (int k = 0; k < 3; ++k)
                    oSheetDoc->Cells(R, C + 1 + k).setFormulaR1C1(formulas[k]);
                xl::Range c3 = oSheetDoc->Cells(R, C + 3);
                // With an empty change cell the third formula shows "Изм. " and nothing after it;
                // trimmed, that equals "Изм." and is replaced by the constant "Без изм.". Change 3
                // shows "Изм. 3" and stays a formula. The next run sets the formula anew, so the
                // constant does not outlive a later change.
                if (vb::Trim(c3.Text()) == QStringLiteral("Изм.")) c3.setValue(QStringLiteral("Без изм."));
                oSheetDoc->Columns(C + 1).AutoFit();
                xl::Range wrap = oSheetDoc->Cells(1, C + 2);
                wrap.setWrapText(wrap.Text().contains(u'\n'));
                oSheetDoc->Columns(C + 2).AutoFit();
                oSheetDoc->Columns(C + 3).AutoFit();
            }
            // 3, 8
            row.Cells(1, column(spis::File)).setValue(SpisFileName(*oSheetDoc->Parent()));
            xl::Range oShee = row.Cells(1, column(spis::Shee));
            oShee.setValue(sName);
            oSpis.Hyperlinks().Add(oShee, {}, SheetSubAddress(sName), {}, sName);
            // Excel gives a cell its link style when a hyperlink is added, so the font is set
            // after that step and not before it.
            oShee.Font().setName(sFontName);
            oShee.Font().setSize(row.Cells(1, 1).Font().Size().value_or(0));
            oShee.Font().setItalic(bFontItalic);
            // 9
            for (spis::Entry e : kCellEntries) {
                const clsAttDoc::Field field = spis::info(e).field;
                // column(e) throws for a missing heading before this entry is written, but the
                // entries ahead of it in kCellEntries are already in the sheet by then.
                xl::Range cell = row.Cells(1, column(e));
                switch (e) {
                case spis::Naim:
                    // A line break inside an Excel cell is a lone line feed, so the carriage
                    // returns are taken out. The loaded copy gets the plain aNaim, not this
                    // multi-line form.
                    cell.setValue(QString(oAD.aNaimMultiLine()).replace(vb::vbCrLf, QStringLiteral("\n")));
                    oAD.letFirst(clsAttDoc::aNaim, oAD.get(clsAttDoc::aNaim));
                    break;
                case spis::Lite:
                    cell.setValue(oAD.get(clsAttDoc::aLite));
                    // The loaded copy of this value is kept under aLit1, not under the field it is
                    // read from, which is why the default branch does not fit.
                    oAD.letFirst(clsAttDoc::aLit1, oAD.get(clsAttDoc::aLite));
                    break;
                case spis::Firm:
                    // The cell receives the form made by aFirmForDB(), while the loaded copy keeps
                    // aFirm itself.
                    cell.setValue(oAD.aFirmForDB());
                    oAD.letFirst(clsAttDoc::aFirm, oAD.get(clsAttDoc::aFirm));
                    break;
                default: {
                    const QString value = oAD.get(field);
                    cell.setValue(value);
                    oAD.letFirst(field, value);
                }
                }
            }
            // 10
            const QString sObozLU = oAD.get(clsAttDoc::ObozLU);
            // The cell shows "Утвержден" on a line above the designation, and an empty designation
            // gives an empty cell without that word. The loaded copy stores the bare designation,
            // so the added line must not be compared with it.
            AttribToSpis(row, mSpisColumns[spis::ObozLU], sArrSpisHead[spis::info(spis::ObozLU).head],
                         sObozLU.isEmpty() ? QString() : QStringLiteral("Утвержден\n") + sObozLU, QStringLiteral("@"));
            oAD.letFirst(clsAttDoc::ObozLU, sObozLU);
            // 11
            const auto throughAttribToSpis = [&](int e, const QString& value, const QString& first) {
                const spis::EntryInfo& info = spis::info(e);
                // The column number is passed by reference into mSpisColumns. When AttribToSpis
                // adds a column, its number is remembered there for later use.
                AttribToSpis(row, mSpisColumns[e], sArrSpisHead[info.head], value, QStringLiteral("@"));
                oAD.letFirst(info.field, first);
            };
            const auto plain = [&](int e) {
                const QString value = oAD.get(spis::info(e).field);
                throughAttribToSpis(e, value, value);
            };
            plain(spis::TitYes);
            for (spis::Entry e : kTitleEntries)
                plain(e);
            // This and the loops below count up from the first entry of a group, so the six
            // entries of each group must stay consecutive in the enumeration.
            for (int k = 0; k < 6; ++k)
                plain(spis::Stamp0 + k);
            for (int k = 0; k < 6; ++k) {
                // The cell gets the text without carriage returns, and line feeds remain as the
                // cell's line breaks. The loaded copy keeps the text unchanged.
                const QString post = oAD.get(spis::info(spis::Post0 + k).field);
                throughAttribToSpis(spis::Post0 + k, QString(post).remove(u'\r'), post);
            }
            for (int k = 0; k < 6; ++k)
                plain(spis::Postf0 + k);
            for (int k = 0; k < 6; ++k)
                plain(spis::Postd0 + k);
            for (spis::Entry e : kPageEntries)
                plain(e);
            // 12
            xl::Font font = row.Font();
            // The font is set for the whole row after all values are in, so cells in newly added
            // columns get it too. It must come before the AutoFit below, as the widths depend on
            // it.
            font.setName(sFontName);
            font.setSize(FontSizeByFontName(sFontName, 14, 12, 15, 14, 14));
            font.setItalic(bFontItalic);
            // 13
            oSpis.Columns().AutoFit();
            // 14
            xl::Names names = oSheetDoc->Names();
            // Names count from 1, and the first match ends the loop. The test is by part of the
            // name because Excel puts the sheet name before a sheet-level name, as in
            // "СП!DocName". The size follows the text of the first cell, where a merged field
            // keeps its value.
            for (int i = 1; i <= names.Count(); ++i) {
                xl::NameItem name = names.Item(i);
                if (!name.Name().contains(QStringLiteral("DocName"))) continue;
                xl::Range field = name.RefersToRange();
                field.Font().setSize(FontSizeByLines(field.Cells(1, 1).Text(), sFontName));
                break;
            }
        }
        // 15
        bracket.close();
    } catch (const std::exception& e) {
        // The bracket is closed before the message box opens, so Excel is not left in its
        // speeded-up state while the message waits for an answer.
        bracket.closeQuietly();
        ProgramBox(QStringLiteral("AttribsToSPIS") + RepeatChar(2, vb::vbCrLf), e);
    }
    // 16: the references are the scope's own
}

// Writes one attribute and its heading. nCol is both input and output: 0 asks for a new column,
// whose number is handed back. Errors are caught and shown here, so one attribute that fails does
// not stop AttribsToSPIS from writing the others.
void clsPelmar::AttribToSpis(xl::Range oAttribsRow, int& nCol, const QString& sColName, const QString& sAttrVal,
                             const QString& /*sNumberFormat*/) {
    try {
        xl::Worksheet& oSpis = *oAttribsRow.Worksheet();
        // 1
        if (nCol == 0) {
            // The new column is the first one after the used range. A range that starts in column
            // 1 and is 30 wide gives 31; adding the start matters when the sheet's first columns
            // are empty.
            const xl::Range used = oSpis.UsedRange();
            nCol = used.Column() + used.ColumnsCount();
        }
        // 2
        xl::Range head = oSpis.Cells(1, nCol);
        // The heading is written on each call, also for a column that already exists, so a changed
        // heading text or format is restored.
        head.Font().setBold(true);
        head.Interior().setColorIndex(36);
        head.setValue(sColName);
        // 3
        xl::Range cell = oAttribsRow.Cells(1, nCol);
        // The two sheet-count columns get a whole-number format before the value goes in. Other
        // cells keep the format they have.
        if (sColName == QStringLiteral("НомЗаглЛиста") || sColName == QStringLiteral("КолЛистовДокумента"))
            cell.setNumberFormat(QStringLiteral("0"));
        cell.setValue(sAttrVal);
        cell.setHorizontalAlignment(xl::xlCenter);
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("AttribToSpis:") + RepeatChar(2, vb::vbCrLf), e);
    }
}
