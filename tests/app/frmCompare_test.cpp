// The compare window: two list sheets chosen in the load dialog set side by side, and the loaded
// design compared with the active sheet from the main window, whose own components stay.
#include "LoadedDesignText.h"
#include "StartSupport.h"

#include "import/Common_import.h"
#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "platform/system/System.h"
#include "ui/RefDesIcons.h"
#include "ui/frmCompare.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

using Rows = QList<QStringList>;
const QStringList PeHead = {"Поз. обозна-\nчение", "Наименование", "Кол.", "Приме-\nчание"};

class CompareWindow : public StartTest {
protected:
    CompareWindow() { Spreadsheet::xlRunning.Quit(); }
    ~CompareWindow() override { Spreadsheet::xlRunning.Quit(); }
    void book(const Rows& rows) {
        xl::Workbook& wb = Spreadsheet::xlRunning.Workbooks().Add();
        xl::Worksheet& sheet = *wb.ActiveSheet();
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) sheet.Cells(r + 1, c + 1).setValue(rows[r][c]);
    }
    // Two sheets ticked on the dialog's Excel tab, then "Сравнить".
    frmCompare* compareSheets(const Rows& first, const Rows& second) {
        withDatabase();
        book(first);
        book(second);
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        dialog->tsLoad->setCurrentIndex(4);
        EXPECT_EQ(dialog->cmdLoad->text(), "&С р а в н и т ь");
        dialog->cmdLoad->click();
        return frmCompare::Loaded();
    }
    static QStringList texts(const QTreeWidgetItem* row) {
        QStringList t;
        for (int c = 0; c < 5; ++c)
            t << row->text(c);
        return t;
    }
};

TEST_F(CompareWindow, TwoSheetsSideBySideWithTheirDifferencesMarked) {
    // As in a fresh run: no main window has named the row pictures yet.
    Common::ilRefDesIcons.clear();
    frmCompare* window = compareSheets({PeHead,
                                        {"R1", "Резистор С2-33Н-0,25-10 кОм", "1", ""},
                                        {"C1", "Конденсатор К10-17б", "1", ""},
                                        {"C2", "Конденсатор К10-17б", "1", "Не устанавливается"}},
                                       {PeHead,
                                        {"R1", "Резистор С2-33Н-0,25-12 кОм", "1", ""},
                                        {"C1", "КОНДЕНСАТОР  К10-17б", "1", ""},
                                        {"C2", "Конденсатор К10-17б", "1", ""},
                                        {"VD1", "Диод КД522Б", "1", ""}});
    ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_FALSE(frmLoad::Loaded()->isVisible());
    QTreeWidget* list = window->lvCompare;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    QHash<QString, QTreeWidgetItem*> rows;
    for (int i = 0; i < 4; ++i)
        rows.insert(list->topLevelItem(i)->text(0), list->topLevelItem(i));
    // Each row shows the picture of its designator's letters.
    const std::pair<const char*, const char*> pictures[] = {{"R1", "R"}, {"C1", "C"}, {"C2", "C"}, {"VD1", "VD"}};
    for (const auto& [refDes, key] : pictures) {
        EXPECT_EQ(rows[refDes]->data(0, Qt::UserRole).toString(), key) << refDes;
        EXPECT_EQ(rows[refDes]->icon(0).pixmap(16, 16).toImage(), RefDesIcons::draw(key).pixmap(16, 16).toImage())
            << refDes;
    }
    // Names that differ only in blanks and case are alike.
    EXPECT_NE(rows["C1"]->foreground(0).color(), QColor(255, 0, 0));
    QTreeWidgetItem* r1 = rows["R1"];
    EXPECT_EQ(r1->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(r1->font(0).bold());
    EXPECT_EQ(r1->text(3), "Резистор С2-33Н-0,25-1");
    EXPECT_EQ(r1->text(1), "Резистор С2-33Н-0,25-1 • 0 кОм");
    // Left out of the first document as not mounted; the diode only in the second.
    EXPECT_EQ(rows["C2"]->text(1), " • ");
    EXPECT_EQ(rows["VD1"]->text(1), " • ");
    EXPECT_EQ(rows["VD1"]->text(2), " • Диод КД522Б");
    EXPECT_EQ(window->lblDifferencesCount->text(), "Несовпадающих записей — 3  (R1, C2, VD1)");
    EXPECT_EQ(list->headerItem()->text(3), "Одинаковое начало   (1)");
    EXPECT_TRUE(list->headerItem()->text(1).endsWith("   (2)")) << list->headerItem()->text(1).toStdString();
    EXPECT_TRUE(list->headerItem()->text(2).endsWith("   (4)")) << list->headerItem()->text(2).toStdString();

    // Stepping through the differences from the row after the current one (row 1 when none is
    // selected); past the last one nothing changes.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    const auto current = [list] { return list->selectedItems().value(0)->text(0); };
    window->findChild<QAction*>("mnuDiffNext")->trigger();
    EXPECT_EQ(current(), "C2");
    window->cmdDiffNext->click();
    window->cmdDiffNext->click();
    EXPECT_EQ(current(), "VD1");
    window->cmdDiffPrev->click();
    window->cmdDiffPrev->click();
    EXPECT_EQ(current(), "R1");
    window->cmdDiffNext->click();

    // The pop-up copies the row's texts as shown.
    window->popupShow = [](QMenu* menu, const QPoint&) { return menu->findChild<QAction*>("mnuCopy(3)"); };
    window->lvCompare_PopUp({});
    EXPECT_EQ(sys::clipboardText(), "C2\t • \t • Конденсатор К10-17б");

    // Closing gives the load dialog back.
    window->cmdExit->click();
    EXPECT_FALSE(frmCompare::Loaded());
    EXPECT_TRUE(frmLoad::Loaded()->isVisible());
}

// The loaded design against the active sheet, compared twice as a person does: the same rows each
// time, and the main window's design whole. A sheet with a designation column is a specification,
// which lists no functional group, so the design's channels are not asked of it.
TEST_F(CompareWindow, TheLoadedDesignAgainstTheActiveSheetKeepsTheMainWindowsDesign) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const QString loaded = loadedDesignText();
    const auto before = Common::arrComponents;
    const struct {
        Rows sheet;
        int rows;
    } cases[] = {
        {{PeHead, {"R1", "Резистор", "1", ""}}, 31}, // the channels A1 and A2 a row each
        {{{"Поз. обозна-\nчение", "Обозначение", "Наименование", "Кол."}, {"R1", "", "Резистор", "1"}}, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        book(c.sheet);
        boxes.shown.clear();
        main->mnuCompare->trigger();
        frmCompare* window = frmCompare::Loaded();
        ASSERT_TRUE(window);
        // The project has no picture of its own: the comparison goes on without one.
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(window->lvCompare->topLevelItemCount(), c.rows);
        const QString differences = window->lblDifferencesCount->text();
        window->cmdUpdate->click();
        EXPECT_EQ(window->lvCompare->topLevelItemCount(), c.rows);
        EXPECT_EQ(window->lblDifferencesCount->text(), differences);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(loadedDesignText(), loaded);
        EXPECT_EQ(Common::arrComponents, before);
        window->findChild<QAction*>("mnuExit")->trigger();
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->lvComp->topLevelItemCount(), 32);
    }
}

} // namespace
