#include "common/RunTests.h"

void useTestHome(const QTemporaryDir& home, const char* platform) {
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("ZELT_NO_OPEN", "1");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("HOME", home.path().toUtf8());
}
