// The generate dialog over the example design: it opens with the stored choices, stores every
// choice, refuses a wrong variant choice, and hands the generators what the user chose.
#include "StartSupport.h"

#include "import/Common_import.h"
#include "model/clsAttDoc.h"
#include "platform/vb/VbClock.h"
#include "ui/GenerationLinks.h"
#include "ui/frmExec.h"
#include "writer/DocumentKinds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

struct FillCall {
    Generation::VariantTable variants;
    QString kind;
    int firstSheet = 0;
    clsAttDoc doc;
    QStringList notes;
    bool busy = false;
    QString layout;
    bool workbook = false;
};

class GenerateDialog : public StartTest {
protected:
    GenerateDialog() { vb::setNow(QDateTime(QDate(2026, 3, 7), QTime(10, 0))); }
    ~GenerateDialog() override {
        vb::resetNow();
        Generation::documentFill = nullptr;
        Generation::cardsToExcel = nullptr;
    }
    // The example in the main window, the generators replaced by recorders, the dialog opened
    // through the File menu.
    frmExec* open() {
        main = loadExample();
        if (!main) return nullptr;
        boxes.shown.clear();
        Generation::documentFill = [this](const WorkWithEX::GenerationInput& input) {
            fills.append({input.executions, input.title, input.firstSheet, input.design.attributes, input.design.notes,
                          !main->tbMain->isEnabled(), input.settings.outPeFor, input.files.workbook});
            input.progress(QStringLiteral("в работе"));
            return GenerationResult{};
        };
        Generation::cardsToExcel = [this](const QString& number, int position, const Progress::Caption&,
                                          const WorkWithEX::OutputFiles&, const QString& layout) {
            // The window is busy while the set is made.
            cards.append(number + '@' + QString::number(position) + (main->tbMain->isEnabled() ? "" : " busy") +
                         " layout " + layout);
            return GenerationResult{};
        };
        main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
        return frmExec::Loaded();
    }
    static QStringList table(const Generation::VariantTable& v) {
        QStringList rows;
        for (const auto& column : v)
            rows << column[0] + '|' + column[1] + '|' + column[2];
        return rows;
    }

    frmMain* main = nullptr;
    QList<FillCall> fills;
    QStringList cards;
};

TEST_F(GenerateDialog, OpensWithTheStoredChoicesAndStoresEachNewOne) {
    vb::SaveSetting("zelt", "Settings", "LastDocOut", "4");
    vb::SaveSetting("zelt", "Settings", "OutRcFor", "2");
    vb::SaveSetting("zelt", "Settings", "VpProductsCount", "25");
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Генерировать   " + Common::UserCaption());
    // The disabled reliability option, on view instead of the stored editing; nothing stored.
    EXPECT_TRUE(dialog->optDocOut[4]->isChecked());
    EXPECT_FALSE(dialog->optDocOut[4]->isEnabled());
    EXPECT_TRUE(dialog->optOutFor[1]->isChecked());
    EXPECT_EQ(setting("OutRcFor"), "2");
    EXPECT_EQ(setting("LastDocOut"), "4");
    ASSERT_EQ(dialog->lbVars->count(), 2);
    EXPECT_EQ(dialog->lbVars->item(0)->text().section('\t', 0, 0), "01");
    EXPECT_EQ(dialog->lbVars->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog->chkViewCiphers->isEnabled());

    // Card set: no editing, no title-sheet number, no dates; the form counts show.
    dialog->chkDate[0]->click();
    EXPECT_EQ(dialog->lblDate[0]->text(), "07.03.26");
    EXPECT_EQ(setting("RenewDateDesi"), "1");
    dialog->optDocOut[3]->click();
    EXPECT_EQ(setting("LastDocOut"), "3");
    EXPECT_FALSE(dialog->optOutFor[2]->isEnabled());
    EXPECT_FALSE(dialog->cboFirstPageNumber->isEnabled());
    EXPECT_FALSE(dialog->chkDate[0]->isEnabled());
    EXPECT_EQ(dialog->lblDate[0]->text(), "");
    EXPECT_FALSE(dialog->cboForm4Count->isHidden());
    EXPECT_TRUE(dialog->cboProdCount->isHidden());
    dialog->optOutFor[0]->click();
    EXPECT_EQ(setting("OutCrFor"), "0");
    EXPECT_TRUE(dialog->cboFirstPageNumber->isEnabled());
    EXPECT_EQ(dialog->lblDate[0]->text(), "07.03.26");

    // List of purchased items: the stored 25 is shown, not replaced; a choice is stored.
    dialog->optDocOut[2]->click();
    // The kind's own output mode is shown, not chosen: nothing is stored for it.
    EXPECT_TRUE(dialog->optOutFor[2]->isChecked());
    EXPECT_EQ(setting("OutVpFor"), "");
    EXPECT_FALSE(dialog->cboProdCount->isHidden());
    EXPECT_EQ(dialog->cboProdCount->currentText(), "25");
    EXPECT_EQ(setting("VpProductsCount"), "25");
    dialog->cboProdCount->setCurrentIndex(2);
    Q_EMIT dialog->cboProdCount->activated(2);
    EXPECT_EQ(setting("VpProductsCount"), "3");

    // Specification: its six section boxes, each stored as clicked.
    for (QToolButton* box : dialog->chkSect)
        EXPECT_TRUE(box->isHidden());
    dialog->optDocOut[1]->click();
    for (QToolButton* box : dialog->chkSect)
        EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(dialog->chkSect[5]->toolTip(), "Раздел \"Материалы\"");
    EXPECT_TRUE(dialog->chkSect[4]->isChecked());
    dialog->chkSect[0]->click();
    EXPECT_EQ(setting("SectSp0"), "1");
    EXPECT_TRUE(Start::SectSp[0]);

    // Unticking all but one variant leaves the ciphers box disabled; Esc unloads the dialog.
    dialog->lbVars->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog->chkViewCiphers->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(frmExec::Loaded());
    EXPECT_TRUE(fills.isEmpty());
}

TEST_F(GenerateDialog, GenerateHandsTheVariantsKindSheetAndTitleBlock) {
    vb::SaveSetting("zelt", "Settings", "LastDocOut", "0");
    vb::SaveSetting("zelt", "Settings", "RenewDateDesi", "1");
    vb::SaveSetting("zelt", "Settings", "RenewDateIzme", "1");
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    Start::oAttDoc.let(clsAttDoc::aChed, "01.01.20");
    main->txtNotes->setPlainText("1 Из окна");
    Start::arrNotes = {"1 Устаревшее"};
    dialog->cboFirstPageNumber->setCurrentIndex(2);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(fills.size(), 1) << boxes.prompts().join('\n').toStdString();
    const FillCall& call = fills.front();
    EXPECT_EQ(table(call.variants).join(' ').toStdString(), "01|| 02||");
    EXPECT_EQ(call.kind, "Перечень элементов");
    EXPECT_EQ(call.firstSheet, 3);
    EXPECT_EQ(call.doc.get(clsAttDoc::aDesd), "07.03.26");
    EXPECT_EQ(call.doc.get(clsAttDoc::aIzmd), "07.03.26");
    for (auto field : {clsAttDoc::aChed, clsAttDoc::aAddd, clsAttDoc::aNcod, clsAttDoc::aAppd})
        EXPECT_EQ(call.doc.get(field), "") << field;
    // The title block as the main window holds it.
    EXPECT_EQ(call.doc.get(clsAttDoc::aOboz), main->lvStamp->topLevelItem(12)->text(0));
    // The notes as the box holds them, the window busy while the generation runs and ready after.
    EXPECT_EQ(call.notes, QStringList{"1 Из окна"});
    EXPECT_TRUE(call.busy);
    EXPECT_TRUE(main->tbMain->isEnabled());
    EXPECT_EQ(main->lblState->text(), "в работе");
    // Generate only hides: the next showing keeps the choices.
    EXPECT_FALSE(dialog->isVisible());
    dialog->chkViewCiphers->setChecked(true);
    main->mnuFileExec->trigger();
    EXPECT_EQ(frmExec::Loaded(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    dialog->cmdExecute->click();
    ASSERT_EQ(fills.size(), 2);
    EXPECT_EQ(table(fills[1].variants).first().toStdString(), "01|АБВГ.468179.001|");
}

// The group specification is offered with two executions ticked and not with one; chosen, it is
// generated with the executions ticked and shows the specification's section buttons.
TEST_F(GenerateDialog, GroupSpecificationWantsTwoExecutions) {
    vb::SaveSetting("zelt", "Settings", "LastDocOut", "1");
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    QRadioButton* group = dialog->optDocOut[5];
    EXPECT_EQ(group->text(), "Группова&я спецификация");
    ASSERT_EQ(dialog->lbVars->count(), 2);
    EXPECT_TRUE(group->isEnabled());
    dialog->lbVars->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(group->isEnabled());
    dialog->lbVars->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(group->isEnabled());
    group->click();
    EXPECT_TRUE(dialog->chkSect[4]->isVisibleTo(dialog));
    EXPECT_EQ(setting("LastDocOut"), "5");
    dialog->cmdExecute->click();
    ASSERT_EQ(fills.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(fills.front().kind, "Групповая спецификация");
    EXPECT_EQ(table(fills.front().variants).join(' ').toStdString(), "01|| 02||");
}

// The preview shows the paper: whatever layout the workbook is to take, the document it shows is
// formed for print, and the layout chosen stays the user's.
TEST_F(GenerateDialog, ThePreviewFormsTheDocumentForPrintWhateverTheLayoutChosen) {
    vb::SaveSetting("zelt", "Settings", "LastDocOut", "0");
    vb::SaveSetting("zelt", "Settings", "OutPeFor", "2");
    vb::SaveSetting("zelt", "Settings", "OutCrFor", "1");
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->optOutFor[2]->isChecked());
    EXPECT_FALSE(dialog->cmdPreview->toolTip().isEmpty());
    dialog->cmdPreview->click();
    ASSERT_EQ(fills.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(fills[0].layout, "0");
    EXPECT_FALSE(fills[0].workbook);
    // Generate itself keeps the chosen layout.
    main->mnuFileExec->trigger();
    dialog->cmdExecute->click();
    ASSERT_EQ(fills.size(), 2);
    EXPECT_EQ(fills[1].layout, "2");
    EXPECT_EQ(setting("OutPeFor"), "2");

    // The card set likewise: previewed for print, generated as chosen.
    main->mnuFileExec->trigger();
    dialog->optDocOut[3]->click();
    dialog->lbVars->item(1)->setCheckState(Qt::Unchecked);
    dialog->cmdPreview->click();
    main->mnuFileExec->trigger();
    dialog->cmdExecute->click();
    EXPECT_EQ(cards, (QStringList{"01@2 busy layout 0", "01@2 busy layout 1"}));
}

// How the user reaches each kind of document: the generate dialog's caption (none: not there) and
// whether it is offered, the toolbar's key with the button that shows it and the text it shows (the
// button's tip, or the item of that button's menu), and the command line's word.
struct KindReach {
    const char* title;
    const char* caption;
    bool offered;
    const char* toolbarKey;
    const char* button;
    const char* shown;
    const char* word;
};
const KindReach kReach[] = {
    {"Перечень элементов", "&Перечень элементов", true, "pe", "pe", "Перечень элементов", "pe3"},
    {"Спецификация", "&Спецификация", true, "sp", "sp", "Спецификация", "sp"},
    {"Ведомость покупных изделий", "&Ведомость покупных изделий", true, "vp", "vp", "Ведомость покупных изделий", "vp"},
    {"Карты рабочих режимов", "&Комплект КРР", true, "kr", "kr", "Комплект КРР", "krr"},
    {"Расчет надежности", "&Расчет надежности", false, nullptr, nullptr, nullptr, nullptr},
    {"Лист импорта Windchill", nullptr, false, nullptr, nullptr, nullptr, "windchill"},
    {"Групповая спецификация", "Группова&я спецификация", true, "gsp", "sp", "Групповая спецификация", "gsp"},
};

// Every kind of document the program knows is reached as the user knows it: chosen in the dialog
// or clicked on the toolbar, it is the kind generated; a kind the window does not show is not
// there under another name.
TEST_F(GenerateDialog, EveryKindIsReachedFromTheDialogOrTheToolbar) {
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->lbVars->count(), 2);
    // The title of the document the last click generated; empty when none was.
    auto generated = [&, seen = std::pair<qsizetype, qsizetype>{}]() mutable {
        QString title;
        if (fills.size() > seen.first) title = fills.last().kind;
        if (cards.size() > seen.second) title = QStringLiteral("Карты рабочих режимов");
        seen = {fills.size(), cards.size()};
        return title;
    };
    QStringList toolbarTexts;
    for (QAction* action : main->tbMain->actions()) {
        toolbarTexts << action->text();
        if (action->menu())
            for (QAction* item : action->menu()->actions())
                toolbarTexts << item->text();
    }
    ASSERT_EQ(DocumentKinds::All().size(), std::size(kReach));
    for (const DocumentKinds::Row& kind : DocumentKinds::All()) {
        const QString title = QString::fromUtf8(kind.title);
        SCOPED_TRACE(title.toStdString());
        const auto* reach = std::ranges::find_if(kReach, [&](const KindReach& r) { return title == r.title; });
        ASSERT_NE(reach, std::end(kReach)) << "a kind the user is not known to reach";
        EXPECT_TRUE(reach->caption || reach->toolbarKey || reach->word);

        QRadioButton* option = nullptr;
        for (QRadioButton* each : dialog->optDocOut)
            if (each->text().remove('&') == title || (reach->caption && each->text() == reach->caption)) option = each;
        // As many executions ticked as the kind needs.
        for (int i = 0; i < dialog->lbVars->count(); ++i)
            dialog->lbVars->item(i)->setCheckState(i < kind.executions ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(option != nullptr, reach->caption != nullptr);
        if (option) {
            EXPECT_EQ(option->text(), reach->caption);
            EXPECT_EQ(option->isEnabled(), reach->offered);
        }
        if (option && reach->offered) {
            option->click();
            dialog->cmdExecute->click();
            EXPECT_EQ(generated(), title) << boxes.prompts().join('\n').toStdString();
            main->mnuFileExec->trigger();
        }

        if (!reach->toolbarKey) {
            EXPECT_FALSE(toolbarTexts.contains(title));
            continue;
        }
        QAction* action = main->tbButtons.value(reach->button);
        ASSERT_TRUE(action);
        if (qstrcmp(reach->button, reach->toolbarKey) != 0) {
            ASSERT_TRUE(action->menu());
            const QList<QAction*> items = action->menu()->actions();
            const auto item = std::ranges::find_if(
                items, [&](const QAction* a) { return a->objectName() == QStringLiteral("mnu_") + reach->toolbarKey; });
            ASSERT_NE(item, items.end());
            action = *item;
        }
        EXPECT_EQ(action->text(), reach->shown);
        action->trigger();
        EXPECT_EQ(generated(), title) << boxes.prompts().join('\n').toStdString();
    }
}

TEST_F(GenerateDialog, WrongVariantChoicesAndMissingGenerationAreRefused) {
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    // Card set: exactly one variant, whose place in the main window's list goes along.
    dialog->optDocOut[3]->click();
    dialog->cmdExecute->click();
    EXPECT_EQ(boxes.prompts(), QStringList({"Для вывода комплекта КРР должно быть выбрано одно исполнение."}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->lbVars->item(0)->setCheckState(Qt::Unchecked);
    dialog->cmdExecute->click();
    EXPECT_EQ(cards, QStringList({"02@3 busy layout 1"}));
    EXPECT_TRUE(main->tbMain->isEnabled());
    EXPECT_FALSE(dialog->isVisible());

    main->mnuFileExec->trigger();
    dialog->optDocOut[0]->click();
    dialog->lbVars->item(1)->setCheckState(Qt::Unchecked);
    boxes.shown.clear();
    dialog->cmdExecute->click();
    EXPECT_EQ(boxes.prompts(), QStringList({"Не выбраны номера исполнений"}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->lbVars->item(1)->setCheckState(Qt::Checked);
    Generation::documentFill = nullptr;
    boxes.shown.clear();
    dialog->cmdExecute->click();
    EXPECT_EQ(boxes.prompts(), QStringList({"Генерация документов недоступна"}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(fills.isEmpty());
}

// While the stamp shows the card set, the document is generated with its own title block, and a
// later write-back finds nothing changed.
TEST_F(GenerateDialog, GenerateInCardSetModeKeepsTheDocumentsTitleBlock) {
    frmExec* dialog = open();
    ASSERT_TRUE(dialog);
    const QString oboz = Start::oAttDoc.get(clsAttDoc::aOboz);
    main->lvVars->setCurrentItem(main->lvVars->topLevelItem(1));
    main->lvVars->topLevelItem(1)->setSelected(true);
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(main->bKrrMode);
    ASSERT_NE(main->lvStamp->topLevelItem(12)->text(0), oboz);
    dialog->optDocOut[0]->click();
    dialog->cmdExecute->click();
    ASSERT_EQ(fills.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(fills[0].doc.get(clsAttDoc::aOboz), oboz);
    // The hidden dialog's focus is given back to the main window, as the window manager does
    // when the dialog goes.
    ASSERT_FALSE(dialog->isVisible());
    main->activateWindow();
    main->lvStamp->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == main->lvStamp; }));
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(main->lvStamp->topLevelItem(12)->text(0), oboz);
    EXPECT_FALSE(main->AttrIsChanged());
    boxes.answers = {vb::vbNo};
}

} // namespace
