#pragma once
// The main window: the loaded design's component list with its load summary, the component
// editor, the product variants, the card grid, the title block and the notes, and every command
// in its menus and toolbar. Places and sizes are kept in twips, as the window was designed.
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "ui/GenerationLinks.h"
#include "ui/ListRows.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>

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
    // Shown again after File > Load without a new load: the attribute sets it had come back.
    void ShowAgain();
    // The place the window opens at, in twips: height, left, top, width.
    std::array<double, 4> StartPlace() const;
    // The window's place as it is stored: height, left, top and width in twips joined by ",", the
    // left and top being the frame's place on the screen and the height and width the inside's.
    QString PlaceText() const;

    // ---- Refresh ----
    void UpdateData();
    // The Excel list file named in the load dialog: the first ticked one, else the first named.
    QString ExcelListFileName() const;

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
    QString CardNameByCardNumb(const QString& sCardNumb) const;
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
    QWidget* client;
    QToolBar* tbMain;
    QHash<QString, QAction*> tbButtons; // by key
    QLineEdit* txtCurrVar;
    QProgressBar* ProgressBar1;
    QGroupBox* fraAttr;
    QGroupBox* fraVars;
    QGroupBox* fraRec;
    QGroupBox* fraAtt;
    QGroupBox* fraLoaded;
    QGroupBox* fraStamp;
    QWidget* fraForVars;
    QWidget* picVars;
    QTreeWidget* lvVars;
    QCheckBox* chkVars;
    QCheckBox* chkSelection;
    QLabel* lblVar;
    std::array<QRadioButton*, 2> optForVars{};
    QTabBar* tsRec;
    QWidget* fraRecPE;
    std::array<QPlainTextEdit*, 6> txtRec{}; // 1 to 5
    QLineEdit* txtLoaded;
    QLineEdit* txtMounted;
    QLineEdit* txtUnMounted;
    QLabel* lblUnmuonted;
    QTreeWidget* lvLoaded;
    QLabel* lblCard;
    QTableWidget* fgCard;
    QComboBox* cbEdit;
    QWidget* picViewList;
    QCheckBox* chkExclude;
    std::array<QRadioButton*, 2> optView{};
    std::array<QLineEdit*, 2> txtFind{};
    QLabel* lblRefDesSel;
    QLabel* lblState;
    QTreeWidget* lvComp;
    QLabel* lblNotes;
    QPlainTextEdit* txtNotes;
    QCheckBox* chkLU;
    QComboBox* cboTitle;
    QTreeWidget* lvTitlePage;
    QTreeWidget* lvStamp;
    QHash<QString, QLabel*> stBar; // panels by key
    QTimer* Timer1;
    QTimer* Timer2;
    QMenu* mnuPopUp;
    QAction* mnuPopUpFromFile;
    QAction* mnuPopUpSepa;
    QAction* mnuEmpty;
    QMenu* mnuPopUpType;
    QAction* mnuPopUpType1;
    QMenu* mnuComps;
    std::array<QAction*, 33> arrPopupMenus{};
    // Editor boxes of the attribute frame.
    QLineEdit* txtTitle;
    QLineEdit* txtType1;
    QLineEdit* txtSType;
    QLineEdit* txtValue;
    QLineEdit* txtAddit;
    QLineEdit* txtDocum;
    QLineEdit* txtNote;
    QLineEdit* txtSupp;
    QLineEdit* txtCode;
    QLineEdit* txtVoltWatt;
    std::array<QLabel*, 10> lblAttr{};
    // The pop-up buttons, pressed while their pop-up is open.
    QToolButton* chkTitle;
    QToolButton* chkType1;
    QToolButton* chkSType;
    QToolButton* chkValue;
    QToolButton* chkToler;
    QToolButton* chkAddit;
    QToolButton* chkDocum;
    QToolButton* chkNote;
    QToolButton* chkSupp;
    QToolButton* chkCode;
    QCheckBox* chkVoltWatt;
    QCheckBox* chkViewSpaces;
    QLabel* lblRefDes;
    QLabel* imgRefDes;
    QLabel* lblLocation;
    QLabel* lblCompLocation;
    QLabel* lblFr;
    QLineEdit* txtFr;
    QToolButton* cmdCopyToSType;
    QToolButton* cmdBeforeDogToType;
    QToolButton* cmdAddDog;
    DropDownCombo* cboCard;
    QComboBox* cboSectVP;
    // Record-split frame.
    QLabel* lblSingle;
    QLabel* lblGroup;
    QLabel* lblRec4;
    QLabel* lblRec5;
    QLabel* lblRec1RowsCount;
    QLabel* lblRec2RowsCount;
    QWidget* picRec;
    // Menus.
    QMenu* mnuFile;
    QMenu* mnuView;
    QMenu* mnuComp;
    QMenu* mnuCopy;
    QMenu* mnuProd;
    QAction* mnuSetts;
    QMenu* mnuHelp;
    QAction* mnuProdInde;
    QMenu* mnuProdLite;
    QList<QAction*> mnuProdLites;            // empty, Э, О, О1, А, Б
    std::array<QAction*, 4> mnuCheckItems{}; // mnuCheckSel, mnuUncheckSel, mnuCheckAll, mnuUncheckAll
    QAction* mnuFileLoad;
    QAction* mnuOpenBook;
    QAction* mnuFileUnload;
    QAction* mnuFileExec;
    QAction* mnuCompare;
    QAction* mnuFileWindchill;
    QAction* mnuFileExit;
    QAction* mnuViewVars;
    QAction* mnuViewCard;
    QAction* mnuViewNotes;
    QAction* mnuViewTitle;
    QAction* mnuViewWtop;
    QAction* mnuHelpManual;
    QAction* mnuHelpAbout;
    std::array<QAction*, 4> mnuViewFontHeight{}; // 1 to 3
    QAction* mnuViewRefresh;
    std::array<QAction*, 3> mnuCompsCopy{};
    QAction* mnuCompsSelEqual;
    QAction* mnuCompsSelNotEqual;
    QAction* mnuCompsSelSameLetter;
    QAction* mnuCompsSelEqualKrr;
    QAction* mnuCompsSelOnSch;
    QAction* mnuCheckSepa;
    std::array<QAction*, 2> mnuCompFind{};
    QAction* mnuSelComp;
    QAction* mnuSelRow;
    QAction* mnuRefDesSel;
    QAction* mnuRefDesFound;
    QAction* mnuRefDesOfProd;
    QAction* mnuRefDesNotProd;
    QAction* mnuRefDesNotMount;
    QLabel* lblHelpUnmounted;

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
    void resizeEvent(QResizeEvent* event) override;

private:
    void closing(QCloseEvent* event);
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
    void fitLoadedFrame();
    void placeRefDesSel();
    void placeStampHead();
    bool stampHasRoom() const;
    // Designed sizes the layout returns to, in twips.
    static constexpr double kLoadedWidth = 3135;
    static constexpr double kNotesHeight = 675;
    void setVarChecked(QTreeWidgetItem* row, bool checked);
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
    // The attribute sets the window had when File > Load made new ones.
    clsAttDoc savedAttDoc_;
    clsAttDoc savedAttDocKrr_;
    bool setsSaved_ = false;
    // Editor state.
    bool applying_ = false;               // an apply runs; one started by its events is refused
    std::array<QString, 6> recInitial_{}; // initial texts of the record boxes 1 to 5 (box 4: the note)
    QString recInitialSupp_;              // box 4 on the purchased-items tab
    bool recDragging_ = false;
    bool ready_ = false; // the window shows its ready look
    std::pair<int, int> cardEditCell_{-1, -1}; // the grid cell under the cell editor
    // The list's sort before a header press, which the header's own sorting has changed by the click.
    std::pair<int, Qt::SortOrder> sortBeforeClick_{11, Qt::AscendingOrder};
};
