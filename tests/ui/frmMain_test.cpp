// The main window without a design source: its busy and ready looks, its placement, the list and
// its load summary filled from hand-made components, and the quick output without a generator.
#include "common/LoadState.h"
#include "core/API.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    MainWindow() {
        Start::bBusy = false;
        Start::bDBConnected = false;
        Start::bFromAD = Start::bFromEX = false;
        Start::RefDesDelim = QStringLiteral("-");
        Common::arrComponents = {nullptr};
    }
    ~MainWindow() override { Common::arrComponents = {nullptr}; }

    // A component that enters every document unless its note says otherwise.
    void add(int id, const QString& refDes, const QString& note = {}) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->CompID(id);
        comp->RefDes = refDes;
        comp->RefDesForSort = refDes;
        comp->aTitle(QStringLiteral("Резистор"));
        comp->aNote(note);
        comp->Index = int(Common::arrComponents.size());
        Common::arrComponents.push_back(comp);
    }
    QStringList summary() const {
        QStringList rows;
        for (int i = 0; i < main.lvLoaded->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = main.lvLoaded->topLevelItem(i);
            rows << row->text(0) + ':' + row->text(1) + ':' + row->text(2).trimmed() + ':' + row->text(3).trimmed();
        }
        return rows;
    }
    static bool shown(const QWidget* w) { return !w->isHidden(); }

    vb::MsgBoxRecorder boxes;
    frmMain main;
};

TEST_F(MainWindow, BusyAndReadyLooks) {
    struct Case {
        bool ready;
        bool card;
        bool busy;
        bool db;
        bool vars; // the group-document view
    };
    const Case cases[] = {
        {false, false, false, true, true}, {true, false, false, true, true},   {true, true, false, true, true},
        {true, false, false, false, true}, {false, false, true, true, true},   {true, false, true, true, true},
        {true, false, false, true, false}, {false, false, false, true, false},
    };
    // Wide enough for every frame, the title block in view; shown, as its inside takes the
    // window's size from the window's layout.
    main.resize(1400, 800);
    main.show();
    Start::ViewTitle = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ready << c.card << c.busy << c.db << c.vars);
        main.mnuViewCard->setChecked(c.card);
        main.mnuViewVars->setChecked(c.vars);
        Start::bBusy = c.busy;
        Start::bDBConnected = c.db;
        main.SetReady(c.ready);
        EXPECT_EQ(shown(main.lblState), !c.ready || c.busy);
        EXPECT_EQ(shown(main.ProgressBar1), !c.ready);
        EXPECT_EQ(main.Timer1->isActive(), !c.ready);
        EXPECT_EQ(main.tbMain->isEnabled(), c.ready);
        EXPECT_EQ(main.mnuFile->menuAction()->isEnabled(), c.ready);
        EXPECT_EQ(shown(main.lvComp), c.ready);
        EXPECT_EQ(shown(main.fraAttr), c.ready);
        EXPECT_EQ(shown(main.fraVars), c.ready && !c.card && c.vars);
        EXPECT_EQ(shown(main.fraRec), c.ready && !c.card);
        EXPECT_EQ(shown(main.fraLoaded), c.ready && !c.card);
        EXPECT_EQ(shown(main.fgCard), c.ready && c.card);
        EXPECT_EQ(shown(main.lblCard), c.ready && c.card);
        EXPECT_EQ(shown(main.fraStamp), c.ready && c.db);
        EXPECT_EQ(shown(main.txtNotes), c.ready);
        EXPECT_FALSE(shown(main.txtCurrVar)); // the variants box is not ticked
    }
    // Without the title view the list takes the whole width: the title block is not shown beside
    // it, and the loaded counts go where the window has no room for them.
    Start::ViewTitle = false;
    main.resize(700, 800);
    main.SetReady(true);
    EXPECT_FALSE(shown(main.fraStamp));
    EXPECT_FALSE(shown(main.fraLoaded));
    EXPECT_TRUE(shown(main.fraRec));
}

TEST_F(MainWindow, StartPlaceFromTheStoredPlace) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const double width = std::min(13776.6, API::PixelsToTwipsX(screen.width()));
    const double height = std::min(8700.0, API::PixelsToTwipsY(screen.height()));
    const std::array<double, 4> centred{height, (API::PixelsToTwipsX(screen.width()) - width) * 0.5,
                                        (API::PixelsToTwipsY(screen.height()) - height) * 0.5, width};
    struct Case {
        const char* startUp;
        const char* last;
        const char* target;
        std::array<double, 4> place;
    };
    const Case cases[] = {
        {"0", "4000,100,200,6000", "", centred},
        {"1", "", "", centred},
        {"1", "4000,100,200", "", centred},
        {"1", "4000,100,200,6000,7", "", centred},
        {"1", "4000,100,200,0", "", centred},
        {"1", "4000,100,200,6000", "", {4000, 100, 200, 6000}},
        {"2", "4000,100,200,6000", "3000,300,400,5000", {3000, 300, 400, 5000}},
        // A place off the screen comes back onto it.
        {"1", "4000,-900,200,6000", "", {4000, 0, 200, 6000}},
    };
    for (const Case& c : cases) {
        Start::FormPositionStartUp = QString::fromLatin1(c.startUp);
        Start::FormPositionLast = QString::fromLatin1(c.last);
        Start::FormPositionTarget = QString::fromLatin1(c.target);
        const auto place = main.StartPlace();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(place[i], c.place[i], 0.5) << c.startUp << " " << c.last << " part " << i;
    }
}

TEST_F(MainWindow, SummaryTellsLettersApartAndCountsTheNotMounted) {
    add(1, "VD1");
    add(2, "V1");
    add(3, "R1", QStringLiteral("Не устанавливается"));
    add(4, "R2", QStringLiteral("не устанавливается"));
    main.FillingListView(1, QString(), 0);
    EXPECT_EQ(main.lvComp->topLevelItemCount(), 4);
    EXPECT_EQ(summary(), QStringList({"VD:1:1:", "V:1:1:", "R:2::2"}));
    EXPECT_EQ(main.txtLoaded->text(), "4");
    EXPECT_EQ(main.txtMounted->text(), "2");
    EXPECT_EQ(main.txtUnMounted->text(), "2");
    EXPECT_TRUE(main.txtUnMounted->font().bold());
    // The note written as the fixed note is taken over; one in small letters is kept as it is.
    EXPECT_EQ(Common::arrComponents[3]->aNote(), "Не устанавливается");
    EXPECT_EQ(Common::arrComponents[4]->aNote(), "не устанавливается");
    EXPECT_EQ(main.lvComp->columnWidth(1), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(MainWindow, CardFormColumnShowsTheFormOfTheListedName) {
    add(1, "R1");
    add(2, "C1");
    Common::arrComponents[2]->aTitle(QStringLiteral("Конденсатор К10-17"));
    QStringList row(34);
    row[0] = QStringLiteral("РЕЗИСТОР");
    row[32] = QStringLiteral("13");
    Start::arrProperties = {row};
    main.FillingListView(1, QString(), 0);
    Start::arrProperties.clear();
    QStringList forms;
    for (int i = 0; i < main.lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = main.lvComp->topLevelItem(i);
        forms << item->text(0) + ':' + item->text(10) + ':' + item->toolTip(0);
    }
    EXPECT_EQ(forms, QStringList({"C1::", "R1:13:13"}));
}

TEST_F(MainWindow, RebuildKeepsTheTopRowAndTheSelection) {
    for (int i = 1; i <= 60; ++i)
        add(i, QStringLiteral("R%1").arg(i, 2, 10, QChar('0')));
    main.resize(900, 700);
    main.show();
    main.FillingListView(1, QString(), 0);
    QTreeWidget* list = main.lvComp;
    list->scrollToItem(list->topLevelItem(20), QAbstractItemView::PositionAtTop);
    list->setCurrentItem(list->topLevelItem(25));
    main.ListViewCompRefresh();
    EXPECT_EQ(list->itemAt(0, 0), list->topLevelItem(20));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(25));
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>({list->topLevelItem(25)}));
    EXPECT_EQ(main.lblRefDes->text(), "R26");
}

TEST_F(MainWindow, ComponentsLeftOutAreReportedInOneBox) {
    add(1, "R1");
    add(1, "R1");
    add(2, "C1");
    add(2, "C2");
    main.FillingListView(1, QString(), 0);
    EXPECT_EQ(main.lvComp->topLevelItemCount(), 2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, "Позиционное обозначение \"R1\" назначено более чем одному компоненту\r\n"
                                     "Компонент \"C2\" не добавлен в список: его ключ ID2 уже занят");
    EXPECT_EQ(main.rowByKey("ID2")->text(0), "C1");
}

TEST_F(MainWindow, ClosingWithChangesAsksByTheSource) {
    add(1, "R1");
    Common::arrComponents[1]->aNote(QStringLiteral("Не устанавливается"));
    main.show();
    // An Excel list takes nothing back: close and lose the changes, or stay.
    Start::bFromEX = true;
    boxes.answers = {vb::vbNo, vb::vbYes};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.close());
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].prompt,
              "Один или несколько атрибутов были изменены.\r\nЗакрыть окно без сохранения изменений?");
    EXPECT_EQ(boxes.shown[0].buttons, vb::vbExclamation + vb::vbYesNo);
    // A design source is asked whether to write them back; Cancel keeps the window.
    Start::bFromEX = false;
    Start::bFromAD = true;
    main.show();
    boxes.shown.clear();
    boxes.answers = {vb::vbCancel};
    EXPECT_FALSE(main.close());
    EXPECT_EQ(boxes.prompts(),
              QStringList({"Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в схеме?"}));
    EXPECT_EQ(boxes.shown[0].buttons, vb::vbExclamation + vb::vbYesNoCancel);
}

TEST_F(MainWindow, QuickOutputWithoutAGeneratorSaysSo) {
    for (const char* key : {"pe", "sp", "vp", "kr"})
        main.tbMain_ButtonClick(QString::fromLatin1(key));
    EXPECT_EQ(boxes.prompts(), QStringList(4, "Генерация документов недоступна"));
}

// F5 with edits not yet written into the design asks before reading it anew: No keeps the edits
// and the list as they are, Yes reads the design again. Without edits F5 reads it at once.
TEST_F(MainWindow, RefreshWithUnwrittenEditsAsksFirst) {
    QTemporaryDir dir;
    vb::TextFile sheet;
    sheet.lines = {"|HEADER=Protel for Windows - Schematic Capture ASCII File Version 5.0|WEIGHT=4",
                   "|RECORD=31|SHEETSTYLE=0", "|RECORD=1|LIBREFERENCE=RES|CURRENTPARTID=1",
                   "|RECORD=34|OWNERINDEX=1|LOCATION.X=1|LOCATION.Y=1|TEXT=R1|NAME=Designator",
                   "|RECORD=41|OWNERINDEX=1|NAME=Title|TEXT=Резистор"};
    test::resetLoad();
    Start::ffnAD = dir.filePath("s.SchDoc");
    sheet.write(Start::ffnAD);
    Start::bFromAD = true;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.UpdateData();
    // The component of the list's one row.
    const auto r1 = [&] {
        return Common::arrComponents.at(size_t(main.lvComp->topLevelItem(0)->data(0, Qt::UserRole).toString().toInt()));
    };
    ASSERT_EQ(main.lvComp->topLevelItemCount(), 1) << boxes.prompts().join('\n').toStdString();
    ASSERT_EQ(r1()->RefDes, "R1");
    const auto edit = [&] {
        main.lvComp_ItemClick(main.lvComp->topLevelItem(0));
        main.txtAddit->setText(QStringLiteral("Поверхностный монтаж"));
        QTest::keyClick(main.txtAddit, Qt::Key_Return);
        ASSERT_TRUE(main.AttrIsChanged());
    };
    ASSERT_NO_FATAL_FAILURE(edit());
    const std::shared_ptr<clsComponentSCH> edited = r1();
    const QString asked = "Изменения, внесённые после загрузки, не записаны и при обновлении будут потеряны.\r\n"
                          "Обновить и отказаться от изменений?";
    boxes.shown.clear();
    boxes.answers = {vb::vbNo};
    QTest::keyClick(&main, Qt::Key_F5);
    EXPECT_EQ(boxes.prompts(), QStringList{asked});
    EXPECT_EQ(boxes.shown.value(0).buttons, vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2);
    EXPECT_EQ(r1(), edited);
    EXPECT_EQ(r1()->aAddit(), "Поверхностный монтаж");
    EXPECT_TRUE(main.AttrIsChanged());

    boxes.shown.clear();
    boxes.answers = {vb::vbYes};
    QTest::keyClick(&main, Qt::Key_F5);
    EXPECT_EQ(boxes.prompts(), QStringList{asked});
    EXPECT_NE(r1(), edited);
    EXPECT_EQ(r1()->aAddit(), "");
    EXPECT_FALSE(main.AttrIsChanged());

    // Nothing to lose: read again without a word.
    boxes.shown.clear();
    const std::shared_ptr<clsComponentSCH> loaded = r1();
    QTest::keyClick(&main, Qt::Key_F5);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_NE(r1(), loaded);
    Start::bFromAD = false;
}

} // namespace
