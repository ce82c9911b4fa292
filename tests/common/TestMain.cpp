// Test entry: a QApplication on the offscreen platform, and a private home for everything the
// code under test writes (settings, logs), so no test touches the real user's files or display.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
