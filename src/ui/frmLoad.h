#pragma once
// The load dialog: the user chooses the design source and the file, the P-CAD window or the Excel
// list sheets, and loads the design into the main window (or compares two of them).
#include "ui/clsComboBoxChange.h"

#include <QDialog>
#include <array>
#include <functional>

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
    // The selected tab, 1 to 6.
    int tabIndex() const;

    QTabBar* tsLoad;
    std::array<QWidget*, 7> fraLoad{}; // 1 to 6
    // Path rows 1 to 5: Altium 1 and 2, OrCAD 3, KiCad 4 and 5.
    std::array<QCheckBox*, 6> chkEcadFN{};
    std::array<QLineEdit*, 6> txtPath{};
    std::array<DropDownCombo*, 6> cbPath{};
    std::array<QPushButton*, 6> cmdPath{};
    std::array<QPushButton*, 6> cmdViewFile{};
    std::array<QTimer*, 6> tmrLoad{};
    QLabel* lblFileName3;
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
    void buildPathRow(QWidget* frame, int i, int row);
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
    std::array<QString, 6> historyKey_;
    std::array<QString, 6> rememberedPath_;
    QString openedBook_;
    // DxDesigner boards: row 0 the board offered first, then every board; column 1 its root schematic.
    QList<std::array<QString, 2>> arrBoards_;
    // One history list behind every path box: a box starts from the list last loaded or changed.
    clsComboBoxChange history_;
};
