#include "platform/safe/KeptFile.h"

#include "platform/safe/SafeFile.h"
#include "platform/safe/SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::safe {

namespace {

bool isFile(const QByteArray& path, const FileIdentity& identity) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && FileIdentity{quint64(st.st_dev), quint64(st.st_ino)} == identity;
}

// What the target's name holds once its old file could not go back.
QString targetState(const KeptFile& file) {
    struct stat st {};
    if (::lstat(file.target.constData(), &st) != 0) return QStringLiteral("отсутствует");
    return isFile(file.target, file.inPlace ? file.old : file.written) ? QStringLiteral("записан новым")
                                                                       : QStringLiteral("занят другим файлом");
}

// The put-back that failed: what the target's name holds, why, and where the old bytes are.
QString notBack(const KeptFile& file, const QString& why, const QString& old) {
    return QStringLiteral("%1 %2%3, его прежнее содержимое в файле %4")
        .arg(QDir::toNativeSeparators(QFile::decodeName(file.target)), targetState(file),
             why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why), QDir::toNativeSeparators(old));
}

// Where the file system gives no second name: the old file open for reading, so that its bytes
// outlive its name.
bool holdOld(KeptFile& file) {
    const int fd = ::open(file.target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    file.held = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    file.identity = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

// Copies the whole of `from` to `to`; false with errno.
bool copyFrom(int from, int to) {
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::write(to, buffer + put, size_t(got - put));
            if (wrote < 0 && errno != EINTR) return false;
            put += wrote > 0 ? wrote : 0;
        }
        at += got;
    }
}

// A descriptor of the regular file at `path` that is `identity`, or -1 with errno.
int openIdentified(const QByteArray& path, int flags, const FileIdentity& identity) {
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    FileIdentity opened;
    if (identityOf(fd, opened) && opened == identity) return fd;
    ::close(fd);
    errno = EEXIST;
    return -1;
}

// The old file's bytes in a new file at `kept`, synced, with the old file's mode and where the
// system allows its owner; false with errno, nothing left.
bool copyOld(const KeptFile& file, const QByteArray& kept) {
    const int from = openIdentified(file.target, O_RDONLY, file.old);
    if (from < 0) return false;
    struct stat st {};
    const int to = ::fstat(from, &st) == 0 ? createNewFile(QFile::decodeName(kept), 0600) : -1;
    bool whole = to >= 0 && copyFrom(from, to);
    if (whole) {
        const bool owned = ::fchown(to, st.st_uid, st.st_gid) == 0;
        Q_UNUSED(owned);
        whole = ::fchmod(to, st.st_mode & 07777) == 0 && ::fsync(to) == 0;
    }
    const int error = errno;
    ::close(from);
    if (to >= 0) ::close(to);
    if (whole) return true;
    if (to >= 0) ::unlink(kept.constData());
    errno = error;
    return false;
}

// The kept copy's bytes back in the target's own inode; 0, or the system's error number.
int rewriteTarget(const KeptFile& file) {
    const int from = openIdentified(file.kept, O_RDONLY, file.identity);
    if (from < 0) return errno;
    const int to = openIdentified(file.target, O_WRONLY, file.old);
    const bool whole = to >= 0 && rewriteFrom(from, to);
    const int error = whole ? 0 : errno;
    ::close(from);
    if (to >= 0) ::close(to);
    return error;
}

// The held file's bytes copied into a new file under a name the user keeps; its name, or empty
// with errno.
QString copyHeld(const KeptFile& file) {
    struct stat st {};
    if (::fstat(*file.held, &st) != 0) return {};
    for (int n = 1; n < 100; ++n) {
        const QString old = markedPath(QFile::decodeName(file.target), QStringLiteral("прежний"), n);
        const int to = createNewFile(old, st.st_mode & 07777);
        if (to < 0 && errno == EEXIST) continue;
        if (to < 0) return {};
        const bool whole = copyFrom(*file.held, to) && ::fsync(to) == 0;
        const int error = errno;
        ::close(to);
        if (whole) return old;
        ::unlink(QFile::encodeName(old).constData());
        errno = error;
        return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

bool rewriteFrom(int from, int to) {
    return ::ftruncate(to, 0) == 0 && ::lseek(to, 0, SEEK_SET) == 0 && copyFrom(from, to) && ::fsync(to) == 0;
}

bool keepOld(KeptFile& file, const QString& target, bool copyAside) {
    file.target = QFile::encodeName(target);
    file.kept.clear();
    file.held.reset();
    file.inPlace = false;
    struct stat old {};
    if (::stat(file.target.constData(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    file.old = {quint64(old.st_dev), quint64(old.st_ino)};
    // A second link would share the inode that is rewritten.
    file.inPlace = copyAside && old.st_nlink > 1;
    const QFileInfo info(target);
    const QByteArray kept = QFile::encodeName(temporaryPath(info.absolutePath(), info.fileName()));
    const bool linked = !file.inPlace && ::link(file.target.constData(), kept.constData()) == 0;
    if (!linked && !copyAside) return holdOld(file);
    if (!linked && !copyOld(file, kept)) return false;
    const int fd = ::open(kept.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Undone within the moment it was made, before anyone could have put another file there.
        const int error = errno;
        ::unlink(kept.constData());
        errno = error;
        return false;
    }
    file.kept = kept;
    file.held = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
    return identityOf(fd, file.identity);
}

void dropKept(const KeptFile& file) {
    if (!file.kept.isEmpty() && isFile(file.kept, file.identity)) ::unlink(file.kept.constData());
}

QString putBackOld(const KeptFile& file) {
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(file.target));
    if (!file.held)
        return ::unlink(file.target.constData()) == 0 || errno == ENOENT
                   ? QString()
                   : QStringLiteral("%1 записан, хотя его не было (%2)").arg(shown, fileErrorText(errno));
    if (file.kept.isEmpty()) {
        // Held without a second name: where it lost its name, its bytes go to a new file.
        if (isFile(file.target, file.identity)) return {};
        const QString old = copyHeld(file);
        if (!old.isEmpty()) return notBack(file, {}, old);
        return QStringLiteral("%1 %2, его прежнее содержимое сохранить не удалось (%3)")
            .arg(shown, targetState(file), fileErrorText(errno));
    }
    const QString keptShown = QDir::toNativeSeparators(QFile::decodeName(file.kept));
    if (!isFile(file.kept, file.identity))
        return QStringLiteral("%1 не возвращён: имя %2, под которым лежало его прежнее содержимое, занято другим "
                              "файлом")
            .arg(shown, keptShown);
    QString why;
    if (file.inPlace) {
        const int error = rewriteTarget(file);
        if (error == 0) {
            ::unlink(file.kept.constData());
            return {};
        }
        why = fileErrorText(error);
    } else {
        // The rename of the new file never ran: the target is still the old file.
        if (isFile(file.target, file.old)) {
            dropKept(file);
            return {};
        }
        if (::rename(file.kept.constData(), file.target.constData()) == 0) {
            if (isFile(file.target, file.identity)) return {};
            return QStringLiteral("%1 не возвращён: на его место попал другой файл").arg(shown);
        }
        why = fileErrorText(errno);
    }
    for (int n = 1; n < 100; ++n) {
        const QString old = markedPath(QFile::decodeName(file.target), QStringLiteral("прежний"), n);
        const QByteArray oldName = QFile::encodeName(old);
        // A hard link where the file system has them; else the kept file renamed, never over a file.
        bool placed = ::link(file.kept.constData(), oldName.constData()) == 0;
        if (placed) {
            ::unlink(file.kept.constData());
        } else if (errno != EEXIST) {
            struct stat st {};
            if (::lstat(oldName.constData(), &st) == 0) continue;
            placed = ::rename(file.kept.constData(), oldName.constData()) == 0 && isFile(oldName, file.identity);
            if (!placed) break;
        }
        if (placed) return notBack(file, why, old);
    }
    return notBack(file, why, QFile::decodeName(file.kept));
}

} // namespace vb::safe
