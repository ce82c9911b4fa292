#pragma once
// clsPelmar, the document writer: lays out, links, recognises and forms ESKD documents on the
// sheets of the spreadsheet application. Layout members work on the current sheet that `Blank` or
// `DocumentBlank` set; procedures that trap their errors put one failure in the writer's report and
// end (the caller goes on). A generation makes its own writer, so nothing of one reaches the next.
#include "core/clsCRC.h"
#include "model/clsAttDoc.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "writer/DocColumns.h"
#include "writer/GenerationResult.h"
#include "writer/StatusPanel.h"

#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class clsFunc;
namespace formgeometry {
struct PageMargins;
}
namespace sheetrows {
struct SheetRows;
}

// Document-state codes: the kind and layout a worksheet holds; edit layouts are the lower code of
// each pair, finished forms the next one (the list of elements has two edit layouts for one form).
enum SodCode : int {
    SOD_UNKNOWN = 0,
    SPA_EDIT = 1,
    SPA_FORM = 2,
    SPB_EDIT = 3,
    SPB_FORM = 4,
    PE_EDIT_Z = 5,
    PE_EDIT = 6,
    PE_FORM = 7,
    VSA_EDIT = 8,
    VSA_FORM = 9,
    VD_OP_EDIT = 10,
    VD_OP_FORM = 11,
    OP1_EDIT = 12,
    OP1_FORM = 13,
    VPA_EDIT = 14,
    VPA_FORM = 15,
    VI_EDIT = 16,
    VI_FORM = 17,
    DP_EDIT = 18,
    DP_FORM = 19,
    PT_EP_TP_EDIT = 20,
    PT_EP_TP_FORM = 21,
    VN_EDIT = 22,
    VN_FORM = 23,
    TB_EDIT = 24,
    TB_FORM = 25,
    VE_EDIT = 26,
    VE_FORM = 27,
    VF_EDIT = 28,
    VF_FORM = 29,
    VDZ_EDIT = 30,
    VDZ_FORM = 31,
    UD_EDIT = 32,
    UD_FORM = 33,
    OD_EDIT = 34,
    OD_OFRM = 35,
    VK_EDIT = 36,
    VK_FORM = 37,
    CHU_EDIT = 38,
    CHU_FORM = 39,
    CHU1_EDIT = 40,
    CHU1_FORM = 41,
    VM_EDIT = 42,
    VM_FORM = 43,
    D27_EDIT = 44,
    D27_FORM = 45,
    IK_EDIT = 46,
    IK_FORM = 47,
};

// What ExcelOptimize_ON turned off, by switch: calculation, alerts, status bar, screen updating,
// cursor, events, animations, background error checking.
using OptimizeFlags = std::array<bool, 8>;

class clsPelmar {
public:
    static constexpr int kSpisColumns = 66;

    // A writer whose failures go into the generation's report.
    explicit clsPelmar(GenerationReport& report);
    // A writer for the members that only measure or recognise; what it would report stays in its
    // own report().
    clsPelmar();
    explicit clsPelmar(std::unique_ptr<GenerationReport> own);
    clsPelmar(const clsPelmar&) = delete;
    clsPelmar& operator=(const clsPelmar&) = delete;

    GenerationReport& report() const { return *mReport; }

    void Func(clsFunc* newFunc) { mFunc = newFunc; }

    // ---- Constant properties ----
    // The document list's headings, kept as the named texts a caller may ask for; none does yet.
    static QString OB_DOC();
    static QString NA_DOC();
    static QString KO_DOC();
    static constexpr int OD_EDIT = ::OD_EDIT;
    static constexpr int OD_OFRM = ::OD_OFRM;
    static constexpr int CONTENTROWS_TITA3 = 22;
    static constexpr int CONTENTROWS_NEXTA3 = 28;
    static constexpr int SPA_EDIT = ::SPA_EDIT;
    static constexpr int SPA_FORM = ::SPA_FORM;
    static constexpr int SPB_EDIT = ::SPB_EDIT;
    static constexpr int SPB_FORM = ::SPB_FORM;
    static constexpr int PE_EDIT_Z = ::PE_EDIT_Z;
    static constexpr int PE_EDIT = ::PE_EDIT;
    static constexpr int VSA_EDIT = ::VSA_EDIT;
    static constexpr int VSA_FORM = ::VSA_FORM;
    static constexpr int VPA_EDIT = ::VPA_EDIT;
    static constexpr int VPA_FORM = ::VPA_FORM;
    static constexpr int VE_EDIT = ::VE_EDIT;
    static constexpr int VE_FORM = ::VE_FORM;

    // ---- Setting properties: vb::Error 13 for a text that is no number, the field unchanged ----
    void VerticAlign(const QString& newVerticAlign);
    void IcusAlign(const QString& newIcusAlign);
    void IcusFontSize(const QString& newIcusFontSize) { mIcusFontSize = newIcusFontSize; }
    // The language of the labels and headings: "0" Russian, any other text English. The start-up
    // sequence hands the writer the program's.
    void Language(const QString& newLanguage) { mLanguage = newLanguage; }

    // What the writer holds, for the members of other files and for callers that check it.
    const QString& fontName() const { return mFontName; }
    bool fontItalic() const { return mFontItalic; }
    xl::Worksheet* currentSheet() const { return mSheet.get(); }
    bool zona() const { return mZona; }
    const std::array<QString, kSpisColumns>& spisHead() const { return sArrSpisHead; }
    using SpisColumnMap = std::array<int, kSpisColumns>;
    SpisColumnMap& SpisColumns() { return mSpisColumns; }
    int verticAlign() const { return mVerticAlign; }
    int icusAlign() const { return mIcusAlign; }
    const QString& icusFontSize() const { return mIcusFontSize; }
    clsCRC& crc() { return mCRC; }
    clsFunc* func() const { return mFunc; }

    // Page parameters of a specification sheet; errors of the recogniser reach the caller.
    void ParamOfSpec(xl::SheetRef oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadrowsCount, int& nContentRows1,
                     int& nContentRows2, int& nRows1, int& nRows2, int& rowHead, int& colFrmt, int& colPrim);
    // The running spreadsheet application; it is always visible.
    static xl::Application* GetVisibleObjectExcel();

    // ---- Speed switches ----
    void ExcelOptimize_ON(xl::Application* oExcel, OptimizeFlags& bArrOptimize);
    // Restores what ON turned off; an error numbered 0 or less restores all eight. vb::Error 424
    // when switches are to be restored and there is no application.
    void ExcelOptimize_OFF(xl::Application* oExcel, OptimizeFlags& bArrOptimizeOff, const vb::Error* oErr = nullptr);

    // ---- Blank edit sheet ----
    // vb::Error for a closed sheet, or for no sheet while there is no current sheet.
    void Blank(const QString& sFontName, bool bFontItalic, xl::SheetRef oWsheet = {});
    float FontSizeByFontName(const QString& sFontName, float sArial, float sCalibri, float sGOST, float sArialNarrow,
                             float sOther) const;
    // vb::Error for no sheet or a closed one; the speed switches are restored on every path.
    void DocumentBlank(xl::SheetRef oWorksheet, int nSod, const QString& sFontName, bool bFontItalic, int nVarCount);
    void SplitRowAndFreezPanes(xl::SheetRef oWorksheet, int nZoom, int rSplit);

    // A DocumentBlank of each kind; all but the first three are defined through one macro in
    // clsPelmar_blank.cpp. Blank_SPA and Blank_SPB: no command calls them; kept as the named blanks
    // of a specification sheet.
    void Blank_SPA(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_SPB(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic, int nVarCount);
    void Blank_PE(xl::SheetRef oWorksheet, bool bZona, const QString& sFontName, bool bFontItalic);
    void Blank_TB(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VSA_VED(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VPA(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VI(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_DP(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_PT_EP_TP(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VN(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VM(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VF(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VDZ(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VE(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_UD(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_OD(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VK(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VD_OP(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_OP1(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_CHU(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_CHU1(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_D27(xl::SheetRef oWorksheet, const QString& sFontName, bool bFontItalic);

    // ---- Edit layouts on the current sheet; each traps its errors (one box, then it ends) ----
    // One column of a layout with its heading: the column-wide steps, then its heading cell (or
    // the two cells of a two-row heading, merged) with its size, turn, centring and text.
    using FamilySizes = ::FamilySizes;
    using ColumnAlign = ::ColumnAlign;
    using ColumnLook = ::ColumnLook;
    void ColWidthAndHead_PE_Zona(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_PE_NoZona(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_SPA(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VPA(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_SPB(const QString& sFontName, bool bBlank, int nVarsCount);
    void ColWidthAndHead_VSA_VED(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VI(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_DP(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VM(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_D27(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_PT_EP_TP(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VN(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VF(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VDZ(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VE(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_UD(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VD_OP(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_OP1(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_OD(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_VK(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_CHU(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_CHU1(const QString& sFontName, bool bBlank);
    void ColWidthAndHead_TB(const QString& sFontName, bool bBlank);

    // ---- Navigation links ----
    void SetHyperlinkHead(xl::Range oCell, const QString& sFontName, const QString& sAddress,
                          const QString& sSubAddress, const QString& sTextToDisplay);
    // Links every designation of a specification to the document sheet of its base; a sheet
    // without a designation heading gets no links.
    void SetHyperlinksOboz(xl::Worksheet& oWorksheet);
    void SetHyperlinkOboz(xl::Range oCell, const QString& sAddress, const QString& sSubAddress,
                          const QString& sTextToDisplay);

    // ---- Data-media list ----
    // Rebuilds the list of an edit sheet from the files of its medium folders after the user's Yes;
    // the list is built before the sheet is touched, so a list that cannot be built or does not
    // fit leaves the sheet unchanged (one box). A finished form is refused with a box.
    void UpdateVN(xl::Worksheet* oWorksheet);
    // The name of the folder holding the file; vb::Error 5 for a path without separator.
    static QString LastFolderName(const QString& ffn);
    // The path up to and including its last separator; empty without one.
    static QString LastFolderPath(const QString& ffn);
    // The release year that a drawing file's version tag names, empty for another file or
    // an unknown tag; vb::Error 53 when the drawing cannot be read.
    static QString AutoCADVer(const QString& ffn);

    // ---- Utilities ----
    static xl::Workbook* ExcelWorkbookAdd(xl::Application* oExcel);
    static void AddInPelmarReInstall(xl::Application* oExcel);
    QString RusOrEng(const QString& sName) const;
    int VerticAlignByUser() const;
    // A document code written straight after the number ("…001ПЭ3") is split off here, as the
    // sheets name their documents; clsFunc::BaseOboz keeps it in the text and gives no code.
    static QString BaseOboz(const QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode);
    static QString TypeDocAddNumber(const QString& sTypeDoc, const QString& sDocCode);
    // File names take "/" as well as "\" as separator.
    static QString FileNameWithExtention(const QString& ffn);
    // vb::Error 5 for a file name without a full stop.
    static QString FileNameWithoutExtention(const QString& ffn);
    static QString VarToText(const xl::Value& v, bool bTrim);
    static QString RemoveDoubleSpaces(const QString& s);
    // Every run of blanks reduced to one blank.
    static QString SingleSpaces(const QString& s);
    static QString RepeatChar(int count, const QString& s);
    // Kept as the named way to let go of sheets at a procedure's end; nothing here is counted.
    template <class... T>
    static void ReleaseRefs(T*&... refs) {
        ((refs = nullptr), ...);
    }
    // Kept as the named test for a development run; this program never runs as one.
    static bool IsDevRun() { return false; }
    // Runs one statement of a sequence whose failing statements are passed over.
    template <class F>
    static void SkipFailing(F&& statement) {
        try {
            statement();
        } catch (const std::exception&) {
            // The caller passes this statement over by choice; its sequence goes on and what it wrote stays.
        }
    }
    static void PanelText(StatusPanel* sbPanel, const QString& sText);
    static void DoubleTopBorder(xl::Range oRange);

    // ---- Page markers ----
    // Marks the page ends of an edit sheet and tidies it (borders cleared, unit digits raised, for
    // specifications the designation links and steps); nPagesCount comes back as the number of
    // marked pages. A sheet without pages is left as it is. The speed switches are restored on
    // every path.
    void PageSpliterUpdate(xl::Worksheet& oWorksheet, bool bCarryRec, int& nPagesCount, int& sod,
                           const QStringList& sArrTdocsMAD = {});
    // Removes the marks and the empty rows at the bottom; false without a sheet, for an unknown
    // sheet asked with no heading rows, for an empty sheet and after a failure.
    bool PageSpliterDelete(xl::Worksheet* oWorksheet, int& cSpis, int nHeadrowsCount);
    // The sheets of a finished form, counted by their "Копировал" cells.
    int FormingDocumPagesCount(xl::Worksheet* oWorksheet, bool& bTitPageExist);
    // Neither designation carries a document code and both have the same non-empty base.
    static bool SameBaseOboz(const QString& sOboz1, const QString& sOboz2);

    // ---- Registry sheet "список" of a project workbook ----
    // The registry sheet, found or made (with the tree sheet beside it); nullptr after a failure,
    // which shows one box and leaves the workbook as it was.
    xl::Worksheet* FindSPISOK(xl::Workbook& oWorkbook, const QString& sFontName, bool bFontItalic,
                              bool& bDisableEvents);
    static xl::Sheets SheetsOf(xl::Workbook& oWorkbook);
    static QString LfToCrLf(const QString& str);
    // Maps the registry's header row into cols and appends the late columns it lacks; returns the
    // last header column, 0 after a failure (one box).
    int ColumnsFromSPIS(xl::Worksheet& oSpis, SpisColumnMap& cols);
    // The document sheet's registry row (or a new one at its sorted place when bInsert); nothing
    // when there is none. bLookOnly: on entry, only an existing registry is used; on return,
    // whether there is one. A failure shows one box and gives nothing.
    xl::Range RowWithAttribs(xl::SheetRef& oWorksheet, SpisColumnMap& cols, const bool& bInsert, bool& bLookOnly,
                             int& nLastCol, bool& bDisableEvents);
    static xl::Worksheet* SheetByName(xl::Workbook& oWorkbook, const QString& sName);
    // The Файл text of a workbook's registry rows: its name, ".xlsx" added to a name of no
    // spreadsheet extension.
    static QString SpisFileName(const xl::Workbook& oWorkbook);
    xl::Range SpisSheetCell(xl::SheetRef& oWorksheet, bool& bDisableEvents);
    // Формат, Зона, Поз., Обозначение, Наименование, Кол., Примечание.
    using SpisColumnsOfSP = std::array<short, 7>;
    static void ColumnsOfSP(xl::Worksheet& oSheet, SpisColumnsOfSP& cols);
    static void PanelText2(StatusPanel* sbPanel, const QString& sText);
    // Points the attribute set's references at the document's registry row; without a row nothing
    // changes. A failure after the row is found reaches the caller.
    void AttribsRefFromSPIS(clsAttDoc* oAD, xl::Worksheet& oWorksheet);
    // The sub-address of a sheet's cell A1: the name quoted, its apostrophes doubled.
    static QString SheetSubAddress(const QString& sSheetName);
    // Stores the attribute set in the document's registry row (inserted at its sorted place when
    // missing) and points the sheet's navigation cells at it; without a registry sheet nothing
    // changes. A failure shows one box; what was written stays, the speed switches are restored.
    void AttribsToSPIS(xl::Worksheet* oSheetDoc, clsAttDoc& oAD, const QString& sFontName, bool bFontItalic);
    // Writes one value into a registry column, appending the column when nCol is 0; a failure
    // shows one box and the caller goes on.
    void AttribToSpis(xl::Range oAttribsRow, int& nCol, const QString& sColName, const QString& sAttrVal,
                      const QString& sNumberFormat);
    // Fills the set from the document's registry row; false, the set untouched, without a row or
    // for the registry itself; false after a failure (one box), the fields read so far kept.
    bool AttribsFromSPIS(clsAttDoc& oAD, xl::SheetRef& oSheetDoc, StatusPanel* sbPanel, bool& bDisableEvents);
    // The designation and name of the product that uses the document's product; empty when
    // none is found. A project workbook opened for it is closed again; a failure shows one box.
    QString WhereUsedObNa(xl::Application* oExcel, const QString& sObozDoc);
    // The project of the active workbook: its name, the project workbook's full file name and,
    // when open, the workbook itself; empty when the workbook lies in no project folder.
    static QString ProjectName(xl::Application* oExcel, QString& ptProj, QString& ffnSpecs, xl::Workbook*& oBookSpecs);
    // The values from A1 to the last row and column holding a value, in one transfer.
    static xl::ValueArray ContentValues(xl::Worksheet& oSheet);
    // "Designation name" of every document of the workbook in registry order; n + 1 empty texts
    // when none belongs to it; an empty list after a failure (one box).
    QStringList ListObozNaimFromSpis(xl::Workbook& oActWkBk);
    // The sheet name with change and the document's name of a document sheet, on one line;
    // optionally dates the designer's or checker's cell of its row. Never reports.
    QString ObozNaimFromSpis(xl::Worksheet* oSheetDoc, QString& sObozIzmRnd, QString& sNaim, bool bDesiDateUpdate,
                             bool bChecDateUpdate);
    // The sheet holding the document of a designation, or of its base; nullptr when there is
    // none or after a failure.
    xl::Worksheet* SheetSpecByOboz(xl::Workbook& oBookPj, const QString& sOboz, const QString& sBazeOboz,
                                   const QString& sFontName, bool bFontItalic);
    // The designation, name and sheet of the workbook's top specification with the registry
    // values and the columns of "Файл", "Лист" and "Обозначение"; a missing column is reported.
    void TopSpecObozNaim(xl::Worksheet& oSh, QString& obTopSP, QString& naTopSP, const QString& fn, QString& shTopSP,
                         xl::ValueArray& vSpis, int& cFl, int& cSh, int& cOb);
    // Rebuilds the tree sheet from the top specification down, linking every item to its sheet
    // or workbook and its registry row. A failure shows one box; the speed switches are restored
    // and bDisableEvents lowered on every path. `imgTreeYellow` shows the window's mark of a tree
    // in refresh; without one the panel says when the tree is done.
    void UpdateTree(bool& bDisableEvents, const QString& sFontName, StatusPanel* sbPanel,
                    xl::SheetRef oActiveSheet = {}, const std::function<void()>& imgTreeYellow = {});
    static QString SingleStringAndOneSpace(const QString& sStr);
    // Adds (or finds) the sheet of a new document, named by the selected designation when asked,
    // with the name read beside it; false for a workbook never saved or a refused name (one box).
    bool DocumentIsNew(xl::Worksheet& oActiveWorksheet, const QString& sFontName, bool bFontItalic,
                       xl::Worksheet*& oNewWorkSheet, bool bNewSpecA, bool bNewSpecB, QString& sNaim);
    // Renames a document sheet after its designation and change, keeps its registry Лист cell in
    // step and puts it into name order; a refused step turns nObozForeColor red (255).
    void NewWorksheetName(xl::Worksheet& oSheetSpec, clsAttDoc& oAD, const QString& sOboz, const QString& sIzme,
                          const QString& sShee, int& nObozForeColor, bool bExcelDocIsNew, const QString& sFontName,
                          bool& bDisableEvents);
    // Deletes a document sheet and its registry row once the user says OK. vb::Error without a
    // registry sheet or one of its headings.
    bool DocumentIsDelete(xl::Worksheet& oWorksheet);
    // Saves the active workbook; in automatic mode refuses a document change below the file
    // name's and saves a higher one under a new name (asking before replacing a file). Failures
    // of the workbook or the file system reach the caller (vb::Error).
    bool SaveActiveDoc(xl::Application* oExcel, const QString& sIzmFromDoc, bool bAutoSave, QString& fn);
    // Whether the tree rebuild waits its pauses (after every linked item and at the end).
    void Pauses(bool bOn) { mPauses = bOn; }

    // ---- Content rows of an edit layout ----
    // Inserts row r of the sheet (or of oRng) in the content-row format; an empty font name takes
    // the font of the row that stood there. vb::Error when that row holds several fonts.
    void RowInsert(xl::Worksheet& oWorksheet, int r, const QString& sFontName, xl::Range oRng = {});
    // Deletes, from rFirst down, the visible rows whose height is not the content rows' 26 points,
    // with the hidden rows among them; a failure shows the program's box and ends.
    void DeleteRowsNot26(int rFirst);

    // ---- Литера cells and font fitting ----
    // A registry reference ("=список!R5C22") is cut apart by formulas, any other text split at
    // its commas and written as text; failing statements are passed over.
    void LitesInsert(const QString& sLite, xl::Range oLite1, xl::Range oLite2, xl::Range oLite3);
    // Shrinks the cell's font to 10 or 8 points for a value of 11 or 13 and more characters and
    // returns the number of characters; vb::Error for a cell holding an error value.
    int FitFontToText(xl::Range oCell, const QString& sFontName);

    // ---- Document-state recognition; never throws ----
    // An empty sheet reference takes the current sheet and hands it back.
    int StateOfDocument(xl::SheetRef& oWorksheet, int& nHeadrowsCount, int& colFrmt, int& colPrim, int& nContentRows1);
    int StateOfDocument(xl::SheetRef oWorksheet);
    // 1 finished form, 0 edit layout, -1 none; vb::Error when the active sheet cannot be taken.
    int DocumIsForm(xl::SheetRef& oWorksheet, int& sod, bool& IsSPB, bool& bIsOD, xl::Application* oApp);

    // ---- Sheet frames: a missing attribute set leaves the value cells empty ----
    static QString SumFormula(const QString& sRef, int nAdd);
    static int LineWeightByCode(const QString& sCode);
    static QString FormulaConcatenate(const QString& sRef, const QString& sText);
    // Never fails: a sheet that cannot take the name stays without it.
    static void DocNameSet(xl::Worksheet& oSheet, const QString& sRefersTo);
    void PageNumberCell(xl::Range oCell, const QString& sFontName, const QString& sValue, const QString& sStartRef,
                        int nCount, xl::Range oHideWhenOne = {}) const;
    float FontSizeByLines(const QString& sText, const QString& sFontName) const;
    // The title block's designation field after its value is written: shrunk to fit, never broken.
    static void DesignationField(xl::Range oField);
    static int LineStyleContinuous() { return xl::xlContinuous; }
    static void FormingStep() {}
    // False for a missing file, which the caller reports; a file that is no picture is skipped
    // silently.
    static bool LogoAdd(xl::Worksheet& oFirstPage, const QString& sLogoPath, double l, double t, double w, double h);
    // A logo the settings name and no file holds, reported.
    void LogoMissing() const;
    static void FormingRolledMetal(xl::Worksheet& oSheet);
    // The A4 and A3 frames on the current sheet; the first-sheet A4 frame traps its errors (one
    // box), the others hand them to the forming.
    void ColWidthsAtoZ();
    void PageA4First(const clsAttDoc* oAD, const QString& sTitle, bool bAccoFields, const QString& sFontName,
                     const QString& sLogo9Path, const QString& sLogo27Path);
    // A window is 36 whole rows whose first row is the last row of the sheet before.
    void PageA4Next(xl::Range oWindow, int nPage, const clsAttDoc* oAD, const QString& sFontName, bool bSideOnly,
                    const QString& sPageCell);
    void PageA4NextWithHead(xl::Range oWindow, int nPrevPage, const clsAttDoc* oAD, const QString& sFontName,
                            const QString& sPageCell);
    void CopiedFormatRow(xl::Range oRow) const;
    static QString FormulaEmptyIfAllOrDash(const QString& X, const QString& Y);
    void PageLR(xl::Range oWindow, const clsAttDoc* oAD, int nPrevPages, int h, int nExtWeight, int nIntWeight,
                bool bAccoFields, const QString& sFontName, bool bLined, int iSepaHead, const QString& sPageCell);
    void PageTitle(xl::Range oWindow, const clsAttDoc* oAD, int nPage, int h, int nExtWeight, bool bAccoFields,
                   bool bWithBottom, const QString& sFontName);
    void TitlePageOfficialAdd(xl::Range oStamp, const QString& sStamp, xl::Range oPost, const QString& sPost,
                              xl::Range oPosts, xl::Range oPostf, const QString& sPostf, xl::Range oPostd,
                              const QString& sPostd);
    bool TitlePageStamp(xl::Range oStampRange, const QString& sStamp);
    bool TitlePagePost(xl::Range oPostRange, const QString& sPost);
    bool TitlePagePosts(xl::Range oPostsRange, const QString& sPosts);
    bool TitlePagePostf(xl::Range oPostfRange, const QString& sPostf);
    bool TitlePagePostd(xl::Range oPostdRange, const QString& sPostd);
    void TitlePagePostRangeMerge(xl::Range oPostRange, const QString& sFontName);
    void ColWidthsAAtoAT();
    void PageA3First(const clsAttDoc* oAD, const QString& sTitle, bool bAccoFields, const QString& sFontName,
                     const QString& sLogo9Path, const QString& sLogo27Path, bool bProjNameBottomLeft);
    void PageA3Next(xl::Range oRange, const clsAttDoc* oAD, const QString& sFontName, int nIndex);
    // A registry reference ("=список!…") is a formula; any other value, "=…" included, is text.
    static bool IsStampFormula(const QString& sValue);
    static void PutFrameValue(xl::Range oCell, const QString& sValue);
    // A text as a formula literal: between double quotes, its own quotes doubled.
    static QString QuotedLiteral(QString text);

    // ---- Forming of the finished forms ----
    // The settings of one forming; the texts of the line weights are codes "0" to "3".
    struct FormingArgs {
        QString sProjIndexName;
        bool bCustFields = false;
        bool bAccoFields = false;
        bool bForPrint = false;
        bool bAddLR = false;
        QString sLinesIntWeight = QStringLiteral("1");
        QString sLinesExtWeight = QStringLiteral("2");
        QString sFontName;
        bool bFontItalic = false;
        bool bPageSplitterUpdate = false;
        bool bPedaWithNewPage = false;
        QString sLogo9Path;
        QString sLogo27Path;
        bool bLinedLR = false;
        int iLRSheets = 0;
        int iSepaHead = 0;
        // Document codes whose records in a group specification get the note to reproduce them
        // as directed, when its records are kept together (bPageSplitterUpdate).
        QStringList sArrTdocsMAD;
    };
    // Forms the edit sheet in place; a failure shows one box and leaves the sheet as far as it was
    // formed, with bDisableEvents lowered. The result is false in every case.
    bool Forming(clsAttDoc* oAD, xl::Worksheet& oWorksheet, const FormingArgs& args, int& nPagesCount,
                 bool& bDisableEvents, StatusPanel* sbPanel = nullptr);
    // Moves row r to the first content row of a sheet as the page markers of the edit layout nSod
    // count them, the blank rows above it down to Rmin taken out first; r comes back as its new row,
    // the result is the sheet it stands on. The alerts switch is restored on every path.
    int CarryOverOnNewPage(xl::Worksheet& oWorksheet, int& r, int nSod, int Rmin);
    // A heading is never the last line of a sheet: the headings and empty rows a sheet of `pages`
    // ends with, from the sheet starting at `from` on, go to the next sheet with the first row of
    // the group they head, empty rows put in their place.
    void KeepHeadingsWithRows(xl::Worksheet& sheet, const sheetrows::SheetRows& pages, int from);
    // Replaces every item total of a purchased-items edit sheet by a live sum of the item's
    // quantities, which are stored as numbers (yellow when they are none) and sorted by where they
    // are used. A failure shows one box; the rows already changed stay.
    void VP_Summing(xl::SheetRef oWorksheet = {});
    // Starts the variable-data section or the installation sections on sheets of their own; the
    // installation headings are read from sColHead (empty: sColOboz). A failure shows one box.
    void MovingSectionsOnNewPage(xl::Worksheet& oWorksheet, const QString& sColOboz, const QString& sPeda, int nSod,
                                 int Rmin, const QString& sUsta = {}, const QString& sColPrim = {},
                                 const QString& sColHead = {});
    // Turns a formed sheet (an empty reference: the active sheet, handed back) back into the edit
    // layout of its kind; any other sheet is left unchanged. With bWithPageSplitter the heading is
    // frozen, the page markers are laid anew (their count into nPagesCount) and the user's row is
    // selected again. A failure shows one box; the speed switches are restored and the current
    // sheet released on every path. The result is false in every case.
    bool Disband(xl::Application* oApp, xl::SheetRef& oWorksheet, const QString& sFontName, bool bFontItalic,
                 bool bNoWorkSheetChange = false, bool bCarryRec = false, int* nPagesCount = nullptr,
                 const QStringList& sArrTdocsMAD = {}, bool bWithPageSplitter = false);
    // Appends " - см. лист " and the sheets tfpn - 1 to k - 1 of a group of executions: the counters
    // are one above the sheet numbers the text names.
    static void FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn);

private:
    // What the specification steps of one page-marker pass share.
    struct SpecificationPass {
        xl::Worksheet& sheet;
        int colPrim;
        int firstRow;
        const QStringList& sArrTdocsMAD;
        QString sObozGroup; // the first designation of the current run of executions
        QString groupBase;  // its base, found once for the whole run
        void setGroup(const QString& oboz) {
            sObozGroup = oboz;
            groupBase = BaseWithoutDocCode(oboz);
        }
        void clearGroup() {
            sObozGroup.clear();
            groupBase.clear();
        }
    };
    // The base of a designation, empty when it carries a document code.
    static QString BaseWithoutDocCode(const QString& sOboz);
    // Where the execution number of sObozCur starts when it is another execution of the run's
    // first designation; 0 otherwise.
    static int ExecSuffixPos(const SpecificationPass& pass, const QString& sObozCur);
    void CarryOver(SpecificationPass& pass, int v);
    void PageEndOboz(SpecificationPass& pass, int v);
    void RowSteps(SpecificationPass& pass, int& r);
    void SectionHeadsFormat(xl::Range oRngNaim);
    void FormatA4ByOboz(xl::Range oRngFrmt, xl::Range oRngOboz);
    void MultiplyAsDirected(const QStringList& sArrTdocsMAD, xl::Range oRngFrmt, xl::Range oRngOboz, xl::Range oRngPrim,
                            int& nRow);
    // What the steps of one group-specification forming share: the sheet count and the
    // change-registration flag grow with the following sheets.
    struct SpbRun {
        clsAttDoc* oAD;
        xl::Worksheet& sheet;
        const FormingArgs& args;
        StatusPanel* sbPanel;
        QString sPrefix;
        int nIntWeight;
        int nExtWeight;
        int nSheets = 1;
        bool bLR = false;
    };
    // The group specification formed in place; a failure shows one box and ends it.
    void FormingSPB(clsAttDoc* oAD, xl::Worksheet& oWorksheet, const FormingArgs& args, bool& bDisableEvents,
                    StatusPanel* sbPanel);
    // A designation of one to three digits: the marker of a sheet that starts a group.
    static bool IsSPBMarker(const QString& text);
    // True when blocks of executions beyond the tenth were copied below the table.
    bool FormingSPBGroups(xl::Worksheet& sheet);
    static void FormingSPBGrid(xl::Worksheet& sheet);
    void FormingSPBSideRows(SpbRun& run);
    void FormingSPBFirst(SpbRun& run);
    void FormingSPBFirstLeft(SpbRun& run);
    void FormingSPBFirstLines(SpbRun& run);
    void FormingSPBSheets(SpbRun& run);
    void FormingSPBNextBlock(SpbRun& run, xl::Range oBlock, int s);
    void FormingSPBChangeSheet(SpbRun& run);
    void FormingSPBFinish(SpbRun& run);
    // The turning back of a recognised form, the heading block of the group specification and
    // the headings of the edit layout laid again.
    void DisbandForm(xl::Worksheet& sheet, int code, const QString& sFontName, bool bFontItalic, bool bCarryRec,
                     int* nPagesCount, const QStringList& sArrTdocsMAD, bool bWithPageSplitter);
    static void DisbandGroupHeading(xl::Worksheet& sheet);
    void DisbandHeading(xl::Worksheet& sheet, const QString& sFontName);
    // The A4 forming and its per-kind steps.
    struct A4Layout {
        int nSod;
        doccolumns::Spread spread; // the whole columns inserted and the spans merged in every table row
        bool numbered;             // line numbers in C
        bool headOnNext;           // the heading row of a following sheet is merged too
    };
    static const A4Layout* a4Layout(int nSod);
    void FormingA4(clsAttDoc* oAD, xl::Worksheet& oWorksheet, int nSod, const FormingArgs& args, int& nPagesCount,
                   bool& bDisableEvents, StatusPanel* sbPanel);
    QString FormingA4Title(int nSod, const clsAttDoc* oAD) const;
    // Inserts the side-strip columns A:B, turned and centred, black or white by bAccoFields.
    void FormingSideStrip(xl::Worksheet& sheet, const QString& sFontName, bool bAccoFields) const;
    static void FormingA4Recut(xl::Worksheet& sheet, const A4Layout& layout);
    // Merges the rows nFirstRow to nLastRow and, for the numbered kinds, numbers the rows from
    // nFirstNumbered on from 1.
    static void FormingA4Rows(xl::Range oRows, const A4Layout& layout, int nFirstRow, int nLastRow, int nFirstNumbered);
    static void FormingA4Groups(xl::Range oRows, int nFirstRow, int nLastRow);
    static void FormingA4FirstLines(xl::Worksheet& sheet, const FormingArgs& args, int nIntWeight, int nExtWeight);
    static void FormingA4NextLines(xl::Range oWindow, const FormingArgs& args, int nIntWeight, int nExtWeight);
    // The A3 forming and its per-kind steps.
    enum class A3Numbering { SheetRows, FilledRows, None };
    struct A3Layout {
        int nSod;
        // The whole columns inserted after A:B, the merged spans of every content row and the
        // heading ranges of the first sheet.
        doccolumns::Spread spread;
        A3Numbering numbering; // how C of a content row is filled
    };
    static const A3Layout* a3Layout(int nSod);
    void FormingA3(clsAttDoc* oAD, xl::Worksheet& oWorksheet, int nSod, const FormingArgs& args, int& nPagesCount,
                   bool& bDisableEvents, StatusPanel* sbPanel);
    QString FormingA3Title(int nSod, const clsAttDoc* oAD) const;
    // Numbers and merges the content rows nFirstRow to nLastRow of oRows, numbering from 1;
    // nFilled is the running counter of the kinds that number the filled rows only.
    static void FormingA3Rows(xl::Range oRows, const A3Layout& layout, A3Numbering numbering, int nFirstRow,
                              int nLastRow, int& nFilled);
    static void FormingA3FirstLines(xl::Worksheet& sheet, const FormingArgs& args, int nIntWeight, int nExtWeight);
    static void FormingA3NextLines(xl::Range oWindow, const FormingArgs& args, int nIntWeight, int nExtWeight);
    // Writes the sheets of every section into the section list at the top of a purchased-items
    // edit sheet, as the A3 forming will lay the rows out. A failure shows one box.
    void VP_SectPageNumbers();
    // The sheet of the n-th content row with nFirst rows on the first sheet and nNext on the others.
    static int PageOfRow(int r, int nFirst, int nNext);
    static bool RowIsEmpty(const xl::ValueArray& values, int r);
    // Print area, margins, paper and zoom; the page breaks before the given rows, none when empty.
    static void PrintSetup(xl::Worksheet& sheet, const QString& sArea, int nOrientation, int nPaper, int nZoom,
                           const formgeometry::PageMargins& margins, const std::vector<int>& breaks);
    // The Лит text with at least two commas.
    static QString PadLite(const QString& sLite);
    // The tree sheet "дерево" after "список", unless the active sheet names a document.
    xl::Worksheet* AddTree(xl::Workbook& oWorkbook, bool& bDisableEvents);
    static xl::Worksheet* SheetTree(xl::Workbook& oWorkbook);
    // The product tree as it is gathered: kTreeRows rows of kTreeLevels columns, the last row
    // filled, the sheets on the way from the top, and whether a bound or a loop cut it short.
    static constexpr int kTreeRows = 500;
    static constexpr int kTreeLevels = 12;
    struct TreeWalk {
        std::vector<std::array<QString, kTreeLevels>> table;
        int nRow = 0;
        std::vector<QString> path;
        bool bCut = false;
    };
    void ObNaToTree(xl::Workbook& oBook, const QString& sSheetName, TreeWalk& walk, int nLevel,
                    const xl::ValueArray& vSpis, int cFl, int cSh, int cOb, const QString& sFontName,
                    StatusPanel* sbPanel);
    static bool InTreePath(const TreeWalk& walk, int nCol, const QString& sKey);
    void FormatCopy(const xl::Range& oSource, const xl::Range& oTarget) const;
    // The sheet, or the other workbook's file, under which the registry lists a designation or
    // its base; empty for none and after a failure (one box).
    QString SheetNameFromSpis(const QString& sBookName, const QString& sOboz, const xl::ValueArray& vSpis, int cFl,
                              int cSh, int cOb);
    // A workbook file name up to its last ".xls" and three letters, so that its variants compare
    // equal; a name without ".xls" whole.
    static QString BookFileName(const QString& sFileName);
    // Waits, letting the event loop run, unless pauses are off.
    void Pause(int ms) const;
    // The parent's text of the first tree item beginning with sText; empty for none.
    static QString ParentFromTree(xl::Workbook& oWorkbook, const QString& sText);
    // Splits a designation; true when it carries a document code.
    static bool ObozHasDocCode(const QString& sOboz, QString& sObozProd);
    // No cell of the row displays text.
    static bool IsBlankRow(xl::Worksheet& sheet, int r);
    // The last row holding text, 0 for none; looks up from the bottom of the used range.
    static int LastTextRow(xl::Worksheet& sheet);

    static QString LiteFirst(const QString& s);
    static QString LiteSecond(const QString& s);
    static QString LiteThird(const QString& s);
    static void LiteSubscript(xl::Range oLite);
    // The first-sheet name field: the name, a line break and the title; the A4 rules also number
    // an inventory and take the name alone without a title.
    void PutNameAndTitle(xl::Range oCell, const clsAttDoc& oAD, QString sTitle, bool bA4Rules);
    // "Перв. примен.": the first use and, unless the project is shown elsewhere, the project; the
    // group specification trims the two plain texts joined.
    enum class JoinedFirstUse { AsIs, Trimmed };
    static void PutFirstUse(xl::Range oCell, const clsAttDoc& oAD, bool bWithProject,
                            JoinedFirstUse joined = JoinedFirstUse::AsIs);
    // A cell of the current change on a following sheet: empty while the change concerns all
    // sheets or none.
    static void PutChangeValue(const clsAttDoc* oAD, xl::Range oCell, clsAttDoc::Field field);
    void CellsFontAndAlign(xl::Range oRange, const QString& sFontName, bool bLeft);
    // A text taken from a sheet's name goes into the cell as a text, whatever it looks like.
    static void WriteText(xl::Range oCell, const QString& text);
    // Heading texts written at once as one row of values.
    static void WriteRowTexts(xl::Range oRange, const QStringList& texts);

    // One column of a layout with its heading (ColumnLook).
    void LayColumn(xl::Worksheet& sheet, const QString& sFontName, bool bBlank, const ColumnLook& c, int headRows);
    float SizeOf(const QString& sFontName, const FamilySizes& sizes) const {
        return FontSizeByFontName(sFontName, sizes[0], sizes[1], sizes[2], sizes[3], 0);
    }
    // The link to the registry sheet in the heading rows of a column.
    void SpisLink(xl::Worksheet& sheet, const QString& sFontName, int column, int headRows);
    // An A4 layout with one heading row, as a table: the common first step, the columns left to
    // right, each followed on a blank sheet by its starter entries, the link cell right of the last
    // column, row 1 centred. A failure ends it with the member's box.
    struct OneRowLayout {
        const char* member;
        std::span<const ColumnLook> columns;
        std::function<void(xl::Worksheet&, int column)> starters = {};
        double rowHeight = 0; // 0: row 1 keeps its height
        bool activate = false;
    };
    void LayOneRowLayout(const QString& sFontName, bool bBlank, const OneRowLayout& layout);
    // The list of elements, laid from its column table: the heading row centred up to the last
    // column, the link right of it. A failure ends it with the box of the member laying it.
    void LayPeLayout(const QString& sFontName, bool bBlank, bool bZona);
    // An A3 layout with two heading rows, as a table: the common first step, the columns left to
    // right, each followed by its extra step where it has one, the heading rows' heights, the
    // registry link right of the last column and both rows centred. A failure ends it with the
    // member's box, or with the program's box for the layout whose errors go there.
    struct TwoRowLayout {
        const char* member;
        std::span<const ColumnLook> columns;
        std::function<void(xl::Worksheet&, int column)> after = {};
        bool programBox = false;
    };
    void LayTwoRowLayout(const QString& sFontName, bool bBlank, const TwoRowLayout& layout);
    // The layouts of the general data and the main set, told apart by A1 and the box text.
    void ColWidthAndHead_OD_VK(const QString& sFontName, bool bBlank, const QString& headA1, const QString& sErrText);
    // The position tables of the two drawings, told apart by A1 and the box text.
    void ColWidthAndHead_CHU_CHU1(const QString& sFontName, bool bBlank, const QString& headA1,
                                  const QString& sErrText);
    // The sheet a member works on: vb::Error when it is closed or there is none.
    xl::Worksheet& sheetOf(const xl::SheetRef& ref) const;
    // The two failures of the error rule: the writer's own, titled " Pelmar", and the program's.
    void PelmarBox(const QString& sText, const std::exception& e) const;
    void ProgramBox(const QString& sText, const std::exception& e, const QString& sAfter = {}) const;
    void DefaultTitleBox(const QString& sText, const std::exception& e) const;

    std::unique_ptr<GenerationReport> mOwnReport;
    GenerationReport* mReport;
    clsFunc* mFunc = nullptr;
    QString mFontName;
    bool mFontItalic = false;
    xl::SheetRef mSheet;
    bool mZona = false;
    std::array<QString, kSpisColumns> sArrSpisHead;
    int mVerticAlign = 0;
    int mIcusAlign = 2;
    QString mIcusFontSize;
    QString mLanguage = QStringLiteral("0");
    clsCRC mCRC;
    std::array<int, kSpisColumns> mSpisColumns{};
    bool mPauses = true;
};

// Opens the speed bracket on construction and closes it on every way out of the scope; close()
// closes it on the normal path, where a failure to restore reaches the caller.
class ExcelSpeedBracket {
public:
    ExcelSpeedBracket(clsPelmar& writer, xl::Application* app);
    ~ExcelSpeedBracket();
    ExcelSpeedBracket(const ExcelSpeedBracket&) = delete;
    ExcelSpeedBracket& operator=(const ExcelSpeedBracket&) = delete;
    void close();
    // Closes it on an error path, where a failure to restore must not hide the first error.
    void closeQuietly() noexcept;

private:
    clsPelmar& writer_;
    xl::Application* app_;
    OptimizeFlags flags_{};
    bool open_ = true;
};
