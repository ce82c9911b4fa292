// A KiCad design on the user's road: the load dialog's tab "KiCad", reached with Tab and remembered
// with its path; the KiCad example's documents equal to the Altium example's cell for cell; a
// write-back through the main window that names the components another placement shares.
#include "StartSupport.h"

#include "common/FullDisk.h"
#include "import/KiCadTestSupport.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithKC.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Dump.h"
#include "platform/excel/xl.h"
#include "ui/CompColumns.h"
#include "ui/EditorLook.h"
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

// A resistor whose Title field is gone: the load titles it by its letter and says so once, the
// editor shows the title in weak ink, nothing is unsaved until Enter applies it, and the write-back
// then adds that one field and nothing else.
TEST_F(KiCadRoad, AMadeTitleIsAProposalUntilAppliedThenOnlyItIsWritten) {
    const QString project = copyKiCadExample();
    const QString sheetPath = root.path() + QStringLiteral("/KiCad/Amplifier.kicad_sch");
    QFile sheet(sheetPath);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QByteArray text = sheet.readAll();
    sheet.close();
    // The field from its line's start to its closing parenthesis and line end.
    const qsizetype at = text.lastIndexOf('\n', text.indexOf("(property \"Title\" \"Резистор\"")) + 1;
    qsizetype end = text.indexOf('(', at);
    for (int depth = 0; end < text.size(); ++end) {
        depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
        if (depth == 0) break;
    }
    const qsizetype reference = text.lastIndexOf("(property \"Reference\" \"", at) + 23;
    const QString refDes = QString::fromUtf8(text.mid(reference, text.indexOf('"', reference) - reference));
    text.remove(at, end + 2 - at);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sheet.write(text);
    sheet.close();

    withDatabase();
    Start::Main();
    frmMain* main = loadKiCad(frmLoad::Loaded(), project);
    ASSERT_TRUE(main && main->isVisible()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts(),
              QStringList{QStringLiteral("Наименование составлено по букве позиционного обозначения — 1: %1; "
                                         "заполните в схеме параметр «Title»")
                              .arg(refDes)});
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
        if (main->lvComp->topLevelItem(i)->text(0) == refDes) row = main->lvComp->topLevelItem(i);
    ASSERT_TRUE(row) << refDes.toStdString();
    EXPECT_TRUE(row->text(CompColumn::Naim).startsWith(QStringLiteral("Резистор "))) << row->text(2).toStdString();
    main->lvComp->clearSelection();
    main->lvComp->setCurrentItem(row);
    row->setSelected(true);
    main->lvComp_ItemClick(row);
    EXPECT_EQ(main->txtTitle->text(), QStringLiteral("Резистор"));
    EXPECT_EQ(EditorLook::ink(main->txtTitle), EditorLook::inkColour(EditorLook::Ink::Weak));
    EXPECT_FALSE(main->AttrIsChanged());

    // Enter in the title box applies the proposal unchanged: now it is the user's, in plain ink.
    QTest::mouseClick(main->txtTitle, Qt::LeftButton);
    QTest::keyClick(main->txtTitle, Qt::Key_Return);
    EXPECT_EQ(EditorLook::ink(main->txtTitle), EditorLook::inkColour(EditorLook::Ink::Text));
    EXPECT_TRUE(main->AttrIsChanged());
    boxes.shown.clear();
    boxes.answers = {vb::vbOK, vb::vbYes};
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(boxes.prompts().size(), 2) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts()[0].contains(QStringLiteral("атрибутов компонентов — 1")))
        << boxes.prompts()[0].toStdString();

    // The sheet gained the one field; the other files kept their bytes.
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QByteArray written = sheet.readAll();
    sheet.close();
    const qsizetype added = written.indexOf("(property \"Title\" \"Резистор\"");
    ASSERT_GT(added, 0);
    qsizetype close = added;
    for (int depth = 0; close < written.size(); ++close) {
        depth += written[close] == '(' ? 1 : written[close] == ')' ? -1 : 0;
        if (depth == 0) break;
    }
    const qsizetype from = written.lastIndexOf('\n', added);
    written.remove(from, close + 1 - from);
    EXPECT_EQ(written, text);
    for (const char* name : {"Amplifier.kicad_pro", "Power.kicad_sch", "Channel.kicad_sch"}) {
        QFile kept(root.path() + QStringLiteral("/KiCad/") + name);
        QFile source(QStringLiteral(ZELT_SOURCE_DIR "/examples/kicad/") + name);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), source.readAll()) << name;
    }
}

// A value each placement of a shared sheet reads from its own sheet's variable, edited in the
// window in one placement and written back with Ctrl+U: the question names both ways, and the
// sheet field chosen changes that placement's sheet symbol only.
TEST_F(KiCadRoad, AValueFromASheetsVariableIsWrittenWhereTheUserChooses) {
    altium::Folder folder;
    const QString project = kicad::writeVariableSheets(folder);
    const QByteArray sheetBefore = testing_support::fileBytes(folder.path("s.kicad_sch"));
    const QByteArray rootBefore = testing_support::fileBytes(project);
    withDatabase();
    Start::Main();
    frmMain* main = loadKiCad(frmLoad::Loaded(), project);
    ASSERT_TRUE(main && main->isVisible()) << boxes.prompts().join('\n').toStdString();
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
        if (main->lvComp->topLevelItem(i)->text(0) == u"R101") row = main->lvComp->topLevelItem(i);
    ASSERT_TRUE(row);
    main->lvComp->clearSelection();
    main->lvComp->setCurrentItem(row);
    row->setSelected(true);
    main->lvComp_ItemClick(row);
    ASSERT_EQ(main->txtValue->text(), QStringLiteral("22 кОм"));
    QTest::mouseClick(main->txtValue, Qt::LeftButton);
    main->txtValue->setText(QStringLiteral("15 кОм"));
    QTest::keyClick(main->txtValue, Qt::Key_Return);
    ASSERT_TRUE(main->AttrIsChanged());

    boxes.shown.clear();
    boxes.answers = {0, vb::vbOK, vb::vbYes};
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown.size(), 3) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.shown[0].choices, QStringList({"Поле листа «Sheet one»", "Во всех размещениях"}));
    EXPECT_TRUE(boxes.shown[0].prompt.contains("R201 (12 кОм → 15 кОм)")) << boxes.shown[0].prompt.toStdString();
    EXPECT_TRUE(boxes.prompts()[1].contains(QStringLiteral("атрибутов компонентов — 1")))
        << boxes.prompts()[1].toStdString();
    EXPECT_EQ(testing_support::fileBytes(folder.path("s.kicad_sch")), sheetBefore);
    EXPECT_EQ(testing_support::fileBytes(project),
              QByteArray(rootBefore).replace("\"VAL\" \"22 кОм\"", "\"VAL\" \"15 кОм\""));
}

} // namespace
