// Forming an edit sheet into its finished form: the entry with its dispatch by document kind and
// the A4 run, sheet by sheet, with its frame lines, numbering and print set-up.
#include "core/Start.h"
#include "platform/excel/CellAddress.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <QCoreApplication>

using frames::allLines;
using frames::cell;
using frames::cells;
using frames::innerHorizontal;
using frames::removeLines;

namespace {

// Each sheet after the first adds a heading row, its content rows and the short title block; its
// window starts on the last row of the sheet before.
constexpr sheetrows::SheetRows kRows = sheetrows::kA4;
constexpr int kFirstSheetRows = kRows.formedFirstSheetRows();
constexpr int kNextSheetRows = kRows.formedNextSheetRows();
constexpr int kNextContentRows = kRows.nextContentRows;
constexpr int kWindowRows = sheetrows::kWindowRows;

// The frame's lines end on the row above the "Копировал" line.
constexpr int kFrameLastRow = sheetrows::kCopiedRow - 1;

// The side strip's two fields of a first sheet, and its lower field on the following sheets.
constexpr int kStripUpperLastRow = 13;
constexpr int kStripLowerFirstRow = 16;
constexpr int kStripLowerFirstRowNext = 18;
// The columns: the side strip, the page, the title block's left part and its signature columns.
const QString kStripLeft = QStringLiteral("A");
const QString kStripRight = QStringLiteral("B");
const QString kPageLeft = xl::columnName(kRows.formedFirstColumn);
const QString kPageRight = xl::columnName(kRows.formedLastColumn);
const QString kBlockLeftEnd = QStringLiteral("L");
const QString kBlockSignFirst = QStringLiteral("M");
const QString kBlockSignLast = QStringLiteral("R");

QString frameArea(const QString& first, int firstRow, const QString& last, int lastRow) {
    return first + QString::number(firstRow) + u':' + last + QString::number(lastRow);
}

// The certification sheet groups its content rows by three: the last row of the whole groups from
// the first content row; the rows after it are merged.
constexpr int lastGroupedRow(int firstRow, int contentRows) {
    return firstRow + contentRows / 3 * 3 - 1;
}

// Lowers the events flag and restores the alerts switch on every way out of a forming.
class FormingGuard {
public:
    FormingGuard(xl::Application* app, bool& bDisableEvents) : app_(app), flag_(bDisableEvents) {
        if (app_) alerts_ = app_->DisplayAlerts;
    }
    ~FormingGuard() {
        flag_ = false;
        if (app_) app_->DisplayAlerts = alerts_;
    }
    FormingGuard(const FormingGuard&) = delete;
    FormingGuard& operator=(const FormingGuard&) = delete;

private:
    xl::Application* app_;
    bool& flag_;
    bool alerts_ = true;
};

} // namespace

bool clsPelmar::Forming(clsAttDoc* oAD, xl::Worksheet& oWorksheet, const FormingArgs& args, int& nPagesCount,
                        bool& bDisableEvents, StatusPanel* sbPanel) {
    FormingGuard guard(oWorksheet.Application(), bDisableEvents);
    try {
        // 1
        mFontName = args.sFontName;
        mFontItalic = args.bFontItalic;
        // 2
        xl::SheetRef ref(&oWorksheet);
        int nHeadrowsCount = 0, colFrmt = 0, colPrim = 0, nContentRows1 = 0;
        const int nSod = StateOfDocument(ref, nHeadrowsCount, colFrmt, colPrim, nContentRows1);
        // 3
        int cSpis = 0;
        PageSpliterDelete(&oWorksheet, cSpis, nHeadrowsCount);
        // 4
        const QString sPeda = QStringLiteral("Переменные данные");
        if (a4Layout(nSod)) {
            if (args.bPedaWithNewPage) MovingSectionsOnNewPage(oWorksheet, {}, sPeda, nSod, 1);
            // Headings stand in the name column, the designations they refer to in their own.
            if (nSod == SPA_EDIT)
                MovingSectionsOnNewPage(oWorksheet, QStringLiteral("D"), {}, nSod, 1, QStringLiteral("Устанавливают п"),
                                        QStringLiteral("G"), QStringLiteral("E"));
            if (const sheetrows::SheetRows* pages = sheetrows::editRowsOf(nSod))
                KeepHeadingsWithRows(oWorksheet, *pages, 1);
            FormingA4(oAD, oWorksheet, nSod, args, nPagesCount, bDisableEvents, sbPanel);
        } else if (nSod == SPB_EDIT) {
            // The blank-row walk stops above the six heading rows.
            MovingSectionsOnNewPage(oWorksheet, QStringLiteral("D"), {}, nSod, 6, QStringLiteral("Устанавливают п"),
                                    QStringLiteral("P"));
            FormingSPB(oAD, oWorksheet, args, bDisableEvents, sbPanel);
        } else if (a3Layout(nSod)) {
            if (args.bPedaWithNewPage) MovingSectionsOnNewPage(oWorksheet, {}, sPeda, nSod, 2);
            if (const sheetrows::SheetRows* pages = sheetrows::editRowsOf(nSod))
                KeepHeadingsWithRows(oWorksheet, *pages, 1);
            FormingA3(oAD, oWorksheet, nSod, args, nPagesCount, bDisableEvents, sbPanel);
        }
        frames::linesOnBothSides(oWorksheet);
        const sheetrows::SheetRows* rows = sheetrows::sheetRowsOf(nSod);
        if (const QStringList unfit = rows ? frames::fitFields(oWorksheet, rows->form) : QStringList();
            !unfit.isEmpty())
            mReport->failure(QStringLiteral("Документ \"%1\": текст не помещается в свою графу, даже сжатый "
                                            "он печатается буквами ниже 1,8 мм.")
                                 .arg(oAD && !oAD->get(clsAttDoc::aOboz).isEmpty() ? oAD->get(clsAttDoc::aOboz)
                                                                                   : oWorksheet.Name()) +
                             vb::vbCrLf + unfit.join(vb::vbCrLf));
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("Forming:") + vb::vbCrLf + vb::vbCrLf, e);
    }
    // 5
    return false;
}

bool clsPelmar::IsBlankRow(xl::Worksheet& sheet, int r) {
    return sheet.Rows(r).IsBlank();
}

int clsPelmar::LastTextRow(xl::Worksheet& sheet) {
    const xl::Range used = sheet.UsedRange();
    for (int r = used.Row() + used.RowsCount() - 1; r >= used.Row(); --r)
        if (!IsBlankRow(sheet, r)) return r;
    return 0;
}

void clsPelmar::FormingA4(clsAttDoc* oAD, xl::Worksheet& oWorksheet, int nSod, const FormingArgs& args,
                          int& nPagesCount, bool& bDisableEvents, StatusPanel* sbPanel) {
    const A4Layout& layout = *a4Layout(nSod);
    // 1, 2
    const QString sPrefix = sbPanel ? sbPanel->text() + QStringLiteral("  ") : QString();
    const int nIntWeight = LineWeightByCode(args.sLinesIntWeight);
    const int nExtWeight = LineWeightByCode(args.sLinesExtWeight);
    // 3, 4
    mSheet = xl::SheetRef(&oWorksheet);
    AttribsRefFromSPIS(oAD, oWorksheet);
    // 5, 6: the title of the statement of operating documents splits the designation
    QCoreApplication::processEvents();
    const bool bTitle = oAD && !oAD->get(clsAttDoc::TitYes).isEmpty();
    bDisableEvents = true;
    // 7
    oWorksheet.Activate();
    xl::Application* app = oWorksheet.Application();
    xl::Window window = app->ActiveWindow();
    window.setDisplayZeros(false);
    // 8
    formgeometry::roomForFormedColumns(oWorksheet, layout.spread.inserts);
    FormingSideStrip(oWorksheet, args.sFontName, args.bAccoFields);
    const QString sTitle = FormingA4Title(nSod, oAD);
    FormingA4Recut(oWorksheet, layout);
    // 9 to 11
    formgeometry::setNormalFont(oWorksheet);
    ColWidthsAtoZ();
    PanelText(sbPanel, sPrefix + QStringLiteral("Лист 1"));
    PageA4First(oAD, sTitle, args.bAccoFields, args.sFontName, args.sLogo9Path, args.sLogo27Path);
    // 12, 13
    const xl::Range sheetRows = oWorksheet.Rows();
    FormingA4Rows(sheetRows, layout, kRows.formedHeadRow, kRows.formedLastContentRow(), kRows.formedFirstContentRow());
    QCoreApplication::processEvents();
    FormingA4FirstLines(oWorksheet, args, nIntWeight, nExtWeight);
    if (nSod == UD_EDIT)
        FormingA4Groups(sheetRows, kRows.formedFirstContentRow(),
                        lastGroupedRow(kRows.formedFirstContentRow(), kRows.firstContentRows));
    // 14, 15: while any row below the last formed one holds text
    int nLast = kFirstSheetRows;
    int nPage = 1;
    int nSheetsCalc = 0;
    bool bLR = false;
    const QString sNumberCell = cell("V", sheetrows::kSheetNumberRow);
    const auto windowAt = [&](int row) {
        return oWorksheet.Rows(QStringLiteral("%1:%2").arg(row).arg(row + kNextSheetRows));
    };
    // Each following sheet inserts the rows of its frame above the content still to come.
    int nLastText = LastTextRow(oWorksheet);
    while (nLastText > nLast) {
        window.setScrollRow(nPage == 1 ? kWindowRows + 2 : nPage * kWindowRows + 1);
        ++nPage;
        nSheetsCalc = bTitle ? nPage : nPage - 1;
        PanelText(sbPanel, sPrefix + QStringLiteral("Лист %1").arg(nPage));
        const xl::Range oWindow = windowAt(nLast);
        if (args.bAddLR) bLR = nPage > args.iLRSheets || (nPage == args.iLRSheets && bTitle);
        PageA4NextWithHead(oWindow, nPage - 1, oAD, args.sFontName, sNumberCell);
        const int firstContentRow = sheetrows::windowFirstContentRow(kRows);
        FormingA4Rows(oWindow, layout, layout.headOnNext ? sheetrows::kWindowSheetRow : firstContentRow,
                      sheetrows::windowLastContentRow(kRows), firstContentRow);
        QCoreApplication::processEvents();
        FormingA4NextLines(oWindow, args, nIntWeight, nExtWeight);
        const QString copied = cells("M", "Z", sheetrows::kCopiedRow);
        oWorksheet.Range(copied).Copy(oWindow.SubRange(copied));
        if (nSod == UD_EDIT)
            FormingA4Groups(oWindow, firstContentRow, lastGroupedRow(firstContentRow, kRows.nextContentRows));
        nLast += kNextSheetRows;
        nLastText += kNextSheetRows - kNextContentRows;
    }
    // 16
    if (bLR) {
        PanelText(sbPanel, sPrefix + QStringLiteral(" ЛР"));
        window.setScrollRow(nPage * kWindowRows - 1);
        if (!bTitle) ++nPage;
        nSheetsCalc = bTitle ? nPage : nPage - 1;
        PageLR(windowAt(nLast), oAD, nSheetsCalc, kWindowRows, nExtWeight, nIntWeight, args.bAccoFields, args.sFontName,
               args.bLinedLR, args.iSepaHead, sNumberCell);
        formgeometry::fitRegistrationSheet(windowAt(nLast), formgeometry::kA4Zoom);
        QCoreApplication::processEvents();
        nLast += kNextSheetRows;
    }
    // 17
    if (bTitle) {
        PanelText(sbPanel, sPrefix + QStringLiteral(" Титульный лист"));
        window.setScrollRow(nPage * kWindowRows - 1);
        ++nPage;
        PageTitle(windowAt(nLast), oAD, 1, kWindowRows, nExtWeight, args.bAccoFields, true, args.sFontName);
        nLast += kNextSheetRows;
    }
    // 18
    const xl::Range number = oWorksheet.Range(cells("V", "X", sheetrows::kSheetNumberRow));
    PageNumberCell(number, args.sFontName, oAD ? oAD->getRef(clsAttDoc::aPage) : QString(), {}, 1);
    nPagesCount = nSheetsCalc + 1;
    PageNumberCell(oWorksheet.Range(cells("Y", "Z", sheetrows::kSheetNumberRow)), args.sFontName, {}, sNumberCell,
                   nPagesCount, number);
    // 19, 20
    window.setScrollRow(kRows.formedFirstContentRow());
    FormingRolledMetal(oWorksheet);
    QCoreApplication::processEvents();
    // 21: a sheet boundary before each sheet after the first, none below the last
    if (args.bForPrint) {
        PanelText(sbPanel, sPrefix + QStringLiteral("Область печати "));
        std::vector<int> breaks;
        for (int row = kFirstSheetRows + 1; row <= nLast - kNextSheetRows + 1; row += kNextSheetRows)
            breaks.push_back(row);
        try {
            PrintSetup(oWorksheet, QStringLiteral("$A:$Z"), xl::xlPortrait, xl::xlPaperA4, formgeometry::kA4Zoom,
                       formgeometry::kFrameMargins, breaks);
        } catch (const std::exception& e) {
            SplitRowAndFreezPanes(mSheet, 100, kRows.formedHeadRows);
            ProgramBox(QStringLiteral("FormingA4:") + vb::vbCrLf, e);
            return;
        }
    }
    // 22
    SplitRowAndFreezPanes(mSheet, 100, kRows.formedHeadRows);
}

void clsPelmar::FormingA4FirstLines(xl::Worksheet& sheet, const FormingArgs& args, int nIntWeight, int nExtWeight) {
    const auto R = [&](const QString& first, int firstRow, const QString& last, int lastRow) {
        return sheet.Range(frameArea(first, firstRow, last, lastRow));
    };
    const int titleRow = sheetrows::firstTitleRow(kRows);
    if (args.bAccoFields) {
        allLines(R(kStripLeft, kRows.formedHeadRow, kStripRight, kStripUpperLastRow), nExtWeight);
        allLines(R(kStripLeft, kStripLowerFirstRow, kStripRight, kFrameLastRow), nExtWeight);
    }
    allLines(R(kPageLeft, kRows.formedHeadRow, kPageRight, kFrameLastRow), nExtWeight);
    innerHorizontal(R(kPageLeft, kRows.formedFirstContentRow(), kPageRight, kRows.formedLastContentRow()), nIntWeight);
    if (args.iSepaHead == 1)
        DoubleTopBorder(R(kPageLeft, kRows.formedFirstContentRow(), kPageRight, kRows.formedFirstContentRow()));
    removeLines(R(kPageLeft, titleRow, kPageRight, titleRow), xl::xlInsideVertical);
    if (args.bCustFields) {
        removeLines(R(kPageLeft, titleRow + 1, kBlockLeftEnd, sheetrows::kTitleBlockRow - 1), xl::xlEdgeTop);
    } else {
        removeLines(R(kPageLeft, titleRow, kPageRight, sheetrows::kTitleBlockRow - 1), xl::xlInsideHorizontal);
        removeLines(R(kPageLeft, titleRow, kPageRight, sheetrows::kTitleBlockRow - 1), xl::xlInsideVertical);
        R(kBlockSignFirst, titleRow, kPageRight, sheetrows::kTitleBlockRow - 1).Font().setColor(xl::kWhite);
    }
    innerHorizontal(R(kPageLeft, sheetrows::kTitleBlockRow, kBlockLeftEnd, sheetrows::kTitleBlockRow + 1), nIntWeight);
    innerHorizontal(R(kPageLeft, sheetrows::kTitleBlockRow + 3, kBlockLeftEnd, kFrameLastRow), nIntWeight);
    removeLines(R(kBlockSignFirst, sheetrows::kTitleBlockRow + 3, kBlockSignLast, kFrameLastRow),
                xl::xlInsideHorizontal);
}

void clsPelmar::FormingA4NextLines(xl::Range oWindow, const FormingArgs& args, int nIntWeight, int nExtWeight) {
    const auto R = [&](const QString& first, int firstRow, const QString& last, int lastRow) {
        return oWindow.SubRange(frameArea(first, firstRow, last, lastRow));
    };
    const int head = sheetrows::kWindowSheetRow;
    if (args.bAccoFields) allLines(R(kStripLeft, kStripLowerFirstRowNext, kStripRight, kFrameLastRow), nExtWeight);
    allLines(R(kPageLeft, head, kPageRight, kFrameLastRow), nExtWeight);
    innerHorizontal(
        R(kPageLeft, sheetrows::windowFirstContentRow(kRows), kPageRight, sheetrows::windowLastContentRow(kRows)),
        nIntWeight);
    if (args.iSepaHead == 1)
        DoubleTopBorder(
            R(kPageLeft, sheetrows::windowFirstContentRow(kRows), kPageRight, sheetrows::windowFirstContentRow(kRows)));
    innerHorizontal(R(kPageLeft, sheetrows::kShortBlockRow, kBlockLeftEnd, sheetrows::kShortBlockRow + 1), nIntWeight);
}
