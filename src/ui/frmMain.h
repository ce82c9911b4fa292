#pragma once
// The main window: the loaded design's component list with its load summary, the component
// editor, the product variants, the card grid, the title block and the notes, and every command
// in its menus and toolbar. Places and sizes are kept in twips, as the window was designed.
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "ui/CompColumns.h"
#include "ui/GenerationLinks.h"
#include "ui/ListRows.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTabBar;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class QAbstractButton;
class DropDownCombo;
class clsComponentSCH;

namespace DesignState {
struct Design;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* owner = nullptr);
    ~frmMain() override;

    // The loaded main window, or nullptr.
    static frmMain* Loaded();
    // A new main window that runs its start: it shows itself and reads the design.
    static frmMain* Load();

    // DxDesigner names given by the load dialog.
    void Project(const QString& value) { project_ = value; }
    void Board(const QString& value) { board_ = value; }
    void Schematic(const QString& value) { schematic_ = value; }

    // ---- Shell ----
    void Form_Load();
    void Form_Resize();
    // The busy look (false) or the ready look (true).
    void SetReady(bool bReady);
    // A document generated from the window: the notes brought up to their box first, the window
    // busy while the generation runs, the files it wrote named in the status bar.
    void GenerateDocument(const WorkWithEX::GenerationInput& input);
    // The loaded design's document of the kind formed for print and kept open unsaved, when the
    // edit table is that document (the name it was written under); else nullptr and why.
    xl::Workbook* FormedForPrint(const QString& title, const xl::Worksheet& table, QString& why);
    // The status bar names each file written in turn, the last one staying in view.
    void ShowWritten(const QStringList& paths);
    // The folder of the document last written, else the loaded design's; empty with neither.
    QString DocumentsFolder() const;
    // After the design files were saved: what the window shows is what was loaded.
    void WrittenIsLoaded();
    void Timer1_Timer();
    void Timer2_Timer();
    void tbMain_ButtonClick(const QString& key);
    void DocOutFromToolbar(const QString& key);
    void mnuViewWtop_Click();
    // The settings window over this window; its toolbar button and the attribute boxes open it too.
    void mnuSetts_Click();
    void mnuFileLoad_Click();
    void mnuFileExec_Click();
    void mnuCompare_Click();
    void mnuFileWindchill_Click();
    // Shown again after File > Load without a new load: its own design comes back.
    void ShowAgain();
    // The place the window opens at, in twips: height, left, top, width.
    std::array<double, 4> StartPlace() const;
    // The window's place as it is stored: height, left, top and width in twips joined by ",", the
    // left and top being the frame's place on the screen and the height and width the inside's.
    QString PlaceText() const;

    // ---- Refresh ----
    void UpdateData();
    // The Excel list file named in the load dialog: the first ticked one, else the first named.
    static QString ExcelListFileName();

    // ---- Component list ----
    void ListViewItemsClear();
    void ControlsEnabled(bool bEnabled);
    void FillingListView(int nDataType, const QString& sVN, int iVN);
    void ListViewItemAdd(clsComponentSCH& oComp, int nIndex, const QString& sVN);
    // Fills the list again for the current variant view, keeping its top row and its selection.
    void ListViewCompRefresh();
    void ShowSheetOrZone();
    bool IncludeByTitleChain(int nIndex) const;
    // The row of a component key, through the key index.
    QTreeWidgetItem* rowByKey(const QString& key) const { return rowsByKey_.value(key); }

    // ---- Component editor ----
    void lvComp_ItemClick(QTreeWidgetItem* row);
    void TextBoxesAttrEnabled(bool bEnabled, bool bNS);
    void chkViewSpaces_Click();
    bool AttrIsChanged() const;
    // ---- Attribute boxes ----
    void TextBoxAttrChange(QLineEdit* oTextBox);
    // The key-release handling of a box (txtTitle_KeyUp and its twins).
    void AttrBox_KeyUp(QLineEdit* box, int keyCode);
    void TextBoxType1Enter();
    void cmdCopyToSType_Click();
    void cmdBeforeDogToType_Click();
    void cmdAddDog_Click();
    // ---- Applying attribute edits ----
    void AttrToArrToLV(const QString& sAttrName, QLineEdit* txtAttr);
    // ---- Record splits ----
    void tsRec_Click();
    void RecordsByRows(const QString& sVN, int i);
    void RecordKeyUp(QPlainTextEdit* oTextBox, QString& sInitialText, int KeyCode);
    static QString RowsCount(const QString& str);
    void RecordBoxWidth(QPlainTextEdit* box, double minWidth);
    // A record box's text and caret as the split rules count them: CR LF between lines.
    static QString RecordText(const QPlainTextEdit* box);
    static int RecordCaret(const QPlainTextEdit* box);
    static void SetRecordText(QPlainTextEdit* box, const QString& text, int caret = -1);
    // The initial text of a record box on the current tab.
    QString& recordInitialText(int box);
    void picRec_MouseDown();
    void picRec_MouseMove(int x);
    void picRec_MouseUp();
    // ---- Card grid ----
    void FormingCard();
    void cboCard_Change();
    void CardChange(const QString& sNaimSel, const QString& sCardNumb, int iVN);
    void PropEdit(int KeyAscii);
    void EditKeyCode(int KeyCode);
    void CardPropChange(QString sNewProp);
    int IndexCardByNumb(const QString& sCardNumb) const;
    // ---- Purchase-item section ----
    void cboSectVP_Click();
    // ---- Pop-up value lists ----
    void PopupAttrView(QToolButton* button);
    void PopupFromDB(const QString& sColumn, const QString& sChar, const QString& sFileEntry);
    void PopupClear();
    void PopupMenuClick(QAction* item);
    // Shows a pop-up menu at a place and answers the chosen entry; tests put a chooser here.
    std::function<QAction*(QMenu*, const QPoint&)> popupShow;
    void SetDocProps(const clsAttDoc& oDoc);
    // ---- List commands ----
    void SelectionCountInStatusBar();
    void SelectComponentsByName(bool bEqual);
    void SelectComponentsByKrr(bool bEqual);
    bool SelectedItemsIsEqual() const;
    // A header click (column from 0), or -1 for a call by code without a header.
    void lvComp_ColumnClick(int column);
    void lvComp_PopUp(const QPoint& at);
    void lvComp_LostFocus();
    void mnuCompsCopy_Click(int index);
    void mnuViewFontHeight_Click(int index);
    void mnuViewRefresh_Click();
    void mnuHelpAbout_Click();
    void lblHelpUnmounted_Click();
    // ---- Designator lists to the clipboard ----
    void SelRefDesToClipboard();
    void RefDesToClipboard(bool bOfProd, bool bUnMounted);
    void mnuRefDesFound_Click();
    // Sorted, grouped by letters into ranges, then wrapped into lines.
    static QString RefDesListText(QStringList arrRefDes);
    static QString RefDesListWrap(const QString& text);
    // ---- Search ----
    void FindComponent();
    void txtFind_GotFocus(int index);
    void txtFind_Change(int index);
    void txtFind_KeyDown(int index, int keyCode);
    void txtFind_LostFocus(int index);
    // ---- Cross-probing ----
    void mnuSelComp_Click();
    void mnuSelRow_Click();
    // False when the write-back failed; the edits are then still only in the window.
    bool mnuFileUnload_Click(int index);
    void OccuToCompare();

    // ---- Product variants ----
    // The variants a load starts with, 00 and 01 unticked, shown anew.
    void VariantsReset();
    void ListViewVarsCheck(const QString& sProducts, QStringList& arrVarNums);
    void ProductVarNums(ProductVariants::ProductTable& arrProds, QString& sProdVarNums, QString& sXmlProds) const;
    QString CurrentVarNumber(int& varsCount, int& iVN, QStringList* arrVN = nullptr, bool bMaxVarNumb = false) const;
    void LastVarNumberAddOrDel();
    void lvItemsCheckedByVar(const QString& sVN);
    void chkVars_Click();
    void chkSelection_Click();
    void lvVars_ItemClick(QTreeWidgetItem* row);
    void lvVars_ItemCheck(QTreeWidgetItem* row);
    void mnuProdInde_Click();
    void LiteChange(QAction* mnuProdLite);
    // ---- Inclusion of components in variants ----
    void lvComp_ItemCheck(QTreeWidgetItem* row);
    void AttribsAddDelVarNum(int i, const QString& sVN, bool bAdd);
    bool AttribsVarNumsUpdate(int index);
    void CompItemsToConstOrVariSections();
    void ListViewItemsCheckUncheck(bool bChk, bool bOnlySel);
    // ---- Failure-rate estimate ----
    void MTBFByVars();
    static QString FormatMTBF(double dSummFr);
    // ---- Notes ----
    void txtNotes_Change();
    // ---- Title block and title page ----
    void GetDocProps(clsAttDoc& oDoc, QTreeWidgetItem* oStampItem);
    void StampItemSet(QTreeWidgetItem* row, const QString& value);
    QString StampItemGet(QTreeWidgetItem* row, int mark);
    void ObLUForeColor(QString sOboz, QString sObLU);
    void lvStamp_ItemClick(QTreeWidgetItem* row);
    void lvStamp_AfterLabelEdit(QTreeWidgetItem* row, const QString& newText);
    void cboTitle_Click();
    void chkLU_Click();
    void GetTitProps(clsAttDoc& oDoc);
    void lvTitlePage_AfterLabelEdit(QTreeWidgetItem* row, const QString& newText);
    // ---- View modes ----
    void mnuViewVars_Click();
    void mnuViewCard_Click();
    void mnuViewNotes_Click();
    void mnuViewTitle_Click();
    void CardDocFromPEDoc(clsAttDoc& oKrr, const clsAttDoc& oPe);

    // ---- Controls ----
    QWidget* client = nullptr;
    QToolBar* tbMain = nullptr;
    QHash<QString, QAction*> tbButtons; // by key
    QLineEdit* txtCurrVar = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* fraAttr = nullptr;
    QGroupBox* fraVars = nullptr;
    QGroupBox* fraRec = nullptr;
    QGroupBox* fraAtt = nullptr;
    QGroupBox* fraLoaded = nullptr;
    QGroupBox* fraStamp = nullptr;
    QWidget* fraForVars = nullptr;
    QWidget* picVars = nullptr;
    QTreeWidget* lvVars = nullptr;
    QCheckBox* chkVars = nullptr;
    QCheckBox* chkSelection = nullptr;
    QLabel* lblVar = nullptr;
    std::array<QRadioButton*, 2> optForVars{};
    QTabBar* tsRec = nullptr;
    QWidget* fraRecPE = nullptr;
    std::array<QPlainTextEdit*, 6> txtRec{}; // 1 to 5
    QLineEdit* txtLoaded = nullptr;
    QLineEdit* txtMounted = nullptr;
    QLineEdit* txtUnMounted = nullptr;
    QLabel* lblUnmuonted = nullptr;
    QTreeWidget* lvLoaded = nullptr;
    QLabel* lblCard = nullptr;
    QTableWidget* fgCard = nullptr;
    QComboBox* cbEdit = nullptr;
    QWidget* picViewList = nullptr;
    QCheckBox* chkExclude = nullptr;
    std::array<QRadioButton*, 2> optView{};
    std::array<QLineEdit*, 2> txtFind{};
    QLabel* lblRefDesSel = nullptr;
    QLabel* lblState = nullptr;
    QTreeWidget* lvComp = nullptr;
    QLabel* lblNotes = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chkLU = nullptr;
    QComboBox* cboTitle = nullptr;
    QTreeWidget* lvTitlePage = nullptr;
    QTreeWidget* lvStamp = nullptr;
    QHash<QString, QLabel*> stBar; // panels by key
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* mnuPopUp = nullptr;
    QAction* mnuPopUpFromFile = nullptr;
    QAction* mnuPopUpSepa = nullptr;
    QAction* mnuEmpty = nullptr;
    QMenu* mnuPopUpType = nullptr;
    QAction* mnuPopUpType1 = nullptr;
    QMenu* mnuComps = nullptr;
    std::array<QAction*, 33> arrPopupMenus{};
    // Editor boxes of the attribute frame.
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtType1 = nullptr;
    QLineEdit* txtSType = nullptr;
    QLineEdit* txtValue = nullptr;
    QLineEdit* txtAddit = nullptr;
    QLineEdit* txtDocum = nullptr;
    QLineEdit* txtNote = nullptr;
    QLineEdit* txtSupp = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtVoltWatt = nullptr;
    std::array<QLabel*, 10> lblAttr{};
    // The pop-up buttons, pressed while their pop-up is open.
    QToolButton* chkTitle = nullptr;
    QToolButton* chkType1 = nullptr;
    QToolButton* chkSType = nullptr;
    QToolButton* chkValue = nullptr;
    QToolButton* chkToler = nullptr;
    QToolButton* chkAddit = nullptr;
    QToolButton* chkDocum = nullptr;
    QToolButton* chkNote = nullptr;
    QToolButton* chkSupp = nullptr;
    QToolButton* chkCode = nullptr;
    QCheckBox* chkVoltWatt = nullptr;
    QCheckBox* chkViewSpaces = nullptr;
    QLabel* lblRefDes = nullptr;
    QLabel* imgRefDes = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblCompLocation = nullptr;
    QLabel* lblFr = nullptr;
    QLineEdit* txtFr = nullptr;
    QToolButton* cmdCopyToSType = nullptr;
    QToolButton* cmdBeforeDogToType = nullptr;
    QToolButton* cmdAddDog = nullptr;
    DropDownCombo* cboCard = nullptr;
    QComboBox* cboSectVP = nullptr;
    // Record-split frame.
    QLabel* lblSingle = nullptr;
    QLabel* lblGroup = nullptr;
    QLabel* lblRec4 = nullptr;
    QLabel* lblRec5 = nullptr;
    QLabel* lblRec1RowsCount = nullptr;
    QLabel* lblRec2RowsCount = nullptr;
    QWidget* picRec = nullptr;
    // Menus.
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuComp = nullptr;
    QMenu* mnuCopy = nullptr;
    QMenu* mnuProd = nullptr;
    QAction* mnuSetts = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuProdInde = nullptr;
    QMenu* mnuProdLite = nullptr;
    QList<QAction*> mnuProdLites;            // empty, Э, О, О1, А, Б
    std::array<QAction*, 4> mnuCheckItems{}; // mnuCheckSel, mnuUncheckSel, mnuCheckAll, mnuUncheckAll
    QAction* mnuFileLoad = nullptr;
    QAction* mnuOpenBook = nullptr;
    QAction* mnuExportPdf = nullptr;
    QAction* mnuPreview = nullptr;
    QAction* mnuFileUnload = nullptr;
    QAction* mnuFileExec = nullptr;
    QAction* mnuCompare = nullptr;
    QAction* mnuFileWindchill = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuViewVars = nullptr;
    QAction* mnuViewCard = nullptr;
    QAction* mnuViewNotes = nullptr;
    QAction* mnuViewTitle = nullptr;
    QAction* mnuViewWtop = nullptr;
    QAction* mnuHelpManual = nullptr;
    QAction* mnuHelpAbout = nullptr;
    std::array<QAction*, 4> mnuViewFontHeight{}; // 1 to 3
    QAction* mnuViewRefresh = nullptr;
    std::array<QAction*, 3> mnuCompsCopy{};
    QAction* mnuCompsSelEqual = nullptr;
    QAction* mnuCompsSelNotEqual = nullptr;
    QAction* mnuCompsSelSameLetter = nullptr;
    QAction* mnuCompsSelEqualKrr = nullptr;
    QAction* mnuCompsSelOnSch = nullptr;
    QAction* mnuCheckSepa = nullptr;
    std::array<QAction*, 2> mnuCompFind{};
    QAction* mnuSelComp = nullptr;
    QAction* mnuSelRow = nullptr;
    QAction* mnuRefDesSel = nullptr;
    QAction* mnuRefDesFound = nullptr;
    QAction* mnuRefDesOfProd = nullptr;
    QAction* mnuRefDesNotProd = nullptr;
    QAction* mnuRefDesNotMount = nullptr;
    QLabel* lblHelpUnmounted = nullptr;

    // ---- Form state ----
    bool bFormLoading = false;
    bool bKrrMode = false;
    bool bViewSpaces = false;
    bool bEditorFilling = false;
    QString sNotesLoaded;
    bool bNotesChanged = false;
    QList<QStringList> CardsTable;
    bool bShift = false; // Shift is held down in the list
    int nFoundRow = 0;   // row of the last name-search hit, from 1; 0 none
    bool bBulkCheck = false;
    bool bAllRows = false;
    int ticks = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closing(QCloseEvent* event);
    // The quick output of DocOutFromToolbar: the document of the toolbar key as last formed.
    void writeDocument(const QString& key);
    // Switches group editing off, with its filter of the component list; the variant chosen stays
    // chosen on request.
    void endGroupEditing(bool keepVariant);
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildEditor();
    void settsOnDoubleClick();
    void buildRecordFrame();
    void connectEditor();
    void connectRecordFrame();
    void connectCard();
    void connectPopups();
    void buildCommands();
    void connectSearch();
    // The boxes and their pop-up buttons in the editor's order.
    QList<QLineEdit*> attrBoxes() const;
    QList<QToolButton*> popupButtons() const;
    QTreeWidgetItem* selectedRow() const;
    // The component of a list row; raises vb::Error for a tag that names none.
    clsComponentSCH& rowComponent(const QTreeWidgetItem* row) const;
    int rowIndex(const QTreeWidgetItem* row) const;
    QString variantNumber() const;
    int variantIndex() const;
    void TextBoxAttrSet(QLineEdit* box, const QString& text, const QString& tip);
    void AttrLabelMark(QLineEdit* box, int label);
    void type1Look(const clsComponentSCH& comp, const QString& sVN);
    void showFailureRate(const QString& key, bool real);
    void showSection(clsComponentSCH& comp, const QString& sVN, QTreeWidgetItem* row);
    void refreshAppliedRow(QTreeWidgetItem* row, clsComponentSCH& comp, const QString& sVN, bool checked);
    void recordsEmpty();
    QString recordKind(int box) const;
    void recordBox_Change(int box);
    void cardGridShow(const QString& sCardNumb, bool special, const CardProps& sch, const CardFlags& schChanged,
                      const CardProps& pins, const CardFlags& pinsChanged, const QString& key);
    QString nameKeyOfRow(const QTreeWidgetItem* row) const;
    void sectionColumnRefresh();
    bool QueryUnload();
    // The design kept aside by File > Load becomes the program's state again.
    void TakeBackDesign();
    void Form_Unload();
    void fillCardCombo();
    QIcon refDesIcon(const QString& key);
    // Shows the reader's counts in the status bar.
    void panelText(const QString& key, const QString& text);
    void loadSummaryAdd(const QString& sRefDesText, bool bIncluded, bool bMounted);

    QString project_;
    QString board_;
    QString schematic_;
    QHash<QString, ListRow*> rowsByKey_;
    // Texts of the rows, gathered only once a component finds its key taken.
    QSet<QString> rowTexts_;
    // A summary row of the load and its counts, written into the row when the filling ends.
    struct LoadedRow {
        QTreeWidgetItem* row = nullptr;
        int all = 0;
        int mounted = 0;
        int unmounted = 0;
    };
    QHash<QString, LoadedRow> loadedByLetters_;
    void showLoaded(const LoadedRow& loaded);
    QHash<QString, QIcon> icons_;
    void showCounters();
    void buildVariants();
    void buildStamp();
    void variantsListLook(bool bOn);
    void placeRecFrame(bool bVarsOn);
    void fitEditorColumns();
    void fitVarsList();
    void fitRecFrame();
    double recBoxWidth(int box) const;
    void fitLoadedFrame();
    void placeRefDesSel();
    void placeStampHead();
    bool stampHasRoom() const;
    // Designed sizes the layout returns to, in twips.
    static constexpr double kLoadedWidth = 3135;
    static constexpr double kVarsWidth = 2535;
    static constexpr double kVarsListWidth = 2295;
    static constexpr double kRecWidth = 4395;
    // Inside the record frame: the room right of the boxes, between the two half boxes and right of
    // the tabs.
    static constexpr double kRecBoxMargin = 180;
    static constexpr double kRecBoxGap = 105;
    static constexpr double kRecTabsMargin = 300;
    static constexpr double kNotesHeight = 675;
    // The design's variants (DesignState::variants) stand row for row in lvVars: a change goes into
    // the variant and its row shows it. A row without a variant raises vb::Error.
    ProductVariants::Variant& variantOf(const QTreeWidgetItem* row) const;
    // The row at the position made to show its variant; added when the list is shorter.
    QTreeWidgetItem* showVariant(int position);
    void setVarChecked(QTreeWidgetItem* row, bool checked);
    void setVarBold(QTreeWidgetItem* row, bool bold);
    void setVarCipher(QTreeWidgetItem* row, const QString& cipher);
    void setVarLiteral(QTreeWidgetItem* row, const QString& literal);
    QString LastVarNumber(int& iVN) const;
    QTreeWidgetItem* lvVarsRow(const QString& number) const;
    QTreeWidgetItem* stampRow(int number) const;
    void stampBoldByKept(QTreeWidgetItem* row);
    RowChecks* compChecks_ = nullptr;
    RowChecks* varChecks_ = nullptr;

    QStringList leftOut_; // designators of components the filling could not list
    // While the list fills, its rows and counts wait here and join the window at the end.
    bool filling_ = false;
    QList<QTreeWidgetItem*> pendingRows_;
    QList<QTreeWidgetItem*> pendingLoaded_;
    int loadedCount_ = 0;
    int mountedCount_ = 0;
    int unmountedCount_ = 0;
    // The window's own design, kept aside while the load dialog it went back to works.
    std::unique_ptr<DesignState::Design> keptDesign_;
    // Editor state.
    bool applying_ = false;               // an apply runs; one started by its events is refused
    std::array<QString, 6> recInitial_{}; // initial texts of the record boxes 1 to 5 (box 4: the note)
    QString recInitialSupp_;              // box 4 on the purchased-items tab
    bool recDragging_ = false;
    bool ready_ = false;                       // the window shows its ready look
    bool writingDocument_ = false;             // a document command runs; clicks meanwhile are dropped
    std::pair<int, int> cardEditCell_{-1, -1}; // the grid cell under the cell editor
    // The list's sort before a header press, which the header's own sorting has changed by the click.
    std::pair<int, Qt::SortOrder> sortBeforeClick_{CompColumn::Sort, Qt::AscendingOrder};
};
