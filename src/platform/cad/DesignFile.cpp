#include "platform/cad/DesignFile.h"

#include "platform/vb/SafeFile.h"
#include "platform/vb/VbError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cad {

namespace {

[[noreturn]] void refuse(int number, const QString& path, const QString& why) {
    throw vb::Error(number, QStringLiteral("Файл %1 не прочитан: %2").arg(path, why));
}

} // namespace

QByteArray readDesignFile(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) refuse(vb::errFileNotFound, path, QStringLiteral("файл не найден"));
        if (error == ELOOP) refuse(vb::errPermissionDenied, path, QStringLiteral("это символьная ссылка"));
        refuse(vb::errPermissionDenied, path, vb::fileErrorText(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) refuse(vb::errPermissionDenied, path, vb::fileErrorText(errno));
    if (!S_ISREG(st.st_mode)) refuse(vb::errPermissionDenied, path, QStringLiteral("это не обычный файл"));
    if (st.st_size > limit) refuse(vb::errPermissionDenied, path, QStringLiteral("файл слишком велик"));
    // One byte more than the size: a file that grows while it is read is seen to change.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refuse(vb::errPermissionDenied, path, vb::fileErrorText(errno));
        size += n;
    }
    if (size > st.st_size) refuse(vb::errPermissionDenied, path, QStringLiteral("файл меняется во время чтения"));
    bytes.truncate(size);
    return bytes;
}

} // namespace cad
