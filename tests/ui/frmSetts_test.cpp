// The settings window over a fresh database and an empty settings store: pending values and their
// flags, Apply, the lists kept in the database, the failure rates and the window without a database.
#include "common/CaptionFit.h"
#include "common/LoadState.h"
#include "core/Start.h"
#include "db/DbTestSupport.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "platform/settings/Settings.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"
#include "ui/frmSetts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

namespace {

class SettingsWindow : public DbTest {
protected:
    SettingsWindow() {
        QFile::remove(vb::settingsFilePath(QStringLiteral("zelt")));
        Start::sAppEXEName = QStringLiteral("zelt");
        Start::sAppPath = folder.appPath;
        Start::sUser = QStringLiteral("ivanov");
        Start::sCmpu = QStringLiteral("PC1");
        Start::bKvem = false;
        Start::bFromPC = false;
        Start::nSettsAttrIndex = -1;
        test::setBuiltInAttrNames();
        Start::ResetSettings();
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(folder.appPath);
        Start::arrAdmins = Start::oPCADMSEDB->AdminsFromDB();
        Start::bIsAdmin = Start::IsUserAdmin();
        Start::arrSectVP = Start::oPCADMSEDB->ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {},
                                                               QStringLiteral("PRCHGR_ORDER"), false);
        Common::arrComponents = {nullptr};
    }
    ~SettingsWindow() override {
        Common::arrComponents = {nullptr};
        Start::oPCADMSEDB.reset();
        Start::ResetSettings();
    }

    frmSetts& open(bool fromMain = false) {
        window = std::make_unique<frmSetts>();
        window->LoadFromMain(fromMain);
        window->Form_Load();
        return *window;
    }
    QStringList storedKeys() {
        QStringList keys;
        for (const auto& [key, value] : vb::GetAllSettings(QStringLiteral("zelt"), QStringLiteral("Settings")))
            keys << key;
        return keys;
    }
    QString stored(const QString& key) {
        return vb::GetSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), key, QStringLiteral("<none>"));
    }
    bool applyEnabled() const { return window->cmdApplay->isEnabled() && window->cmdOK->isEnabled(); }
    void addComponent(const QString& refDes, const QString& title, const QString& type) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->RefDes = refDes;
        comp->aTitle(title);
        comp->aType1(type);
        comp->Index = int(Common::arrComponents.size());
        Common::arrComponents.push_back(comp);
    }

    DbFolder folder;
    std::unique_ptr<frmSetts> window;
};

TEST_F(SettingsWindow, OpeningAndClosingStoresOnlyThePageAndAnUndoneTickLeavesApplyOff) {
    frmSetts& w = open();
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Настройки   Пользователь: ivanov [Администратор]"));
    for (QCheckBox* box : {w.chkPe[19], w.chkPe[12], w.chkSp[0], w.chkVP[3], w.chkKrrNaimWithDocum, w.chkRc}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->click();
        EXPECT_TRUE(applyEnabled());
        box->click();
        EXPECT_FALSE(applyEnabled());
    }
    w.cmdExit->click();
    EXPECT_EQ(storedKeys(), QStringList{QStringLiteral("LastTabSettSelected")});
}

TEST_F(SettingsWindow, APressOnTheChosenTabStoresItsNumber) {
    frmSetts& w = open();
    w.tsSetts->setCurrentIndex(4);
    EXPECT_EQ(stored(QStringLiteral("LastTabSettSelected")), QStringLiteral("5"));
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("LastTabSettSelected"),
                    QStringLiteral("x"));
    QTest::mouseClick(w.tsSetts, Qt::LeftButton, {}, w.tsSetts->tabRect(4).center());
    EXPECT_EQ(stored(QStringLiteral("LastTabSettSelected")), QStringLiteral("5"));
    EXPECT_TRUE(w.fraVP->isVisibleTo(&w));
    EXPECT_FALSE(w.fraGeneral->isVisibleTo(&w));
}

TEST_F(SettingsWindow, EveryPageShowsItsCaptionsAndHeadingsWholeAtTheDefaultSize) {
    frmSetts& w = open();
    w.show();
    QCoreApplication::processEvents();
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
    QDir().mkpath(pictures);
    for (int i = 0; i < w.tsSetts->count(); ++i) {
        const QString page = w.tsSetts->tabData(i).toString();
        SCOPED_TRACE(page.toStdString());
        QTest::mouseClick(w.tsSetts, Qt::LeftButton, {}, w.tsSetts->tabRect(i).center());
        QCoreApplication::processEvents();
        w.grab().save(pictures + QStringLiteral("/settings-") + page + QStringLiteral(".png"));
        const QStringList cut = captionfit::cutCaptions(&w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        for (const QTreeWidget* list : w.findChildren<QTreeWidget*>()) {
            const QStringList headings = list->isVisible() ? captionfit::cutColumns(list, false) : QStringList();
            EXPECT_TRUE(headings.isEmpty()) << headings.join('\n').toStdString();
        }
        // The window holds the grown page and its buttons.
        for (const QWidget* part : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part->isVisible()) {
                EXPECT_TRUE(w.rect().contains(part->geometry())) << captionfit::where(part).toStdString();
            }
        }
    }
}

TEST_F(SettingsWindow, AdministratorsCompareAsAListWhateverTheOrder) {
    Start::oPCADMSEDB->AdminsToDB({QStringLiteral("petrov"), QStringLiteral("ivanov")}, {}, {});
    Start::arrAdmins = Start::oPCADMSEDB->AdminsFromDB();
    frmSetts& w = open();
    EXPECT_EQ(w.txtAdmins->text(), QStringLiteral("ivanov, petrov"));
    const std::pair<const char*, bool> cases[] = {
        {" ivanov , ,petrov,", false}, {"Ivanov, petrov", true}, {"ivanov", true}, {"petrov,ivanov,,", false}};
    for (const auto& [text, raised] : cases) {
        w.txtAdmins->setText(QString::fromUtf8(text));
        EXPECT_EQ(w.Dirty(QStringLiteral("Admins")), raised) << text;
    }
}

TEST_F(SettingsWindow, ApplyStoresTheAdministratorsAndTakesThemBack) {
    frmSetts& w = open();
    w.txtAdmins->setText(QStringLiteral("petrov ,sidorov"));
    w.cmdApplay->click();
    EXPECT_EQ(Start::arrAdmins, (QStringList{QStringLiteral("petrov"), QStringLiteral("sidorov")}));
    EXPECT_FALSE(Start::bIsAdmin);
    EXPECT_FALSE(w.txtAdmins->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Настройки   Пользователь: ivanov "));
    EXPECT_FALSE(applyEnabled());
}

// The load setting for parts without a title: its caption names the title parameter in use, a
// choice back to the stored one is no change, and Apply stores what the loads read.
TEST_F(SettingsWindow, PartsWithoutATitleAreTitledByLetterOrLeftOut) {
    const QString titleName = std::exchange(Start::arrAttrNames[0][1], QStringLiteral("TitAD"));
    frmSetts& w = open();
    EXPECT_EQ(w.lblUntitled->text(), QStringLiteral("Наименование компонентов без параметра «TitAD»:"));
    EXPECT_EQ(w.cboUntitled->currentText(), QStringLiteral("по букве позиционного обозначения"));
    w.cboUntitled->setCurrentIndex(1);
    EXPECT_TRUE(applyEnabled());
    w.cboUntitled->setCurrentIndex(0);
    EXPECT_FALSE(applyEnabled());
    w.cboUntitled->setCurrentIndex(1);
    w.cmdApplay->click();
    EXPECT_EQ(stored(QStringLiteral("UntitledByLetter")), QStringLiteral("0"));
    EXPECT_FALSE(Start::UntitledByLetter);
    Start::UntitledByLetter = true;
    Start::arrAttrNames[0][1] = titleName;
}

TEST_F(SettingsWindow, DocumentKindsAreStoredByListPosition) {
    frmSetts& w = open();
    w.tsSetts->setCurrentIndex(3);
    w.lstSpTDoc->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.chkSpAll->checkState(), Qt::PartiallyChecked);
    w.lstSpTDoc->item(4)->setCheckState(Qt::Checked);
    w.cmdOK->click();
    for (int i = 0; i <= 20; ++i) {
        const QString expected = i == 1 ? QStringLiteral("Схема электрическая  принципиальная  Э3")
                                 : i == 4 ? QStringLiteral("Перечень элементов  ПЭ4")
                                          : QString();
        EXPECT_EQ(stored(QStringLiteral("SpTDocForSectDocumentation") + QString::number(i)), expected) << i;
        EXPECT_EQ(Start::SpTDocForSectDocumentation[i], expected) << i;
    }
}

TEST_F(SettingsWindow, AllTicksEveryKindAndAStoredKindElsewhereIsDirtyFromTheStart) {
    Start::SpTDocForSectDocumentation[3] = QStringLiteral("Сборочный чертеж  СБ");
    Start::SpTDocForSectDocumentation[5] = QStringLiteral("Нет такого вида");
    frmSetts& w = open();
    EXPECT_TRUE(Start::SpTDocForSectDocumentation[5].isEmpty());
    EXPECT_EQ(w.lstSpTDoc->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.Dirty(QStringLiteral("SpTDoc")));
    EXPECT_TRUE(applyEnabled());
    w.chkSpAll->click();
    for (int i = 0; i < w.lstSpTDoc->count(); ++i)
        EXPECT_EQ(w.lstSpTDoc->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(w.lstSpTDoc->currentRow(), 0);
}

// Each box of a group edited back to its stored text keeps the group's one flag while another
// box of the group still differs.
TEST_F(SettingsWindow, AGroupFlagStaysWhileAnyBoxDiffers) {
    frmSetts& w = open();
    struct Case {
        const char* flag;
        QLineEdit* first;
        QLineEdit* second;
    };
    const Case cases[] = {{"QualSymb", w.txtQualSymb[0], w.txtQualSymb[1]}};
    w.cboSetAttrNames->setCurrentIndex(1);
    for (const Case& c : {cases[0], Case{"AttributeName", w.txtAttrName[0], w.txtAttrName[1]}}) {
        SCOPED_TRACE(c.flag);
        const QString second = c.second->text();
        c.first->setText(QStringLiteral("*"));
        c.second->setText(QStringLiteral("&"));
        c.second->setText(second);
        EXPECT_TRUE(w.Dirty(QString::fromLatin1(c.flag)));
    }
    w.txtQualSymb[0]->setText(QStringLiteral(" - "));
    EXPECT_FALSE(w.Dirty(QStringLiteral("QualSymb")));
    w.cmdApplay->click();
    EXPECT_EQ(stored(QStringLiteral("AttributeName0")), QStringLiteral("*"));
    EXPECT_EQ(Start::arrAttrNames[0][1], QStringLiteral("*"));
    EXPECT_EQ(stored(QStringLiteral("QualSymbOfComponent")), QStringLiteral("<none>"));
    EXPECT_EQ(w.cboSetAttrNames->currentIndex(), 1);
}

TEST_F(SettingsWindow, EditedListsWaitPerLetterAndApplyStoresEveryOne) {
    frmSetts& w = open();
    w.lstAttrName->setCurrentRow(0); // "Название"
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("R")));
    const QString resistors = w.txtAttrList->toPlainText();
    w.txtAttrList->setPlainText(resistors + QStringLiteral("\nРезистор 'Р1'"));
    EXPECT_TRUE(applyEnabled());
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("C")));
    EXPECT_TRUE(applyEnabled());
    w.chkPe[19]->click();
    w.chkPe[19]->click();
    EXPECT_TRUE(applyEnabled()); // the list of R still waits
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("R")));
    EXPECT_EQ(w.txtAttrList->toPlainText(), resistors + QStringLiteral("\nРезистор 'Р1'"));
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("C")));
    w.cmdApplay->click();
    EXPECT_FALSE(applyEnabled());
    const QString expected =
        QString(resistors).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\nРезистор 'Р1'");
    EXPECT_EQ(Start::oPCADMSEDB->ByChar(QStringLiteral("TIT"), QStringLiteral("R")), expected);
}

// The other standards' letter codes are edited beside the standard's: their kinds, and line by line
// the standard's codes for them.
TEST_F(SettingsWindow, OtherStandardsCodesAreEditedBesideTheStandardsOnes) {
    frmSetts& w = open();
    w.cboCharTable->setCurrentIndex(1);
    ASSERT_EQ(w.lstAttrName->count(), 2);
    EXPECT_GE(w.cboChar->findText(QStringLiteral("LED")), 0);
    EXPECT_LT(w.cboChar->findText(QStringLiteral("VD")), 0);
    w.lstAttrName->setCurrentRow(1); // "Коды ЕСКД"
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("U")));
    EXPECT_EQ(w.txtAttrList->toPlainText(), QStringLiteral("DA, DD"));
    w.txtAttrList->setPlainText(QStringLiteral("DA"));
    EXPECT_TRUE(applyEnabled());
    w.cmdApplay->click();
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(Start::oPCADMSEDB->ByChar(QStringLiteral("ESKD"), QStringLiteral("U"), QStringLiteral("FOREIGNCHARS")),
              QStringLiteral("DA"));
    // Back to the standard's codes: their attributes again, the titles of R untouched.
    w.cboCharTable->setCurrentIndex(0);
    EXPECT_EQ(w.lstAttrName->count(), 9);
    w.lstAttrName->setCurrentRow(0);
    w.cboChar->setCurrentIndex(w.cboChar->findText(QStringLiteral("R")));
    EXPECT_EQ(w.txtAttrList->toPlainText(), QStringLiteral("Резистор"));
}

TEST_F(SettingsWindow, SectionsAreEditedInTheWindowAndStoredInOrderByApply) {
    sys::InputBoxRecorder answers;
    frmSetts& w = open();
    answers.answers = {QStringLiteral("Прочие изделия"), QStringLiteral(" дроссели "), QStringLiteral(" Антенны ")};
    w.cmdSectAddDel[0]->click();
    ASSERT_EQ(w.lstSectVP->currentItem()->text(), QStringLiteral("Прочие изделия"));
    w.cmdApplay->click();
    w.lstSectVP->setCurrentRow(0);
    w.cmdSectAddDel[1]->click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Нельзя удалить раздел \"Прочие изделия\"")});
    EXPECT_EQ(w.lstSectVP->item(0)->text(), QStringLiteral("Прочие изделия"));
    EXPECT_FALSE(applyEnabled());
    w.cmdSectAddDel[0]->click(); // a name listed in other letter case is not added
    w.cmdSectAddDel[0]->click();
    EXPECT_EQ(w.lstSectVP->item(0)->text(), QStringLiteral("Антенны"));
    w.cmdSectUpDown[1]->click();
    EXPECT_EQ(w.lstSectVP->currentRow(), 1);
    w.cmdSectUpDown[0]->click();
    w.lstSectVP->setCurrentRow(2);
    const QString deleted = w.lstSectVP->item(2)->text();
    w.cmdSectAddDel[1]->click();
    EXPECT_EQ(w.lstSectVP->item(2)->text(), QStringLiteral("     ") + deleted);
    EXPECT_TRUE(w.Dirty(QStringLiteral("SectVP")));
    w.cmdApplay->click();
    EXPECT_EQ(Start::arrSectVP.first(), QStringLiteral("Антенны"));
    EXPECT_FALSE(Start::arrSectVP.contains(deleted));
    EXPECT_EQ(w.lstSectVP->count(), Start::arrSectVP.size());
    EXPECT_FALSE(w.Dirty(QStringLiteral("SectVP")));
}

TEST_F(SettingsWindow, RatesAreStoredAtOnceWithADecimalComma) {
    addComponent(QStringLiteral("R1"), QStringLiteral("Резистор"), QStringLiteral("С2-33"));
    addComponent(QStringLiteral("R2"), QStringLiteral("Резистор"), QStringLiteral("с2-33 "));
    addComponent(QStringLiteral("C1"), QStringLiteral("Конденсатор"), QStringLiteral("К10-17"));
    addComponent(QStringLiteral("X1"), QStringLiteral("No Title"), QStringLiteral("Вилка"));
    Start::ReliabilityCalculate = true;
    frmSetts& w = open(true);
    ASSERT_EQ(w.lvFr->topLevelItemCount(), 2);
    EXPECT_EQ(w.lvFr->headerItem()->text(1), QStringLiteral("Наименование (2)"));
    QTreeWidgetItem* row = w.lvFr->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("?"));
    EXPECT_EQ(row->foreground(0).color(), QColor(255, 0, 0));
    const QString key = row->data(0, Qt::UserRole).toString();
    const std::pair<const char*, const char*> cases[] = {{"2,5", "2,5000"}, {"~2,5", "~2,5000"}, {"3.25", "3,2500"},
                                                         {"-", "—"},        {"0", nullptr},      {"2,5~", nullptr}};
    for (const auto& [typed, rate] : cases) {
        SCOPED_TRACE(typed);
        Start::oPCADMSEDB->FailureRateUpdate(key, QStringLiteral("old"), {}, {});
        w.lvFr_AfterLabelEdit(row, QString::fromUtf8(typed));
        const QString stored =
            folder.column(QStringLiteral("SELECT FR FROM PCBFRS WHERE COMPONENT=?;"), {key}).value(0);
        EXPECT_EQ(stored, rate ? QString::fromUtf8(rate) : QStringLiteral("old"));
        EXPECT_EQ(row->text(0), QString::fromUtf8(rate ? rate : typed));
        EXPECT_EQ(row->foreground(0).color() == QColor(255, 0, 0), rate == nullptr);
    }
    EXPECT_FALSE(applyEnabled());
}

// Typed into the cell as a user does it: a rate beyond single precision is refused like any other
// bad number, and the window goes on.
TEST_F(SettingsWindow, ARateThatDoesNotConvertIsRefusedInTheCell) {
    addComponent(QStringLiteral("R1"), QStringLiteral("Резистор"), QStringLiteral("С2-33"));
    Start::ReliabilityCalculate = true;
    Start::bIsAdmin = true;
    frmSetts& w = open(true);
    w.show();
    for (int i = 0; i < w.tsSetts->count(); ++i)
        if (w.tsSetts->tabText(i) == QStringLiteral("&Надежность"))
            QTest::mouseClick(w.tsSetts, Qt::LeftButton, {}, w.tsSetts->tabRect(i).center());
    QTreeWidgetItem* row = w.lvFr->topLevelItem(0);
    const QString key = row->data(0, Qt::UserRole).toString();
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("1e40"), nullptr}, {QString(42, u'9'), nullptr}, {QStringLiteral("2,5"), "2,5000"}};
    for (const auto& [typed, rate] : cases) {
        SCOPED_TRACE(typed.toStdString());
        Start::oPCADMSEDB->FailureRateUpdate(key, QStringLiteral("old"), {}, {});
        QTest::mouseClick(w.lvFr->viewport(), Qt::LeftButton, {}, w.lvFr->visualItemRect(row).center());
        QTest::keyClick(w.lvFr, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* box : w.lvFr->viewport()->findChildren<QLineEdit*>())
            if (box->isVisible()) editor = box;
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the edit through its event queue
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString stored =
            folder.column(QStringLiteral("SELECT FR FROM PCBFRS WHERE COMPONENT=?;"), {key}).value(0);
        EXPECT_EQ(stored, rate ? QString::fromUtf8(rate) : QStringLiteral("old"));
        EXPECT_EQ(row->text(0), rate ? QString::fromUtf8(rate) : typed);
        EXPECT_EQ(row->foreground(0).color() == QColor(255, 0, 0), rate == nullptr);
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'\n').toStdString();
}

TEST_F(SettingsWindow, F2EditsTheSelectedRowOfAnAdministratorOnly) {
    addComponent(QStringLiteral("R1"), QStringLiteral("Резистор"), QStringLiteral("С2-33"));
    Start::ReliabilityCalculate = true;
    frmSetts& w = open(true);
    w.show();
    QTreeWidgetItem* row = w.lvFr->topLevelItem(0);
    EXPECT_FALSE(row->isSelected());
    w.lvFr_KeyUp(Qt::Key_F2);
    EXPECT_EQ(w.lvFr->findChild<QLineEdit*>(), nullptr);
    Start::bIsAdmin = false;
    row->setSelected(true);
    w.lvFr->setCurrentItem(row);
    w.lvFr_KeyUp(Qt::Key_F2);
    EXPECT_EQ(w.lvFr->findChild<QLineEdit*>(), nullptr);
    Start::bIsAdmin = true;
    w.lvFr_KeyUp(Qt::Key_F2);
    EXPECT_NE(w.lvFr->findChild<QLineEdit*>(), nullptr);
}

TEST_F(SettingsWindow, WithoutADatabaseNothingStoredIsLost) {
    DbFolder empty;
    QFile::remove(empty.dbPath);
    Start::oPCADMSEDB->ThisAppPath(empty.appPath);
    const QStringList admins = Start::arrAdmins;
    addComponent(QStringLiteral("R1"), QStringLiteral("Резистор"), QStringLiteral("С2-33"));
    frmSetts& w = open(true);
    EXPECT_EQ(w.cboChar->count(), 1);
    EXPECT_TRUE(w.cboChar->itemText(0).isEmpty());
    EXPECT_EQ(w.lvFr->topLevelItem(0)->text(0), QStringLiteral("?"));
    w.txtAdmins->setText(QStringLiteral("petrov"));
    w.cmdApplay->click();
    EXPECT_EQ(Start::arrAdmins, admins);
    EXPECT_TRUE(Start::bIsAdmin);
    EXPECT_TRUE(w.Dirty(QStringLiteral("Admins")));
    EXPECT_EQ(w.txtAdmins->text(), QStringLiteral("petrov"));
}

TEST_F(SettingsWindow, FontsOfferTheInstalledOnesAndTheStoredOne) {
    Start::ExcelFontName = QStringLiteral("DejaVu Sans");
    frmSetts& w = open();
    QStringList offered;
    for (int i = 0; i < w.cboFonts->count(); ++i)
        offered << w.cboFonts->itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("Arial"))); // drawn by its metric twin
    EXPECT_FALSE(offered.contains(QStringLiteral("GOST type A")));
    EXPECT_EQ(offered.last(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w.cboFonts->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(applyEnabled());
    w.cboFonts->setCurrentIndex(offered.indexOf(QStringLiteral("Arial")));
    EXPECT_EQ(w.lblFontName->font().pointSize(), 12);
    w.cmdApplay->click();
    EXPECT_EQ(stored(QStringLiteral("ExcelFontName")), QStringLiteral("Arial"));
}

// A typed logo path is red only when no file matches it; a wildcard matching a picture shows it.
TEST_F(SettingsWindow, TheLogoPathIsRedOnlyWhenNoFileMatches) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("logo.png"))));
    Start::LogoAdd = true;
    frmSetts& w = open();
    w.show();
    const std::pair<const char*, bool> cases[] = {
        {"logo.png", true}, {"lo*.png", true}, {"l?go.*", true}, {"x*.png", false}, {"none.png", false}};
    for (const auto& [name, usable] : cases) {
        SCOPED_TRACE(name);
        QTest::mouseClick(w.txtLogoPath, Qt::LeftButton);
        QTest::keyClick(w.txtLogoPath, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.txtLogoPath, dir.filePath(QString::fromUtf8(name)));
        EXPECT_EQ(w.txtLogoPath->palette().color(QPalette::Text), usable ? QColor(Qt::black) : QColor(255, 0, 0));
        EXPECT_EQ(!w.imgLogo->pixmap().isNull(), usable);
    }
}

TEST_F(SettingsWindow, ACancelledLogoDialogKeepsThePath) {
    sys::OpenFileRecorder files;
    Start::LogoAdd = true;
    Start::LogoPath = QStringLiteral("/no/such/logo.png");
    frmSetts& w = open();
    w.cmdLogoPath->click();
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Выбор логотипа"));
    EXPECT_EQ(files.asked[0].filters.size(), 15);
    EXPECT_EQ(w.txtLogoPath->text(), QStringLiteral("/no/such/logo.png"));
    EXPECT_EQ(w.txtLogoPath->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(applyEnabled());
}

} // namespace
