// The main window on a 1024x600 screen, the smallest it is made for (ctest runs this on an X server
// of that size): framed by the window manager, the whole window with its status bar is on the
// screen at its first place, and it can be made no taller than the screen.
#include "XWindows.h"

#include <QStatusBar>

namespace {

using namespace xwindows;

using SmallScreen = XWindows;

TEST_F(SmallScreen, TheMainWindowAndItsStatusBarFitTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(1024, 600)) GTEST_SKIP() << "needs the 1024x600 screen of ctest's xwindows_small_screen";
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    settle();
    screenshot(QStringLiteral("small-screen"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "the frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QStatusBar* bar = main->statusBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(available.contains(QRect(bar->mapToGlobal(QPoint()), bar->size())));
    const QSize frameExtra = frame.size() - main->size();
    EXPECT_LE(main->minimumHeight() + frameExtra.height(), available.height());
    EXPECT_LE(main->minimumWidth() + frameExtra.width(), available.width());
}

} // namespace
