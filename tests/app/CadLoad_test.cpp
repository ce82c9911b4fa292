// The roads through the CAD programs: the fake that ZELT_CAD_FAKE describes comes in at start-up,
// the load dialog offers its P-CAD windows and its DxDesigner project, and a load reads the design
// through the reader of the chosen source.
#include "StartSupport.h"

#include "model/clsComponentSCH.h"
#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

const char* const kPcad = R"({"pcad": {"sch": {"name": "C:\\P-CAD\\%1", "attributes": [["OBOZ", "АБВГ.468157.003ПЭ3"]],
    "components": [{"id": 1, "refdes": "R1", "attributes": [["Title", "Резистор"]], "symbols": [{"text": "R1*", "pair": [1, 0]}]},
                   {"id": 2, "refdes": "C1", "attributes": [["Title", "Конденсатор"]], "symbols": [{"text": "C1", "pair": [2, 0]}]},
                   {"id": 3, "refdes": "DA1", "attributes": [["Title", "Микросхема"]], "symbols": [{"text": "DA1", "pair": [3, 0]}]}]}}})";

const char* const kDx = R"({"dxdesigner": {"project": "/home/u/Усилитель.prj", "activeBoard": "MAIN",
    "boards": [{"name": "SPARE", "root": "spare"}, {"name": "MAIN", "root": "top"}],
    "schematics": [{"name": "top", "sheets": [{"name": "1", "attributes": [["@SHEET", "1"]], "components": [
        {"symbol": "RES", "attributes": [["Ref Designator", "R1"], ["Title", "Резистор"]]},
        {"symbol": "RES", "attributes": [["Ref Designator", "R2"], ["Title", "Резистор"]]}]}]},
      {"name": "spare", "sheets": []}]}})";

class CadLoad : public StartTest {
protected:
    CadLoad() { cad::UninstallFake(); }
    ~CadLoad() override {
        qunsetenv("ZELT_CAD_FAKE");
        cad::UninstallFake();
    }

    // The description in a file beside the program, named by ZELT_CAD_FAKE.
    QString describe(const QByteArray& description) {
        const QString path = appPath + QStringLiteral("/cad.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(description);
        qputenv("ZELT_CAD_FAKE", path.toUtf8());
        return path;
    }
    // The start-up, then the tab of the source (1 to 5).
    frmLoad* start(int tab) {
        withDatabase();
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        if (dialog) dialog->tsLoad->setCurrentIndex(tab - 1);
        return dialog;
    }
    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static QStringList designators(const frmMain* main) {
        QStringList texts;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            texts << main->lvComp->topLevelItem(i)->text(0);
        return texts;
    }
};

TEST_F(CadLoad, PcadWindowOfTheFakeLoadsThroughTheBridge) {
    describe(QString::fromUtf8(kPcad).arg("Блок.sch").toUtf8());
    frmLoad* dialog = start(4);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(lines(dialog->lstFiles), QStringList({"P-CAD 2006 Schematic - Блок.sch"}));
    EXPECT_EQ(Start::arrPcadWindows[0][1], "18000");
    EXPECT_EQ(Start::arrPcadWindows[0][2], "sch");

    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(Start::bFromPC);
    EXPECT_TRUE(main->windowTitle().contains("   P-CAD 2006 Schematic - Блок.sch   "));
    EXPECT_EQ(designators(main), QStringList({"C1", "DA1", "R1"}));
    EXPECT_EQ(main->stBar.value("all")->text(), "Всего 3");
    const cad::FakeCad* fake = cad::InstalledFake();
    EXPECT_EQ(fake->DbxOpens(), fake->DbxCloses());
}

TEST_F(CadLoad, PcadWriteBackGoesIntoTheChosenWindowsDesignAndSavesIt) {
    describe(QString::fromUtf8(kPcad).arg("Блок.sch").toUtf8());
    frmLoad* dialog = start(4);
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const auto attributesOfR1 = [] {
        QStringList texts;
        for (const auto& [name, value] : cad::InstalledFake()->PcadDesignOf("sch")->components[0].attributes)
            texts << name + "=" + value;
        return texts;
    };
    QTreeWidgetItem* r1 = main->lvComp->findItems("R1", Qt::MatchExactly).value(0);
    ASSERT_TRUE(r1);
    main->lvComp->setCurrentItem(r1);
    main->lvComp_ItemClick(r1);
    main->txtAddit->setText("Поверхностный монтаж");
    QTest::keyClick(main->txtAddit, Qt::Key_Return);
    // A card value of C1 edited as the card grid stores it.
    for (const auto& comp : Common::arrComponents) {
        if (!comp || comp->RefDes != "C1") continue;
        CardFlags flags{};
        CardProps values = comp->GetSchPropsByIndexVN(0, flags);
        values[4] = "3,3 В";
        comp->SetSchPropsByIndexVN(values, 0);
    }

    // The window chosen at loading is gone (another handle): nothing is written.
    const auto handle = Start::hPcadWnd;
    Start::hPcadWnd = handle + 1;
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(boxes.prompts(),
              QStringList({"Окно \"" + Start::sEcadWindowTitle + "\" для выгрузки данных не найдено."}));
    EXPECT_EQ(attributesOfR1(), QStringList({"Title=Резистор"}));
    // Closing offers the write-back, which is refused the same way: the window stays with its edits.
    boxes.shown.clear();
    boxes.answers = {vb::vbYes, vb::vbOK};
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes.prompts().size(), 2) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts()[1], "Окно \"" + Start::sEcadWindowTitle + "\" для выгрузки данных не найдено.");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->AttrIsChanged());

    Start::hPcadWnd = handle;
    boxes.shown.clear();
    boxes.answers = {vb::vbOK, vb::vbYes};
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(boxes.prompts(), QStringList({"Изменено:\r\n    атрибутов документа — 0\r\n    компонентов — 2\r\n"
                                            "        атрибутов компонентов — 2",
                                            "Сохранить файл?"}));
    EXPECT_EQ(attributesOfR1(), QStringList({"Title=Резистор", "Addit=Поверхностный монтаж"}));
    const auto& c1 = cad::InstalledFake()->PcadDesignOf("sch")->components[1].attributes;
    EXPECT_EQ(c1.value(1), (std::array<QString, 2>{"4_InSch", "3,3 В"}));
    EXPECT_EQ(cad::InstalledFake()->PcadDesignOf("sch")->saves, 1);
    EXPECT_FALSE(main->AttrIsChanged());
    const cad::FakeCad* fake = cad::InstalledFake();
    EXPECT_EQ(fake->DbxOpens(), fake->DbxCloses());
}

TEST_F(CadLoad, UnsavedPcadDesignSaysSoAndStaysInTheDialog) {
    describe(QString::fromUtf8(kPcad).arg("Untitled1").toUtf8());
    frmLoad* dialog = start(4);
    ASSERT_TRUE(dialog);
    for (int round = 0; round < 2; ++round) {
        boxes.shown.clear();
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_EQ(boxes.prompts(), QStringList({"IsPcadOpen: Файл sch не доступен",
                                                "Если отображается окошко \"P-CAD DBX\", сначала закройте его."}));
        EXPECT_EQ(frmMain::Loaded(), nullptr);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(CadLoad, DescriptionThatCannotBeInstalledIsNamedAndTheStartGoesOn) {
    const QString path = describe(R"({"pcad": {"sch": {"name": 1}}})");
    frmLoad* dialog = start(4);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, path + ", pcad.sch.name: a text expected");
    EXPECT_EQ(cad::InstalledFake(), nullptr);
    EXPECT_EQ(lines(dialog->lstFiles), QStringList({""}));
}

TEST_F(CadLoad, AsteriskButtonOpensTheToolInPlaceOfTheDialog) {
    describe(QString::fromUtf8(kPcad).arg("Блок.sch").toUtf8());
    frmLoad* dialog = start(4);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->cmdAster->isEnabled());
    QTest::mouseClick(dialog->cmdAster, Qt::LeftButton);
    EXPECT_FALSE(frmLoad::Loaded());
    frmAster* tool = nullptr;
    for (QWidget* form : Forms::loaded())
        if (auto* found = qobject_cast<frmAster*>(form)) tool = found;
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(Start::sPcadApp, "sch");
    QTest::mouseClick(tool->cmdAster, Qt::LeftButton);
    EXPECT_EQ(cad::InstalledFake()->PcadDesignOf("sch")->components[0].symbols[0].text, "R1");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

TEST_F(CadLoad, DxDesignerBoardOfTheDialogIsLoaded) {
    frmLoad* dialog = start(2);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->lblProjPath->text(), "Нет доступа к DxDesigner");

    // The program comes up later: Refresh finds it.
    QString error;
    ASSERT_TRUE(cad::InstallFakeText(kDx, "t", error)) << error.toStdString();
    QTest::mouseClick(dialog->cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(dialog->lblProjPath->text(), "/home/u/Усилитель.prj");
    EXPECT_EQ(dialog->lblProject->text(), "Усилитель");
    EXPECT_EQ(dialog->cboBoard->count(), 2);
    EXPECT_EQ(dialog->cboBoard->currentText(), "MAIN");
    EXPECT_EQ(dialog->lblSchematic->text(), "top");
    EXPECT_TRUE(dialog->fraLoad[2]->isHidden());

    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(main->windowTitle().contains("   Усилитель > MAIN > top   "));
    EXPECT_EQ(designators(main), QStringList({"R1", "R2"}));
}

TEST_F(CadLoad, OrCadEntryFindsNoComponents) {
    ASSERT_TRUE(start(1));
    Start::bFromOC = true;
    Start::ffnOC = root.path() + QStringLiteral("/Board.exp");
    frmMain* main = frmMain::Load();
    EXPECT_EQ(boxes.prompts(), QStringList({"Компоненты с БЦО по ЕСКД не найдены"}));
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 0);
}

} // namespace
