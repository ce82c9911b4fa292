#include "platform/cad/DesignFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"

#include <cerrno>
#include <unistd.h>

namespace cad {

QByteArray readDesignFile(const QString& path, qint64 limit, vb::FileIdentity* identity) {
    const auto refuse = [&](int error) {
        throw vb::Error(error == ENOENT ? vb::errFileNotFound : vb::errPermissionDenied,
                        QStringLiteral("Файл %1 не прочитан: %2")
                            .arg(path, error == ENOENT ? QStringLiteral("файл не найден") : vb::readErrorText(error)));
    };
    int error = 0;
    const int fd = vb::openForReading(path, error);
    if (fd < 0) refuse(error);
    if (identity && !vb::identityOf(fd, *identity)) {
        error = errno;
        ::close(fd);
        refuse(error);
    }
    const QByteArray bytes = vb::readOpened(fd, limit, error);
    ::close(fd);
    if (error != 0) refuse(error);
    return bytes;
}

} // namespace cad
