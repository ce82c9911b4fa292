#include "db/DbFileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace db {

bool databaseWritable(const QString& path) {
    const QFileInfo file(path);
    const auto mayWrite = [](const QString& name, int mode) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(name).constData(), mode, AT_EACCESS) == 0;
    };
    return (file.permissions() & QFileDevice::WriteOwner) && mayWrite(path, W_OK) &&
           mayWrite(file.absolutePath(), W_OK | X_OK);
}

} // namespace db
