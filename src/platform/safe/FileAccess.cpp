#include "platform/safe/FileAccess.h"

#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

bool identityOf(int fd, FileIdentity& identity) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    identity = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

qint64 fileLimit(FileKind kind) {
    switch (kind) {
    case FileKind::Text:
        // The largest schematic sheets run to tens of megabytes.
        return qint64(1) << 30;
    case FileKind::Workbook:
        return qint64(256) << 20;
    case FileKind::Settings:
        return qint64(16) << 20;
    case FileKind::Picture:
        return qint64(64) << 20;
    case FileKind::Drawing:
        return qint64(256) << 20;
    }
    return 0;
}

int openForReading(const QString& path, int& error) {
    // Without O_NONBLOCK the open of a pipe waits for a writer forever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; its reads are plain from here.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString readErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на чтение");
    case EINVAL:
        return QStringLiteral("это не обычный файл");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    default:
        return fileErrorText(error);
    }
}

QByteArray readOpened(int fd, qint64 limit, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return {};
    }
    if (st.st_size > limit) {
        error = EFBIG;
        return {};
    }
    // One byte more than the file holds, so that its end, or its growth past the bound, is met.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit) {
                error = EFBIG;
                return {};
            }
            bytes.resize(std::min<qsizetype>(got * 2 + 4096, qsizetype(limit) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return {};
        }
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    error = 0;
    return bytes;
}

QByteArray readFile(const QString& path, FileKind kind) {
    const auto fail = [&](int error) {
        if (error == ENOENT || error == ENOTDIR)
            throw Error(errFileNotFound, QStringLiteral("Файл не найден: %1").arg(path));
        throw Error(errPermissionDenied, QStringLiteral("Не удалось прочитать файл %1: %2")
                                             .arg(QDir::toNativeSeparators(path), readErrorText(error)));
    };
    int error = 0;
    const int fd = openForReading(path, error);
    if (fd < 0) fail(error);
    const QByteArray bytes = readOpened(fd, fileLimit(kind), error);
    ::close(fd);
    if (error != 0) fail(error);
    return bytes;
}

int createNewFile(const QString& path, unsigned mode) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode_t(mode));
}

int openForAppending(const QString& path, unsigned mode, int& error) {
    return openForAppending(AT_FDCWD, path, mode, error);
}

int openSubfolder(int folder, const QString& name, unsigned mode, int& error) {
    const QByteArray native = QFile::encodeName(name);
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, native.constData(), flags);
    if (fd < 0 && errno == ENOENT && (::mkdirat(folder, native.constData(), mode_t(mode)) == 0 || errno == EEXIST))
        fd = ::openat(folder, native.constData(), flags);
    error = fd < 0 ? errno : 0;
    return fd;
}

int openForAppending(int folder, const QString& path, unsigned mode, int& error) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK the open of a pipe waits for a reader forever; O_NOFOLLOW refuses a link,
    // a dangling one too, so that nothing is created where a link points.
    constexpr int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::openat(folder, name.constData(), flags);
    // Made between the two opens by another start: opened as it is.
    if (fd < 0 && errno == ENOENT) fd = ::openat(folder, name.constData(), flags | O_CREAT | O_EXCL, mode_t(mode));
    if (fd < 0 && errno == EEXIST) fd = ::openat(folder, name.constData(), flags);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    error = ::fstat(fd, &st) != 0      ? errno
            : !S_ISREG(st.st_mode)     ? EINVAL
            : st.st_uid != ::geteuid() ? EPERM
            : st.st_nlink != 1         ? EPERM
                                       : 0;
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace vb
