// The component editor on the example design: what it shows of a component, the boxes' marks,
// applying edits to the selected components, the record splits, the card grid, the purchase-item
// section and the pop-up value lists, with the database the program made beside it.
#include "StartSupport.h"

#include "db/DbConnection.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "model/clsComponentSCH.h"
#include "ui/DropDownCombo.h"
#include "ui/EditorLook.h"
#include "ui/frmMain.h"
#include "ui/frmSetts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using EditorLook::Ink;

class Editor : public StartTest {
protected:
    // A database the test has arranged is kept.
    frmMain& open(bool freshDatabase = true) {
        main = loadExample(freshDatabase);
        EXPECT_TRUE(main);
        return *main;
    }
    QTreeWidgetItem* row(const QString& refDes) const {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->text(0) == refDes) return main->lvComp->topLevelItem(i);
        ADD_FAILURE() << refDes.toStdString();
        return nullptr;
    }
    clsComponentSCH& comp(const QString& refDes) const {
        return *Common::arrComponents[size_t(row(refDes)->data(0, Qt::UserRole).toString().toInt())];
    }
    // Selects the rows, the first current, and shows it as a click does.
    void select(const QStringList& refDeses) {
        main->lvComp->clearSelection();
        main->lvComp->setCurrentItem(row(refDeses.first()));
        for (const QString& refDes : refDeses)
            row(refDes)->setSelected(true);
        main->lvComp_ItemClick(row(refDeses.first()));
    }
    void enter(QLineEdit* box, const QString& text) {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList sql(const QString& statement) {
        db::DbConnection c;
        c.open(appPath + QStringLiteral("/BAZA.db"));
        db::Rows q = c.query(statement);
        QStringList texts;
        while (q.next())
            texts << db::FieldValueText(q, 0);
        return texts;
    }
    void exec(const QString& statement) {
        db::DbConnection c;
        c.open(appPath + QStringLiteral("/BAZA.db"));
        c.execute(statement);
    }
    static QColor ink(Ink which) { return EditorLook::inkColour(which); }
    QString nameKey(const QString& refDes) const { return row(refDes)->text(2).remove(u' ').toUpper(); }

    frmMain* main = nullptr;
};

TEST_F(Editor, ShowsRateCardAndEnablingOfTheComponent) {
    open();
    const QString key = nameKey(QStringLiteral("R1"));
    QStringList empty(34);
    empty[0] = key;
    QStringList rated = empty;
    rated[33] = QStringLiteral("~12.5");
    Start::arrProperties = {empty, rated};
    select({QStringLiteral("R1")});
    EXPECT_EQ(main->lblRefDes->text(), "R1");
    EXPECT_EQ(main->txtFr->text(), "12,5000~");
    EXPECT_EQ(EditorLook::ink(main->txtFr), ink(Ink::Text));
    EXPECT_TRUE(main->cboCard->isEnabled());
    EXPECT_EQ(main->cboSectVP->currentText(), "Резисторы");

    Start::arrProperties.clear();
    select({QStringLiteral("R1")});
    EXPECT_EQ(main->txtFr->text(), "?");
    EXPECT_EQ(EditorLook::ink(main->txtFr), ink(Ink::Red));
    EXPECT_TRUE(main->txtFr->font().bold());

    // Not mounted: no rate, no card, no section.
    select({QStringLiteral("R9")});
    EXPECT_EQ(main->txtFr->text(), "");
    EXPECT_FALSE(main->cboCard->isEnabled());
    EXPECT_EQ(main->cboCard->currentIndex(), 0);
    EXPECT_EQ(main->cboSectVP->itemText(0), "");
    EXPECT_EQ(row("R9")->text(7), "");

    // The Value box of C, F, L, R and Z whatever the other boxes, when the setting asks so.
    Start::EditValueFCLRZ = true;
    comp("R5").ConstantData = false;
    comp("R5").aNote(comp("R5").aNote() + QStringLiteral("<01></01>"));
    select({QStringLiteral("R5")});
    EXPECT_FALSE(main->txtTitle->isEnabled());
    EXPECT_TRUE(main->txtValue->isEnabled());
    select({QStringLiteral("DA1")});
    EXPECT_TRUE(main->txtTitle->isEnabled());
    EXPECT_FALSE(main->txtValue->isEnabled());
    Start::EditValueFCLRZ = false;

    // An Excel list takes nothing back: nothing can be edited.
    const DesignSources::Source* loaded = DesignSources::Loaded();
    ASSERT_TRUE(loaded);
    *loaded->loaded = false;
    Start::bFromEX = true;
    select({QStringLiteral("R1")});
    for (QWidget* w : {static_cast<QWidget*>(main->txtTitle), static_cast<QWidget*>(main->txtValue),
                       static_cast<QWidget*>(main->txtCode), static_cast<QWidget*>(main->chkNote),
                       static_cast<QWidget*>(main->chkToler)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    Start::bFromEX = false;
    *loaded->loaded = true;
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Editor, BoxesMarkPendingEditsAndValueColour) {
    open();
    select({QStringLiteral("R1")});
    const QString stored = main->txtAddit->text();
    main->txtAddit->setText(stored + QStringLiteral("x"));
    EXPECT_TRUE(main->txtAddit->font().bold());
    main->txtAddit->setText(stored);
    EXPECT_FALSE(main->txtAddit->font().bold());
    Start::bBusy = true;
    main->txtAddit->setText(QStringLiteral("y"));
    EXPECT_FALSE(main->txtAddit->font().bold());
    Start::bBusy = false;

    struct Case {
        const char* value;
        Ink ink;
    };
    for (const Case& c : {Case{"10 кОм", Ink::Text}, Case{"к10", Ink::Red}, Case{",5 пФ", Ink::Red}}) {
        main->txtValue->setText(QString::fromUtf8(c.value));
        EXPECT_EQ(EditorLook::ink(main->txtValue), ink(c.ink)) << c.value;
    }

    // Dots for blanks: typed blanks become dots, and the switch back restores the texts.
    main->chkViewSpaces->click();
    EXPECT_EQ(main->txtValue->text(), QStringLiteral(",5•пФ"));
    main->txtAddit->setText(QStringLiteral("a b"));
    EXPECT_EQ(main->txtAddit->text(), QStringLiteral("a•b"));
    main->chkViewSpaces->click();
    EXPECT_EQ(main->txtAddit->text(), "a b");
    EXPECT_EQ(setting(QStringLiteral("ViewSpaces")), "0");
}

TEST_F(Editor, TypeAndSubtypeSplitAtTheSign) {
    open();
    select({QStringLiteral("R1")});
    const QString type = comp("R1").aType();
    main->txtSType->setText(QStringLiteral("K10-17@X7R"));
    EXPECT_FALSE(main->txtType1->isEnabled());
    EXPECT_FALSE(main->cmdBeforeDogToType->isHidden());
    main->cmdBeforeDogToType->click();
    for (const auto& c : Common::arrComponents) {
        if (!c || c->aType() != type) continue;
        EXPECT_EQ(c->aType1(), "K10-17") << c->RefDes.toStdString();
    }
    EXPECT_EQ(comp("R1").aSType(), "X7R");
    EXPECT_NE(comp("R2").aSType(), "X7R");
    EXPECT_TRUE(row("R2")->text(2).contains("K10-17"));

    // An emptied Type box gives every component of the type its design type back.
    main->txtType1->setEnabled(true);
    enter(main->txtType1, QString());
    for (const auto& c : Common::arrComponents) {
        if (!c || c->aType() != type) continue;
        EXPECT_EQ(c->aType1(), type);
    }
    EXPECT_EQ(main->txtType1->text(), type);
}

TEST_F(Editor, EditsGoToTheSelectedComponentsAndTheirVariants) {
    open();
    const QStringList three{QStringLiteral("VD1"), QStringLiteral("C1"), QStringLiteral("R2")};
    // A component of variants carries a segment of each variant in use in every text, as the
    // re-encoding leaves it while a variant row is chosen.
    main->lvVars->topLevelItem(1)->setSelected(true);
    main->AttribsVarNumsUpdate(row("VD1")->data(0, Qt::UserRole).toString().toInt());
    main->lvVars->clearSelection();
    select(three);
    enter(main->txtAddit, QStringLiteral("Доп"));
    for (const QString& refDes : three) {
        const clsComponentSCH& c = comp(refDes);
        const QStringList numbers = c.StrVarNums(Common::arrComponents).isEmpty()
                                        ? QStringList{QString()}
                                        : c.StrVarNums(Common::arrComponents).split(", ");
        for (const QString& number : numbers)
            EXPECT_EQ(c.AdditVarNum(number), "Доп") << refDes.toStdString() << " " << number.toStdString();
    }
    EXPECT_FALSE(main->txtAddit->font().bold());
    EXPECT_EQ(main->lblRefDes->text(), "VD1");

    // A variant tag in a value would break the tagged text: refused, the box keeps its mark.
    select({QStringLiteral("R2")});
    enter(main->txtAddit, QStringLiteral("A<01>B"));
    EXPECT_EQ(boxes.prompts(), QStringList({"Значение не может содержать метку исполнения вида <00> или </00>"}));
    EXPECT_EQ(comp("R2").aAddit(), "Доп");
    EXPECT_TRUE(main->txtAddit->font().bold());

    enter(main->txtNote, QStringLiteral("не устанавливается"));
    EXPECT_EQ(comp("R2").aNote(), "Не устанавливается");
    EXPECT_EQ(row("R2")->checkState(0), Qt::Checked);

    // An Altium design: a document reaches the components of the same sheets, a note does not.
    const QString shown = QStringLiteral("R3");
    const QString other = QStringLiteral("R4");
    comp(shown).SheetsFileNames = comp(other).SheetsFileNames = QStringLiteral("Channel.SchDoc");
    const QString otherNote = comp(other).aNote();
    select({shown});
    enter(main->txtDocum, QStringLiteral("ТУ 1"));
    enter(main->txtNote, QStringLiteral("Примечание 1"));
    EXPECT_EQ(comp(other).DocumVarNum(QString()), "ТУ 1");
    EXPECT_EQ(comp(other).aNote(), otherNote);
}

TEST_F(Editor, RecordSplitsMoveOnlyLineBreaks) {
    struct Count {
        int lines;
        const char* text;
    };
    for (const Count& c :
         {Count{1, "Одна строка"}, Count{3, "Три строки"}, Count{10, "Десять строк"}, Count{11, "Много строк :)"}})
        EXPECT_EQ(frmMain::RowsCount(QStringList(c.lines, QStringLiteral("a")).join("\r\n")),
                  QString::fromUtf8(c.text));
    EXPECT_EQ(frmMain::RowsCount(QString()), "Одна строка");

    open();
    select({QStringLiteral("R1")});
    QPlainTextEdit* box = main->txtRec[1];
    const QString initial = QStringLiteral("Резистор 0,25 Вт C1,C2");
    struct Case {
        int at; // where Enter breaks the text
        bool allowed;
        const char* result;
    };
    const Case cases[] = {
        {11, false, "Резистор 0,25 Вт C1,C2"},    // inside the decimal number
        {20, true, "Резистор 0,25 Вт C1,\r\nC2"}, // after a designator and its comma
        {8, true, "Резистор\r\n0,25 Вт C1,C2"},   // at a blank: the blank goes
    };
    for (const Case& c : cases) {
        main->recordInitialText(1) = initial;
        const QString broken = initial.left(c.at) + QStringLiteral("\r\n") + initial.mid(c.at);
        frmMain::SetRecordText(box, broken, c.at + 2);
        main->RecordKeyUp(box, main->recordInitialText(1), 13);
        EXPECT_EQ(frmMain::RecordText(box), QString::fromUtf8(c.result)) << c.at;
        EXPECT_EQ(main->recordInitialText(1), QString::fromUtf8(c.result));
    }
    // The split just made is remembered for every text of the same width mask.
    EXPECT_EQ(Start::oPCADMSEDB->StringWithBreak(initial, QStringLiteral("PE")), "Резистор\r\n0,25 Вт C1,C2");

    // Backspace at a line start joins with a blank, without one after a hyphen.
    struct Join {
        const char* initial;
        const char* typed;
        int caret;
        const char* result;
    };
    for (const Join& j : {Join{"АБВ\r\nГДЕ", "АБВГДЕ", 3, "АБВ ГДЕ"}, Join{"АБ-\r\nВГ", "АБ-ВГ", 3, "АБ-ВГ"},
                          Join{"АБВ ГДЕ", "АБВX ГДЕ", 4, "АБВ ГДЕ"}}) {
        main->recordInitialText(1) = QString::fromUtf8(j.initial);
        frmMain::SetRecordText(box, QString::fromUtf8(j.typed), j.caret);
        main->RecordKeyUp(box, main->recordInitialText(1), j.typed == QByteArray("АБВX ГДЕ") ? 'X' : 8);
        EXPECT_EQ(frmMain::RecordText(box), QString::fromUtf8(j.result)) << j.initial;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The chosen tab and the bar's place on each tab are remembered.
    main->tsRec->setCurrentIndex(2);
    EXPECT_EQ(setting(QStringLiteral("LastTabRecSelected")), "3");
    main->picRec_MouseDown();
    main->picRec_MouseMove(-5000);
    main->picRec_MouseUp();
    EXPECT_EQ(main->picRec->x(), box->x()); // not left of the record
    const QString left = setting(QStringLiteral("SplitterVpLeft"));
    EXPECT_FALSE(left.isEmpty());
    main->tsRec->setCurrentIndex(0);
    EXPECT_NE(main->picRec->x(), box->x());
    main->tsRec->setCurrentIndex(2);
    EXPECT_EQ(main->picRec->x(), box->x());
    main->tsRec->setCurrentIndex(0);

    // A split that cannot be remembered stays in the box and says so.
    Start::oPCADMSEDB.reset();
    main->recordInitialText(1) = initial;
    frmMain::SetRecordText(box, initial.left(8) + QStringLiteral("\r\n") + initial.mid(8), 10);
    main->RecordKeyUp(box, main->recordInitialText(1), 13);
    EXPECT_EQ(boxes.prompts(), QStringList({"База данных не доступна"}));
    EXPECT_EQ(frmMain::RecordText(box), "Резистор\r\n0,25 Вт C1,C2");
}

TEST_F(Editor, CardGridStoresCardsAndValuesByName) {
    withDatabase();
    QString columns = QStringLiteral("CARD_ID, CARD_NUMB, CARD_NAME");
    QString values = QStringLiteral("99, '12', 'Карта рабочих режимов Двенадцать'");
    for (int p = 1; p <= 12; ++p) {
        columns += QStringLiteral(", \"%1\"").arg(p);
        values += QStringLiteral(", 'П%1'").arg(p);
    }
    exec(QStringLiteral("INSERT INTO CARDS (%1) VALUES (%2);").arg(columns, values));
    open(false);
    main->mnuViewCard_Click();
    boxes.shown.clear(); // the card-set view asks for a variant
    select({QStringLiteral("R1"), QStringLiteral("C1")});
    const int entry = main->cboCard->findText(QStringLiteral("12    Двенадцать"));
    ASSERT_GT(entry, 0);
    main->cboCard->setCurrentIndex(entry);
    EXPECT_EQ(main->fgCard->rowCount(), 12); // and the heading row
    EXPECT_EQ(main->lblCard->text(), "12  Карта рабочих режимов Двенадцать");
    const QString r1 = nameKey(QStringLiteral("R1"));
    const QString c1 = nameKey(QStringLiteral("C1"));
    EXPECT_EQ(sql("SELECT COMPONENT || '|' || CARD_NUMB FROM PCBFRS ORDER BY COMPONENT;"),
              QStringList({c1 + "|12", r1 + "|12"}));
    EXPECT_EQ(row("R1")->text(10), "12");

    // A value "по НТД" for both selected names, one of them without a row of its own yet.
    exec(QStringLiteral("DELETE FROM PCBFRS WHERE COMPONENT='%1';").arg(c1));
    main->fgCard->setCurrentCell(2, 3);
    main->PropEdit('1');
    main->cbEdit->setEditText(QStringLiteral("1.5"));
    QTest::keyClick(main->cbEdit, Qt::Key_Return);
    EXPECT_EQ(main->fgCard->item(2, 3)->text(), "1,5");
    EXPECT_EQ(sql("SELECT COMPONENT || '|' || CARD_NUMB || '|' || \"3\" FROM PCBFRS ORDER BY COMPONENT;"),
              QStringList({c1 + "|12|1,5", r1 + "|12|1,5"}));
    // The schematic value goes to the selected components; Esc leaves a cell as it was.
    main->fgCard->setCurrentCell(0, 2);
    main->PropEdit(32);
    main->cbEdit->setEditText(QStringLiteral("0.25"));
    QTest::keyClick(main->cbEdit, Qt::Key_Down);
    EXPECT_EQ(main->fgCard->currentRow(), 1);
    CardFlags changed{};
    EXPECT_EQ(comp("C1").GetSchPropsByIndexVN(0, changed)[1], "0,25");
    main->PropEdit('7');
    QTest::keyClick(main->cbEdit, Qt::Key_Escape);
    EXPECT_EQ(comp("C1").GetSchPropsByIndexVN(0, changed)[2], "");

    // Choosing the card again keeps the values of the names that have it.
    main->cboCard_Change();
    EXPECT_EQ(sql("SELECT \"3\" FROM PCBFRS WHERE COMPONENT='" + r1 + "';"), QStringList({"1,5"}));

    // A special form carries the pin numbers.
    main->cboCard->setCurrentIndex(main->cboCard->findText(QStringLiteral("64а"), Qt::MatchStartsWith));
    ASSERT_EQ(main->fgCard->columnCount(), 5);
    EXPECT_EQ(main->fgCard->horizontalHeaderItem(4)->text(), "Номера выводов");
    main->cboCard->setCurrentIndex(entry);
    EXPECT_EQ(main->fgCard->columnCount(), 4);

    // Delete empties a value "по НТД" of the selected names.
    main->fgCard->setCurrentCell(2, 3);
    QTest::keyClick(main->fgCard, Qt::Key_Delete);
    EXPECT_EQ(sql("SELECT \"3\" FROM PCBFRS ORDER BY COMPONENT;"), QStringList({"", ""}));

    // Without the database the rows show the card they had.
    QFile::remove(appPath + QStringLiteral("/BAZA.db"));
    main->cboCard->setCurrentIndex(1);
    // R1 and C1 are of different kinds: leaving the list for the grid asked whether to keep them.
    EXPECT_EQ(boxes.prompts(), QStringList({"Внимание! Выделены компоненты разного вида.\r\n\r\nОставить выделение?",
                                            "Карта не сохранена: база данных не доступна"}));
    EXPECT_EQ(row("R1")->text(10), "12");
}

TEST_F(Editor, SectionOfTheNameIsStoredOnlyWhenItChanges) {
    withDatabase();
    exec(QStringLiteral("INSERT INTO PRCHGRS (PRCHGR, PRCHGR_ORDER) VALUES ('Прочие изделия', '0100');"));
    open(false);
    select({QStringLiteral("R1")});
    // The database is changed behind the cache: a store would overwrite it.
    exec(QStringLiteral("UPDATE NAIMS SET SECT_VP='X' WHERE NAIM='Резистор';"));
    main->cboSectVP->setCurrentIndex(main->cboSectVP->findText(QStringLiteral("Конденсаторы")));
    main->cboSectVP->setCurrentIndex(main->cboSectVP->findText(QStringLiteral("Резисторы")));
    EXPECT_EQ(sql("SELECT SECT_VP FROM NAIMS WHERE NAIM='Резистор';"), QStringList({"Резисторы"}));
    exec(QStringLiteral("UPDATE NAIMS SET SECT_VP='X' WHERE NAIM='Резистор';"));
    main->cboSectVP->setCurrentIndex(main->cboSectVP->findText(QStringLiteral("Резисторы")));
    main->cboSectVP_Click();
    EXPECT_EQ(sql("SELECT SECT_VP FROM NAIMS WHERE NAIM='Резистор';"), QStringList({"X"}));

    main->cboSectVP->setCurrentIndex(main->cboSectVP->findText(QStringLiteral("Прочие изделия")));
    EXPECT_EQ(sql("SELECT SECT_VP FROM NAIMS WHERE NAIM='Резистор';"), QStringList({""}));
    EXPECT_EQ(row("R2")->text(7), "");
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A row that names no component stores nothing and says so once.
    row("R1")->setData(0, Qt::UserRole, QStringLiteral("999"));
    main->cboSectVP->setCurrentIndex(main->cboSectVP->findText(QStringLiteral("Резисторы")));
    EXPECT_EQ(sql("SELECT SECT_VP FROM NAIMS WHERE NAIM='Резистор';"), QStringList({""}));
    EXPECT_EQ(boxes.prompts(), QStringList({"cboSectVP_Click: Строка списка не указывает на компонент: R1"}));
}

// The settings window refills the section combo by code: opening and leaving it, or applying a
// new section order, stores no section and keeps the one shown.
TEST_F(Editor, SettingsWindowStoresNoSectionOfTheShownName) {
    open();
    select({QStringLiteral("R1")});
    const QString shown = main->cboSectVP->currentText();
    ASSERT_EQ(shown, "Резисторы");
    for (const char* button : {"cmdExit", "cmdOK"}) {
        // The window is answered once it runs modal.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll, button] {
            auto* window = qobject_cast<frmSetts*>(QApplication::activeModalWidget());
            if (!window) return;
            poll.stop();
            // A changed section order makes OK refill the combo again.
            if (QByteArrayView(button) == "cmdOK") {
                window->lstSectVP->setCurrentRow(1);
                window->cmdSectUpDown[0]->click();
            }
            window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        poll.start(10);
        main->tbMain_ButtonClick(QStringLiteral("sett"));
        EXPECT_EQ(sql("SELECT SECT_VP FROM NAIMS WHERE NAIM='Резистор';"), QStringList({"Резисторы"})) << button;
        EXPECT_EQ(main->cboSectVP->currentText(), shown) << button;
        EXPECT_EQ(row("R1")->text(7), shown) << button;
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

TEST_F(Editor, PopupsOfferStoredValuesAndApplyTheChoice) {
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QStringLiteral("Светодиод %1").arg(i);
    open();
    exec(QStringLiteral("UPDATE PCBCHARS SET TIT='%1' WHERE CHR='HL';").arg(forty.join("' || char(13, 10) || '")));
    QStringList offered;
    QString choice;
    main->popupShow = [&](QMenu* menu, const QPoint&) -> QAction* {
        offered.clear();
        QAction* chosen = nullptr;
        for (QAction* item : menu->actions()) {
            if (!item->isVisible() || item->isSeparator()) continue;
            offered << item->text();
            if (item->text() == choice && !chosen) chosen = item;
        }
        return chosen;
    };
    select({QStringLiteral("C1")});
    const QString value = comp("C1").ValueVarNum(QString());
    choice = QStringLiteral("±10%");
    main->chkToler->click();
    EXPECT_EQ(offered, QStringList({"", "±5%", "±10%", "±20%", "-20...+80%"}));
    EXPECT_FALSE(main->chkToler->isChecked());
    EXPECT_EQ(comp("C1").TolerVarNum(QString()), "10%");
    EXPECT_TRUE(main->txtValue->text().endsWith(" 10%"));

    choice = QString();
    main->chkTitle->click();
    EXPECT_EQ(comp("C1").aTitle(), "No Title");

    choice = QStringLiteral("-");
    main->chkNote->click();
    EXPECT_EQ(offered.mid(2, 3),
              QStringList({"Не устанавливается", "Элемент печатного монтажа", "Элемент конструкции"}));

    select({QStringLiteral("HL1")});
    main->chkTitle->click();
    EXPECT_EQ(offered.size(), 2 + 33); // the file's value, the empty value and 33 stored
    EXPECT_EQ(offered.last(), "Светодиод 33");
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
