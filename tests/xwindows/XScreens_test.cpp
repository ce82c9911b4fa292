// Every window on the screens users have: ctest runs this on 1366x768 and 1920x1080 X servers at
// scale 1, 1.5 and 2 (QT_SCALE_FACTOR). Each window and dialog, as a user opens it, lies within
// the screen's available area, every button outside a scrolled area can be reached on the screen,
// and no two editors lie over each other. Screenshots of each go to road/ beside the test program.
#include "XWindows.h"

#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "ui/frmAbout.h"
#include "ui/frmCompare.h"

#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace xwindows;

class Screens : public XWindows {
protected:
    // The screen and scale of the run, for the screenshots' names.
    static QString screenName() {
        return qEnvironmentVariable("ZELT_X_SCREEN", QStringLiteral("1280x1024x24")) + u'-' +
               qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    }
    static bool inScrolledArea(const QWidget* w, const QWidget* window) {
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QScrollArea*>(p)) return true;
        return false;
    }
    static bool isEditor(const QWidget* w) {
        if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w))
            return true;
        // A list box's own line is the list box.
        return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    }
    // The window's frame as the X server has it, in the screen's device pixels: Qt's own account
    // of a frame the manager has taken off or is redrawing may be empty.
    static QRect xFrame(const QWidget* window) {
        xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_window_t w = static_cast<xcb_window_t>(window->winId());
        for (;;) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, w), nullptr);
            if (!tree) return {};
            const bool top = tree->parent == tree->root;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (!top) {
                w = parent;
                continue;
            }
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr);
            if (!g) return {};
            const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            std::free(g);
            return frame;
        }
    }
    // What keeps the window from being used whole on this screen.
    static QStringList unreachable(QWidget* window) {
        QStringList found;
        const QRect available = window->screen()->availableGeometry();
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const qreal ratio = window->devicePixelRatio();
        const QRect availableDevice = QRectF(QPointF(available.topLeft()) * ratio, QSizeF(available.size()) * ratio)
                                          .toAlignedRect()
                                          .adjusted(-1, -1, 1, 1);
        if (!availableDevice.contains(xFrame(window)))
            found << QStringLiteral("the frame %1 runs past the screen's %2 (device pixels)")
                         .arg(text(xFrame(window)), text(availableDevice));
        QList<QWidget*> editors;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window || insideList(w, window)) continue;
            const QRect global(w->mapToGlobal(QPoint()), w->size());
            if (qobject_cast<QAbstractButton*>(w) && !inScrolledArea(w, window) &&
                (!available.contains(global) || captionfit::inView(w, window).size() != w->size()))
                found << where(w) + QStringLiteral(" cannot be reached: ") + text(global);
            if (isEditor(w)) editors << w;
        }
        for (qsizetype i = 0; i < editors.size(); ++i)
            for (qsizetype j = i + 1; j < editors.size(); ++j) {
                const QRect a = captionfit::inView(editors[i], window);
                const QRect b = captionfit::inView(editors[j], window);
                if (a.intersects(b) && !editors[i]->isAncestorOf(editors[j]) && !editors[j]->isAncestorOf(editors[i]))
                    found << where(editors[i]) + QStringLiteral(" lies over ") + where(editors[j]);
            }
        return found;
    }
    // A dialog that opens whole scrolls its content only where its frame already fills the screen.
    static QStringList scrolledShort(QWidget* window) {
        QStringList found;
        const qreal ratio = window->devicePixelRatio();
        const QSizeF available = QSizeF(window->screen()->availableGeometry().size()) * ratio;
        const QRect frame = xFrame(window);
        for (const QScrollArea* area : window->findChildren<QScrollArea*>()) {
            if (!area->isVisible() || area->window() != window) continue;
            if (area->verticalScrollBar()->isVisible() && frame.height() < available.height() - 2 * ratio)
                found << QStringLiteral("%1 scrolls up and down in a frame %2 high of the screen's %3")
                             .arg(where(area))
                             .arg(frame.height())
                             .arg(available.height());
            if (area->horizontalScrollBar()->isVisible() && frame.width() < available.width() - 2 * ratio)
                found << QStringLiteral("%1 scrolls sideways in a frame %2 wide of the screen's %3")
                             .arg(where(area))
                             .arg(frame.width())
                             .arg(available.width());
        }
        return found;
    }
    void check(QWidget* window, const QString& name, bool opensWhole = false) {
        settle();
        EXPECT_TRUE(QTest::qWaitFor([window] { return framed(window); }, 5000)) << name.toStdString() << ": no frame";
        screenshot(QStringLiteral("screen-%1-%2").arg(screenName(), name));
        QStringList wrong = unreachable(window);
        if (opensWhole) wrong += scrolledShort(window);
        EXPECT_TRUE(wrong.isEmpty()) << name.toStdString() << ":\n" << wrong.join('\n').toStdString();
    }
};

TEST_F(Screens, EveryWindowFitsTheScreen) {
    const QString book = root.path() + QStringLiteral("/Amplifier.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"), book));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    // The plain view, the group view (Ctrl+G) and the card view (Ctrl+K), as a user switches them.
    check(main, QStringLiteral("main"));
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    check(main, QStringLiteral("main-group"));
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    check(main, QStringLiteral("main-cards"));
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);

    // The design against the workbook (Ctrl+D), after the main window's own views.
    Spreadsheet::xlRunning.Workbooks().Open(book);
    QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
    frmCompare* compare = frmCompare::Loaded();
    ASSERT_TRUE(compare && onScreen(compare)) << boxes.prompts().join('\n').toStdString();
    check(compare, QStringLiteral("compare"));
    compare->cmdExit->click();
    ASSERT_TRUE(onScreen(main));

    main->mnuFileLoad->trigger();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && onScreen(load));
    for (int tab = 0; tab < load->tsLoad->count(); ++tab) {
        load->tsLoad->setCurrentIndex(tab);
        check(load, QStringLiteral("load-%1").arg(tab + 1));
    }
    load->cmdCancel->click();
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->isVisible(); }, 5000));

    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec && onScreen(exec));
    for (const int kind : {0, 1, 2, 3}) {
        exec->optDocOut[size_t(kind)]->click();
        check(exec, QStringLiteral("exec-%1").arg(kind), true);
    }
    QTest::keyClick(exec, Qt::Key_Escape);

    frmSetts settings(main);
    settings.LoadFromMain(true);
    settings.Form_Load();
    settings.show();
    ASSERT_TRUE(onScreen(&settings));
    for (int i = 0; i < settings.tsSetts->count(); ++i) {
        settings.tsSetts->setCurrentIndex(i);
        check(&settings, QStringLiteral("settings-") + settings.tsSetts->tabData(i).toString());
    }
    settings.close();

    frmAbout about(main);
    about.show();
    ASSERT_TRUE(onScreen(&about));
    check(&about, QStringLiteral("about"));
    about.close();
}

} // namespace
