// Reading a document's attribute set back from its row of the registry sheet "список".
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

namespace {

// The columns every registry has, in the order read.
constexpr spis::Entry kAlways[] = {
    spis::Proj, spis::Perv, spis::Izme, spis::Izml, spis::Ndoc, spis::Izmd, spis::Desi, spis::Chec,
    spis::Addb, spis::Addf, spis::Ncon, spis::Appr, spis::Desd, spis::Ched, spis::Addd, spis::Ncod,
    spis::Appd, spis::Oboz, spis::Naim, spis::Lite, spis::Firm, spis::Spra, spis::Inpo, spis::Inpd,
    spis::Invz, spis::Indu, spis::Indd, spis::Atop, spis::Alit, spis::Adoc, spis::Icus,
};
// Title-page entries a registry may lack. They are read under a present() test, whereas a missing
// kAlways column ends the whole read.
constexpr spis::Entry kTitle[] = {spis::TitDepa, spis::TitCode, spis::TitMark, spis::TitYear};

} // namespace

// Returns true once the row has been read through. With no row, or when the sheet is the registry
// itself, it returns false before oAD is cleared, so the old attributes survive. An exception
// later on is reported and also gives false, but by then oAD may be cleared or half filled.
bool clsPelmar::AttribsFromSPIS(clsAttDoc& oAD, xl::SheetRef& oSheetDoc, StatusPanel* sbPanel, bool& bDisableEvents) {
    try {
        // 1
        PanelText2(sbPanel, QStringLiteral("Поиск строки реквизитов ..."));
        // 2
        bool bLookOnly = false;
        int nLastCol = 0;
        // With bInsert false a document without a row gets none. The call also refills
        // mSpisColumns and makes mSheet and oSheetDoc the same sheet, which the steps below rely
        // on.
        const xl::Range row = RowWithAttribs(oSheetDoc, mSpisColumns, false, bLookOnly, nLastCol, bDisableEvents);
        // 3
        if (row.isNothing() || oSheetDoc.isNothing()) return false;
        xl::Worksheet& sheet = *oSheetDoc.get();
        if (spis::isNamed(sheet.Name(), spis::kSpisName, spis::Match::IgnoringCase)) return false;
        // 4
        oAD.Clear();
        // 5
        PanelText2(sbPanel, QStringLiteral("Поиск применяемости ..."));
        oAD.WhereUsed = WhereUsedObNa(sheet.Application(), sheet.Name());
        // 6
        PanelText2(sbPanel, QStringLiteral("Чтение реквизитов ..."));
        // 7: the document's own workbook, whichever is active
        oAD.let(clsAttDoc::aFile, sheet.Parent()->Name());
        oAD.let(clsAttDoc::aShee, mSheet.get()->Name());
        // 8: the row alone is taken, so a used range stretched by a stray format costs nothing
        const int r = row.Row();
        xl::Worksheet& oSpis = *row.Worksheet();
        // ColumnsFromSPIS returns 0 when it fails, possibly with part of the map filled. Taking
        // the largest mapped column keeps values(1, c) inside the array: nLastCol 0 with a highest
        // column of 12 reads 12 cells.
        int nCols = nLastCol;
        for (int c : mSpisColumns)
            nCols = std::max(nCols, c);
        const xl::ValueArray values = oSpis.Cells(r, 1).Resize(1, std::max(nCols, 1)).Values2();
        // Throws for an unmapped column, naming its heading in the message, so optional entries
        // must pass present() first.
        const auto value = [&](spis::Entry e) {
            const int c = mSpisColumns[e];
            if (c <= 0)
                throw vb::Error(
                    vb::errSubscript,
                    QStringLiteral("Нет столбца \"%1\" в листе список").arg(sArrSpisHead[spis::info(e).head]));
            return values(1, c);
        };
        const auto text = [&](spis::Entry e) { return LfToCrLf(VarToText(value(e), false)); };
        const auto present = [&](int e) { return mSpisColumns[e] > 0; };
        // 9
        for (spis::Entry e : kAlways)
            oAD.letFirst(e == spis::Lite ? clsAttDoc::aLit1 : spis::info(e).field, text(e));
        // 10
        if (present(spis::ObozLU)) {
            // The LU cell may carry the approval word on a line of its own: "Утвержден\nX-ЛУ"
            // becomes "X-ЛУ". Line feeds are dropped without a blank in their place.
            QString lu = VarToText(value(spis::ObozLU), false);
            lu.remove(QStringLiteral("Утвержден")).remove(u'\n');
            oAD.letFirst(clsAttDoc::ObozLU, vb::Trim(lu));
        }
        // 11
        if (present(spis::TitYes)) oAD.let(clsAttDoc::TitYes, text(spis::TitYes));
        for (spis::Entry e : kTitle)
            if (present(e)) oAD.letFirst(spis::info(e).field, text(e));
        // Relies on each block being six consecutive enumerators, with fields to match in
        // spis::info.
        for (int block : {spis::Stamp0, spis::Post0, spis::Postf0, spis::Postd0})
            for (int k = 0; k < 6; ++k) {
                const auto e = static_cast<spis::Entry>(block + k);
                if (present(e)) oAD.letFirst(spis::info(e).field, text(e));
            }
        // 12: from here on a failing statement is passed over
        bDisableEvents = true;
        // Taken from the values read earlier, so step 14 fills an empty Pags cell with the page
        // value as it stood before step 13 rewrites its cell.
        const xl::Value pageRead = present(spis::Page) ? value(spis::Page) : xl::Value();
        // 13
        if (present(spis::Page)) {
            xl::Range cell = oSpis.Cells(r, mSpisColumns[spis::Page]);
            SkipFailing([&] { cell.setNumberFormat(QStringLiteral("0")); });
            SkipFailing([&] {
                const QString page = VarToText(pageRead, false);
                if (page.isEmpty()) {
                    cell.setValue(1.0);
                } else {
                    bool ok = false;
                    const double number = vb::Trim(page).toDouble(&ok);
                    if (ok) cell.setValue(std::round(number));
                }
            });
            // Read back from the cell so the attribute matches what the registry now holds. It has
            // its own SkipFailing so that a failed write does not prevent the read.
            SkipFailing([&] { oAD.letFirst(clsAttDoc::aPage, LfToCrLf(VarToText(cell.Value2(), false))); });
        }
        // 14
        if (present(spis::Pags)) {
            xl::Range cell = oSpis.Cells(r, mSpisColumns[spis::Pags]);
            SkipFailing([&] {
                if (VarToText(cell.Value2(), false).isEmpty()) {
                    cell.setNumberFormat(QStringLiteral("0"));
                    cell.setValue(pageRead);
                }
            });
            SkipFailing([&] { oAD.letFirst(clsAttDoc::aPags, LfToCrLf(VarToText(cell.Value2(), false))); });
        }
        // 15
        bDisableEvents = false;
        return true;
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("AttribsFromSPIS:") + RepeatChar(2, vb::vbCrLf), e);
        return false;
    }
}
