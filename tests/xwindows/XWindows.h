#pragma once
// The windows' test's ground: the program's windows on a real X server with a window manager, the
// screen's pictures of them, and what is wrong with a window as the screen shows it.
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

#include <cstdlib>
#include <xcb/xcb.h>

namespace xwindows {

using captionfit::where;

// Labels that show data rather than a caption: what they hold has no fixed width.
const QStringList kDataLabels{"lblRefDesSel",    "lblState",  "lblVar",           "lblCard",         "lblRefDes",
                              "lblCompLocation", "imgRefDes", "lblRec1RowsCount", "lblRec2RowsCount"};

class XWindows : public StartTest {
protected:
    ~XWindows() override { Spreadsheet::xlRunning.Quit(); }

    // The window framed by the window manager and shown on the screen.
    static bool onScreen(QWidget* window) {
        return QTest::qWaitForWindowExposed(window, 20000) &&
               QTest::qWaitFor([window] { return framed(window); }, 20000);
    }
    // Asked of the X server: the window manager took the window into a frame of its own. Qt's frame
    // margins are no answer: read before the manager has set them, they stay empty for a window
    // shown again while its frame is on the screen.
    static bool framed(QWidget* window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return false;
        xcb_connection_t* connection = x11->connection();
        const auto cookie = xcb_query_tree(connection, static_cast<xcb_window_t>(window->winId()));
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, cookie, nullptr);
        const bool inFrame = tree && tree->parent != tree->root;
        std::free(tree);
        return inFrame;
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

} // namespace xwindows
