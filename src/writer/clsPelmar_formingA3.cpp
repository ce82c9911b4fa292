// The A3 run of the forming: a statement's edit sheet becomes landscape A3 sheets on the grid
// A:AT, one under the other, with the change-registration sheet, the title page, the sheet
// numbers and the print set-up.
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <QCoreApplication>

using frames::cell;
using frames::cells;

namespace {

// Each following sheet adds the two heading rows, its content rows and the short title block; its
// window starts on the last row of the sheet before.
constexpr sheetrows::SheetRows kRows = sheetrows::kA3;
constexpr int kFirstSheetRows = kRows.formedFirstSheetRows();
constexpr int kNextSheetRows = kRows.formedNextSheetRows();
constexpr int kNextContentRows = kRows.nextContentRows;
constexpr int kWindowRows = sheetrows::kWindowRows;

} // namespace

void clsPelmar::FormingA3(clsAttDoc* oAD, xl::Worksheet& oWorksheet, int nSod, const FormingArgs& args,
                          int& nPagesCount, bool& bDisableEvents, StatusPanel* sbPanel) {
    const A3Layout& layout = *a3Layout(nSod);
    // 1, 2
    const QString sPrefix = sbPanel ? sbPanel->text() + QStringLiteral("  ") : QString();
    const int nIntWeight = LineWeightByCode(args.sLinesIntWeight);
    const int nExtWeight = LineWeightByCode(args.sLinesExtWeight);
    // 3 to 5
    mSheet = xl::SheetRef(&oWorksheet);
    AttribsRefFromSPIS(oAD, oWorksheet);
    const bool bTitle = oAD && !oAD->get(clsAttDoc::TitYes).isEmpty();
    bDisableEvents = true;
    // 6: totals and section sheets while the rows still have their edit places
    if (nSod == VPA_EDIT) {
        VP_Summing();
        VP_SectPageNumbers();
    }
    // 7
    oWorksheet.Activate();
    xl::Window window = oWorksheet.Application()->ActiveWindow();
    window.setDisplayZeros(false);
    QCoreApplication::processEvents();
    // 8, 9
    formgeometry::roomForFormedColumns(oWorksheet, layout.spread.inserts);
    FormingSideStrip(oWorksheet, args.sFontName, args.bAccoFields);
    const QString sTitle = FormingA3Title(nSod, oAD);
    for (const QString& columns : layout.spread.inserts.split(u' '))
        oWorksheet.Columns(columns).Insert(xl::xlShiftToRight);
    // 10 to 12
    QCoreApplication::processEvents();
    formgeometry::setNormalFont(oWorksheet);
    ColWidthsAAtoAT();
    PanelText(sbPanel, sPrefix + QStringLiteral("Лист 1"));
    PageA3First(oAD, sTitle, args.bAccoFields, args.sFontName, args.sLogo9Path, args.sLogo27Path, false);
    // 13: the list of specifications numbers every row, the other lists of documents the filled ones
    const A3Numbering numbering = nSod == VSA_EDIT && sTitle == QStringLiteral("Ведомость спецификаций")
                                      ? A3Numbering::SheetRows
                                      : layout.numbering;
    int nFilled = 1;
    for (const QString& range : layout.spread.heads.split(u' '))
        oWorksheet.Range(range).Merge();
    FormingA3Rows(oWorksheet.Rows(), layout, numbering, kRows.formedFirstContentRow(), kRows.formedLastContentRow(),
                  nFilled);
    QCoreApplication::processEvents();
    // 14, 15
    FormingA3FirstLines(oWorksheet, args, nIntWeight, nExtWeight);
    int nLast = kFirstSheetRows;
    int n = 1;
    bool bLR = false;
    const QString sNumberCell = cell("AQ", sheetrows::kSheetNumberRow);
    const auto windowAt = [&](int row) {
        return oWorksheet.Rows(QStringLiteral("%1:%2").arg(row).arg(row + kNextSheetRows));
    };
    // 16: while any row below the last formed one holds text; each following sheet inserts the
    // rows of its frame above the content still to come
    int nLastText = LastTextRow(oWorksheet);
    while (nLastText > nLast) {
        window.setScrollRow(n == 1 ? kWindowRows + 2 : n * kWindowRows + 1);
        ++n;
        if (args.bAddLR) bLR = n > args.iLRSheets || (n == args.iLRSheets && bTitle);
        PanelText(sbPanel, sPrefix + QStringLiteral("Лист %1").arg(n));
        const xl::Range page = windowAt(nLast);
        PageA3Next(page, oAD, args.sFontName, n - 1);
        FormingA3Rows(page, layout, numbering, sheetrows::windowFirstContentRow(kRows),
                      sheetrows::windowLastContentRow(kRows), nFilled);
        QCoreApplication::processEvents();
        FormingA3NextLines(page, args, nIntWeight, nExtWeight);
        const QString copied = cells("AH", "AT", sheetrows::kCopiedRow);
        oWorksheet.Range(copied).Copy(page.SubRange(copied));
        nLast += kNextSheetRows;
        nLastText += kNextSheetRows - kNextContentRows;
    }
    // 17
    if (bLR) {
        ++n;
        PageLR(windowAt(nLast), oAD, n - 1, kWindowRows, nExtWeight, nIntWeight, args.bAccoFields, args.sFontName,
               args.bLinedLR, args.iSepaHead, sNumberCell);
        formgeometry::fitRegistrationSheet(windowAt(nLast), formgeometry::kA3Zoom);
        QCoreApplication::processEvents();
        nLast += kNextSheetRows;
    }
    // 18
    if (bTitle) {
        PanelText(sbPanel, sPrefix + QStringLiteral(" Титульный лист"));
        ++n;
        PageTitle(windowAt(nLast), oAD, 1, kWindowRows, nExtWeight, args.bAccoFields, true, args.sFontName);
        nLast += kNextSheetRows;
    }
    // 19
    const xl::Range number = oWorksheet.Range(cells("AQ", "AR", sheetrows::kSheetNumberRow));
    PageNumberCell(number, args.sFontName, oAD ? oAD->getRef(clsAttDoc::aPage) : QString(), {}, 1);
    nPagesCount = n - 1;
    PageNumberCell(oWorksheet.Range(cells("AS", "AT", sheetrows::kSheetNumberRow)), args.sFontName, {}, sNumberCell, n,
                   number);
    // 20
    window.setScrollRow(kRows.formedFirstContentRow());
    // 21: a sheet boundary before each sheet after the first, none below the last; a set-up the
    // sheet refuses is passed over
    if (args.bForPrint) {
        PanelText(sbPanel, sPrefix + QStringLiteral("Область печати "));
        std::vector<int> breaks;
        for (int row = kFirstSheetRows + 1; row <= nLast - kNextSheetRows + 1; row += kNextSheetRows)
            breaks.push_back(row);
        SkipFailing([&] {
            PrintSetup(oWorksheet, QStringLiteral("$A:$AT"), xl::xlLandscape, xl::xlPaperA3, formgeometry::kA3Zoom,
                       formgeometry::kFrameMargins, breaks);
        });
    }
    // 22, 23
    SplitRowAndFreezPanes(mSheet, 75, kRows.formedHeadRows);
    bDisableEvents = false;
}
