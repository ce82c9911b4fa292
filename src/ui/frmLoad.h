#pragma once
// The load dialog: the user chooses the design source and the file, the P-CAD window or the Excel
// list sheets, and loads the design into the main window (or compares two of them).
#include "import/DesignSources.h"
#include "ui/clsComboBoxChange.h"

#include <QDialog>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class DropDownCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTimer;
class QWidget;

class frmLoad : public QDialog {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* owner = nullptr);

    // The compare window, set once it is part of the program.
    static inline std::function<void()> compareWindow;

    // The loaded dialog, or nullptr.
    static frmLoad* Loaded();
    // The loaded dialog; a new one runs its opening routine first.
    static frmLoad* Load();

    bool LoadFromMain() const { return loadFromMain_; }
    void LoadFromMain(bool value) { loadFromMain_ = value; }

    // The opening routine, also run again by Refresh.
    void Form_Load();
    void tsLoad_Click();
    void cmdLoad_Click();
    void cmdCancel_Click();
    void cmdUpdate_Click();
    void cmdPath_Click(int i);
    void cmdViewFile_Click(int i);
    void cbPath_Change(int i);
    void txtPath_Change(int i);
    void lstFiles_Click();
    void cmdAster_Click();
    void cboBoard_Click();
    void cmdSetts_Click();
    // "Открыть книгу…": a workbook for the Excel tab, whose sheet search then runs again.
    void mnuOpenBook_Click();
    // The workbook the user opened last (its full name): the Excel tab offers it first, alone ticked.
    void BookOpened(const QString& fullName) { openedBook_ = fullName; }
    void EcadFileCheck(QCheckBox* clicked);
    // "Загрузить" or "С р а в н и т ь", by the pair of the tab in view.
    void showLoadOrCompare();
    // The selected tab, numbered from 1.
    int tabIndex() const;
    // What the tab in view compares: the files of its two path rows or the books of its two list
    // sheets; empty when it has no pair.
    QStringList ComparedNames() const;

    QTabBar* tsLoad;
    // Each tab's page, by the tab's number from 1 (0 unused).
    std::vector<QWidget*> fraLoad{nullptr};
    // The path rows, numbered from 1 in the order of the tabs that have them: Altium 1 and 2,
    // OrCAD 3, KiCad 4 and 5 (0 unused).
    std::vector<QCheckBox*> chkEcadFN{nullptr};
    std::vector<QLineEdit*> txtPath{nullptr};
    std::vector<DropDownCombo*> cbPath{nullptr};
    std::vector<QPushButton*> cmdPath{nullptr};
    std::vector<QPushButton*> cmdViewFile{nullptr};
    std::vector<QTimer*> tmrLoad{nullptr};
    QLabel* lblProjPath;
    QLabel* lblProj;
    QLabel* lblProject;
    QLabel* lblBrd;
    QComboBox* cboBoard;
    QLabel* lblSch;
    QLabel* lblSchematic;
    QLabel* Label1;
    QListWidget* lstFiles;
    QLabel* lblExcelFN;
    std::array<QCheckBox*, 2> chkExcelFN{};
    QPushButton* cmdAster;
    QPushButton* cmdUpdate;
    QPushButton* cmdSetts;
    QPushButton* cmdLoad;
    QPushButton* cmdCancel;
    QLabel* imgLoad;
    QLabel* lblMemo;
    QAction* mnuOpenBook;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Unload(QCloseEvent* event);
    bool filterEvent(QObject* watched, QEvent* event);
    // The page of the source's kind on its tab's frame.
    void buildPage(const DesignSources::Source& source, QWidget* frame);
    void buildPathRow(QWidget* frame, int i, int row);
    // The page of the tab in view.
    const DesignSources::LoadPage& page() const;
    // The first path row of the tab in view; 0 when its page has none.
    int firstRow() const;
    // The pair whose both ticks make Load a comparison on the tab in view; nulls without a pair.
    std::pair<QCheckBox*, QCheckBox*> pair() const;
    // Runs the P-CAD design choice of the selected line; false when it stopped at a message.
    bool pcadChoice();
    void setTextRed(QLineEdit* box, bool red);
    void focusLoad();
    // The first two list sheets of the running spreadsheet application into the Excel tab.
    void excelSheetsSearch();

    bool loadFromMain_ = false;
    bool loadingGuard_ = false;
    bool echoGuard_ = false;
    bool stayMark_ = false;
    bool unloaded_ = false;
    // The first path row of each tab, by the tab's number; 0 for a tab without rows.
    std::vector<int> firstRow_{0};
    // Each path row's caption while it names no file.
    std::vector<QString> rowRole_{QString()};
    // By path row: its history's settings key, and its last text that names a file.
    std::vector<QString> historyKey_{QString()};
    std::vector<QString> rememberedPath_{QString()};
    QString openedBook_;
    // DxDesigner boards: row 0 the board offered first, then every board; column 1 its root schematic.
    QList<std::array<QString, 2>> arrBoards_;
    // One history list behind every path box: a box starts from the list last loaded or changed.
    clsComboBoxChange history_;
};
