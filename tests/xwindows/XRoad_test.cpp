// The newcomer's road under a real X server: each box found by its place right after its caption,
// the variants list that filters only while group editing is on, one workbook per double click on
// a document button, a title-block edit written back line for line, and the compare window's paths
// and button. The manual's pictures are made here, from the program, into road/.
#include "XWindows.h"

#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmCompare.h"
#include "ui/frmExec.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QHash>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>

namespace {

using namespace xwindows;

class XRoad : public XWindows {
protected:
    // The workbooks beside the example's project.
    QStringList workbooks() const {
        return QDir(root.path() + QStringLiteral("/Example")).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The visible list box nearest to the right of the caption, its middle within the caption's row.
    static QComboBox* boxAfter(const QWidget* window, const QLabel* caption) {
        const QRect label(caption->mapToGlobal(QPoint()), caption->size());
        QComboBox* nearest = nullptr;
        int nearestLeft = 0;
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            const QRect r(box->mapToGlobal(QPoint()), box->size());
            if (!box->isVisible() || r.left() < label.right() || r.center().y() < label.top() ||
                r.center().y() > label.bottom())
                continue;
            if (!nearest || r.left() < nearestLeft) {
                nearest = box;
                nearestLeft = r.left();
            }
        }
        return nearest;
    }
    // Opens the list box with the mouse, goes to the entry by its first letters and takes it with
    // Enter, as a user chooses.
    static void choose(QComboBox* box, const QString& entry) {
        QTest::mouseClick(box, Qt::LeftButton);
        settle();
        QAbstractItemView* entries = box->view();
        ASSERT_TRUE(entries->isVisible());
        type(entries, entry);
        QTest::keyClick(entries, Qt::Key_Return);
        settle();
        ASSERT_FALSE(entries->isVisible());
    }
    // C1 chosen in the list and its card form in the editor's "КРР:" box, with the mouse.
    static void chooseCardForm(frmMain* main) {
        QTreeWidgetItem* c1 = main->lvComp->findItems(QStringLiteral("C1"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(c1);
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, main->lvComp->visualItemRect(c1).center());
        settle();
        QTest::mouseClick(main->cboCard, Qt::LeftButton);
        settle();
        QAbstractItemView* forms = main->cboCard->view();
        ASSERT_TRUE(forms->isVisible());
        const int wanted = main->cboCard->findText(QStringLiteral("конденсаторов керамических"), Qt::MatchContains);
        ASSERT_GT(wanted, 0);
        const QModelIndex item = forms->model()->index(wanted, 0);
        forms->scrollTo(item);
        settle();
        QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualRect(item).center());
        settle();
        ASSERT_EQ(main->cboCard->currentIndex(), wanted);
    }
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The framed window as the screen shows it, for the manual.
    static void picture(QWidget* window, const QString& name) {
        const QImage shot = screenshot(QStringLiteral("manual-") + name);
        shot.copy(window->frameGeometry())
            .save(QCoreApplication::applicationDirPath() + QStringLiteral("/road/") + name + QStringLiteral(".png"));
    }
};

// "Кол. листов ф. 4:" and "ф. 5:" each label the box right after them: a count chosen in the box a
// user finds after "ф. 5:" is the form-5 count. The list of purchased items' product count alike.
TEST_F(XRoad, EachCountBoxStandsRightAfterItsOwnCaption) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec && onScreen(exec));
    struct Case {
        int kind;
        QLabel* caption;
        QComboBox* box;
        const char* key;
        const char* chosen;
    };
    const Case cases[] = {{3, exec->lblForm4Count, exec->cboForm4Count, "KrrForm4Count", "2"},
                          {3, exec->lblForm5Count, exec->cboForm5Count, "KrrForm5Count", "3"},
                          {2, exec->lblProdCount, exec->cboProdCount, "VpProductsCount", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QTest::mouseClick(exec->optDocOut[size_t(c.kind)], Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        screenshot(QStringLiteral("exec-counts-%1").arg(c.kind));
        ASSERT_TRUE(c.caption->isVisible());
        EXPECT_EQ(c.caption->buddy(), c.box);
        QComboBox* found = boxAfter(exec, c.caption);
        ASSERT_EQ(found, c.box) << (found ? found->objectName().toStdString() : "no box") << " after "
                                << c.caption->text().toStdString();
        choose(found, QString::fromLatin1(c.chosen));
        EXPECT_EQ(setting(QString::fromLatin1(c.key)), QString::fromLatin1(c.chosen));
    }
    // Each count went to its own setting, none over another.
    EXPECT_EQ(setting(QStringLiteral("KrrForm4Count")), "2");
    EXPECT_EQ(setting(QStringLiteral("KrrForm5Count")), "3");
    const QStringList wrong = faults(exec, screenshot(QStringLiteral("exec-counts")));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// Ctrl+G, a click on variant 01, Ctrl+G again: the variants list takes no click while
// "Исполнения" is unticked, filters the component list while it is ticked, and leaving the view
// gives the whole list back.
TEST_F(XRoad, TheVariantsListFiltersOnlyWhileGroupEditingIsOn) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    QTreeWidget* components = main->lvComp;
    const int all = components->topLevelItemCount();
    ASSERT_GT(all, 20);
    const auto clickVariant = [main](const QString& number) {
        QTreeWidgetItem* row = main->lvVars->findItems(number, Qt::MatchExactly).value(0);
        ASSERT_TRUE(row);
        const QRect place = main->lvVars->visualItemRect(row);
        const int cipher = main->lvVars->header()->sectionViewportPosition(1) + 10;
        QTest::mouseClick(main->lvVars->viewport(), Qt::LeftButton, {}, QPoint(cipher, place.center().y()));
        settle();
    };
    const auto total = [main] { return main->stBar.value(QStringLiteral("all"))->text(); };
    const QString allText = total();

    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(main->lvVars->isVisible());
    EXPECT_FALSE(main->chkVars->isChecked());
    EXPECT_FALSE(main->lvVars->isEnabled());
    clickVariant(QStringLiteral("01"));
    screenshot(QStringLiteral("vars-unticked"));
    EXPECT_EQ(components->topLevelItemCount(), all);

    QTest::mouseClick(main->chkVars, Qt::LeftButton, {}, QPoint(5, main->chkVars->height() / 2));
    settle();
    ASSERT_TRUE(main->chkVars->isChecked());
    EXPECT_TRUE(main->lvVars->isEnabled());
    clickVariant(QStringLiteral("01"));
    screenshot(QStringLiteral("vars-01"));
    const int variant = components->topLevelItemCount();
    EXPECT_LT(variant, all);
    EXPECT_GT(variant, 0);

    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    settle();
    screenshot(QStringLiteral("vars-left"));
    EXPECT_EQ(components->topLevelItemCount(), all);
    EXPECT_EQ(total(), allText);
    EXPECT_FALSE(main->chkVars->isChecked());

    // Back in the view the list waits, greyed, for group editing to be switched on.
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(main->lvVars->isEnabled());
    clickVariant(QStringLiteral("02"));
    EXPECT_EQ(components->topLevelItemCount(), all);

    // Card-set mode taken from a filtering view, and left: the whole list again.
    QTest::mouseClick(main->chkVars, Qt::LeftButton, {}, QPoint(5, main->chkVars->height() / 2));
    clickVariant(QStringLiteral("02"));
    ASSERT_LT(components->topLevelItemCount(), all);
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(main->fgCard->isVisible()) << boxes.prompts().join('\n').toStdString();
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    settle();
    screenshot(QStringLiteral("vars-card-left"));
    EXPECT_FALSE(main->fgCard->isVisible());
    EXPECT_EQ(components->topLevelItemCount(), all);
    EXPECT_EQ(total(), allText);
}

// A double click on each document button as the X server delivers it: both clicks wait in the
// queue while the first one's document is written. One workbook, not two with the same cells.
TEST_F(XRoad, ADoubleClickOnADocumentButtonWritesOneWorkbook) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    // The card set has a card: C1's form.
    chooseCardForm(main);
    for (const char* key : {"pe", "sp", "vp", "kr"}) {
        SCOPED_TRACE(key);
        const QStringList before = workbooks();
        boxes.shown.clear();
        QWidget* button = main->tbMain->widgetForAction(main->tbButtons.value(QString::fromLatin1(key)));
        ASSERT_TRUE(button && button->isVisible());
        const QPointF at = button->rect().center();
        const QPointF global = button->mapToGlobal(at);
        const std::pair<QEvent::Type, Qt::MouseButtons> clicks[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                                                                    {QEvent::MouseButtonRelease, Qt::NoButton},
                                                                    {QEvent::MouseButtonPress, Qt::LeftButton},
                                                                    {QEvent::MouseButtonDblClick, Qt::LeftButton},
                                                                    {QEvent::MouseButtonRelease, Qt::NoButton}};
        for (const auto& [type, buttons] : clicks)
            QCoreApplication::postEvent(button, new QMouseEvent(type, at, global, Qt::LeftButton, buttons, {}));
        settle();
        settle();
        QStringList written = workbooks();
        for (const QString& name : before)
            written.removeOne(name);
        EXPECT_EQ(written.size(), 1) << written.join(", ").toStdString() << "\n"
                                     << boxes.prompts().join('\n').toStdString();
    }
}

// "Разраб." edited in the title block as a user does it (the row chosen, F2, the name typed,
// Enter) and written back with Ctrl+U: the project changes in that value's line and nowhere else,
// the empty parameters the user did not touch included.
TEST_F(XRoad, ATitleBlockEditWrittenBackChangesOnlyItsLine) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    if (!main->mnuViewTitle->isChecked()) QTest::keyClick(main, Qt::Key_T, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(main->lvStamp->isVisible());
    const QString project = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    const QByteArray before = fileBytes(project);
    ASSERT_TRUE(before.contains("Name=IZME\r\nValue=\r\n"));

    QTreeWidgetItem* developer = main->lvStamp->topLevelItem(4);
    ASSERT_TRUE(developer);
    const QRect place = main->lvStamp->visualItemRect(developer);
    QTest::mouseClick(main->lvStamp->viewport(), Qt::LeftButton, {}, place.center());
    settle();
    QTest::keyClick(main->lvStamp, Qt::Key_F2);
    settle();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    type(editor, QStringLiteral("Новиков"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(developer->text(0), "Новиков");
    screenshot(QStringLiteral("stamp-edited"));

    boxes.answers = {vb::vbOK, vb::vbYes};
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    settle();
    ASSERT_EQ(boxes.shown.size(), 2) << boxes.prompts().join('\n').toStdString();
    const QList<QByteArray> was = before.split('\n');
    const QList<QByteArray> now = fileBytes(project).split('\n');
    ASSERT_EQ(now.size(), was.size());
    QStringList changed;
    for (int i = 0; i < was.size(); ++i)
        if (was[i] != now[i]) changed << QString::fromUtf8(was[i] + " -> " + now[i]);
    ASSERT_EQ(changed.size(), 1) << changed.join('\n').toStdString();
    EXPECT_TRUE(now[was.indexOf("Name=DESI\r") + 1].startsWith(vb::encode("Value=Новиков", vb::Encoding::Windows1251)))
        << changed.join('\n').toStdString();
}

// Two books from different folders compared from the load dialog: the common folder above the
// list, each book's path from it and its full path in the tip. Back in the dialog, the AD tab's
// button reads what it does there. From the main window (Ctrl+D) the design's column names the
// design and its path.
TEST_F(XRoad, TheCompareWindowNamesItsDocumentsAndTheButtonItsDeed) {
    withDatabase();
    QDir(root.path()).mkpath(QStringLiteral("lists/old"));
    QDir(root.path()).mkpath(QStringLiteral("lists/new"));
    const QString book1 = root.path() + QStringLiteral("/lists/old/Amplifier.xlsx");
    const QString book2 = root.path() + QStringLiteral("/lists/new/Amplifier ПЭ3 новый.xlsx");
    for (const QString& book : {book1, book2}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), book));
        Spreadsheet::xlRunning.Workbooks().Open(book);
    }
    Start::Main();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(4).center());
    settle();
    ASSERT_EQ(load->cmdLoad->text(), "&С р а в н и т ь");
    QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
    frmCompare* compare = frmCompare::Loaded();
    ASSERT_TRUE(compare && onScreen(compare)) << boxes.prompts().join('\n').toStdString();
    settle();
    screenshot(QStringLiteral("compare-books"));
    // The folders of the common path stand apart, " / " between them.
    const QString folder = QString(root.path() + QStringLiteral("/lists/")).replace(u'/', QStringLiteral(" / "));
    EXPECT_EQ(compare->txtCommonPath->text(), folder + QStringLiteral("..."));
    // The list of elements, by its code, is the second document.
    const std::array<QString, 2> rests{QStringLiteral(".../old/Amplifier.xlsx"),
                                       QStringLiteral(".../new/Amplifier ПЭ3 новый.xlsx")};
    const std::array<QString, 2> full{book1, book2};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(compare->lblWorkBookName[size_t(i)]->text(), rests[size_t(i)]);
        EXPECT_EQ(compare->lblWorkBookName[size_t(i)]->toolTip(), full[size_t(i)]);
    }
    EXPECT_TRUE(compare->lblDifferencesCount->text().startsWith("Несовпадающих записей — 0"));
    QTest::mouseClick(compare->cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([load] { return load->isVisible(); }, 5000));

    // The AD tab with one path: the button loads, and says so.
    QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(0).center());
    settle();
    screenshot(QStringLiteral("load-after-compare"));
    EXPECT_EQ(load->cmdLoad->text(), "&Загрузить");
    QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(4).center());
    settle();
    EXPECT_EQ(load->cmdLoad->text(), "&С р а в н и т ь");

    // The design against the active book, from the main window.
    frmMain* main = loadExample(false);
    ASSERT_TRUE(main && onScreen(main));
    QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
    compare = frmCompare::Loaded();
    ASSERT_TRUE(compare && onScreen(compare));
    settle();
    screenshot(QStringLiteral("compare-design"));
    const QString design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    EXPECT_TRUE(compare->lvCompare->headerItem()->text(1).startsWith("Amplifier.PrjPcb   ("))
        << compare->lvCompare->headerItem()->text(1).toStdString();
    EXPECT_EQ(compare->lblWorkBookName[0]->toolTip(), design);
    EXPECT_TRUE(compare->lblWorkBookName[0]->text().endsWith(QStringLiteral("Example/Amplifier.PrjPcb")))
        << compare->lblWorkBookName[0]->text().toStdString();
    QTest::mouseClick(compare->cmdExit, Qt::LeftButton);
}

// The smaller faults: the "КРР:" box shows the form chosen whole at the window's first width; a
// window shrunk to 500 pixels keeps the component list; a workbook typed on the AD tab is refused
// in one box and the dialog stays.
TEST_F(XRoad, TheWindowKeepsItsListAndBoxesAndTheDialogRefusesAWorkbook) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    chooseCardForm(main);
    const QStringList cut = captionfit::cutComboTexts(main);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    picture(main, QStringLiteral("main"));

    main->resize(500, 500);
    // A busy X server and window manager answer the resize late; the layout follows their answer.
    const QSize small = QSize(500, 500).expandedTo(main->minimumSize());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->size() == small; }, 20000))
        << main->width() << "x" << main->height();
    settle();
    screenshot(QStringLiteral("main-small"));
    EXPECT_GE(main->lvComp->height(), 3 * main->lvComp->visualItemRect(main->lvComp->topLevelItem(0)).height());
    EXPECT_TRUE(main->lvComp->isVisible());
    EXPECT_TRUE(main->rect().contains(QRect(main->lvComp->mapTo(main, QPoint()), main->lvComp->size())));

    main->mnuFileLoad->trigger();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    const QString book = root.path() + QStringLiteral("/Example/Amplifier.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), book));
    load->txtPath[1]->setText(book);
    boxes.shown.clear();
    QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
    settle();
    EXPECT_EQ(boxes.prompts(), QStringList{"Выбран не файл проекта и не файл схемы AD"});
    EXPECT_TRUE(load->isVisible());
    EXPECT_TRUE(frmMain::Loaded() == main && !main->isVisible());
}

// The manual's pictures: the load dialog with the example's project, the generate dialog for a
// list of elements for printing with its variants.
TEST_F(XRoad, TheManualsPictures) {
    withDatabase();
    const QString project = copyExample();
    Start::Main();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(0).center());
    settle();
    load->txtPath[1]->setText(project);
    settle();
    picture(load, QStringLiteral("load"));
    QTest::keyClick(load, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main && onScreen(main));
    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec && onScreen(exec));
    QTest::mouseClick(exec->optDocOut[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(exec->optOutFor[0], Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    picture(exec, QStringLiteral("generate"));
}

} // namespace
