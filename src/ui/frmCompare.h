#pragma once
// The compare window: the component lists of two documents side by side, one row per designator,
// every designator whose name differs marked red with the point where the names part. The lists
// are read into the window's own rows; the main window's components stay as they are.
#include "model/clsComponentSCH.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmCompare : public QMainWindow {
    Q_OBJECT
public:
    using ComponentList = std::vector<std::shared_ptr<clsComponentSCH>>;

    explicit frmCompare(QWidget* owner = nullptr);

    // The loaded window, or nullptr.
    static frmCompare* Loaded();
    // Loads and shows the window, which then reads both documents.
    static frmCompare* Show(bool loadFromMain);

    void LoadFromMain(bool value) { loadFromMain_ = value; }
    // The main window's components as its list last showed them; empty when there is none.
    static void OccuToCompare(const ComponentList& list) { occuToCompare_ = list; }

    void Form_Load();
    void UpdateCompare();
    // Empties the rows, puts both lists side by side and marks the differing rows; returns their
    // number with the counts of each list, the differing designators' text and the number of
    // differing rows that begin alike.
    int CompareLists(const ComponentList& list1, const ComponentList& list2, int& count1, int& count2, QString& sList,
                     int& nCommon);
    void GoToDifference(int direction);
    bool HasSelectedItem() const;
    void lvCompare_PopUp(const QPoint& at);
    void cmdExit_Click();

    QLineEdit* txtCommonPath;
    std::array<QLabel*, 2> imgDoc1{};
    std::array<QLabel*, 2> lblWorkBookName{};
    QLabel* lblDifferencesCount;
    QTreeWidget* lvCompare;
    QPushButton* cmdDiffPrev;
    QPushButton* cmdDiffNext;
    QPushButton* cmdUpdate;
    QPushButton* cmdExit;
    QLabel* stBar;
    QMenu* mnuPopUp;
    std::array<QAction*, 4> mnuCopy{};
    // Shows the pop-up and answers the chosen item; tests put a chooser here.
    std::function<QAction*(QMenu*, const QPoint&)> popupShow;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload(QCloseEvent* event);
    // A list's components read beside the loaded design, which stays as it was; the book's full name
    // comes back in `sBook`, the sheet's name in `sSheet`.
    ComponentList readExcel(QString& sBook, QString& sSheet);
    // A design file's components as its source's reader gives them, the loaded design untouched.
    ComponentList readDesign(const QString& ffn) const;
    void documentIcon(int doc, const QString& ffn);
    // The picture of a key, drawn once.
    QIcon icon_(const QString& key);

    bool loadFromMain_ = false;
    bool specification_ = false; // a document read is a specification, which lists no functional group
    QHash<QString, QIcon> icons_;
    std::array<QString, 2> tags_; // full file names of the two documents
    static inline ComponentList occuToCompare_;
};
