#pragma once
// The settings window: seven pages on a tab strip. Every edit waits in the window as a pending value
// with a dirty flag until Apply stores it; the page number and an edited failure rate are stored
// at once. Places and sizes of the shell are kept in twips, as the window was designed.
#include "db/PropertiesTable.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <array>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmSetts : public QDialog {
    Q_OBJECT
public:
    explicit frmSetts(QWidget* owner = nullptr);
    ~frmSetts() override;

    bool LoadFromMain() const { return loadFromMain_; }
    void LoadFromMain(bool value) { loadFromMain_ = value; }
    // Fills every control; run once before the window is first shown.
    void Form_Load();
    // Opens a new window modally with the opener's choice, loading it first.
    static void Show(QWidget* owner, bool bFromMain);

    // ---- Shell ----
    void ApplyButtonsUpdate();
    void CaptionAndAdminMode(bool bFromMain);
    void ShowTabFrame(QFrame* fra, const QString& sKey);
    void tsSetts_Click();
    void cmdOK_Click();
    void cmdExit_Click();
    void cmdApplay_Click();
    // A flag of the 75 by its key (the list rows by "Admins", "SpTDoc", "QualSymb", "SectVP").
    bool Dirty(const QString& key) const;

    // ---- General and attribute-name pages ----
    void cboStartUpPos_Change();
    void txtFirmCodes_Change();
    void txtAdmins_Change();
    void RefDesType();
    void cboNaimToNaim_Change();
    void FillNaimToNaimList();
    void cboSetAttrNames_Click();
    void txtAttrName_Change(int index);
    void txtAttrName_LostFocus(int index);
    bool AttrNamesAreCustom();
    void optionClick(const QString& key, int index);

    // ---- Document kinds, qualifying symbols, logo ----
    void SpTDocSelectionCheck();
    void chkSpAll_Click();
    void txtQualSymb_Change(int index);
    void txtLogoPath_Change();
    void cmdLogoPath_Click();
    QString SelectFile(const QString& sFilter, const QString& sInstallDir, const QString& szTitle);

    // ---- Drop-down lists per designator letter ----
    void cboChar_Click();
    void cboCharTable_Click();
    void txtAttrList_Change();

    // ---- List-of-elements page and document boxes ----
    void chkPe_Click(int index);
    void PeGroupingControlsEnable(bool bEnabled);
    void LocationControlsEnable(bool bEnabled);
    void cboRefDesDelim_Click();
    void cboPeRowsAfter_Click(int index);
    void cboFonts_Click();
    void LabelFontNameFont();
    void cboLRSheets_Click();

    // ---- Failure rates ----
    void lvFr_KeyUp(int key);
    void lvFr_AfterLabelEdit(QTreeWidgetItem* row, const QString& text);
    void lvFr_ColumnClick(int column);

    // ---- Specification and purchased-items pages ----
    void chkSp_Click(int index);
    void chkVP_Click(int index);
    void cmdSectUpDown_Click(int index);
    void cmdSectAddDel_Click(int index);
    void SectVPListCheck();
    void SectVPControlsFill(bool bEnabled, bool bRefill);

    // ---- Card-set and reliability pages ----
    void cboForm2_Click();
    void chkKrr_Click(const QString& key, QCheckBox* box);
    void chkRc_Click();

    // ---- Controls ----
    QTabBar* tsSetts;
    QFrame* fraGeneral;
    QFrame* fraAttr;
    QFrame* fraPE;
    QFrame* fraSP;
    QFrame* fraVP;
    QFrame* fraKrr;
    QFrame* fraRel;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    QPushButton* cmdApplay;
    QPushButton* cmdDefault;

    QComboBox* cboStartUpPos;
    QLineEdit* txtFirmCodes;
    QLabel* lblAdmins;
    QLineEdit* txtAdmins;
    std::array<QCheckBox*, 31> chkPe{};
    QComboBox* cboLRSheets;
    std::array<QToolButton*, 4> optLineExtWeight{};
    std::array<QToolButton*, 4> optLineIntWeight{};
    QWidget* picLineExtWeight;
    QWidget* picLineIntWeight;
    QLabel* lblLineExtWeight;
    QLabel* lblLineIntWeight;
    QLabel* lblFontName;
    QComboBox* cboFonts;
    std::array<QToolButton*, 3> optHeadGrAlign{};
    QWidget* picHeadGrAlign;
    QLineEdit* txtLogoPath;
    QPushButton* cmdLogoPath;
    QLabel* imgLogo;
    QRadioButton* optRefDesAll;
    QRadioButton* optRefDesByGOST;
    QLabel* lblUntitled;
    QComboBox* cboUntitled;

    QComboBox* cboChar;
    QLabel* lblChar;
    // Which letter table the lists edit: the standard's codes, or the other standards' and CAD
    // libraries' codes with their kinds and the standard's codes for them.
    QComboBox* cboCharTable;
    QLabel* lblAttrName;
    QListWidget* lstAttrName;
    QLabel* lblAttrList;
    QPlainTextEdit* txtAttrList;
    QLabel* lblANs;
    QComboBox* cboSetAttrNames;
    std::array<QLineEdit*, 9> txtAttrName{};
    std::array<QLabel*, 9> lblAN{};
    QComboBox* cboNaimToNaim;
    std::array<QRadioButton*, 2> optTypeNaimen{};

    QLabel* lblRefDesDelim;
    QComboBox* cboRefDesDelim;
    std::array<QLabel*, 2> lblPeRowsAfter{};
    std::array<QComboBox*, 2> cboPeRowsAfter{};
    QGroupBox* fraLocation;
    std::array<QRadioButton*, 2> optTypeCompLoc{};
    std::array<QToolButton*, 3> optFuncAlign{};
    QWidget* picFuncAlign;

    QListWidget* lstSpTDoc;
    QCheckBox* chkSpAll;
    std::array<QLineEdit*, 3> txtQualSymb{};
    std::array<QCheckBox*, 6> chkSp{};

    std::array<QCheckBox*, 10> chkVP{};
    QListWidget* lstSectVP;
    std::array<QToolButton*, 2> cmdSectUpDown{};
    std::array<QPushButton*, 2> cmdSectAddDel{};

    std::array<QRadioButton*, 2> optKrrTitOrientation{};
    std::array<QRadioButton*, 2> optKrrContOrientation{};
    QLabel* lblForm2;
    QComboBox* cboForm2;
    std::array<QRadioButton*, 2> optKrrTocKoliView{};
    QCheckBox* chkKrrNaimWithDocum;
    QCheckBox* chkKrrReplaceEmptyWithDash;

    QCheckBox* chkRc;
    QTreeWidget* lvFr;
    QComboBox* cbFr;

    // ---- State ----
    bool bLoading = false;
    // Pending values by setting key (flags "1" or "0"), and the lists kept apart.
    QMap<QString, QString> pending;
    QStringList pendingAdmins;
    QStringList pendingSpTDoc;
    QStringList pendingSectVP;
    // Edited drop-down lists that differ from the database, by table, letter and column
    // ("PCBCHARS|R|TIT").
    QMap<QString, QString> pendingLists;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildShell();
    void buildGeneral();
    void buildAttr();
    void buildPE();
    void buildSP();
    void buildVP();
    void buildKrr();
    void buildRel();
    void fitPagesToCaptions();
    QCheckBox* peBox(int index, const QString& caption, QWidget* parent, const QString& tip = {});
    // The boxes Ж, К and Ч of a heading's type (bold, italic, underline) as chkPe[first] to chkPe[first + 2].
    void fontStyleBoxes(int first, QWidget* parent, QBoxLayout* row);
    QWidget* alignPicker(QWidget* parent, const char* name, const QString& key, std::array<QToolButton*, 3>& opts,
                         QButtonGroup*& group);
    QIcon tabIcon(const QString& key);
    // The window-background colour (true) or the button-face colour behind a box's text.
    static void backColour(QWidget* w, bool window);
    // What the pages grew beyond their drawn size to show every caption whole.
    QSize grown_;
    QFrame* strip_ = nullptr;   // the frame under the tab strip around the pages
    QWidget* inside_ = nullptr; // what the window shows, scrolled on a screen too small for it

    // Sets a flag and the pending value; the flag is raised while the value differs.
    void setPending(const QString& key, const QString& value, bool differs);
    void setFlag(const QString& key, bool raised);
    void flagPending(const QString& key, bool value, bool stored);
    void textPending(const QString& key, const QString& value, const QString& stored);

    // Loading steps.
    void fillFailureRates(const PropertiesTable& table);
    void fillFonts();
    void fillGeneral();
    void fillPages();
    void fillAttrNames();
    void chooseFirstPage();

    // Apply steps.
    void applyStartPosition();
    void applyFirmCodes();
    void applyAdmins();
    void applyLists();
    void applyAttrNames();
    void applyTable();
    void applySectVP();
    void listRefresh();
    void reShow();

    QString listKey() const;
    QString attrColumn() const;
    // The letter table chosen and its letter codes in the combo box.
    QString charTable() const;
    void fillLetters(const QString& chosen = {});
    void showAttrList(const QString& text);
    // The rate and its colour of a failure-rate row, by the properties table's first rate.
    QString storedRate(const QString& key) const;

    bool loadFromMain_ = false;
    QMap<QString, bool> dirty_;
    QHash<QString, QString> storedLists_; // the list texts as read, by table, letter and column
    QHash<QString, QString> rates_;       // component key to its first non-empty stored rate
    QHash<QString, QTreeWidgetItem*> frRows_;
    bool rateEditing_ = false;
    QButtonGroup* grpLineExt_ = nullptr;
    QButtonGroup* grpLineInt_ = nullptr;
    QButtonGroup* grpHeadGrAlign_ = nullptr;
    QButtonGroup* grpFuncAlign_ = nullptr;
};
