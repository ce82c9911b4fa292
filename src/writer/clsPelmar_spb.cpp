// Forming of the group specification: the executions beyond the tenth cut into groups with a
// block each, the edit columns re-cut into the landscape grid A:AE, the side-field rows, and the
// finishing with the sheet numbers and the print set-up.
#include "core/clsFunc.h"
#include "model/GroupSpecColumns.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/FormGeometry.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

namespace {

constexpr int kFirstExtraColumn = groupspec::kFirstExtra;
constexpr sheetrows::SheetRows kRows = sheetrows::kGroupSpec;

bool isDigits(const QString& text, int minLength, int maxLength) {
    if (text.size() < minLength || text.size() > maxLength) return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

xl::Range span(xl::Worksheet& sheet, int top, int left, int bottom, int right) {
    return xl::Range(&sheet, xl::Rect{top, left, bottom, right});
}

// The first row of a sheet after the last used row: the first sheet holds edit rows 7 to 14,
// every following sheet 17 rows from row 15.
int blockRow(int usedRows) {
    const int second = kRows.lastRowOfSheet1() + 1;
    if (usedRows < second) return second;
    return second + kRows.nextContentRows * ((usedRows - second) / kRows.nextContentRows + 1);
}

} // namespace

bool clsPelmar::IsSPBMarker(const QString& text) {
    return isDigits(text, 1, 3);
}

void clsPelmar::FormingSPB(clsAttDoc* oAD, xl::Worksheet& oWorksheet, const FormingArgs& args, bool& bDisableEvents,
                           StatusPanel* sbPanel) {
    try {
        // 1 to 4: set-up
        SpbRun run{oAD,
                   oWorksheet,
                   args,
                   sbPanel,
                   sbPanel ? sbPanel->text() + QStringLiteral("  ") : QString(),
                   LineWeightByCode(args.sLinesIntWeight),
                   LineWeightByCode(args.sLinesExtWeight)};
        mSheet = xl::SheetRef(&oWorksheet);
        AttribsRefFromSPIS(oAD, oWorksheet);
        FormingStep();
        oWorksheet.Activate();
        oWorksheet.Application()->ActiveWindow().setDisplayZeros(false);
        // executions beyond the tenth, their blocks, the records kept together
        if (FormingSPBGroups(oWorksheet) && args.bPageSplitterUpdate) {
            int nPages = 0, sod = 0, cSpis = 0;
            PageSpliterUpdate(oWorksheet, true, nPages, sod, args.sArrTdocsMAD);
            PageSpliterDelete(&oWorksheet, cSpis, 0);
        }
        bDisableEvents = true;
        FormingSPBGrid(oWorksheet);
        FormingSPBSideRows(run);
        FormingSPBFirst(run);
        FormingSPBSheets(run);
        if (run.bLR) FormingSPBChangeSheet(run);
        FormingSPBFinish(run);
        bDisableEvents = false;
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("FormingSPB:") + vb::vbCrLf + vb::vbCrLf, e);
    }
}

bool clsPelmar::FormingSPBGroups(xl::Worksheet& sheet) {
    // The table's headings kept with their rows before it is copied into blocks, which keep their
    // own as they are laid.
    KeepHeadingsWithRows(sheet, kRows, kRows.firstContentRow());
    // 1
    const xl::Range used = sheet.UsedRange();
    const int R0 = used.RowsCount();
    const int lastColumn = used.ColumnsCount();
    // 2, 3: groups of ten from execution 11 on; a column without a two-digit number ends them
    struct Group {
        int first;
        int last;
    };
    std::vector<Group> groups;
    int counter = 10;
    int groupFirst = kFirstExtraColumn;
    for (int c = kFirstExtraColumn; c <= lastColumn; ++c) {
        if (!isDigits(sheet.Cells(2, c).Text(), 2, 2)) break;
        ++counter;
        if (groups.empty() || groups.back().first != groupFirst)
            groups.push_back({groupFirst, c});
        else
            groups.back().last = c;
        if (counter % 10 == 0) groupFirst = c + 1;
    }
    for (const Group& g : groups) {
        span(sheet, 2, g.first, 4, g.last).setHorizontalAlignment(xl::xlCenter);
        if (R0 >= 7) span(sheet, 7, g.first, R0, g.last).setHorizontalAlignment(xl::xlCenter);
    }
    // Group blocks, each on the first row of a sheet
    if (!groups.empty() && R0 >= 7) {
        for (size_t g = 0; g < groups.size(); ++g) {
            const Group& group = groups[g];
            const int B = blockRow(sheet.UsedRange().RowsCount());
            span(sheet, 7, 1, R0, 5).Copy(sheet.Cells(B, 1));
            xl::Range quantities = span(sheet, 7, group.first, R0, group.last);
            quantities.Copy(sheet.Cells(B, 6));
            quantities.Clear();
            span(sheet, 7, 16, R0, 16).Copy(sheet.Cells(B, 16));
            WriteText(sheet.Cells(B, 4), QString::number(g));
            xl::Range numbers = span(sheet, 2, group.first, 2, group.last);
            numbers.Copy(sheet.Cells(B, 6));
            numbers.Clear();
            KeepHeadingsWithRows(sheet, kRows, B);
        }
        return true;
    }
    // Marker rows without new groups start a sheet of their own
    if (groups.empty()) {
        int rows = R0;
        for (int r = 7; r <= rows; ++r) {
            if (!IsSPBMarker(sheet.Cells(r, 4).Text())) continue;
            CarryOverOnNewPage(sheet, r, SPB_EDIT, 4);
            rows = sheet.UsedRange().RowsCount();
        }
    }
    return false;
}

void clsPelmar::FormingSPBGrid(xl::Worksheet& sheet) {
    // The edit columns re-cut into the grid by whole columns inserted before these, in turn.
    for (const char* columns : {"B", "D", "G:H", "J:N", "R", "X", "Z", "AB", "AD:AE"})
        sheet.Columns(QString::fromLatin1(columns)).Insert(xl::xlShiftToRight);
    formgeometry::setNormalFont(sheet);
    formgeometry::setColumns(sheet, groupspec::kFormColumnsMm,
                             formgeometry::narrowColumnWidths(groupspec::kFormColumnsMm, formgeometry::kGroupSpecZoom),
                             formgeometry::kGroupSpecZoom);
}

void clsPelmar::FormingSPBSideRows(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const QString& font = run.args.sFontName;
    const xl::Color colour = run.args.bAccoFields ? xl::kBlack : xl::kWhite;
    PanelText(run.sbPanel, run.sPrefix + QStringLiteral("Лист 1"));
    sheet.Rows(QStringLiteral("1:2")).Insert();
    // Row 1: the captions
    xl::Range row = sheet.Rows(1);
    row.setRowHeight(15);
    row.Font().setSize(FontSizeByFontName(font, 10, 10, 13, 12, 0));
    row.Font().setColor(colour);
    row.setHorizontalAlignment(xl::xlCenter);
    row.setVerticalAlignment(xl::xlCenter);
    for (const auto& [cells, caption] : {std::pair{"A1:F1", "Инв. № подл."},
                                         {"G1", "Подп. и дата"},
                                         {"H1", "Взам. инв. №"},
                                         {"I1:J1", "Инв. № дубл."},
                                         {"K1:M1", "Подп. и дата"},
                                         {"P1:V1", "Справ. №"},
                                         {"W1:AE1", "Перв. примен."}}) {
        xl::Range cell = sheet.Range(QString::fromLatin1(cells));
        cell.Merge();
        PutFrameValue(cell, RusOrEng(QString::fromUtf8(caption)));
    }
    // Row 2: the values' format
    row = sheet.Rows(2);
    row.setNumberFormat(QStringLiteral("General"));
    row.setRowHeight(20);
    row.Font().setSize(FontSizeByFontName(font, 10, 11, 14, 12, 0));
    row.Font().setColor(colour);
    row.setHorizontalAlignment(xl::xlCenter);
    row.setVerticalAlignment(xl::xlCenter);
    xl::Range inventory = sheet.Range(QStringLiteral("A2:F2"));
    inventory.Merge();
    inventory.setWrapText(false);
    inventory.setShrinkToFit(true);
}

void clsPelmar::FormingSPBFinish(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const QString& font = run.args.sFontName;
    // 1, 2: the first sheet's number, or 1 without document data
    const QString number = run.bLR ? QStringLiteral("AC23") : QStringLiteral("AB23");
    const xl::Range numberCell = sheet.Range(run.bLR ? QStringLiteral("AC23:AD23") : QStringLiteral("AB23:AC23"));
    const xl::Range countCell = sheet.Range(run.bLR ? QStringLiteral("AE23:AF23") : QStringLiteral("AD23:AE23"));
    PageNumberCell(numberCell, font, run.oAD ? run.oAD->getRef(clsAttDoc::aPage) : QStringLiteral("1"), {}, 1);
    PageNumberCell(countCell, font, {}, number, run.nSheets + (run.bLR ? 1 : 0), numberCell);
    // 3, 4
    xl::Window window = sheet.Application()->ActiveWindow();
    window.setScrollRow(kRows.formedFirstContentRow());
    FormingRolledMetal(sheet);
    // 5: one break at each sheet boundary, none below the last sheet
    if (run.args.bForPrint) {
        PanelText(run.sbPanel, run.sPrefix + QStringLiteral("Область печати "));
        std::vector<int> breaks;
        const int boundaries = run.nSheets - 1 + (run.bLR ? 1 : 0);
        for (int i = 1; i <= boundaries; ++i)
            breaks.push_back(kRows.formedFirstSheetRows() + 1 + (i - 1) * kRows.formedNextSheetRows());
        try {
            PrintSetup(sheet, run.bLR ? QStringLiteral("$A:$AF") : QStringLiteral("$A:$AE"), xl::xlLandscape,
                       xl::xlPaperA4, formgeometry::kGroupSpecZoom,
                       formgeometry::turnedFrameMargins(run.bLR ? groupspec::kFrontColumnMm : 0), breaks);
            // The same text once per sheet's page break, each giving the window its turn.
            for (int i = 1; i <= run.nSheets; ++i)
                PanelText(run.sbPanel, run.sPrefix + QStringLiteral("Область печати Лист %1").arg(run.nSheets));
        } catch (const std::exception&) {
            // A printer that refuses a setting leaves the rest of the print set-up undone.
        }
    }
    // 6
    SplitRowAndFreezPanes(mSheet, 100, 4);
}
