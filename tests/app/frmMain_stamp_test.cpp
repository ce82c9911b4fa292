// The example design in the main window: its variants, marks, estimate and notes as loaded, and
// the title block, title page and view switches worked on it.
#include "StartSupport.h"

#include "core/DocProps.h"
#include "model/clsAttDoc.h"
#include "ui/ListRows.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// These tests drive the loaded main window through its handlers, menu actions and simulated keys,
// then compare the rows, colours and bold marks with the shared property sets Start::oAttDoc and
// Start::oAttDocKrr. open() has to come first, because the row helpers and choose() work through
// the main pointer it fills. Most checks pair what a row shows with what the set holds, so a
// change must reach both. Each test ends by leaving one vbNo in boxes.answers, which can only
// serve a box raised after the test body.
class ExampleWindow : public StartTest {
protected:
    frmMain* open() {
        main = loadExample();
        return main;
    }
    // Rows are numbered from 1 here, while the tree and DocProps::arrStampCaptions count from 0:
    // stamp(13) is top-level item 12.
    QTreeWidgetItem* stamp(int number) const { return main->lvStamp->topLevelItem(number - 1); }
    // Searches by the text of column 0 and gives nullptr when no row has it, so the caller has to
    // assert before using the row.
    QTreeWidgetItem* compRow(const QString& refDes) const {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->text(0) == refDes) return main->lvComp->topLevelItem(i);
        return nullptr;
    }
    // Taken from the palette and not fixed as black, so the checks for an unmarked row hold under
    // whatever colours the application runs with.
    static QColor windowText() { return QApplication::palette().color(QPalette::WindowText); }
    // Clicks a stamp row and chooses an entry of the choice box as the user does.
    void choose(int number, const QString& entry) {
        // One box serves rows 16, 19 and 20, so the row is made current before the entry is looked
        // up.
        main->lvStamp->setCurrentItem(stamp(number));
        const int index = main->cboTitle->findText(entry);
        // findText gives -1 for an absent entry. The assertion leaves only this helper; the
        // calling test runs on with the row unchanged.
        ASSERT_GE(index, 0) << entry.toStdString();
        main->cboTitle->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal of a user's choice, and emits
        // nothing if the index is already current. The handler is therefore called directly.
        main->cboTitle_Click();
    }

    // Null until open() has run.
    frmMain* main = nullptr;
};

TEST_F(ExampleWindow, LoadedVariantsMarksEstimateStampAndNotes) {
    ASSERT_TRUE(open());
    QStringList rows;
    for (int p = 0; p < main->lvVars->topLevelItemCount(); ++p) {
        const QTreeWidgetItem* row = main->lvVars->topLevelItem(p);
        // Packs a row into one text: number, "v" if ticked, "b" if bold, then columns 1 and 3. A
        // ticked bold row gives "01 vb АБВГ.468179.001 —"; an unticked plain row with empty
        // columns gives "00" and three spaces.
        rows << row->text(0) + ' ' + (row->checkState(0) == Qt::Checked ? "v" : "") +
                    (ListRows::isBold(row) ? "b" : "") + ' ' + row->text(1) + ' ' + row->text(3);
    }
    // Joining the rows compares their number, order and content at once, and a failure prints the
    // whole list.
    EXPECT_EQ(rows.join('|').toStdString(),
              QStringList({"00   ", "01 vb АБВГ.468179.001 —", "02 vb АБВГ.468179.001-01 —", "03   "})
                  .join('|')
                  .toStdString());
    struct Mark {
        const char* refDes;
        const char* mark;
        QColor colour;
    };
    for (const Mark& m : {Mark{"VD1", "--", QColor(0, 128, 0)}, Mark{"R1", "=", QColor(0, 0, 255)},
                          Mark{"C4", "--", QColor(0, 128, 0)}}) {
        QTreeWidgetItem* row = compRow(QString::fromLatin1(m.refDes));
        ASSERT_TRUE(row) << m.refDes;
        EXPECT_EQ(row->text(9), m.mark) << m.refDes;
        // The mark stands in column 9, but the colour is checked on column 0, where the reference
        // designator is.
        EXPECT_EQ(row->foreground(0).color(), m.colour) << m.refDes;
    }
    EXPECT_EQ(main->stBar.value("mtbf")->text(), "Средняя наработка на отказ (расчет отключен)");
    EXPECT_TRUE(stamp(13)->text(0).endsWith("ПЭ3"));
    // The designation ends in the list's code ПЭ3, so its row keeps the ordinary text colour.
    EXPECT_EQ(stamp(13)->foreground(0).color(), windowText());
    EXPECT_EQ(stamp(16)->text(0), "О1");
    EXPECT_EQ(main->lblNotes->text(), "&Примечание — ");
    // Filling the notes during loading must not count as an edit.
    EXPECT_FALSE(main->bNotesChanged);
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, DesignationColoursAndTheApprovalSheet) {
    ASSERT_TRUE(open());
    struct Case {
        const char* oboz;
        bool red;
    };
    // A designation is accepted when ПЭ3 ends it and something stands before it, with or without a
    // space between. Another code, the bare code and an empty text all turn the row red.
    for (const Case& c : {Case{"АБВГ.1 ПЭ3", false}, Case{"АБВГ.1ПЭ3", false}, Case{"АБВГ.1 СП", true},
                          Case{"АБВГ.1 ПЭ8", true}, Case{"ПЭ3", true}, Case{"", true}}) {
        main->StampItemSet(stamp(13), QString::fromUtf8(c.oboz));
        EXPECT_EQ(stamp(13)->foreground(0).color(), c.red ? QColor(255, 0, 0) : windowText()) << c.oboz;
    }
    // The approval designation belongs to the designation only word for word.
    struct Approval {
        const char* oboz;
        const char* obozLU;
        bool blue;
    };
    // Row 12 stays plain only if it equals row 13 plus "-ЛУ". The last two cases hold characters
    // special to pattern matching: read as a pattern, "А.[1] ПЭ3" would match "А.1 ПЭ3", yet blue
    // is expected; "А.* ПЭ3" agrees with itself literally and stays plain.
    for (const Approval& c :
         {Approval{"А.1 ПЭ3", "А.1 ПЭ3-ЛУ", false}, Approval{"А.1 ПЭ3", "Б-ЛУ", true}, Approval{"А.1 ПЭ3", "", true},
          Approval{"А.[1] ПЭ3", "А.1 ПЭ3-ЛУ", true}, Approval{"А.* ПЭ3", "А.* ПЭ3-ЛУ", false}}) {
        // The approval row is set before the edit of row 13, so the colour checked below is the
        // one that stands after that edit.
        main->StampItemSet(stamp(12), QString::fromUtf8(c.obozLU));
        main->lvStamp_AfterLabelEdit(stamp(13), QString::fromUtf8(c.oboz));
        EXPECT_EQ(stamp(12)->foreground(0).color(), c.blue ? QColor(0, 0, 255) : windowText()) << c.obozLU;
    }
    // Starts the click test from an empty approval row and an unticked box, so that the first
    // click ticks it.
    main->StampItemSet(stamp(12), QString());
    main->chkLU->setChecked(false);
    // The stamp in view (Ctrl+T), to be clicked.
    QTest::keyClick(main, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T is a toggle and would hide a stamp already in view, hence the check before clicking.
    ASSERT_TRUE(main->chkLU->isVisible());
    main->lvStamp_AfterLabelEdit(stamp(13), QStringLiteral("D"));
    // A check box answers clicks on its indicator and label, not across its full width, so the
    // click goes near the left edge at mid-height.
    QTest::mouseClick(main->chkLU, Qt::LeftButton, {}, QPoint(5, main->chkLU->height() / 2));
    // Ticking builds the approval designation from row 13, "D" giving "D-ЛУ", in both the row and
    // the set. The second click empties it again.
    EXPECT_EQ(stamp(12)->text(0), "D-ЛУ");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::ObozLU), "D-ЛУ");
    QTest::mouseClick(main->chkLU, Qt::LeftButton, {}, QPoint(5, main->chkLU->height() / 2));
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::ObozLU), "");
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, ChangeAndSheetRowsFollowEachOther) {
    ASSERT_TRUE(open());
    struct Case {
        int row;
        const char* value;
        const char* before19;
        const char* before20;
        const char* after19;
        const char* after20;
    };
    // A dash in row 19 brings "Нов." into row 20; a number brings "Все" only if row 20 is empty,
    // so "Зам." survives. From the other side, "Зам." turns the dash into 1, and "Нов." replaces 3
    // with a dash. Emptying either row empties both.
    const Case cases[] = {
        {19, "—", "", "", "—", "Нов."}, {19, "2", "", "", "2", "Все"},      {19, "2", "", "Зам.", "2", "Зам."},
        {19, "", "2", "Все", "", ""},   {20, "Зам.", "—", "", "1", "Зам."}, {20, "Нов.", "3", "Все", "—", "Нов."},
        {20, "", "3", "Все", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        // The starting texts are put straight into the rows, bypassing the box. One choice must
        // then leave both rows and both stored fields in agreement, including the field of the row
        // that was not chosen.
        stamp(19)->setText(0, QString::fromUtf8(c.before19));
        stamp(20)->setText(0, QString::fromUtf8(c.before20));
        choose(c.row, QString::fromUtf8(c.value));
        EXPECT_EQ(stamp(19)->text(0), QString::fromUtf8(c.after19));
        EXPECT_EQ(stamp(20)->text(0), QString::fromUtf8(c.after20));
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aIzme), QString::fromUtf8(c.after19));
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aIzml), QString::fromUtf8(c.after20));
    }
    // The choice rows are set through the box alone.
    main->lvStamp->setCurrentItem(stamp(19));
    QTest::keyClick(main->lvStamp, Qt::Key_F2);
    // Looks for a visible editor, since a line edit that exists but stays hidden does no harm.
    for (const QLineEdit* editor : main->lvStamp->findChildren<QLineEdit*>())
        EXPECT_FALSE(editor->isVisible());
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, TypedValuesGoIntoTheShownSetWithTheirMarks) {
    ASSERT_TRUE(open());
    // The key goes to the list, and the editor is afterwards found as the focus widget, so the
    // list needs the focus first.
    main->lvStamp->setFocus();
    main->lvStamp->setCurrentItem(stamp(5));
    QTest::keyClick(main->lvStamp, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // insert() replaces the selected text, and the expected value is the typed name alone, so
    // nothing of the earlier value may remain.
    editor->insert(QStringLiteral("Иванов"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's text once it is back in its loop
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aDesi), "Иванов");
    EXPECT_TRUE(ListRows::isBold(stamp(5)));
    // The mark of row 5 is kept at index 4 and goes together with the bold type.
    EXPECT_EQ(DocProps::arrStampCaptions[4][1], "1");
    // Esc leaves the value as it was.
    const QString checker = Start::oAttDoc.get(clsAttDoc::aChec);
    main->lvStamp->setCurrentItem(stamp(6));
    QTest::keyClick(main->lvStamp, Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->insert(QStringLiteral("Петров"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aChec), checker);
    EXPECT_EQ(stamp(6)->text(0), checker);

    // A kept value with a comma is not cut: the shown organisation is unchanged and unmarked.
    Start::oAttDoc.let(clsAttDoc::aFirm, QStringLiteral("ООО \"Север, Юг\""));
    // The same set goes out to the rows and is read back from them. As nothing was typed between
    // the two calls, row 17 must stay plain and its mark at index 16 empty.
    main->SetDocProps(Start::oAttDoc);
    main->GetDocProps(Start::oAttDoc, nullptr);
    EXPECT_FALSE(ListRows::isBold(stamp(17)));
    EXPECT_EQ(DocProps::arrStampCaptions[16][1], "");

    // The letters row shows the three cells and stores them back as they were.
    struct Letters {
        QStringList cells;
        const char* shown;
    };
    // The cells are joined with commas and trailing empty ones dropped, but an empty middle cell
    // keeps its place: "О", "", "А" shows as "О,,А". A text without commas stays whole in the
    // first cell.
    const Letters letters[] = {{{"О1", "", ""}, "О1"},
                               {{"О", "А", ""}, "О,А"},
                               {{"О", "", "А"}, "О,,А"},
                               {{"См. табл.", "", ""}, "См. табл."}};
    for (const Letters& l : letters) {
        // The three cells are consecutive fields starting at aLit1, so the loop reaches them by
        // adding to the enum value.
        for (int i = 0; i < 3; ++i)
            Start::oAttDoc.let(clsAttDoc::Field(clsAttDoc::aLit1 + i), l.cells[i]);
        // The second cycle starts from what the first one stored, so a cell shifted or merged on
        // the way back would show.
        for (int cycle = 0; cycle < 2; ++cycle) {
            main->SetDocProps(Start::oAttDoc);
            EXPECT_EQ(stamp(16)->text(0), QString::fromUtf8(l.shown));
            main->GetDocProps(Start::oAttDoc, nullptr);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::Field(clsAttDoc::aLit1 + i)), l.cells[i]) << l.shown;
    }
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, LiteralsOfTheVariantsMeetInTheLettersRow) {
    ASSERT_TRUE(open());
    QTreeWidget* vars = main->lvVars;
    // Gives one variant a letter through its menu action. The old selection is cleared first, so
    // that the action meets only this row. A name that matches no action triggers nothing.
    const auto literal = [&](int position, const char* name) {
        vars->clearSelection();
        vars->topLevelItem(position)->setSelected(true);
        for (QAction* item : main->mnuProdLites)
            if (item->objectName() == QLatin1String(name)) item->trigger();
    };
    literal(1, "mnuProdLiteO1");
    literal(2, "mnuProdLiteO1");
    EXPECT_EQ(stamp(16)->text(0), "О1");
    // Variant 1 now has А while variant 2 keeps О1. With no common letter the row shows a dash, in
    // bold, until the second variant gets А as well.
    literal(1, "mnuProdLiteA");
    EXPECT_EQ(stamp(16)->text(0), "—");
    EXPECT_TRUE(ListRows::isBold(stamp(16)));
    literal(2, "mnuProdLiteA");
    EXPECT_EQ(stamp(16)->text(0), "А");
    // A letter chosen for the whole document empties the variants' letters.
    choose(16, QStringLiteral("Б"));
    EXPECT_EQ(vars->topLevelItem(1)->text(2), "");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aLit1), "Б");
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, CardSetModeAndTheTitlePage) {
    ASSERT_TRUE(open());
    // The card set starts without a designation, so the one checked later must have been derived
    // from the list's.
    Start::oAttDoc.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.123456.001 ПЭ3"));
    Start::oAttDocKrr.let(clsAttDoc::aOboz, QString());
    // Variants ticked and none chosen: the mode stays off.
    main->lvVars->clearSelection();
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(boxes.prompts(), QStringList("Укажите исполнение, для которого будет заполняться КРР."));
    EXPECT_FALSE(main->bKrrMode);
    // A refused switch must not leave the button pressed while the mode is off.
    EXPECT_FALSE(main->tbButtons.value("card")->isChecked());

    // The selected row names the variant, not its tick.
    main->lvVars->topLevelItem(1)->setSelected(true);
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(main->bKrrMode);
    EXPECT_TRUE(main->mnuViewCard->isChecked());
    EXPECT_TRUE(main->tbButtons.value("card")->isChecked());
    // The list's code is exchanged for the card set's: "АБВГ.123456.001 ПЭ3" gives
    // "АБВГ.123456.001 Д4".
    EXPECT_EQ(Start::oAttDocKrr.get(clsAttDoc::aOboz), "АБВГ.123456.001 Д4");
    EXPECT_EQ(stamp(13)->text(0), "АБВГ.123456.001 Д4");
    EXPECT_EQ(main->fraStamp->title(), "Основная надпись комплекта КРР:");
    EXPECT_TRUE(main->lvTitlePage->isVisible());
    EXPECT_FALSE(main->chkLU->isVisible());

    // Title-page edits go to the card set; bold by the card-set value only in card-set mode.
    QTreeWidgetItem* approver = main->lvTitlePage->topLevelItem(0);
    main->lvTitlePage_AfterLabelEdit(approver, QStringLiteral("Директор"));
    EXPECT_EQ(Start::oAttDocKrr.TitAppr, "Директор");
    EXPECT_TRUE(ListRows::isBold(approver));
    main->lvTitlePage_AfterLabelEdit(approver, QString());
    EXPECT_FALSE(ListRows::isBold(approver));

    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(main->bKrrMode);
    EXPECT_EQ(main->fraStamp->title(), "Основная надпись перечня элементов:");
    main->lvTitlePage_AfterLabelEdit(approver, QStringLiteral("Главный инженер"));
    EXPECT_EQ(Start::oAttDocKrr.TitAppr, "Главный инженер");
    EXPECT_FALSE(ListRows::isBold(approver));

    // The list's code written straight after the number goes from the card set's designation too.
    Start::oAttDoc.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.123456.001ПЭ3"));
    // Emptied again because the first switch filled it with the very text expected below;
    // otherwise the check could pass on the old value. The result has a space before Д4 although
    // the source has none before ПЭ3.
    Start::oAttDocKrr.let(clsAttDoc::aOboz, QString());
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(main->bKrrMode);
    EXPECT_EQ(stamp(13)->text(0), "АБВГ.123456.001 Д4");
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    boxes.answers = {vb::vbNo};
}

TEST_F(ExampleWindow, ViewSwitchesKeepMenuButtonAndSettingTogether) {
    ASSERT_TRUE(open());
    struct View {
        QAction* menu;
        const char* button;
        const char* setting;
        Qt::Key key;
    };
    const View views[] = {{main->mnuViewNotes, "notes", "ViewNotes", Qt::Key_N},
                          {main->mnuViewTitle, "title", "ViewTitle", Qt::Key_T},
                          {main->mnuViewVars, "vars", "ViewVars", Qt::Key_G}};
    for (const View& v : views) {
        // Two presses test both directions and bring the view back to its starting state. The
        // state is read before each press, so the test does not rely on how the window opens.
        for (int press = 0; press < 2; ++press) {
            const bool before = v.menu->isChecked();
            QTest::keyClick(main, v.key, Qt::ControlModifier);
            EXPECT_EQ(v.menu->isChecked(), !before) << v.button;
            EXPECT_EQ(main->tbButtons.value(v.button)->isChecked(), !before) << v.button;
            EXPECT_EQ(setting(QString::fromLatin1(v.setting)), !before ? "1" : "0") << v.button;
        }
    }
    // The group view is not stored while the design loads.
    Start::bBusy = true;
    main->mnuViewVars_Click();
    // The flag lives outside the window object, so it is put back at once.
    Start::bBusy = false;
    // The setting must keep the old state while the menu has moved to the new one. If the view was
    // on, the setting stays "1" and the menu is now unchecked.
    EXPECT_EQ(setting("ViewVars"), main->mnuViewVars->isChecked() ? "0" : "1");
    boxes.answers = {vb::vbNo};
}

} // namespace
