#include "core/Start.h"
#include "platform/vb/VbString.h"
#include "writer/RecordLines.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

namespace {

// The layout of each edit code and the heading rows DocumentBlank keeps in view; a code without
// an entry (the forms, the inventory register, 0) is reset and gets no layout.
struct BlankLayout {
    int code;
    void (*layout)(clsPelmar& writer, const QString& sFontName, int nVarCount);
    int frozenRows;
};

const BlankLayout kBlankLayouts[] = {
    {SPA_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_SPA(f, true); }, 1},
    {PE_EDIT_Z, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_PE_Zona(f, true); }, 1},
    {PE_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_PE_NoZona(f, true); }, 1},
    {SPB_EDIT, [](clsPelmar& w, const QString& f, int n) { w.ColWidthAndHead_SPB(f, true, n); }, 6},
    {VSA_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VSA_VED(f, true); }, 2},
    {VD_OP_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VD_OP(f, true); }, 1},
    {OP1_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_OP1(f, true); }, 1},
    {VPA_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VPA(f, true); }, 2},
    {VI_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VI(f, true); }, 2},
    {DP_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_DP(f, true); }, 2},
    {PT_EP_TP_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_PT_EP_TP(f, true); }, 1},
    {VN_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VN(f, true); }, 1},
    {TB_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_TB(f, true); }, 1},
    {VE_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VE(f, true); }, 1},
    {VF_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VF(f, true); }, 1},
    {VDZ_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VDZ(f, true); }, 1},
    {UD_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_UD(f, true); }, 1},
    {OD_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_OD(f, true); }, 1},
    {VK_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VK(f, true); }, 1},
    {CHU_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_CHU(f, true); }, 1},
    {CHU1_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_CHU1(f, true); }, 1},
    {VM_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_VM(f, true); }, 2},
    {D27_EDIT, [](clsPelmar& w, const QString& f, int) { w.ColWidthAndHead_D27(f, true); }, 2},
};

const BlankLayout* blankLayoutOf(int code) {
    for (const BlankLayout& entry : kBlankLayouts)
        if (entry.code == code) return &entry;
    return nullptr;
}

} // namespace

float clsPelmar::FontSizeByFontName(const QString& sFontName, float sArial, float sCalibri, float sGOST,
                                    float sArialNarrow, float sOther) const {
    if (sFontName == QLatin1String("Arial")) return sArial;
    if (sFontName == QLatin1String("Calibri")) return sCalibri;
    if (sFontName == QLatin1String("GOST type A")) return sGOST;
    if (sFontName == QLatin1String("Arial Narrow")) return sArialNarrow;
    return sOther > 0 ? sOther : sArial;
}

void clsPelmar::Blank(const QString& sFontName, bool bFontItalic, xl::SheetRef oWsheet) {
    mFontName = sFontName;
    mFontItalic = bFontItalic;
    if (!oWsheet.isNothing()) mSheet = oWsheet;
    xl::Worksheet& sheet = sheetOf(mSheet);

    sheet.Cells().Delete();
    xl::Range rows = sheet.Rows();
    rows.Borders().setLineStyle(xl::xlNone);
    rows.setNumberFormat(QStringLiteral("General"));
    rows.setRowHeight(sheetrows::kContentRowPoints);
    rows.setHorizontalAlignment(xl::xlLeft);
    rows.setVerticalAlignment(VerticAlignByUser());
    rows.setOrientation(0);
    rows.setMergeCells(false);
    rows.setWrapText(false);
    xl::Font font = rows.Font();
    font.setSize(FontSizeByFontName(mFontName, 13, 14, 16, 14, 0));
    font.setName(mFontName);
    font.setItalic(mFontItalic);
    font.setBold(false);
    font.setColor(0);
    font.setUnderline(xl::xlUnderlineStyleNone);

    sheet.Rows(1).setRowHeight(43);
    sheet.Rows(1).Font().setSize(FontSizeByFontName(mFontName, 12, 14, 16, 14, 0));
    sheet.Range(QStringLiteral("A1")).Select();
}

void clsPelmar::DocumentBlank(xl::SheetRef oWorksheet, int nSod, const QString& sFontName, bool bFontItalic,
                              int nVarCount) {
    xl::Worksheet& sheet = sheetOf(oWorksheet);
    mSheet = oWorksheet;
    if (const int sod = StateOfDocument(oWorksheet); sod == nSod && sod != SPA_EDIT) return;

    sheet.Activate();
    ExcelSpeedBracket bracket(*this, sheet.Application());
    if (!sFontName.isEmpty()) sheet.Cells().Font().setItalic(bFontItalic);
    sheet.Application()->ActiveWindow().setFreezePanes(false);
    if (!sFontName.isEmpty()) Blank(sFontName, bFontItalic);

    int frozenRows = 0;
    if (const BlankLayout* entry = blankLayoutOf(nSod)) {
        entry->layout(*this, sFontName, nVarCount);
        frozenRows = entry->frozenRows;
    }
    SplitRowAndFreezPanes(mSheet, 100, frozenRows);
    sheet.Activate();
    bracket.close();
}

void clsPelmar::SplitRowAndFreezPanes(xl::SheetRef oWorksheet, int nZoom, int rSplit) {
    xl::Worksheet* sheet = oWorksheet.get();
    xl::Application* app = sheet ? sheet->Application() : nullptr;
    OptimizeFlags flags{};
    ExcelOptimize_ON(app, flags);
    try {
        xl::Worksheet& ws = sheetOf(oWorksheet);
        const bool visible = app->Visible();
        xl::Window window = app->ActiveWindow();
        window.setScrollRow(1);
        window.setScrollColumn(1);
        window.setZoom(nZoom);
        if (visible) {
            window.setFreezePanes(false);
            window.setSplitRow(rSplit);
            window.setSplitColumn(0);
            window.setFreezePanes(true);
        }
        ws.Range(QStringLiteral("A1")).Select();
        ExcelOptimize_OFF(app, flags);
    } catch (const std::exception& e) {
        ExcelOptimize_OFF(app, flags);
        ProgramBox(QStringLiteral("SplitRowAndFreezPanes") + vb::vbCrLf, e);
    }
}

void clsPelmar::CellsFontAndAlign(xl::Range oRange, const QString& sFontName, bool bLeft) {
    xl::Font font = oRange.Font();
    font.setItalic(mFontItalic);
    font.setSize(SizeOf(sFontName, recordlines::kContentSizes));
    oRange.setVerticalAlignment(VerticAlignByUser());
    if (bLeft) oRange.setHorizontalAlignment(xl::xlLeft);
}

void clsPelmar::Blank_SPA(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic) {
    DocumentBlank(oWorksheet, SPA_EDIT, sFontName, bFontItalic, 10);
}

void clsPelmar::Blank_SPB(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic, int nVarCount) {
    DocumentBlank(oWorksheet, SPB_EDIT, sFontName, bFontItalic, nVarCount);
}

void clsPelmar::Blank_PE(xl::SheetRef oWorksheet, bool bZona, const QString& sFontName, bool bFontItalic) {
    mZona = bZona;
    DocumentBlank(oWorksheet, bZona ? PE_EDIT_Z : PE_EDIT, sFontName, bFontItalic, 10);
}

#define ZELT_BLANK_WRAPPER(kind, code)                                                                                 \
    void clsPelmar::Blank_##kind(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic) {                \
        DocumentBlank(oWorksheet, code, sFontName, bFontItalic, 10);                                                   \
    }

ZELT_BLANK_WRAPPER(TB, TB_EDIT)
ZELT_BLANK_WRAPPER(VSA_VED, VSA_EDIT)
ZELT_BLANK_WRAPPER(VPA, VPA_EDIT)
ZELT_BLANK_WRAPPER(VI, VI_EDIT)
ZELT_BLANK_WRAPPER(DP, DP_EDIT)
ZELT_BLANK_WRAPPER(PT_EP_TP, PT_EP_TP_EDIT)
ZELT_BLANK_WRAPPER(VN, VN_EDIT)
ZELT_BLANK_WRAPPER(VM, VM_EDIT)
ZELT_BLANK_WRAPPER(VF, VF_EDIT)
ZELT_BLANK_WRAPPER(VDZ, VDZ_EDIT)
ZELT_BLANK_WRAPPER(VE, VE_EDIT)
ZELT_BLANK_WRAPPER(UD, UD_EDIT)
ZELT_BLANK_WRAPPER(OD, OD_EDIT)
ZELT_BLANK_WRAPPER(VK, VK_EDIT)
ZELT_BLANK_WRAPPER(VD_OP, VD_OP_EDIT)
ZELT_BLANK_WRAPPER(OP1, OP1_EDIT)
ZELT_BLANK_WRAPPER(CHU, CHU_EDIT)
ZELT_BLANK_WRAPPER(CHU1, CHU1_EDIT)
ZELT_BLANK_WRAPPER(D27, D27_EDIT)

#undef ZELT_BLANK_WRAPPER
