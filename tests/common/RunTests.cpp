#include "common/RunTests.h"

#include <QDir>
#include <QFile>

void useTestHome(const QTemporaryDir& home, const char* platform) {
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("ZELT_NO_OPEN", "1");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    // The runtime folder holds the single-instance lock: a suite beside this one must not see it.
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}
