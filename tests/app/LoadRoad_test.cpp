// The road of a user: the start-up shows the load dialog, the example design is chosen on the
// Altium tab and loaded into the main window, and the window goes back to the dialog and closes.
#include "StartSupport.h"

#include "common/FullDisk.h"

#include "core/API.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/VariantList.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"
#include "platform/vb/VbTextFile.h"
#include "ui/DropDownCombo.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <functional>

namespace {

class LoadRoad : public StartTest {
protected:
    frmLoad* start() {
        withDatabase();
        Start::Main();
        return frmLoad::Loaded();
    }
    // Chooses the Altium tab, types the path and presses Enter.
    frmMain* load(frmLoad* dialog, const QString& path) {
        dialog->tsLoad->setCurrentIndex(0);
        dialog->txtPath[1]->clear();
        QTest::keyClicks(dialog->txtPath[1], path);
        QTest::keyClick(dialog, Qt::Key_Return);
        return frmMain::Loaded();
    }
    QString panel(frmMain* main, const char* key) { return main->stBar.value(QString::fromLatin1(key))->text(); }
    static bool redBold(const QWidget* w) {
        return w->font().bold() && w->palette().color(QPalette::Text) == QColor(Qt::red);
    }
};

TEST_F(LoadRoad, ExampleLoadsIntoTheMainWindow) {
    frmLoad* dialog = start();
    ASSERT_TRUE(dialog);
    frmMain* main = load(dialog, copyExample());
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(),
              "Зельт " + Start::sVersion + "   Amplifier.PrjPcb   Пользователь: " + Start::sUser + " [Администратор]");

    QTreeWidget* list = main->lvComp;
    ASSERT_EQ(list->topLevelItemCount(), 32);
    for (int i = 1; i < 32; ++i)
        EXPECT_LE(list->topLevelItem(i - 1)->text(11), list->topLevelItem(i)->text(11)) << i;
    // Every row finds its component by its tag and by its key.
    for (int i = 0; i < 32; ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        const auto& comp = Common::arrComponents.at(row->data(0, Qt::UserRole).toString().toInt());
        EXPECT_EQ(main->rowByKey(comp->ItemKey()), row);
    }
    EXPECT_EQ(panel(main, "all"), "Всего 32");
    EXPECT_EQ(panel(main, "exc"), "Исключено 0");
    EXPECT_EQ(main->txtLoaded->text(), "32");
    EXPECT_EQ(main->txtUnMounted->text(), "3");
    EXPECT_TRUE(redBold(main->txtUnMounted));
    EXPECT_EQ(list->columnWidth(1), API::TwipsToPixelsX(700));
    EXPECT_EQ(main->cboCard->itemText(1), "  3    Перечень составных частей, имеющих собственные КРР");
    EXPECT_TRUE(main->tbMain->isEnabled());
    EXPECT_FALSE(main->lblState->isVisible());
    // The arrows move the row, and the editor follows.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(main->lblRefDes->text(), list->topLevelItem(1)->text(0));

    // C4 is not fitted in one variant only: listing it changes nothing, so closing asks nothing.
    for (const auto& comp : Common::arrComponents) {
        if (comp && comp->RefDes == u"C4") {
            EXPECT_EQ(comp->aNote(), "<02>Не устанавливается</02>");
        }
    }
    const int frame = main->frameGeometry().width() - main->width();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    const QStringList place = setting("FormPositionLast").split(',');
    ASSERT_EQ(place.size(), 4);
    // The default place, as far as the screen has room for it and the window's frame.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = std::min(API::TwipsToPixelsX(13776.6), screen.width() - frame);
    EXPECT_EQ(place[0], QString::number(qRound(API::PixelsToTwipsY(API::TwipsToPixelsY(8700)))));
    EXPECT_EQ(place[3], QString::number(qRound(API::PixelsToTwipsX(width))));
    EXPECT_EQ(place[1], QString::number(qRound(API::PixelsToTwipsX((screen.width() - frame - width) / 2))));
}

// A settings file with a 10 MB line costs the load of the example about what reading and writing
// it once costs: the file is read once, not at every setting, and the path history is written
// once. The work is counted in the bytes the process reads and writes, which a loaded machine
// does not change.
TEST_F(LoadRoad, ALongSettingsLineIsReadAndWrittenOnceByTheLoad) {
    const QString project = copyExample();
    withDatabase();
    const QString ini = vb::settingsFilePath("zelt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    // The bytes this process has read and written so far, as the system counts them.
    const auto io = [] {
        std::array<qint64, 2> counts{-1, -1};
        QFile file(QStringLiteral("/proc/self/io"));
        if (!file.open(QIODevice::ReadOnly)) return counts;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("rchar: ")) counts[0] = line.mid(7).toLongLong();
            if (line.startsWith("wchar: ")) counts[1] = line.mid(7).toLongLong();
        }
        return counts;
    };
    const auto loadIo = [&](const QByteArray& settings) -> std::array<qint64, 2> {
        if (!testing_support::putFile(ini, settings)) return {-1, -1};
        const auto before = io();
        Start::Main();
        frmMain* main = load(frmLoad::Loaded(), project);
        const auto after = io();
        for (QWidget* form : Forms::loaded())
            delete form;
        if (!main || before[0] < 0) return {-1, -1};
        return {after[0] - before[0], after[1] - before[1]};
    };
    // The settings a first run leaves, then the same with a 10 MB line among them.
    ASSERT_GE(loadIo("[Settings]\nLastLoadECAD=1\n")[0], 0);
    const QByteArray usualSettings = testing_support::fileBytes(ini);
    QByteArray longSettings = usualSettings;
    constexpr qint64 longLine = 10 * 1024 * 1024;
    longSettings.insert(longSettings.indexOf('\n') + 1, "Recent0=" + QByteArray(longLine, 'x') + '\n');
    const auto usual = loadIo(usualSettings);
    const auto withLongLine = loadIo(longSettings);
    ASSERT_GE(usual[0], 0);
    ASSERT_GE(withLongLine[0], 0);
    EXPECT_LT(withLongLine[0] - usual[0], 2 * longLine) << "bytes read beyond the usual load";
    EXPECT_LT(withLongLine[1] - usual[1], 2 * longLine) << "bytes written beyond the usual load";
}

TEST_F(LoadRoad, TypedPathStaysRedUntilItNamesAFileThenHeadsTheHistory) {
    frmLoad* dialog = start();
    const QString path = copyExample();
    dialog->tsLoad->setCurrentIndex(0);
    QLineEdit* box = dialog->txtPath[1];
    // The text box covers the edit part of its drop-down box.
    EXPECT_EQ(box->geometry(), dialog->cbPath[1]->lineEdit()->geometry());
    QTest::keyClicks(box, path.left(path.size() - 3));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(dialog->chkEcadFN[1]->text(), "Схема: файл не выбран");
    EXPECT_EQ(setting("LastPathFileAD0"), "");
    QTest::keyClicks(box, path.right(3));
    EXPECT_NE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(dialog->chkEcadFN[1]->text(), "Amplifier.PrjPcb");
    EXPECT_EQ(setting("LastPathFileAD0"), path);
    EXPECT_EQ(setting("LastLoadECAD"), "1");
    EXPECT_EQ(setting("AttributeName0"), "TitAD");
}

// The path box is reached as a user reaches it: by a click into it and by Tab from the check box
// above it; typing then goes into it.
TEST_F(LoadRoad, PathBoxTakesTypingWhenClickedOrTabbedInto) {
    frmLoad* dialog = start();
    const QString path = copyExample();
    dialog->tsLoad->setCurrentIndex(0);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QLineEdit* box = dialog->txtPath[1];
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"click", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); }},
        {"Tab",
         [&] {
             dialog->chkEcadFN[1]->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
    };
    for (const auto& [road, reach] : roads) {
        dialog->cmdLoad->setFocus(Qt::OtherFocusReason);
        box->clear();
        reach();
        ASSERT_EQ(QApplication::focusWidget(), box) << road;
        QTest::keyClicks(QApplication::focusWidget(), path);
        EXPECT_EQ(box->text(), path) << road;
        EXPECT_EQ(dialog->chkEcadFN[1]->text(), "Amplifier.PrjPcb") << road;
    }
}

// With the last place as the start place, the window opens where it was closed, frame and all,
// and closing it again stores the same place: it never creeps at each start.
TEST_F(LoadRoad, WindowOpensWhereItWasClosed) {
    withDatabase();
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("FormPositionStartUp"),
                    QStringLiteral("1"));
    frmMain* main = loadExample(false);
    ASSERT_TRUE(main);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint frame = screen.topLeft() + QPoint(120, 90);
    // Small enough that the place fits the screen as it is.
    main->resize(560, 470);
    main->move(frame);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->frameGeometry().topLeft(), frame);
    const QSize inside = main->size();
    ASSERT_TRUE(main->close());
    const QString stored = setting("FormPositionLast");
    for (int start = 0; start < 2; ++start) {
        main = loadExample(false);
        ASSERT_TRUE(main);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->frameGeometry().topLeft(), frame) << start;
        EXPECT_EQ(main->size(), inside) << start;
        ASSERT_TRUE(main->close());
        EXPECT_EQ(setting("FormPositionLast"), stored) << start;
    }
}

TEST_F(LoadRoad, BadPathsStayInTheDialog) {
    frmLoad* dialog = start();
    const QString folder = root.path();
    struct Case {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {"", "Файл не задан."},
        {folder, "Файл\r\n" + folder + "\r\nне найден."},
        {folder + "/Amplifer.PrjPcb", "Файл\r\n" + folder + "/Amplifer.PrjPcb\r\nне найден."},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        EXPECT_EQ(load(dialog, c.path), nullptr) << c.path.toStdString();
        EXPECT_EQ(boxes.prompts(), QStringList({c.message}));
        EXPECT_TRUE(dialog->isVisible());
    }
}

// The example with Cyrillic sheet names, loaded from the dialog: the project names its power sheet
// in a UTF-8 line among its lines in the code page and in other letters, the file on disk has its
// "й" decomposed as a Mac writes it; the top sheet read alone names its channel sheet in the code
// page. Every sheet is read, without a box.
TEST_F(LoadRoad, SheetsWithCyrillicNamesLoadWithoutABox) {
    const QString project = copyExample();
    const QString folder = root.path() + "/Example/";
    const auto replaceIn = [&folder](const QString& file, const QByteArray& from, const QByteArray& to) {
        QFile f(folder + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        ASSERT_TRUE(bytes.contains(from));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.replace(from, to));
    };
    ASSERT_TRUE(QFile::rename(folder + "Power.SchDoc",
                              folder + QString("Входной каскад.SchDoc").normalized(QString::NormalizationForm_D)));
    replaceIn("Amplifier.PrjPcb", "DocumentPath=Power.SchDoc", "DocumentPath=входной КАСКАД.SchDoc");
    ASSERT_TRUE(QFile::rename(folder + "Top.SchDoc", folder + "Усилитель.SchDoc"));
    ASSERT_TRUE(QFile::rename(folder + "Channel.SchDoc", folder + "Канал.SchDoc"));
    replaceIn("Усилитель.SchDoc", "TEXT=Channel.SchDoc",
              "TEXT=" + vb::encode("канал.schdoc", vb::Encoding::Windows1251));
    replaceIn("Amplifier.PrjPcb", "Channel.SchDoc", vb::encode("Канал.SchDoc", vb::Encoding::Windows1251));
    replaceIn("Amplifier.PrjPcb", "Top.SchDoc", vb::encode("Усилитель.SchDoc", vb::Encoding::Windows1251));

    frmLoad* dialog = start();
    const struct {
        QString design;
        int rows;
    } cases[] = {{project, 32}, {folder + "Усилитель.SchDoc", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design.toStdString());
        boxes.shown.clear();
        // Typed as a paste types it: the test's keys are Latin.
        dialog->tsLoad->setCurrentIndex(0);
        dialog->txtPath[1]->setText(c.design);
        QTest::keyClick(dialog, Qt::Key_Return);
        frmMain* main = frmMain::Loaded();
        ASSERT_TRUE(main);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(main->lvComp->topLevelItemCount(), c.rows);
        main->mnuFileLoad_Click();
    }
}

TEST_F(LoadRoad, UnreadableDesignGivesTheReadersMessageAndNoComponents) {
    frmLoad* dialog = start();
    QFile broken(root.path() + "/Broken.SchDoc");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a schematic\r\n");
    broken.close();
    frmMain* main = load(dialog, broken.fileName());
    ASSERT_TRUE(main);
    EXPECT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 0);
    EXPECT_EQ(main->stBar.value("all")->text().left(5), "Всего");
    EXPECT_TRUE(main->tbMain->isEnabled());
}

TEST_F(LoadRoad, BackToTheDialogAndCancelGivesTheWindowItsOwnDesignBack) {
    frmLoad* dialog = start();
    const QString path = copyExample();
    frmMain* main = load(dialog, path);
    ASSERT_TRUE(main);
    main->mnuFileLoad_Click();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->LoadFromMain());
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "");

    // A choice that stops at a message leaves the old window and its source alone.
    boxes.shown.clear();
    EXPECT_EQ(load(dialog, ""), main);
    EXPECT_EQ(boxes.prompts(), QStringList({"Файл не задан."}));
    EXPECT_TRUE(Start::bFromAD);

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(frmLoad::Loaded());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3");
}

TEST_F(LoadRoad, LoadingAgainAsksTheOldWindowAboutItsChangesFirst) {
    frmLoad* dialog = start();
    const QString path = copyExample();
    frmMain* first = load(dialog, path);
    ASSERT_TRUE(first);
    // A change the old window has not written back.
    Common::arrComponents.at(1)->aAddit(QStringLiteral("Доп"));
    first->mnuFileLoad_Click();
    dialog = frmLoad::Loaded();
    boxes.shown.clear();
    boxes.answers = {vb::vbCancel};
    // Cancel in the old window's question keeps it, and nothing is loaded.
    EXPECT_EQ(load(dialog, path), first);
    boxes.answers = {vb::vbNo};
    frmMain* second = load(dialog, path);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(boxes.prompts().size(), 2);
    EXPECT_EQ(second->lvComp->topLevelItemCount(), 32);
}

TEST_F(LoadRoad, PcadTabWithoutARunningProgramSaysSoOnceAndStays) {
    frmLoad* dialog = start();
    dialog->tsLoad->setCurrentIndex(3);
    ASSERT_EQ(dialog->lstFiles->count(), 1);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, "Программа ECAD недоступна");
    EXPECT_EQ(boxes.shown[0].title, "Зельт");
    EXPECT_EQ(frmMain::Loaded(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(setting("AttributeName0"), "Title");
}

} // namespace

namespace {

// "Открыть книгу…" from the AD tab, where a newcomer stands: the dialog turns to the Excel tab and
// lists the book there, ready to load; cancelled, it stays where it was.
TEST_F(LoadRoad, ABookOpenedFromAnotherTabIsListedOnTheExcelTab) {
    frmLoad* dialog = start();
    dialog->tsLoad->setCurrentIndex(0);
    ASSERT_TRUE(dialog->mnuOpenBook->isEnabled());
    sys::OpenFileRecorder files;
    files.answers = {QString(), QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx")};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    EXPECT_EQ(dialog->tabIndex(), 1);
    dialog->mnuOpenBook->trigger();
    EXPECT_EQ(dialog->tabIndex(), 5);
    EXPECT_TRUE(dialog->chkExcelFN[0]->text().startsWith("Amplifier.xlsx\r\nЛист "))
        << dialog->chkExcelFN[0]->text().toStdString();
    EXPECT_TRUE(dialog->chkExcelFN[0]->isChecked());
    EXPECT_EQ(dialog->cmdLoad->text(), "&Загрузить");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    Spreadsheet::xlRunning.Quit();
}

TEST_F(LoadRoad, ExcelListOpenedIntoTheRunningSpreadsheetLoads) {
    frmLoad* dialog = start();
    dialog->tsLoad->setCurrentIndex(4);
    EXPECT_EQ(dialog->chkExcelFN[0]->text(), "Лист Excel");
    // No workbook open: no empty rows offered, and the way to open one said.
    EXPECT_TRUE(dialog->chkExcelFN[0]->isHidden());
    EXPECT_TRUE(dialog->chkExcelFN[1]->isHidden());
    EXPECT_TRUE(dialog->lblExcelFN->text().contains("Открыть книгу"));
    const QString xls = root.path() + "/Old.xls";
    QFile old(xls);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xD0\xCF\x11\xE0");
    old.close();
    sys::OpenFileRecorder files;
    files.answers = {xls, QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"),
                     QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx")};
    sys::InputBoxRecorder picks;
    dialog->mnuOpenBook->trigger();
    ASSERT_EQ(boxes.shown.size(), 1);
    dialog->mnuOpenBook->trigger();
    // Opening the same book again only activates it.
    dialog->mnuOpenBook->trigger();
    EXPECT_EQ(Spreadsheet::xlRunning.Workbooks().Count(), 1);
    ASSERT_EQ(picks.offeredItems.size(), 1);
    EXPECT_TRUE(dialog->chkExcelFN[0]->text().startsWith("Amplifier.xlsx\r\nЛист "));
    // The list opened is the one to load.
    EXPECT_TRUE(dialog->chkExcelFN[0]->isChecked());
    EXPECT_EQ(dialog->cmdLoad->text(), "&Загрузить");

    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main);
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(main->windowTitle().contains("   Amplifier.xlsx   "));
    // The list's line "A1,A2" gives a component for each channel, the project's repeated sheet one.
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 33);
    // The status bar counts the list's components as for a design.
    EXPECT_EQ(panel(main, "all"), "Всего 33");
    EXPECT_TRUE(main->chkTitle->isHidden());
    // The executions the list's blocks declare are the design's: VD1 is fitted in -01 alone.
    QStringList executions;
    for (const auto& prod : ProductVariants::InUse(DesignState::variants))
        executions << prod[0];
    EXPECT_EQ(executions, QStringList({"01", "02"}));
    Spreadsheet::xlRunning.Quit();
}

} // namespace
