#include "common/RunTests.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int runTests(int argc, char** argv, const char* platform) {
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("ZELT_NO_OPEN", "1");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("zelt");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
