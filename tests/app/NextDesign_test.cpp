// One design after another in one run, as a user goes: the example project, File > Load, the
// Excel list of the same amplifier. The old window answers for its own design alone, the new one
// starts clean, and "Выход" ends the program.
#include "StartSupport.h"

#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/xl.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmCompare.h"
#include "ui/frmEnd.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace {

const char* const kProjectFiles[] = {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"};

class NextDesign : public StartTest {
protected:
    ~NextDesign() override { Spreadsheet::xlRunning.Quit(); }

    // The Excel list copied into a folder of its own.
    QString copyList() {
        QDir(root.path()).mkpath(QStringLiteral("List"));
        const QString list = root.path() + QStringLiteral("/List/Amplifier.xlsx");
        QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), list);
        return list;
    }
    QByteArray bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<QByteArray> projectBytes() const {
        QList<QByteArray> all;
        for (const char* name : kProjectFiles)
            all << bytes(root.path() + "/Example/" + name);
        return all;
    }
    // Every .xlsx file under the test's folder.
    QStringList workbooksWritten() const {
        QStringList found;
        QDirIterator it(root.path(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(root.path().size() + 1);
        found.sort();
        return found;
    }
    // Chooses the component's row, clicks into the box, types the text over its own and presses Enter.
    static void edit(frmMain* main, const QString& refDes, QLineEdit* box, const QString& text) {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
            if (row->text(0) != refDes) continue;
            main->lvComp->clearSelection();
            main->lvComp->setCurrentItem(row);
            row->setSelected(true);
            main->lvComp_ItemClick(row);
        }
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The Excel tab, the list opened through "Открыть книгу…", then "Загрузить".
    void loadList(frmLoad* dialog, const QString& list) {
        dialog->tsLoad->setCurrentIndex(4);
        sys::OpenFileRecorder files;
        files.answers = {list};
        sys::InputBoxRecorder picks;
        dialog->mnuOpenBook->trigger();
        QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    }
    static QString cellsText(const xl::Worksheet& sheet) {
        QStringList cells;
        const int rows = sheet.UsedRange().Rows().Count();
        const int cols = sheet.UsedRange().Columns().Count();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                if (!sheet.Cells(r, c).Text().isEmpty()) cells << sheet.Cells(r, c).Text();
        return cells.join('\n');
    }
};

// File > Load on the example with nothing changed, with an edit written back ("Да") and with an
// edit dropped ("Нет"); then the Excel list, its list of elements, and "Выход".
TEST_F(NextDesign, ExcelListAfterTheExampleStartsCleanAndExitEndsTheProgram) {
    struct Case {
        const char* name;
        bool edited;
        QList<int> answers;  // to the old window's questions at "Загрузить"
        QStringList prompts; // those questions
        bool topWritten;     // the edited sheet was written and saved
    };
    const QString question = "Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в схеме?";
    const QList<Case> cases{
        {"nothing changed", false, {}, {}, false},
        {"edit written", true, {vb::vbYes, vb::vbOK, vb::vbYes}, {question, "Изменено:", "Сохранить файл(ы)?"}, true},
        {"edit dropped", true, {vb::vbNo}, {question}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path() + "/Example").removeRecursively();
        QDir(root.path() + "/List").removeRecursively();
        Spreadsheet::xlRunning.Quit();
        frmMain* first = loadExample();
        ASSERT_TRUE(first);
        ASSERT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3");
        const QList<QByteArray> loaded = projectBytes();
        if (c.edited) edit(first, "R1", first->txtAddit, QStringLiteral("Поверхностный монтаж"));

        first->mnuFileLoad->trigger();
        frmLoad* dialog = frmLoad::Loaded();
        ASSERT_TRUE(dialog && dialog->isVisible());
        boxes.shown.clear();
        boxes.answers = c.answers;
        loadList(dialog, copyList());
        frmMain* second = frmMain::Loaded();
        ASSERT_TRUE(second);
        ASSERT_NE(second, first);

        // The old window asked about its own edit only, and wrote it with its own title block.
        QStringList asked = boxes.prompts();
        if (asked.size() > 1) asked[1] = asked[1].left(9);
        EXPECT_EQ(asked, c.prompts);
        const QList<QByteArray> now = projectBytes();
        EXPECT_EQ(now[0], loaded[0]) << "the project";
        EXPECT_EQ(now[2], loaded[2]);
        EXPECT_EQ(now[3], loaded[3]);
        EXPECT_EQ(now[1] != loaded[1], c.topWritten);
        EXPECT_EQ(vb::decode(now[1], vb::Encoding::Windows1251).contains("TEXT=Поверхностный монтаж"), c.topWritten);

        // The list starts clean: none of the project's title block, notes or files. Its line
        // "A1,A2" gives a component for each channel.
        EXPECT_EQ(second->lvComp->topLevelItemCount(), 33);
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "");
        EXPECT_EQ(second->txtNotes->toPlainText(), "");
        EXPECT_EQ(Start::arrNotes.join(""), "");
        EXPECT_FALSE(Start::bFromAD);
        EXPECT_TRUE(Start::bFromEX);

        // Its list of elements goes beside the list, named after the list's file, which has no
        // designation, and its code.
        boxes.shown.clear();
        second->tbMain_ButtonClick("pe");
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(workbooksWritten(), QStringList({"List/Amplifier ПЭ3.xlsx", "List/Amplifier.xlsx"}));
        xl::Worksheet* sheet = Spreadsheet::xlRunning.ActiveSheet();
        ASSERT_TRUE(sheet);
        const QString text = cellsText(*sheet);
        // The list's own executions print; the project's document code does not.
        EXPECT_TRUE(text.contains("Переменные данные для исполнений")) << text.toStdString();
        EXPECT_FALSE(text.contains("АБВГ.468179.001 ПЭ3")) << text.toStdString();

        // "Выход" on the unedited list asks nothing and leaves no window, the watcher ending the run.
        boxes.shown.clear();
        second->mnuFileExit->trigger();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_FALSE(frmMain::Loaded());
        frmEnd* watcher = frmEnd::Load();
        QSignalSpy ends(watcher, &frmEnd::programEnds);
        watcher->secondLook();
        EXPECT_FALSE(frmMain::Loaded());
        EXPECT_EQ(ends.count(), 1);
        EXPECT_EQ(projectBytes(), now);
        for (QWidget* form : Forms::loaded())
            delete form;
    }
}

// "Отмена" in the old window's question keeps it and its design; a later "Отмена" of the dialog
// shows it again with its title block, which the choices made meanwhile have not touched.
TEST_F(NextDesign, CancelKeepsTheOldWindowWithItsOwnDesign) {
    frmMain* first = loadExample();
    ASSERT_TRUE(first);
    edit(first, "R1", first->txtAddit, QStringLiteral("Поверхностный монтаж"));
    const QList<QByteArray> loaded = projectBytes();
    first->mnuFileLoad->trigger();
    frmLoad* dialog = frmLoad::Loaded();
    boxes.shown.clear();
    boxes.answers = {vb::vbCancel};
    loadList(dialog, copyList());
    EXPECT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(frmMain::Loaded(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3");
    EXPECT_TRUE(Start::bFromAD);
    EXPECT_TRUE(first->AttrIsChanged());
    EXPECT_EQ(projectBytes(), loaded);
}

// A load that cannot start (no DxDesigner to read from) keeps the loaded project: the box says why,
// the dialog stays, and Cancel brings the window back as it was.
TEST_F(NextDesign, ALoadThatCannotStartKeepsTheLoadedProject) {
    frmMain* first = loadExample();
    ASSERT_TRUE(first);
    const QString title = first->windowTitle();
    const int rows = first->lvComp->topLevelItemCount();
    first->mnuFileLoad->trigger();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    dialog->tsLoad->setCurrentIndex(1);
    boxes.shown.clear();
    QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(), QStringList({"Нет доступа к DxDesigner"}));
    EXPECT_EQ(frmMain::Loaded(), first);
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), title);
    EXPECT_EQ(first->lvComp->topLevelItemCount(), rows);
    EXPECT_TRUE(Start::bFromAD);
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3");
}

// Sheets named by absolute paths, in a folder other than the project's, are found where they are.
TEST_F(NextDesign, AbsoluteDocumentPathsAreTakenAsTheyStand) {
    copyExample();
    QDir(root.path()).mkpath("Project");
    const QString sheets = root.path() + "/Example/";
    QByteArray project = bytes(sheets + "Amplifier.PrjPcb");
    for (const char* name : {"Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        project.replace(QByteArray("DocumentPath=") + name, "DocumentPath=" + sheets.toLocal8Bit() + name);
    const QString moved = root.path() + "/Project/Amplifier.PrjPcb";
    QFile file(moved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(project);
    file.close();
    frmMain* main = loadDesign(moved);
    ASSERT_TRUE(main);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 32);
}

// The README's road in order: the example's list of elements written twice (the second beside the
// first as " (2)"), then File > Load and the Excel example opened with "Открыть книгу…". The list
// opened heads the tab, alone ticked, also after "Обновить"; the documents written stay there to
// compare with; "Загрузить" loads the list opened, not a document the program wrote.
TEST_F(NextDesign, ExcelListOpenedAfterTheDocumentsIsTheOneLoaded) {
    frmMain* first = loadExample();
    ASSERT_TRUE(first);
    first->tbMain_ButtonClick("pe");
    first->tbMain_ButtonClick("pe");
    EXPECT_EQ(workbooksWritten(),
              QStringList({"Example/АБВГ.468179.001 ПЭ3 (2).xlsx", "Example/АБВГ.468179.001 ПЭ3.xlsx"}));

    first->mnuFileLoad->trigger();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->tsLoad->setCurrentIndex(4);
    // Before a list is opened the two documents are what the running spreadsheet holds.
    EXPECT_TRUE(dialog->chkExcelFN[0]->text().startsWith("АБВГ.468179.001 ПЭ3"));
    sys::OpenFileRecorder files;
    files.answers = {copyList()};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    for (const bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after Обновить" : "opened");
        if (refreshed) QTest::mouseClick(dialog->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialog->chkExcelFN[0]->text(), "Amplifier.xlsx\r\nЛист ПЭ3");
        EXPECT_TRUE(dialog->chkExcelFN[0]->isChecked());
        EXPECT_TRUE(dialog->chkExcelFN[1]->text().startsWith("АБВГ.468179.001 ПЭ3"));
        EXPECT_FALSE(dialog->chkExcelFN[1]->isChecked());
        EXPECT_EQ(dialog->cmdLoad->text(), "&Загрузить");
    }
    // A document written stays choosable: ticking it turns the button to a comparison and back.
    QTest::mouseClick(dialog->chkExcelFN[1], Qt::LeftButton);
    EXPECT_EQ(dialog->cmdLoad->text(), "&С р а в н и т ь");
    QTest::mouseClick(dialog->chkExcelFN[1], Qt::LeftButton);
    EXPECT_TRUE(dialog->chkExcelFN[0]->isChecked());
    EXPECT_EQ(dialog->cmdLoad->text(), "&Загрузить");

    boxes.shown.clear();
    QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    frmMain* second = frmMain::Loaded();
    ASSERT_TRUE(second && second != first);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(second->windowTitle().contains("   Amplifier.xlsx   ")) << second->windowTitle().toStdString();
    EXPECT_EQ(second->lvComp->topLevelItemCount(), 33);
    EXPECT_EQ(second->stBar.value("all")->text(), "Всего 33");
    // Every designator once: the formed list's functional group A1 with its channel components
    // would come as one record per line of its own.
    QStringList refDeses;
    for (int i = 0; i < second->lvComp->topLevelItemCount(); ++i)
        refDeses << second->lvComp->topLevelItem(i)->text(0);
    EXPECT_EQ(refDeses.removeDuplicates(), 0);
    EXPECT_TRUE(refDeses.contains("DA1")) << refDeses.join(' ').toStdString();
}

// The README's two examples are one design: the Excel example opened in the load dialog of the
// Altium example's window, the dialog left with "Отмена", File > "Сравнить с документом Excel..."
// compares them and the compare window finds every row the same.
TEST_F(NextDesign, TheExcelExampleIsTheListOfTheAltiumExample) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    main->mnuFileLoad->trigger();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->tsLoad->setCurrentIndex(4);
    sys::OpenFileRecorder files;
    files.answers = {copyList()};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    ASSERT_TRUE(main->isVisible());

    boxes.shown.clear();
    main->mnuCompare->trigger();
    frmCompare* window = frmCompare::Loaded();
    ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    // The rows the window marks, with both texts, for the message.
    QStringList differing;
    for (int i = 0; i < window->lvCompare->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = window->lvCompare->topLevelItem(i);
        if (row->font(1).bold()) differing << row->text(0) + ": " + row->text(1) + " / " + row->text(2);
    }
    EXPECT_EQ(window->lvCompare->topLevelItemCount(), 31); // the channels A1 and A2 a row each
    EXPECT_EQ(window->lblDifferencesCount->text().trimmed().toStdString(), "Несовпадающих записей — 0")
        << differing.join('\n').toStdString();
    window->findChild<QAction*>("mnuExit")->trigger();
}

// A list the reader refuses opens no window: the dialog stays with the reader's reason.
TEST_F(NextDesign, RefusedListOpensNoWindow) {
    withDatabase();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    dialog->tsLoad->setCurrentIndex(4);
    sys::OpenFileRecorder files;
    files.answers = {copyList()};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    // No column headings on any sheet of the book.
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    for (const auto& sheet : book->sheets())
        for (int c = 1; c <= sheet->UsedRange().Columns().Count(); ++c)
            sheet->Cells(1, c).setValue(QString());
    boxes.shown.clear();
    QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts().front().startsWith("Документ с элементами схемы не обнаружен: "))
        << boxes.prompts().front().toStdString();
    EXPECT_FALSE(frmMain::Loaded());
    EXPECT_TRUE(dialog->isVisible());
}

// A design without a component: every document button says so once and writes nothing.
TEST_F(NextDesign, DesignWithoutComponentsGeneratesNothing) {
    QDir(root.path()).mkpath("Empty");
    QFile sheet(root.path() + "/Empty/Empty.SchDoc");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0|WEIGHT=1\r\n"
                "|RECORD=31|FONTIDCOUNT=1|SIZE1=10|FONTNAME1=Times New Roman\r\n");
    sheet.close();
    frmMain* main = loadDesign(sheet.fileName());
    ASSERT_TRUE(main);
    ASSERT_EQ(main->lvComp->topLevelItemCount(), 0);
    const QStringList none{"В загруженной схеме нет компонентов: документ не создан."};
    const std::function<void()> commands[] = {
        [&] { main->tbMain_ButtonClick("pe"); },
        [&] { main->tbMain_ButtonClick("sp"); },
        [&] { main->tbMain_ButtonClick("vp"); },
        [&] { main->mnuFileWindchill->trigger(); },
    };
    for (const auto& command : commands) {
        boxes.shown.clear();
        command();
        EXPECT_EQ(boxes.prompts(), none);
    }
    EXPECT_EQ(Spreadsheet::xlRunning.Workbooks().Count(), 0);
    EXPECT_TRUE(workbooksWritten().isEmpty()) << workbooksWritten().join(' ').toStdString();
}

} // namespace
