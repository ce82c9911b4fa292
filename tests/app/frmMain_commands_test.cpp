// The component list's commands on the example design: the selection counter and label, the
// pop-up menu, sorting by a header, the list font, the designator lists on the clipboard, the two
// search boxes and showing the selection on the schematic.
#include "StartSupport.h"

#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/system/InputBox.h"
#include "platform/system/System.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the component list of the main form the way a user would, on the example design, and
// compares the texts, icons, clipboard and message boxes that result. Each test calls open()
// first, because the helpers read the form through the shared main pointer, which is null until
// then. Helpers address rows by the designator in column 0, so the checks hold in whatever order
// the rows stand. Messages gather in boxes, which is emptied before a step whose messages are
// counted, and scripted answers are set before the command that asks.
class ListCommands : public StartTest {
protected:
    frmMain* open() {
        // Saved before the design is loaded, because the expected texts such as "R1-R3" need the
        // hyphen as the range sign.
        vb::SaveSetting("zelt", "Settings", "RefDesDelim", "-");
        main = loadExample();
        if (main) {
            main->activateWindow();
            // Drops what loading reported, so that later checks for empty or exact messages see
            // the test's own steps.
            boxes.shown.clear();
        }
        return main;
    }
    // Scans column 0 from the top. The callers use the result without a null check, so pass
    // designators that the example design has.
    QTreeWidgetItem* row(const QString& refDes) const {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->text(0) == refDes) return main->lvComp->topLevelItem(i);
        ADD_FAILURE() << refDes.toStdString();
        return nullptr;
    }
    // Selects the rows, the first current, and shows it as a click does.
    void select(const QStringList& refDeses) {
        QTreeWidget* list = main->lvComp;
        list->clearSelection();
        // Making a row current can itself change the selection, so this comes before the loop that
        // adds the rows.
        list->setCurrentItem(row(refDeses.first()));
        for (const QString& refDes : refDeses)
            row(refDes)->setSelected(true);
        // Selecting by code sends no click, so the handler is called directly to refresh the
        // counter and the label.
        main->lvComp_ItemClick(row(refDeses.first()));
    }
    // Gives the designators in row order, not in the order of selecting. Lists compared with it
    // must be built by the same walk from the top.
    QStringList selected() const {
        QStringList texts;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->isSelected()) texts << main->lvComp->topLevelItem(i)->text(0);
        return texts;
    }
    void clickHeader(int column) {
        QHeaderView* header = main->lvComp->header();
        // Takes the middle of the section, in the viewport coordinates that the click is sent in.
        // Near an edge the header could take the press as the start of a resize.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The sort icon is read as a name kept in the header item's user data; a column without one
    // gives an empty string.
    QString headerIcon(int column) const { return main->lvComp->headerItem()->data(column, Qt::UserRole).toString(); }
    // The pop-up answered by the named item.
    void popUp(const QString& item) {
        // The hook takes the place of the user's choice and finds the action by object name. The
        // name is captured by value because the hook stays installed after this method returns.
        main->popupShow = [item](QMenu* menu, const QPoint&) { return menu->findChild<QAction*>(item); };
        Q_EMIT main->lvComp->customContextMenuRequested(QPoint(5, 5));
    }
    QString panel(const char* key) const { return main->stBar.value(QString::fromLatin1(key))->text(); }

    frmMain* main = nullptr;
};

TEST_F(ListCommands, SelectionCounterLabelPopUpSortAndFont) {
    ASSERT_TRUE(open());
    QTreeWidget* list = main->lvComp;
    // R4 is left out on purpose: R1, R2 and R3 close up into a range, while R5 stays apart, which
    // makes four designators in two groups.
    select({"R1", "R2", "R3", "R5"});
    EXPECT_EQ(panel("sel"), "Выделено 4 из 32");
    EXPECT_EQ(main->lblRefDesSel->text(), "R1-R3, R5");
    EXPECT_EQ(main->lblRefDesSel->toolTip(), "R1-R3, R5");

    // "Выделить все такие же" by the current row's name, blanks and case aside.
    select({"R2"});
    const QString name = row("R2")->text(2);
    // R3 now differs from R2 in letter case and in doubled blanks, so it is selected only if the
    // command ignores both.
    row("R3")->setText(2, name.toLower().replace(" ", "  "));
    popUp("mnuCompsSelEqual");
    // The expected rows are worked out from the list by the same rule, so the test doesn't depend
    // on how many components share the name.
    QStringList same;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2).remove(' ').compare(QString(name).remove(' '), Qt::CaseInsensitive) == 0)
            same << list->topLevelItem(i)->text(0);
    EXPECT_EQ(selected(), same);
    EXPECT_TRUE(same.contains("R3"));
    EXPECT_EQ(panel("sel"), "Выделено " + QString::number(same.size()) + " из 32");

    // Copying the name; adding it to the database asks first, and a cancelled or blank answer adds
    // nothing without a word.
    select({"C1"});
    popUp("mnuCompsCopy(0)");
    EXPECT_EQ(sys::clipboardText(), row("C1")->text(2));
    sys::InputBoxRecorder asks;
    // One answer for each question: the name's box is cancelled, the document's box gets three
    // blanks.
    asks.answers = {std::nullopt, QString("   ")};
    popUp("mnuCompsCopy(1)");
    popUp("mnuCompsCopy(2)");
    ASSERT_EQ(asks.asked.size(), 2);
    EXPECT_EQ(asks.asked[0].title, "Добавление названия в базу данных");
    EXPECT_EQ(asks.asked[1].prompt, "Оставьте документ для\r\nдобавления его в базу данных\r\nи нажмите на кнопку ОК");
    // The document's box starts with the whole component name, which the user is to cut down to
    // the document.
    EXPECT_EQ(asks.asked[1].offered, row("C1")->text(2));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Header clicks: the name sorts descending, then ascending; "Кол." is ignored.
    clickHeader(2);
    EXPECT_EQ(headerIcon(2), "SortYAA");
    EXPECT_EQ(headerIcon(0), "");
    // Compares each row with the one above it; equal names are allowed, as several components can
    // share one.
    for (int i = 1; i < list->topLevelItemCount(); ++i)
        EXPECT_GE(list->topLevelItem(i - 1)->text(2), list->topLevelItem(i)->text(2)) << i;
    clickHeader(2);
    EXPECT_EQ(headerIcon(2), "SortAYA");
    // The order is noted before the click on column 3, which must neither move a row nor set an
    // icon.
    QStringList order;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        order << list->topLevelItem(i)->text(0);
    clickHeader(3);
    QStringList after;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        after << list->topLevelItem(i)->text(0);
    EXPECT_EQ(after, order);
    EXPECT_EQ(headerIcon(3), "");
    clickHeader(0);
    EXPECT_EQ(headerIcon(0), "SortZA");
    // Qt's own indicator stands on section 11 although column 0 was clicked, so the clicked column
    // has to be read from the icon.
    EXPECT_EQ(list->header()->sortIndicatorSection(), 11);

    // The font item stores its number and keeps the column widths.
    const int width = list->columnWidth(2);
    main->mnuViewFontHeight[3]->trigger();
    EXPECT_EQ(setting("FontHeightIndex"), "3");
    EXPECT_EQ(list->font().pointSize(), 12);
    EXPECT_EQ(list->columnWidth(2), width);
    EXPECT_TRUE(main->mnuViewFontHeight[3]->isChecked());
    EXPECT_FALSE(main->mnuViewFontHeight[1]->isChecked());
}

TEST_F(ListCommands, MixedSelectionIsQuestionedOnLeavingTheList) {
    ASSERT_TRUE(open());
    // Two resistors are of one kind, so leaving the list asks nothing; R1 with C1 below does ask.
    select({"R1", "R2"});
    main->lvComp_LostFocus();
    EXPECT_TRUE(boxes.shown.isEmpty());
    select({"R1", "C1"});
    boxes.answers = {vb::vbNo};
    main->lvComp_LostFocus();
    EXPECT_EQ(boxes.prompts(), QStringList({"Внимание! Выделены компоненты разного вида.\r\n\r\nОставить выделение?"}));
    // The low four bits hold the button set of a VB message box, and the icon lies above them. For
    // example 52, Yes/No with an exclamation icon, masks to 4, which is vbYesNo.
    EXPECT_EQ(boxes.shown[0].buttons & 0xF, int(vb::vbYesNo));
}

TEST_F(ListCommands, DesignatorListsGoToTheClipboardWithTheirReport) {
    ASSERT_TRUE(open());
    main->findChild<QAction*>("mnuRefDesSel")->trigger();
    // A click leaves one row selected: none is a fault only with the selection emptied.
    main->lvComp->clearSelection();
    boxes.shown.clear();
    main->mnuRefDesSel->trigger();
    EXPECT_EQ(boxes.prompts(), QStringList({"Нет выделенных компонентов."}));

    // Given out of order with C3 current, yet the text must come out sorted and grouped as C1-C3,
    // R1, with a count of 4.
    select({"C3", "C1", "C2", "R1"});
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_F6);
    EXPECT_EQ(sys::clipboardText(), "Selected components\r\nC1-C3, R1");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt,
              "БЦО выделенных компонентов в кол. 4 шт.\r\n\r\nC1-C3, R1\r\n\r\nскопированы в буфер обмена.");
    EXPECT_EQ(boxes.shown[0].title, "Зельт");
    EXPECT_EQ(boxes.shown[0].buttons, int(vb::vbInformation));

    // Another program takes the clipboard whenever something is put on it: the check fails.
    {
        QClipboard* clipboard = QApplication::clipboard();
        const QString other = QStringLiteral("текст другой программы");
        // Setting the text raises dataChanged again; the comparison ends that recursion once the
        // clipboard holds the other text.
        const QMetaObject::Connection grab = QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
            if (clipboard->text() != other) clipboard->setText(other);
        });
        boxes.shown.clear();
        QTest::keyClick(main, Qt::Key_F6);
        // Must come before the block ends, since the handler refers to its locals, and before F11
        // below, whose clipboard text is checked.
        QObject::disconnect(grab);
        EXPECT_EQ(sys::clipboardText(), other);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].prompt,
                  "БЦО выделенных компонентов в кол. 4 шт.\r\n\r\nC1-C3, R1\r\n\r\nне скопированы в буфер обмена.");
        EXPECT_EQ(boxes.shown[0].buttons, int(vb::vbExclamation));
    }

    // Runs of letters: a pair is no range, and no blank between two runs.
    EXPECT_EQ(frmMain::RefDesListText({"R3", "C2", "R1", "C1", "R2"}), "C1, C2,R1-R3");
    EXPECT_EQ(frmMain::RefDesListText({"R5"}), "R5");
    const QString head = QString(64, 'x');
    // The text has 64 + 15 = 79 characters and is broken right after its first comma, at 65. The
    // 75 characters of the next case stay on one line.
    EXPECT_EQ(frmMain::RefDesListWrap(head + ",R1, R2, R3, R4"), head + ",\r\nR1, R2, R3, R4");
    EXPECT_EQ(frmMain::RefDesListWrap(QString(70, 'x') + ",R1,R"), QString(70, 'x') + ",R1,R");

    // No variant current: F9 finds nothing and says so without an icon.
    main->lvVars->clearSelection();
    // Qt keeps the current item apart from the selection, so clearing the selection alone would
    // leave a variant current.
    main->lvVars->setCurrentItem(nullptr);
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_F9);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, "БЦО компонентов, не входящих в исполнение 00, не найдены.");
    EXPECT_EQ(boxes.shown[0].buttons, int(vb::vbOKOnly));
    // F11: the components whose whole note is "not mounted" (C4's is its variant 02's only).
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_F11);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(sys::clipboardText().startsWith("Excluded from \r\n")) << sys::clipboardText().toStdString();
    EXPECT_EQ(boxes.shown[0].prompt.toStdString(),
              "БЦО компонентов, \r\nc записью \"Не устанвливается\" в графе \"Примечание\"\r\nв кол. 1 шт. "
              "\r\n\r\nR9\r\n\r\nскопированы в буфер обмена.");
}

TEST_F(ListCommands, NameSearchStepsThroughItsHitsAndDesignatorSearchMarksAMiss) {
    ASSERT_TRUE(open());
    QLineEdit* names = main->txtFind[1];
    QLineEdit* designators = main->txtFind[0];
    // The prompt is the box's real text, not a Qt placeholder, so it has to vanish on focus and
    // return when the focus leaves.
    EXPECT_EQ(names->text(), "Поиск по наименованию");
    const QString word = row("R1")->text(2).section(' ', 0, 0);
    QStringList hits;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
        if (main->lvComp->topLevelItem(i)->text(2).contains(word, Qt::CaseInsensitive))
            hits << main->lvComp->topLevelItem(i)->text(0);
    // With at least three hits, stepping on, stepping back and wrapping round give different rows.
    ASSERT_GT(hits.size(), 2);

    main->mnuCompFind[1]->trigger();
    ASSERT_TRUE(names->hasFocus());
    EXPECT_EQ(names->text(), "");
    // Typed a letter at a time (key clicks carry Latin letters only).
    for (const QChar letter : word)
        names->insert(letter);
    // After the last letter just the first hit is selected, though the tooltip and the label cover
    // all of them.
    EXPECT_EQ(selected(), QStringList({hits[0]}));
    EXPECT_EQ(names->toolTip(), "Найдено компонентов — " + QString::number(hits.size()));
    EXPECT_EQ(names->palette().color(QPalette::Base), QColor(192, 255, 192));
    EXPECT_EQ(main->lblRefDesSel->text().remove(' '),
              Start::oRefDes.SingleToGroup(hits.join(','), "-", "•").remove(' '));
    // Hit 0 is already selected, so the first Enter goes to hit 1 and the last one wraps to hit 0:
    // three hits give 1, 2, 0.
    for (int k = 1; k <= hits.size(); ++k) {
        QTest::keyClick(names, Qt::Key_Return);
        EXPECT_EQ(selected(), QStringList({hits[k % hits.size()]})) << k;
    }
    // F7 copies the hits as the label shows them.
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_F7);
    EXPECT_EQ(sys::clipboardText(), "Founded components\r\n" + main->lblRefDesSel->text());

    main->mnuCompFind[0]->trigger();
    EXPECT_EQ(names->text(), "Поиск по наименованию");
    // Lower case finds C2 as well.
    QTest::keyClicks(designators, "c2");
    EXPECT_EQ(selected(), QStringList({"C2"}));
    EXPECT_EQ(main->lblRefDes->text(), "C2");
    // The box now reads "c29", which no component has: the text turns red and the last row found
    // stays selected.
    QTest::keyClicks(designators, "9");
    EXPECT_EQ(designators->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(selected(), QStringList({"C2"}));
}

TEST_F(ListCommands, ShowOnTheSchematicRewritesTheScriptOfAnAltiumDesign) {
    ASSERT_TRUE(open());
    const QString script = root.path() + "/SelectDesignator.pas";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The condition on the second line names X1, which isn't selected below, so its absence
    // afterwards shows that the line was replaced.
    file.write("begin\r\n  if (Component.Designator.Text = 'X1') then\r\nend\r\n");
    file.close();
    WorkWithAD::ffnRefDesScript = script;
    // C5 is selected last but comes first in the script, since the terms follow the rows and not
    // the order of selecting.
    select({"R1", "R2", "C5"});
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    // Index 1 is the condition's line, rewritten with one comparison for each selected component,
    // joined by "or".
    const QStringList lines = vb::TextFile::read(script).lines;
    // List order: the rows sort by designator.
    EXPECT_EQ(lines.value(1).toStdString(),
              "  if ((Component.Designator.Text = 'C5') or (Component.Designator.Text = 'R1') or "
              "(Component.Designator.Text = 'R2')) then");
    // F3 left no message, so the one expected here comes from F4, which answers that the option
    // for AD is still being developed.
    QTest::keyClick(main, Qt::Key_F4);
    EXPECT_EQ(boxes.prompts(), QStringList({"Для AD опция в разработке"}));
}

} // namespace
