// A component list written by hand, opened from its file on the load dialog's Excel tab and loaded
// into the main window: every component it lists arrives with its name, and the designators the
// reader cannot read, or the rows it loads otherwise than written, are named before the window
// shows the rest.
#include "StartSupport.h"
#include "import/ExcelListTestSupport.h"

#include "import/WorkWithEX.h"
#include "model/FixedNotes.h"
#include "platform/excel/xl.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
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

// A colleague's list saved as CSV in windows-1251, a title line above its headings, chosen with
// "Открыть книгу…": offered as a sheet of its own and loaded whole, the part not fitted marked so;
// the file stays as it was.
TEST_F(ExcelListRoad, CsvListChosenInTheLoadDialogLoadsWhole) {
    const QString path = root.path() + QStringLiteral("/Плата.csv");
    const QByteArray bytes = vb::encode(QStringLiteral("Перечень элементов\r\n"
                                                       "Поз. обозначение;Наименование;Кол.;DNP\r\n"
                                                       "C1, C2;Конденсатор К10-17б-Н90-0,1 мкФ;2;\r\n"
                                                       "R1;\"Резистор С2-33Н-0,125-1 кОм±5%\";1;DNP\r\n"),
                                        vb::Encoding::Windows1251);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    withDatabase();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    dialog->tsLoad->setCurrentIndex(4);
    sys::OpenFileRecorder files;
    files.answers = {path};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    EXPECT_TRUE(picks.offeredItems.isEmpty());
    EXPECT_EQ(dialog->chkExcelFN[0]->text(), "Плата.csv\r\nЛист Плата");
    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    QStringList rows;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
        rows << row->text(0) + " | " + row->text(2);
    }
    rows.sort();
    EXPECT_EQ(rows.join('\n').toStdString(),
              QStringList({"C1 | Конденсатор К10-17б-Н90-0,1 мкФ", "C2 | Конденсатор К10-17б-Н90-0,1 мкФ",
                           "R1 | Резистор С2-33Н-0,125-1 кОм±5%"})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(Common::arrComponents.size(), 3u);
    for (const auto& comp : Common::arrComponents)
        EXPECT_EQ(comp->aNote(), comp->RefDes == u"R1" ? FixedNotes::kNotMounted : QString())
            << comp->RefDes.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

} // namespace
