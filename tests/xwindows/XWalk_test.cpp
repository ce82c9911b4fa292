// The newcomer's walk by mouse and keyboard under a real X server, where a text box has the
// editing keys of X11: a click on a title-block caption edits the value beside it, Tab goes round
// the main window without typing into the notes, Ctrl+U writes back from every attribute box, a
// click on a row is what the label, the count and F7 describe, and Cancel after a comparison gives
// the window back with its design.
#include "XWindows.h"

#include "core/Start.h"
#include "import/DesignState.h"
#include "model/clsAttDoc.h"
#include "platform/excel/xl.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"
#include "ui/CompColumns.h"
#include "ui/frmCompare.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QHash>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

using namespace xwindows;

class XWalk : public XWindows {
protected:
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Every schematic sheet of the example as it is on the disk.
    QByteArray sheets() const {
        QByteArray all;
        QDirIterator files(root.path() + QStringLiteral("/Example"), {QStringLiteral("*.SchDoc")}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return all;
    }
    static QString selectedCount(frmMain* main) { return main->stBar.value(QStringLiteral("sel"))->text(); }
    // The attribute boxes marked as holding an edit not applied.
    static QStringList boldBoxes(frmMain* main) {
        QStringList bold;
        for (QLineEdit* box : {main->txtTitle, main->txtType1, main->txtSType, main->txtValue, main->txtAddit,
                               main->txtDocum, main->txtNote, main->txtSupp, main->txtCode})
            if (box->font().bold()) bold << box->objectName();
        return bold;
    }
};

// Ctrl+T, then two slow clicks on a caption: the value beside it is edited, never the caption. A
// click elsewhere leaves the value as it was; a letter typed at its end and Enter go into it.
TEST_F(XWalk, AClickOnATitleBlockCaptionEditsTheValueBesideIt) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    if (!main->mnuViewTitle->isChecked()) QTest::keyClick(main, Qt::Key_T, Qt::ControlModifier);
    settle();
    QTreeWidget* stamp = main->lvStamp;
    ASSERT_TRUE(stamp->isVisible());
    struct Case {
        int row;
        clsAttDoc::Field field;
        const char* typed; // null: the component list is clicked instead
    };
    const Case cases[] = {{5, clsAttDoc::aDesi, nullptr}, {6, clsAttDoc::aChec, "Q"}};
    for (const Case& c : cases) {
        QTreeWidgetItem* item = stamp->topLevelItem(c.row - 1);
        ASSERT_TRUE(item);
        const QString caption = item->text(1);
        const QString value = item->text(0);
        SCOPED_TRACE(caption.toStdString());
        stamp->scrollToItem(item);
        const QPoint onCaption(stamp->header()->sectionViewportPosition(1) + 8,
                               stamp->visualItemRect(item).center().y());
        QTest::mouseClick(stamp->viewport(), Qt::LeftButton, {}, onCaption);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QTest::mouseClick(stamp->viewport(), Qt::LeftButton, {}, onCaption);
        ASSERT_TRUE(QTest::qWaitFor(
            [stamp] {
                return qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
                       stamp->isAncestorOf(QApplication::focusWidget());
            },
            10000));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        screenshot(QStringLiteral("stamp-caption-%1").arg(c.row));
        EXPECT_EQ(editor->text(), value);
        QString expected = value;
        if (c.typed) {
            QTest::keyClick(editor, Qt::Key_End);
            type(editor, QString::fromLatin1(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
            expected += QString::fromLatin1(c.typed);
        } else {
            clickRow(main, QStringLiteral("C1"));
        }
        settle();
        EXPECT_EQ(item->text(1), caption);
        EXPECT_EQ(item->text(0), expected);
        EXPECT_EQ(item->font(0).bold(), expected != value);
        EXPECT_EQ(Start::oAttDoc.get(c.field), expected);
    }
}

// Tab from the component list goes round the window and comes back: the notes box passes it on
// like every other box, and what the notes hold is what the design gave.
TEST_F(XWalk, TabGoesRoundTheMainWindowAndTypesNothing) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    if (!main->txtNotes->isVisible()) QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(main->txtNotes->isVisible());
    clickRow(main, QStringLiteral("C3"));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), main->lvComp);
    const QString notes = main->txtNotes->toPlainText();
    QStringList stops;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        if (focused == main->lvComp) break;
        stops << focused->objectName();
    }
    screenshot(QStringLiteral("tab-round"));
    EXPECT_EQ(QApplication::focusWidget(), main->lvComp) << stops.join(", ").toStdString();
    // The order a person meets them: the notes under the list, the editor's boxes from the top, the
    // record boxes, the search boxes above the list, and the list again.
    const QStringList order{"txtNotes", "txtTitle", "txtType1", "txtSType", "txtValue", "txtAddit",   "txtDocum",
                            "txtNote",  "txtSupp",  "txtCode",  "cboCard",  "txtRec1",  "txtFind(0)", "txtFind(1)"};
    qsizetype last = -1;
    for (const QString& name : order) {
        EXPECT_EQ(stops.count(name), 1) << name.toStdString() << " in " << stops.join(", ").toStdString();
        EXPECT_GT(stops.indexOf(name), last) << name.toStdString() << " in " << stops.join(", ").toStdString();
        last = stops.indexOf(name);
    }
    EXPECT_EQ(stops.first(), "txtNotes");
    EXPECT_EQ(stops.last(), "txtFind(1)");
    EXPECT_EQ(main->txtNotes->toPlainText(), notes);
    EXPECT_FALSE(main->bNotesChanged);
    EXPECT_EQ(main->lvComp->currentItem()->text(CompColumn::RefDes), "C3");
}

// A text typed into a box and Ctrl+U, with Enter first or without: the text is written into the
// schematic and stays in the box, whatever line-editing key X11 gives a box for Ctrl+U.
TEST_F(XWalk, CtrlUFromEveryAttributeBoxWritesTheDesignBack) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    struct Case {
        QLineEdit* box;
        bool enterFirst;
    };
    const Case cases[] = {{main->txtNote, true},   {main->txtNote, false},  {main->txtTitle, false},
                          {main->txtAddit, false}, {main->txtDocum, false}, {main->txtSupp, false},
                          {main->txtCode, false}};
    int n = 0;
    for (const Case& c : cases) {
        const QString marker = QStringLiteral("ZU%1").arg(++n);
        SCOPED_TRACE(c.box->objectName().toStdString() + (c.enterFirst ? " with Enter" : ""));
        clickRow(main, QStringLiteral("C1"));
        settle();
        ASSERT_TRUE(c.box->isEnabled());
        QTest::mouseClick(c.box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        QTest::keyClick(c.box, Qt::Key_End);
        type(c.box, u' ' + marker);
        if (c.enterFirst) QTest::keyClick(c.box, Qt::Key_Return);
        boxes.shown.clear();
        boxes.answers = {vb::vbOK, vb::vbYes};
        QTest::keyClick(c.box, Qt::Key_U, Qt::ControlModifier);
        settle();
        ASSERT_EQ(boxes.shown.size(), 2) << boxes.prompts().join('\n').toStdString();
        EXPECT_TRUE(boxes.prompts().first().startsWith(QStringLiteral("Изменено:")))
            << boxes.prompts().join('\n').toStdString();
        EXPECT_TRUE(c.box->text().contains(marker)) << c.box->text().toStdString();
        EXPECT_TRUE(sheets().contains(marker.toLatin1()));
    }
}

// Mouse clicks on rows, one after another: the selection label, the count and F7 name the row
// clicked, and no box is marked as holding an edit.
TEST_F(XWalk, TheLabelTheCountAndF7FollowTheRowClicked) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    const QString rows = QString::number(main->lvComp->topLevelItemCount());
    for (const char* refDes : {"C3", "C5", "R1"}) {
        const QString wanted = QString::fromLatin1(refDes);
        SCOPED_TRACE(refDes);
        clickRow(main, wanted);
        settle();
        EXPECT_EQ(main->lblRefDes->text(), wanted);
        EXPECT_EQ(main->lblRefDesSel->text(), wanted);
        EXPECT_EQ(selectedCount(main), QStringLiteral("Выделено 1 из ") + rows);
        EXPECT_TRUE(boldBoxes(main).isEmpty()) << boldBoxes(main).join(", ").toStdString();
        boxes.shown.clear();
        QTest::keyClick(main->lvComp, Qt::Key_F7);
        settle();
        EXPECT_TRUE(sys::clipboardText().endsWith(vb::vbCrLf + wanted)) << sys::clipboardText().toStdString();
    }
    screenshot(QStringLiteral("rows-clicked"));
}

// An edit made, Ctrl+L, two workbooks compared, the compare window closed and "Отмена": the window
// comes back with its own design and the edit, and nothing was asked on the way.
TEST_F(XWalk, CancelAfterACompareGivesTheWindowBackWithItsDesign) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    const QString project = DesignState::DesignFile();
    clickRow(main, QStringLiteral("C1"));
    settle();
    QTest::mouseClick(main->txtNote, Qt::LeftButton);
    QTest::keyClick(main->txtNote, Qt::Key_End);
    type(main->txtNote, QStringLiteral(" ZC"));
    QTest::keyClick(main->txtNote, Qt::Key_Return);
    settle();
    const QString note = main->txtNote->text();

    for (const char* name : {"Amplifier_old.xlsx", "Amplifier_new.xlsx"}) {
        const QString book = root.path() + QStringLiteral("/Example/") + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), book));
        Spreadsheet::xlRunning.Workbooks().Open(book);
    }
    boxes.shown.clear();
    QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier);
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(4).center());
    settle();
    ASSERT_EQ(load->cmdLoad->text(), "&С р а в н и т ь");
    QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
    frmCompare* compare = frmCompare::Loaded();
    ASSERT_TRUE(compare && onScreen(compare)) << boxes.prompts().join('\n').toStdString();
    QTest::mouseClick(compare->cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([load] { return load->isVisible(); }, 10000));
    QTest::mouseClick(load->cmdCancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->isVisible(); }, 10000));
    settle();
    screenshot(QStringLiteral("cancel-after-compare"));
    EXPECT_EQ(frmMain::Loaded(), main);
    EXPECT_EQ(DesignState::DesignFile(), project);
    EXPECT_TRUE(Start::bFromAD);
    EXPECT_EQ(main->lblRefDes->text(), "C1");
    EXPECT_EQ(main->txtNote->text(), note);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// The smaller faults: each toolbar button its own picture; group editing switched on and off
// leaves the boxes as they were; the name column takes the width a wide
// window gives the list; Shift+Tab into the name search leaves the row chosen; the load dialog
// shows its six tabs whole, and its file dialog speaks Russian.
TEST_F(XWalk, TheSmallerFaults) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    QHash<QString, QString> pictures;
    for (QAction* button : main->tbMain->actions()) {
        if (button->isSeparator() || button->icon().isNull()) continue;
        const QImage image = button->icon().pixmap(16, 16).toImage();
        const QString key = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()).toBase64());
        EXPECT_FALSE(pictures.contains(key))
            << button->text().toStdString() << " looks like " << pictures.value(key).toStdString();
        pictures.insert(key, button->text());
    }

    // Group editing switched on and off again: the boxes of the row shown look as they did.
    clickRow(main, QStringLiteral("C1"));
    settle();
    ASSERT_TRUE(main->txtNote->isEnabled());
    const QColor back = main->txtNote->palette().color(QPalette::Base);
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    settle();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(main->chkVars, Qt::LeftButton, {}, QPoint(5, main->chkVars->height() / 2));
        settle();
    }
    screenshot(QStringLiteral("vars-on-off"));
    EXPECT_FALSE(main->chkVars->isChecked());
    EXPECT_TRUE(main->txtNote->isEnabled());
    EXPECT_EQ(main->txtNote->palette().color(QPalette::Base), back);
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    settle();

    QTreeWidget* list = main->lvComp;
    const auto filled = [list] {
        int sum = 0;
        for (int c = 0; c < list->header()->count(); ++c)
            if (!list->header()->isSectionHidden(c)) sum += list->header()->sectionSize(c);
        return sum;
    };
    // A window as wide as the screen, and the widest columns beside the name made narrow: the name
    // column takes the room they leave, up to the list's right edge.
    const int nameWidth = list->columnWidth(CompColumn::Naim);
    main->resize(main->screen()->availableGeometry().width() - 40, main->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->width() > 1000; }, 20000)) << main->width();
    settle();
    for (const int column : {CompColumn::Card, CompColumn::Vars, CompColumn::SectVP})
        list->header()->resizeSection(column, 20);
    settle();
    screenshot(QStringLiteral("wide-list"));
    EXPECT_GT(list->columnWidth(CompColumn::Naim), nameWidth);
    EXPECT_EQ(filled(), list->viewport()->width());

    clickRow(main, QStringLiteral("C5"));
    settle();
    QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), main->txtFind[1]);
    EXPECT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(main->lblRefDes->text(), "C5");
    EXPECT_EQ(list->currentItem()->text(CompColumn::RefDes), "C5");

    main->mnuFileLoad->trigger();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    QTabBar* tabs = load->tsLoad;
    EXPECT_EQ(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
    screenshot(QStringLiteral("load-tabs"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    settle();
    QStringList filters;
    QStringList kinds;
    QStringList dates;
    QTimer::singleShot(0, [&] {
        static_cast<void>(
            QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 20000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        filters = dialog->nameFilters();
        auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!files || !QTest::qWaitFor([files] { return files->model()->rowCount(files->rootIndex()) > 0; }, 20000))
            return;
        settle();
        screenshot(QStringLiteral("file-dialog"));
        for (int r = 0; r < files->model()->rowCount(files->rootIndex()); ++r) {
            const QModelIndex row = files->model()->index(r, 0, files->rootIndex());
            kinds << row.siblingAtColumn(2).data().toString();
            dates << row.siblingAtColumn(3).data().toString();
        }
    });
    QTest::mouseClick(load->cmdPath[4], Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("Файлы KiCad (*.kicad_pro *.kicad_sch)")});
    EXPECT_FALSE(kinds.isEmpty());
    EXPECT_FALSE(kinds.contains(QStringLiteral("Folder"))) << kinds.join(", ").toStdString();
    for (const QString& date : std::as_const(dates))
        EXPECT_TRUE(date.isEmpty() || (date.at(0).isDigit() && date.contains(u'.'))) << date.toStdString();
}

} // namespace
