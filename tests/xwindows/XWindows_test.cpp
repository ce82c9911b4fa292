// The windows a newcomer meets, under a real X server with a window manager at 1280x1024 and the
// fonts the install script installs: every frame and caption lies inside its window and shows on
// the screen as the window draws it, no caption, box text or status text is cut, no label runs
// into its box, and a card form chosen in the editor repaints the window at once. Screenshots of
// the screen are left in road/ beside the test program.
#include "StartSupport.h"
#include "common/CaptionFit.h"

#include "import/WorkWithEX.h"
#include "ui/DropDownCombo.h"
#include "ui/frmExec.h"
#include "ui/frmSetts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using captionfit::where;

// Labels that show data rather than a caption: what they hold has no fixed width.
const QStringList kDataLabels{"lblRefDesSel",    "lblState",  "lblVar",           "lblCard",         "lblRefDes",
                              "lblCompLocation", "imgRefDes", "lblRec1RowsCount", "lblRec2RowsCount"};

class XWindows : public StartTest {
protected:
    ~XWindows() override { WorkWithPC::xlRunning.Quit(); }

    // The window framed by the window manager and shown on the screen.
    static bool onScreen(QWidget* window) {
        return QTest::qWaitForWindowExposed(window) &&
               QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 5000);
    }
    // Lets the window manager and the X server answer.
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QTest::qWait(30);
    }
    static QImage screenshot(const QString& name) {
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
        QDir().mkpath(pictures);
        shot.save(pictures + QStringLiteral("/x-") + name + QStringLiteral(".png"));
        return shot;
    }
    // The share of the widget's pixels that the screen shows otherwise than the widget draws them.
    static double differs(QWidget* w, const QImage& shot) {
        const QImage drawn = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = w->mapToGlobal(QPoint());
        int off = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QPoint p = at + QPoint(x, y);
                if (!shot.rect().contains(p) || shot.pixel(p) != drawn.pixel(x, y)) ++off;
            }
        return drawn.isNull() ? 1.0 : double(off) / (drawn.width() * drawn.height());
    }
    static bool insideList(const QWidget* w, const QWidget* window) {
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
        return false;
    }
    // Everything wrong with the window as the screen shows it.
    static QStringList faults(QWidget* window, const QImage& shot, const QStringList& dataLabels = {},
                              const QStringList& dataBoxes = {}) {
        QStringList found;
        if (!window->screen()->geometry().contains(window->frameGeometry()))
            found << QStringLiteral("the window runs past the screen: ") + where(window);
        const QRect drawn(window->mapToGlobal(QPoint()), window->size());
        if (shot.copy(drawn).size() != window->size() || !shot.rect().contains(drawn))
            found << QStringLiteral("the screenshot does not hold the window whole");
        // Every control, frame and box, not only the captioned ones: a box wider than its frame is
        // as cut as a caption.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow() || insideList(w, window)) continue;
            const QRect whole(w->mapTo(window, QPoint()), w->size());
            if (captionfit::inView(w, window) != whole || !window->rect().contains(whole))
                found << where(w) + QStringLiteral(" is cut by the window or a frame around it");
        }
        found << captionfit::cutCaptions(window, dataLabels) << captionfit::cutComboTexts(window, dataBoxes)
              << captionfit::touchingLabels(window);
        return found;
    }
    static QTreeWidgetItem* row(frmMain* main, const QString& refDes) {
        return main->lvComp->findItems(refDes, Qt::MatchExactly).value(0);
    }
    // A click on the row's name, as a user chooses a component.
    static void clickRow(frmMain* main, const QString& refDes) {
        QTreeWidgetItem* r = row(main, refDes);
        ASSERT_TRUE(r);
        main->lvComp->scrollToItem(r);
        const QRect place = main->lvComp->visualItemRect(r);
        const int name = main->lvComp->header()->sectionViewportPosition(2) + 10;
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(name, place.center().y()));
    }
};

TEST_F(XWindows, MainWindowShowsItsFramesAndCaptionsAndNamesTheDocumentWhole) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main)) << "no window manager framed the window";
    // The view with the group document (Ctrl+G) and without it, as a user switches them.
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "group view" : "plain view");
        if (main->mnuViewVars->isChecked() != group) QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(main->mnuViewVars->isChecked(), group);
        settle();
        ASSERT_EQ(main->fraRec->title(), "Распределение записи по строкам");
        ASSERT_TRUE(main->fraRec->isVisible());
        const QImage shot = screenshot(group ? QStringLiteral("main-group") : QStringLiteral("main"));
        QStringList wrong = faults(main, shot, kDataLabels);
        // The record frame's boxes show the record on one line, as wide as its text: the frame
        // holds them, its own border within the window.
        const QRect frame(main->fraRec->mapTo(main, QPoint()), main->fraRec->size());
        if (!main->rect().contains(frame))
            wrong << where(main->fraRec) + QStringLiteral(" runs past the window's %1 pixels").arg(main->width());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }

    // The list of elements written: the status bar names it whole, its file name first.
    main->tbMain_ButtonClick("pe");
    settle();
    screenshot(QStringLiteral("main-written"));
    const QLabel* panel = main->stBar.value(QStringLiteral("doc"));
    const QString text = panel->text();
    EXPECT_TRUE(text.startsWith("Записан АБВГ.468179.001 ПЭ3.xlsx в ")) << text.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(text), panel->contentsRect().width()) << text.toStdString();
    EXPECT_TRUE(main->rect().contains(QRect(panel->mapTo(main, QPoint()), panel->size())));
}

// A card form chosen in the editor's "КРР:" box with the mouse: with no further input the screen
// shows the window as it draws itself, the list closed and nothing greyed.
TEST_F(XWindows, ChoosingACardFormRepaintsTheWindowAtOnce) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    clickRow(main, "C1");
    ASSERT_EQ(main->lblRefDes->text(), "C1");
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
    ASSERT_EQ(main->cboCard->currentIndex(), wanted);
    settle();
    EXPECT_FALSE(forms->isVisible());
    EXPECT_TRUE(main->updatesEnabled());
    const QImage shot = screenshot(QStringLiteral("main-card-chosen"));
    EXPECT_LT(differs(main, shot), 0.01) << "the screen shows the window otherwise than it draws itself";
}

// The load dialog's tabs, the generate dialog for each kind and the settings window's pages.
TEST_F(XWindows, DialogsShowTheirCaptionsWhole) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));

    main->mnuFileLoad->trigger();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && QTest::qWaitForWindowExposed(load));
    for (const int tab : {0, 4}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(tab).center());
        settle();
        const QStringList wrong = faults(load, screenshot(QStringLiteral("load-%1").arg(tab + 1)));
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    load->cmdCancel->click();
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->isVisible(); }, 5000));

    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec && QTest::qWaitForWindowExposed(exec));
    // Whichever document is chosen, and back, the dialog keeps its place and size and every button
    // stays where the pointer found it.
    settle();
    const auto buttonPlaces = [exec] {
        QStringList places;
        for (const QAbstractButton* b : exec->findChildren<QAbstractButton*>()) {
            const QRect r(b->mapToGlobal(QPoint()), b->size());
            if (b->isVisible())
                places << QStringLiteral("%1 %2,%3 %4x%5")
                              .arg(b->objectName())
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
        }
        return places;
    };
    const QRect dialogPlace = exec->frameGeometry();
    const QStringList buttonsFirst = buttonPlaces();
    for (const int kind : {0, 1, 2, 3, 0, 3, 2}) {
        SCOPED_TRACE(kind);
        QTest::mouseClick(exec->optDocOut[size_t(kind)], Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        ASSERT_TRUE(exec->optDocOut[size_t(kind)]->isChecked());
        QStringList wrong = faults(exec, screenshot(QStringLiteral("exec-%1").arg(kind)));
        if (exec->frameGeometry() != dialogPlace) wrong << QStringLiteral("the dialog moved or changed its size");
        // The section boxes show for the specification alone.
        const QStringList buttonsNow = buttonPlaces();
        for (const QString& place : buttonsNow)
            if (!place.startsWith(QStringLiteral("chkSect")) && !buttonsFirst.contains(place))
                wrong << QStringLiteral("moved: ") + place;
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    QTest::keyClick(exec, Qt::Key_Escape);

    frmSetts settings(main);
    settings.LoadFromMain(true);
    settings.Form_Load();
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    for (int i = 0; i < settings.tsSetts->count(); ++i) {
        const QString page = settings.tsSetts->tabData(i).toString();
        SCOPED_TRACE(page.toStdString());
        QTest::mouseClick(settings.tsSetts, Qt::LeftButton, {}, settings.tsSetts->tabRect(i).center());
        settle();
        const QStringList wrong = faults(&settings, screenshot(QStringLiteral("settings-") + page));
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
}

} // namespace
