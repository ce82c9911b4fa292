#pragma once
// The tests run under a Qt application on the given platform, with a private home for everything
// the code under test writes (settings, logs), so no test touches the real user's files, and nothing
// opened with the desktop's programs.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The environment of a test run: the platform, the private home and no desktop program opened.
void useTestHome(const QTemporaryDir& home, const char* platform);

// `Application`: QApplication for the tests of the windows, QGuiApplication for a test that links
// no widget.
template <class Application>
int runTests(int argc, char** argv, const char* platform) {
    QTemporaryDir home;
    useTestHome(home, platform);
    Application app(argc, argv);
    QCoreApplication::setApplicationName("zelt");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
