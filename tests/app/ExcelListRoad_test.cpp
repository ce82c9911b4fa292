// A component list written by hand, opened from its file on the load dialog's Excel tab and loaded
// into the main window: every component it lists arrives with its name, and the designators the
// reader cannot read, or the rows it loads otherwise than written, are named before the window
// shows the rest.
#include "StartSupport.h"
#include "import/ExcelListTestSupport.h"

#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QTreeWidget>

namespace {

class ExcelListRoad : public StartTest {
protected:
    ~ExcelListRoad() override { Spreadsheet::xlRunning.Quit(); }

    // A workbook file whose list sheet lies behind a title sheet, saved as the designer left it.
    QString listFile(const QList<QStringList>& rows) {
        const QString path = root.path() + QStringLiteral("/Плата.xlsx");
        excellist::saveTypedList(rows, true, path);
        return path;
    }

    // The load dialog at start-up with the book at `path` opened on its Excel tab (the caller records
    // the sheets offered); nullptr when the dialog did not show.
    frmLoad* bookOpened(const QString& path) {
        withDatabase();
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        if (!dialog) return nullptr;
        dialog->tsLoad->setCurrentIndex(4);
        sys::OpenFileRecorder files;
        files.answers = {path};
        dialog->mnuOpenBook->trigger();
        return dialog;
    }
};

// A list whose author typed the headings and no entry yet: the window does not open on an empty
// list without a word.
TEST_F(ExcelListRoad, ListOfHeadingsAloneSaysItHasNoComponents) {
    const QString path = listFile({
        {"Поз. обозна-\nчение", "Наименование", "Кол.", "Приме-\nчание"},
        {"", "Резисторы", "", ""},
        {"", "Конденсаторы", "", ""},
    });
    sys::InputBoxRecorder picks; // the sheet offered is left as it is
    frmLoad* dialog = bookOpened(path);
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(frmMain::Loaded());
    EXPECT_TRUE(boxes.prompts().join(QStringLiteral("\n")).contains("На листе «ПЭ3» нет компонентов"))
        << boxes.prompts().join("\n--\n").toStdString();
}

TEST_F(ExcelListRoad, HandwrittenListBehindATitleSheetLoadsEveryReadableComponent) {
    const QString path = listFile({
        {"Поз. обозна-\nчение", "Наименование", "Кол.", "Приме-\nчание"},
        {"C1", "Конденсатор К10-17б-Н90-0,1 мкФ", "1", ""},
        {"VD1, VD2", "Диод КД522Б", "2 шт.", ""},
        {"R1…R3", "Резистор С2-33Н-0,125-1 кОм±5%", "3", ""},
        {"VT1; VT2", "Транзистор КТ315Б", "2", ""},
        {"R4/R5", "Резистор С2-33Н-0,125-2 кОм±5%", "2", ""},
        {"R6, R7", "Резистор С2-33Н-0,125-3 кОм±5%", "3", ""},
        {"XS1", "Соединитель PLS-10", "1", ""},
    });
    // The sheet offered is the one in front; the user leaves the choice as it is.
    sys::InputBoxRecorder picks;
    frmLoad* dialog = bookOpened(path);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(picks.offeredItems, QList<QStringList>({{"Титул", "ПЭ3"}}));
    EXPECT_EQ(dialog->chkExcelFN[0]->text(), "Плата.xlsx\r\nЛист ПЭ3");

    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts().join("\n--\n").toStdString(),
              "Не прочитаны позиционные обозначения, эти компоненты не загружены:\nстрока 6: R4/R5\n\n"
              "Загружены не так, как записаны в списке:\n"
              "строка 7: R6, R7 — количество 3, а позиционных обозначений 2");
    QStringList rows;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
        rows << row->text(0) + " | " + row->text(2) + " | " + row->text(3);
    }
    rows.sort();
    EXPECT_EQ(rows.join('\n').toStdString(), QStringList({
                                                             "C1 | Конденсатор К10-17б-Н90-0,1 мкФ | 1",
                                                             "R1 | Резистор С2-33Н-0,125-1 кОм±5% | 1",
                                                             "R2 | Резистор С2-33Н-0,125-1 кОм±5% | 1",
                                                             "R3 | Резистор С2-33Н-0,125-1 кОм±5% | 1",
                                                             "R6 | Резистор С2-33Н-0,125-3 кОм±5% | 1",
                                                             "R7 | Резистор С2-33Н-0,125-3 кОм±5% | 1",
                                                             "VD1 | Диод КД522Б | 1",
                                                             "VD2 | Диод КД522Б | 1",
                                                             "VT1 | Транзистор КТ315Б | 1",
                                                             "VT2 | Транзистор КТ315Б | 1",
                                                             "XS1 | Соединитель PLS-10 | 1",
                                                         })
                                                 .join('\n')
                                                 .toStdString());
}

} // namespace
