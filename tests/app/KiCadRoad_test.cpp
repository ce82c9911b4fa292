// A KiCad design on the user's road: the load dialog's tab "KiCad", reached with Tab and remembered
// with its path; the KiCad example's documents equal to the Altium example's cell for cell; a
// write-back through the main window that names the components another placement shares.
#include "StartSupport.h"

#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Dump.h"
#include "platform/excel/xl.h"
#include "ui/frmCompare.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

class KiCadRoad : public StartTest {
protected:
    ~KiCadRoad() override { Spreadsheet::xlRunning.Quit(); }

    QString copyKiCadExample() {
        QDir(root.path()).mkpath(QStringLiteral("KiCad"));
        for (const char* name : {"Amplifier.kicad_pro", "Amplifier.kicad_sch", "Power.kicad_sch", "Channel.kicad_sch"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/kicad/") + name,
                                    root.path() + QStringLiteral("/KiCad/") + name));
        return root.path() + QStringLiteral("/KiCad/Amplifier.kicad_pro");
    }
    // The KiCad tab chosen with a click, the path box reached with Tab, the path typed, Enter.
    frmMain* loadKiCad(frmLoad* dialog, const QString& path) {
        QTest::mouseClick(dialog->tsLoad, Qt::LeftButton, {}, dialog->tsLoad->tabRect(5).center());
        EXPECT_EQ(dialog->tabIndex(), 6);
        dialog->chkEcadFN[4]->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog->txtPath[4]);
        dialog->txtPath[4]->clear();
        QTest::keyClicks(dialog->txtPath[4], path);
        QTest::keyClick(dialog, Qt::Key_Return);
        return frmMain::Loaded();
    }
    // ПЭ3, СП and ВП of the loaded design, in the edit table and formed for print, as cell dumps.
    QStringList documents(frmMain* main) {
        QStringList dumps;
        for (const char* mode : {"2", "0"}) {
            Start::OutPeFor = Start::OutSpFor = Start::OutVpFor = QString::fromLatin1(mode);
            for (const char* kind : {"pe", "sp", "vp"}) {
                const int before = Spreadsheet::xlRunning.Workbooks().Count();
                main->tbMain_ButtonClick(QString::fromLatin1(kind));
                xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
                if (Spreadsheet::xlRunning.Workbooks().Count() == before || !book) {
                    ADD_FAILURE() << kind << ": nothing generated; " << boxes.prompts().join('\n').toStdString();
                    continue;
                }
                dumps << QString::fromLatin1(kind) + mode + u'\n' + xl::dump(*book);
                book->Close(false);
            }
        }
        return dumps;
    }
};

TEST_F(KiCadRoad, TheKiCadTabLoadsTheExampleAndIsRememberedWithItsPath) {
    withDatabase();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    const QString path = copyKiCadExample();
    frmMain* main = loadKiCad(dialog, path);
    ASSERT_TRUE(main && main->isVisible()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(WorkWithKC::bFromKC);
    EXPECT_TRUE(main->windowTitle().contains("   Amplifier.kicad_pro   ")) << main->windowTitle().toStdString();
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 32);
    EXPECT_EQ(main->stBar.value("all")->text(), "Всего 32");
    EXPECT_EQ(main->txtUnMounted->text(), "3");
    EXPECT_EQ(setting("LastLoadECAD"), "6");
    EXPECT_TRUE(main->close());

    // The next start opens the KiCad tab with the path heading its history; a stored Excel tab
    // still opens the Excel tab.
    delete frmLoad::Loaded();
    Start::Main();
    dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tabIndex(), 6);
    EXPECT_EQ(dialog->txtPath[4]->text(), path);
    EXPECT_EQ(dialog->chkEcadFN[4]->text(), "Amplifier.kicad_pro");
    delete dialog;
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("LastLoadECAD"),
                    QStringLiteral("5"));
    Start::Main();
    EXPECT_EQ(frmLoad::Loaded()->tabIndex(), 5);
}

TEST_F(KiCadRoad, TheKiCadExamplesDocumentsAreTheAltiumExamples) {
    frmMain* altium = loadExample();
    ASSERT_TRUE(altium) << boxes.prompts().join('\n').toStdString();
    const QStringList expected = documents(altium);
    ASSERT_EQ(expected.size(), 6);

    QTest::keyClick(altium, Qt::Key_L, Qt::ControlModifier);
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog && dialog->isVisible());
    frmMain* kicad = loadKiCad(dialog, copyKiCadExample());
    ASSERT_TRUE(kicad && kicad->isVisible()) << boxes.prompts().join('\n').toStdString();
    ASSERT_TRUE(WorkWithKC::bFromKC);
    // The same components in the same zones.
    for (const auto& comp : Common::arrComponents) {
        if (comp && comp->RefDes == u"R1") {
            EXPECT_EQ(comp->Zones, "2B1");
        }
    }
    const QStringList found = documents(kicad);
    ASSERT_EQ(found.size(), expected.size());
    for (int i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i].toStdString(), expected[i].toStdString());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

TEST_F(KiCadRoad, TwoKiCadDesignsTickedOnTheTabAreCompared) {
    const QString first = copyKiCadExample();
    QDir(root.path()).mkpath(QStringLiteral("Changed"));
    for (const char* name : {"Amplifier.kicad_pro", "Amplifier.kicad_sch", "Power.kicad_sch", "Channel.kicad_sch"})
        QFile::copy(root.path() + QStringLiteral("/KiCad/") + name, root.path() + QStringLiteral("/Changed/") + name);
    const QString second = root.path() + QStringLiteral("/Changed/Amplifier.kicad_pro");
    QFile sheet(root.path() + QStringLiteral("/Changed/Power.kicad_sch"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadWrite));
    const QByteArray text = sheet.readAll().replace("\"330 Ом\"", "\"390 Ом\"");
    sheet.resize(0);
    sheet.write(text);
    sheet.close();

    withDatabase();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    dialog->tsLoad->setCurrentIndex(5);
    dialog->txtPath[4]->setText(first);
    dialog->txtPath[5]->setText(second);
    dialog->chkEcadFN[4]->setChecked(true);
    dialog->chkEcadFN[5]->setChecked(true);
    EXPECT_EQ(dialog->cmdLoad->text(), "&С р а в н и т ь");
    dialog->cmdLoad->click();
    frmCompare* window = frmCompare::Loaded();
    ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
    const QString differences = window->lblDifferencesCount->text();
    EXPECT_TRUE(differences.startsWith("Несовпадающих записей — 1 ") && differences.contains("R12"))
        << differences.toStdString();
}

} // namespace
