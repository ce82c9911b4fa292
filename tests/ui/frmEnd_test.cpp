// The watcher ends the program only when every window is hidden and no load is running, and a
// window shown while it waits for its second look keeps the program.
#include "core/Start.h"
#include "ui/Forms.h"
#include "ui/frmEnd.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Watcher : public ::testing::Test {
protected:
    Watcher() { Start::bBusy = false; }
    ~Watcher() override {
        Start::bBusy = false;
        delete window;
    }

    frmEnd watcher;
    // On the heap: the watcher unloads it, and an unloaded window deletes itself.
    QPointer<QWidget> window = new QWidget;
    QSignalSpy ends{&watcher, &frmEnd::programEnds};
};

TEST_F(Watcher, EndsWhenEveryWindowIsHidden) {
    window->show();
    watcher.tmrEnd_Timer();
    EXPECT_FALSE(watcher.tmrSecondLook->isActive());
    window->hide();
    watcher.tmrEnd_Timer();
    ASSERT_TRUE(watcher.tmrSecondLook->isActive());
    EXPECT_TRUE(ends.wait(2000));
    // The hidden window was unloaded on the way out.
    EXPECT_FALSE(Forms::isLoaded(window));
}

TEST_F(Watcher, WaitsWhileTheDesignLoads) {
    Start::bBusy = true;
    watcher.tmrEnd_Timer();
    EXPECT_FALSE(watcher.tmrSecondLook->isActive());
    EXPECT_TRUE(Forms::isLoaded(window));
}

TEST_F(Watcher, AWindowShownDuringTheWaitKeepsTheProgram) {
    watcher.tmrEnd_Timer();
    ASSERT_TRUE(watcher.tmrSecondLook->isActive());
    window->show();
    QTest::qWait(700);
    EXPECT_EQ(ends.size(), 0);
    EXPECT_TRUE(Forms::isLoaded(window));
}

} // namespace
