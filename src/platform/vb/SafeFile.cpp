#include "platform/vb/SafeFile.h"

#include "platform/vb/SafeFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

long errorNumber(int error) {
    return error == ENOENT || error == ENOTDIR ? errPathNotFound : errPermissionDenied;
}

// The file a name stands for: a symbolic link is followed, so the link itself stays.
QString resolvedTarget(const QString& target) {
    const QFileInfo info(target);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The test an open for writing would make, made before anything is written: a file the user
// made read-only stays as it is, though a rename over it needs no right on the file itself.
void refuseUnwritable(const QString& target) {
    struct stat st {};
    if (::stat(nativeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::faccessat(AT_FDCWD, nativeName(target).constData(), W_OK, AT_EACCESS) == 0) return;
    if (errno == EACCES || errno == EPERM)
        throw Error(errPermissionDenied, QStringLiteral("Не удалось записать файл %1: файл только для чтения")
                                             .arg(QDir::toNativeSeparators(target)));
    safe::failWriting(target, errno);
}

// Root rewriting a user's file leaves it the user's; a user keeps at least a group they belong to.
// Beyond what the system allows the file is the writer's.
void keepOwner(int fd, uid_t owner, gid_t group) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_uid == owner && st.st_gid == group)) return;
    if (::fchown(fd, owner, group) == 0) return;
    const bool groupKept = ::fchown(fd, uid_t(-1), group) == 0;
    Q_UNUSED(groupKept);
}

} // namespace

namespace safe {

void failWriting(const QString& path, int error) {
    throw Error(
        errorNumber(error),
        QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), fileErrorText(error)));
}

void failLocking(const QString& path, const FolderLock& lock) {
    const QString why = lock.error() == EWOULDBLOCK ? QStringLiteral("её держит другая запись")
                        : lock.error() == EACCES    ? QStringLiteral("нет прав на чтение папки")
                                                    : fileErrorText(lock.error());
    throw Error(errPermissionDenied,
                QStringLiteral("Не удалось записать файл %1: папку %2 не удалось заблокировать "
                               "от одновременной записи: %3")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lock.folder()), why));
}

} // namespace safe

QString fileErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EFBIG:
        return QStringLiteral("файл больше, чем позволено");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOENT:
        return QStringLiteral("папка не найдена");
    case ENOTDIR:
        return QStringLiteral("в пути вместо папки файл");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case ENOLCK:
    case EOPNOTSUPP:
        return QStringLiteral("система не даёт блокировок");
    default:
        return QStringLiteral("системная ошибка %1").arg(error);
    }
}

SafeFile::SafeFile(const QString& target, Sync sync) : target_(resolvedTarget(target)), sync_(sync) {
    refuseUnwritable(target_);
    struct stat old {};
    if (::stat(nativeName(target_).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        replacing_ = true;
        mode_ = old.st_mode & 07777;
        owner_ = old.st_uid;
        group_ = old.st_gid;
    }
    const QFileInfo info(target_);
    const QString folder = info.absolutePath();
    // Made and locked under the folder's shared lock, so that no cleaner takes it for a dead
    // writer's before it is held; a folder that cannot be locked only loses the cleaning.
    const safe::FolderLock lock(folder, safe::FolderLock::Mode::Shared);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = safe::temporaryPath(folder, info.fileName());
        // A replaced file's bytes are the owner's alone until finish() gives them the file's
        // permissions; a new file has the usual ones the creation mask leaves.
        fd_ = ::open(nativeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing_ ? 0600 : 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temp_.clear();
            fail(error);
        }
    }
    ::flock(fd_, LOCK_SH);
}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), holdFd_(other.holdFd_),
      sync_(other.sync_), done_(other.done_), replacing_(other.replacing_), mode_(other.mode_), owner_(other.owner_),
      group_(other.group_) {
    other.fd_ = -1;
    other.holdFd_ = -1;
    other.done_ = true;
}

SafeFile::~SafeFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!done_ && !temp_.isEmpty()) ::unlink(nativeName(temp_).constData());
    if (holdFd_ >= 0) ::close(holdFd_);
}

void SafeFile::fail(int error) const {
    safe::failWriting(target_, error);
}

void SafeFile::write(QByteArrayView bytes) {
    if (fd_ < 0) fail(EBADF);
    if (!writeAll(fd_, bytes.data(), bytes.size())) fail(errno);
}

void SafeFile::rewind() {
    if (fd_ < 0) fail(EBADF);
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) fail(errno);
}

void SafeFile::finish() {
    if (fd_ < 0) return;
    // The file at the temporary's name is the one renamed, whatever a library that wrote it by its
    // name did with the file made here: that one gets the lock, the permissions and the sync.
    holdFd_ = ::open(nativeName(temp_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (holdFd_ < 0) fail(errno);
    ::flock(holdFd_, LOCK_SH);
    const int fd = std::exchange(fd_, -1);
    const auto failClosing = [&](int error) {
        ::close(fd);
        fail(error);
    };
    if (replacing_) {
        // The owner first: a change of owner clears the set-user bits the mode then restores.
        keepOwner(holdFd_, owner_, group_);
        if (::fchmod(holdFd_, mode_) != 0) failClosing(errno);
    }
    if (sync_ == Sync::Yes && ::fsync(holdFd_) != 0) failClosing(errno);
    // A file system that writes late may report a full disk only here.
    if (::close(fd) != 0) fail(errno);
}

void SafeFile::replace() {
    if (::rename(nativeName(temp_).constData(), nativeName(target_).constData()) != 0) fail(errno);
    done_ = true;
    ::close(std::exchange(holdFd_, -1));
}

void SafeFile::commit() {
    finish();
    const QFileInfo info(target_);
    const QString folder = info.absolutePath();
    {
        // Another writer's renames into the folder first; a folder that cannot be locked keeps its
        // leftovers, as no live writer's temporary can be told from a dead one's there.
        const safe::FolderLock lock(folder, safe::FolderLock::Mode::Exclusive);
        if (lock.held()) {
            completeInterruptedWrites(folder);
            safe::removeStaleTemporaries(folder, info.fileName());
        }
        replace();
    }
    if (sync_ == Sync::Yes) {
        if (const int error = safe::syncFolder(folder)) fail(error);
    }
}

void writeFile(const QString& path, QByteArrayView bytes, SafeFile::Sync sync) {
    SafeFile file(path, sync);
    file.write(bytes);
    file.commit();
}

void copyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(
            errFileNotFound,
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    SafeFile out(target);
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        out.write(chunk);
    if (in.error() != QFileDevice::NoError)
        throw Error(
            errPermissionDenied,
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    out.commit();
}

} // namespace vb
