// The title block of a formed document refers to the document's row on the registry sheet: each
// reference member of the attribute set gets the formula text of the row's cell for its field.
#include "platform/excel/Workbook.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

namespace {

// The entries whose references are set before the Лит cell is padded, and after it, in order.
constexpr spis::Entry kBeforeLite[] = {
    spis::Oboz, spis::Naim, spis::Proj, spis::Perv, spis::Izme, spis::Izml, spis::Ndoc,
    spis::Izmd, spis::Desi, spis::Chec, spis::Addb, spis::Addf, spis::Ncon, spis::Appr,
    spis::Desd, spis::Ched, spis::Addd, spis::Ncod, spis::Appd,
};
constexpr spis::Entry kAfterLite[] = {
    spis::Lite, spis::Page, spis::Firm, spis::Spra, spis::Inpo, spis::Inpd, spis::Invz,
    spis::Indu, spis::Indd, spis::Atop, spis::Alit, spis::Adoc, spis::Icus, spis::ObozLU,
};
constexpr spis::Entry kTitle[] = {spis::TitYear, spis::TitDepa, spis::TitCode, spis::TitMark};

} // namespace

QString clsPelmar::PadLite(const QString& sLite) {
    switch (sLite.count(u',')) {
    case 0:
        return sLite + QStringLiteral(",,");
    case 1:
        return sLite + u',';
    default:
        return sLite;
    }
}

void clsPelmar::AttribsRefFromSPIS(clsAttDoc* oAD, xl::Worksheet& oWorksheet) {
    // 1, 2
    xl::SheetRef ref(&oWorksheet);
    bool bLookOnly = true, bDisableEvents = false;
    int nLastCol = 0;
    const xl::Range row = RowWithAttribs(ref, mSpisColumns, false, bLookOnly, nLastCol, bDisableEvents);
    if (row.isNothing() || !oAD) return;
    // 3: a column the registry lacks keeps its member's reference empty, so the frame shows the value
    const QString sPrefix = spis::rowReference(row.Row());
    const auto refTo = [&](spis::Entry e) {
        const int c = mSpisColumns[e];
        return c > 0 ? sPrefix + QString::number(c) : QString();
    };
    const auto setRef = [&](spis::Entry e) { oAD->letRef(spis::info(e).field, refTo(e)); };
    const auto cell = [&](spis::Entry e) { return row.Cells(1, mSpisColumns[e]); };
    // 4
    if (mSpisColumns[spis::Oboz] > 0) oAD->let(clsAttDoc::aOboz, VarToText(cell(spis::Oboz).Value2(), false));
    for (spis::Entry e : kBeforeLite)
        setRef(e);
    oAD->letRef(clsAttDoc::aProj, refTo(spis::Proj).mid(1));
    // 5
    if (mSpisColumns[spis::Lite] > 0) {
        xl::Range lite = cell(spis::Lite);
        lite.setValue(PadLite(VarToText(lite.Value2(), false)));
    }
    // 6
    for (spis::Entry e : kAfterLite)
        setRef(e);
    // 7: failing steps are passed over
    SkipFailing([&] {
        if (mSpisColumns[spis::TitYes] > 0) oAD->let(clsAttDoc::TitYes, VarToText(cell(spis::TitYes).Value2(), false));
    });
    for (spis::Entry e : kTitle)
        SkipFailing([&] { setRef(e); });
    for (int block : {spis::Stamp0, spis::Post0, spis::Postf0, spis::Postd0})
        for (int k = 0; k < 6; ++k)
            SkipFailing([&] { setRef(static_cast<spis::Entry>(block + k)); });
}
