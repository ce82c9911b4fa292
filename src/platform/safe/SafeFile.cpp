#include "platform/safe/SafeFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/safe/KeptFile.h"
#include "platform/safe/SafeFolder.h"
#include "platform/safe/SafeJournal.h"
#include "platform/safe/WriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <array>
#include <cerrno>
#include <climits>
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

bool sameFile(const struct stat& a, const struct stat& b);

// The file a name stands for: a symbolic link of the user's own to a regular file is followed, so
// the link itself stays. A link to nothing or to anything else is not written through, nor one
// another user made: whoever planted it would choose where the file goes. Each link is read as the
// one whose owner was checked, so a link put in its place meanwhile is not followed either.
QString resolvedTarget(const QString& target) {
    const QString named = QFileInfo(target).absoluteFilePath();
    QString path = named;
    const auto refuse = [&](const QString& why) { throw WriteError(errPermissionDenied, named, why); };
    for (int hops = 0;; ++hops) {
        struct stat link {};
        if (::lstat(nativeName(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (link.st_uid != ::geteuid())
            refuse(QStringLiteral("это символьная ссылка пользователя %1").arg(safe::userName(link.st_uid)));
        // The system's own bound on a chain of links.
        if (hops == 40) refuse(QStringLiteral("это символьная ссылка на несуществующий файл"));
        QByteArray points(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(nativeName(path).constData(), points.data(), size_t(points.size()));
        struct stat again {};
        if (length <= 0 || length >= points.size() || ::lstat(nativeName(path).constData(), &again) != 0 ||
            !sameFile(again, link) || again.st_uid != link.st_uid)
            refuse(QStringLiteral("символьная ссылка подменена во время записи"));
        points.truncate(length);
        // Joined as the system joins it: ".." after a linked folder is the link's target's parent.
        const QString next = QFile::decodeName(points);
        path = next.startsWith(u'/') ? next : path.left(path.lastIndexOf(u'/') + 1) + next;
    }
    if (path == named) return named;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    struct stat st {};
    if (resolved.isEmpty() || ::stat(nativeName(resolved).constData(), &st) != 0)
        refuse(QStringLiteral("это символьная ссылка на несуществующий файл"));
    if (!S_ISREG(st.st_mode)) refuse(QStringLiteral("это символьная ссылка не на обычный файл"));
    return resolved;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name stands for the file itself, not for a link to it or for another file.
bool names(const QString& path, const struct stat& file) {
    struct stat st {};
    return ::lstat(nativeName(path).constData(), &st) == 0 && sameFile(st, file);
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
// made read-only stays as it is, though a rename over it needs no right on the file itself. In a
// folder that lets each user replace only their own files, another user's file cannot be renamed
// over, however writable it is.
void refuseUnwritable(const QString& target) {
    struct stat st {};
    if (::stat(nativeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::faccessat(AT_FDCWD, nativeName(target).constData(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            throw WriteError(errPermissionDenied, target, QStringLiteral("файл только для чтения"));
        safe::failWriting(target, errno);
    }
    const QString folder = QFileInfo(target).absolutePath();
    struct stat dir {};
    const uid_t user = ::geteuid();
    if (::stat(nativeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && user != 0 &&
        st.st_uid != user && dir.st_uid != user)
        throw WriteError(errPermissionDenied, target,
                         QStringLiteral("он принадлежит пользователю %1, а в папке %2 "
                                        "каждый может заменять только свои файлы")
                             .arg(safe::userName(st.st_uid), QDir::toNativeSeparators(folder)));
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
    throw WriteError(errorNumber(error), path, fileErrorText(error));
}

void tell(const WriteLocking& locking) noexcept {
    if (!writeNotice) return;
    try {
        for (const QString& notice : locking.notices)
            writeNotice(notice);
    } catch (...) {
        // A box that could not be shown cannot say so in another box.
    }
}

QString lockingText(const FolderLock& lock) {
    QString why = lock.error() == EWOULDBLOCK ? QStringLiteral("её держит другая запись")
                  : lock.error() == EACCES    ? QStringLiteral("нет прав на запись в папку")
                                              : fileErrorText(lock.error());
    if (!lock.holder().isEmpty()) why += QStringLiteral(" (%1)").arg(lock.holder());
    return QStringLiteral("папку %1 не удалось заблокировать от одновременной записи: %2")
        .arg(QDir::toNativeSeparators(lock.folder()), why);
}

void failLocking(const QString& path, const FolderLock& lock) {
    // A folder that is not there is not a matter of locking.
    if (lock.error() == ENOENT || lock.error() == ENOTDIR) failWriting(path, lock.error());
    throw WriteError(errPermissionDenied, path, lockingText(lock));
}

void failSynced(const QString& written, const QString& folder, int error) {
    throw Error(errPermissionDenied, QStringLiteral("%1, но папка %2 не сохранена на диске: %3. После сбоя питания "
                                                    "файл может оказаться прежним.")
                                         .arg(written, QDir::toNativeSeparators(folder), fileErrorText(error)));
}

} // namespace safe

QString fileErrorText(int error) {
    struct Reason {
        int error;
        const char* text;
    };
    // EAGAIN is EWOULDBLOCK and ENOTSUP is EOPNOTSUPP here.
    static constexpr std::array reasons{
        Reason{ENOSPC, "на диске нет места"},
        Reason{EFBIG, "файл больше, чем позволено"},
        Reason{EDQUOT, "исчерпана дисковая квота"},
        Reason{EACCES, "нет прав на запись"},
        Reason{EPERM, "нет прав на запись"},
        Reason{EROFS, "диск только для чтения"},
        Reason{ENOENT, "папка не найдена"},
        Reason{ENOTDIR, "в пути вместо папки файл"},
        Reason{EISDIR, "на месте файла папка"},
        Reason{ENAMETOOLONG, "слишком длинное имя"},
        Reason{ELOOP, "в пути слишком много символьных ссылок"},
        Reason{EIO, "ошибка ввода-вывода"},
        Reason{EMFILE, "открыто слишком много файлов"},
        Reason{ENFILE, "открыто слишком много файлов"},
        Reason{EBUSY, "файл занят"},
        Reason{ETXTBSY, "файл занят"},
        Reason{EWOULDBLOCK, "файл занят другой программой"},
        Reason{ENOLCK, "система не даёт блокировок"},
        Reason{EOPNOTSUPP, "диск не поддерживает эту операцию"},
        Reason{ENOSYS, "система не поддерживает эту операцию"},
        Reason{EBADF, "файл открыт не для этой операции"},
        Reason{EINVAL, "диск не принимает эту операцию"},
        Reason{EXDEV, "файлы лежат на разных дисках"},
        Reason{EEXIST, "файл с таким именем уже есть"},
        Reason{ENOTEMPTY, "папка не пуста"},
        Reason{EMLINK, "у файла слишком много имён"},
        Reason{ENOMEM, "не хватает памяти"},
        Reason{EINTR, "операция прервана"},
        Reason{ESTALE, "файл на сетевом диске больше недоступен"},
        Reason{ETIMEDOUT, "сетевой диск не ответил вовремя"},
        Reason{ENOTCONN, "сетевой диск отключён"},
        Reason{ECONNRESET, "связь с сетевым диском прервана"},
        Reason{ECONNREFUSED, "сетевой диск отказал в связи"},
        Reason{ECONNABORTED, "связь с сетевым диском прервана"},
        Reason{EHOSTDOWN, "компьютер с сетевым диском недоступен"},
        Reason{EHOSTUNREACH, "компьютер с сетевым диском недоступен"},
        Reason{ENETDOWN, "сеть недоступна"},
        Reason{ENETUNREACH, "сеть недоступна"},
        Reason{EREMOTEIO, "ошибка ввода-вывода на сетевом диске"},
        Reason{ENXIO, "устройство недоступно"},
        Reason{ENODEV, "устройство недоступно"},
        Reason{ENOMEDIUM, "в устройстве нет носителя"},
        Reason{EOVERFLOW, "файл слишком велик для этой операции"},
        Reason{EFAULT, "ошибка памяти при обращении к диску"},
        Reason{ECANCELED, "операция отменена"},
        Reason{EUCLEAN, "файловая система повреждена"},
        Reason{EILSEQ, "имя файла недопустимо для диска"},
    };
    for (const Reason& reason : reasons)
        if (reason.error == error) return QString::fromUtf8(reason.text);
    return QStringLiteral("неизвестная ошибка системы (код %1)").arg(error);
}

SafeFile::SafeFile(const QString& target, Sync sync) : SafeFile(target, sync, std::make_shared<safe::WriteLocking>()) {}

SafeFile::SafeFile(const QString& target, Sync sync, std::shared_ptr<safe::WriteLocking> locking)
    : target_(resolvedTarget(target)), sync_(sync), locking_(std::move(locking)) {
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
    // writer's before it is held.
    const safe::FolderLock lock(folder, safe::FolderLock::Mode::Shared, *locking_);
    if (!lock.held()) safe::failLocking(target_, lock);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = safe::temporaryPath(folder, info.fileName());
        // A replaced file's bytes are the owner's alone until finish() gives them the file's
        // permissions; a new file has the usual ones the creation mask leaves.
        const safe::SignalsHeld held;
        fd_ = createNewFile(temp_, replacing_ ? 0600 : 0666);
        if (fd_ >= 0) removed_ = safe::SignalRemoved(nativeName(temp_));
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temp_.clear();
            fail(error);
        }
    }
    ::flock(fd_, LOCK_SH);
    safe::pauseForTest("created");
}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), holdFd_(other.holdFd_),
      sync_(other.sync_), locking_(std::move(other.locking_)), done_(other.done_), replacing_(other.replacing_),
      mode_(other.mode_), owner_(other.owner_), group_(other.group_), removed_(std::move(other.removed_)) {
    other.fd_ = -1;
    other.holdFd_ = -1;
    other.done_ = true;
}

SafeFile::~SafeFile() {
    // Only the file made here goes: another put at its name is not this writer's to remove.
    const int fd = fd_ >= 0 ? fd_ : holdFd_;
    struct stat mine {};
    if (!done_ && fd >= 0 && ::fstat(fd, &mine) == 0 && names(temp_, mine)) ::unlink(nativeName(temp_).constData());
    removed_.release();
    if (fd_ >= 0) ::close(fd_);
    if (holdFd_ >= 0) ::close(holdFd_);
}

void SafeFile::fail(int error) const {
    safe::failWriting(target_, error);
}

void SafeFile::write(QByteArrayView bytes) {
    if (fd_ < 0) fail(EBADF);
    if (!writeAll(fd_, bytes.data(), bytes.size())) fail(errno);
}

QByteArray SafeFile::written() const {
    const int fd = fd_ >= 0 ? fd_ : holdFd_;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) fail(fd < 0 ? EBADF : errno);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    for (qsizetype got = 0; got < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) {
            bytes.truncate(got);
            break;
        }
        got += n;
    }
    return bytes;
}

void SafeFile::finish() {
    if (fd_ < 0) return;
    // Kept open with its lock to the rename; the descriptor made here is closed for the errors a
    // file system that writes late reports only then.
    holdFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (holdFd_ < 0) fail(errno);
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
    safe::pauseForTest("written");
}

void SafeFile::replace() {
    // Whoever may remove files in the folder may put another file, or a link, at the temporary's
    // name: only the file written here takes the target's place.
    struct stat mine {};
    if (::fstat(holdFd_, &mine) != 0) fail(errno);
    if (!names(temp_, mine)) refuseSwapped(temp_);
    if (::rename(nativeName(temp_).constData(), nativeName(target_).constData()) != 0) fail(errno);
    if (!names(target_, mine)) {
        // What the rename moved in goes back where it lay.
        const bool undone = ::rename(nativeName(target_).constData(), nativeName(temp_).constData()) == 0;
        refuseSwapped(undone ? temp_ : target_);
    }
    done_ = true;
    ::close(std::exchange(holdFd_, -1));
}

void SafeFile::refuseSwapped(const QString& swappedName) const {
    struct stat st {};
    const QString whose = ::lstat(nativeName(swappedName).constData(), &st) != 0 ? QStringLiteral("другим файлом")
                          : st.st_uid == ::geteuid()
                              ? QStringLiteral("другим файлом")
                              : QStringLiteral("файлом пользователя %1").arg(safe::userName(st.st_uid));
    const QString why = QStringLiteral("его временный файл %1 подменён %2").arg(QDir::toNativeSeparators(temp_), whose);
    // The bytes written are still at hand through the descriptor, whatever became of the names.
    QByteArray bytes;
    try {
        bytes = written();
    } catch (const Error&) {
        throw WriteError(errPermissionDenied, target_, why + u'.');
    }
    for (int n = 1; n < 100; ++n) {
        const QString kept = safe::markedPath(target_, QStringLiteral("новый"), n);
        const int fd = createNewFile(kept, replacing_ ? mode_ : 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        const bool whole = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!whole) {
            ::unlink(nativeName(kept).constData());
            break;
        }
        const QString where = QDir::toNativeSeparators(kept);
        throw WriteError(errPermissionDenied, target_,
                         why + QStringLiteral(". Записанное сохранено в файле %1.").arg(where));
    }
    throw WriteError(errPermissionDenied, target_, why + QStringLiteral(". Записанное сохранить не удалось."));
}

bool SafeFile::settle(const std::function<bool()>& place) {
    finish();
    const QFileInfo info(target_);
    const QString folder = info.absolutePath();
    const auto told = qScopeGuard([&] { safe::tell(*locking_); });
    bool placed = false;
    {
        // Another writer's renames into the folder first, and its leftovers gone.
        const safe::FolderLock lock(folder, safe::FolderLock::Mode::Exclusive, *locking_);
        if (!lock.held()) safe::failLocking(target_, lock);
        safe::completeForWriter(folder);
        safe::removeStaleTemporaries(folder, info.fileName());
        safe::removeLeftovers(folder);
        safe::pauseForTest("placing");
        placed = place();
    }
    if (placed && sync_ == Sync::Yes) {
        if (const int error = safe::syncFolder(folder))
            safe::failSynced(QStringLiteral("Файл %1 записан").arg(QDir::toNativeSeparators(target_)), folder, error);
    }
    return placed;
}

void SafeFile::commit() {
    settle([&] {
        // The old file under a second name until the new one is in place, for a rename that
        // brought another file in to put back. One rename replaces the file, so where the file
        // system has no second names the old file is not moved aside for it, only held open.
        safe::KeptFile old;
        if (!identityOf(holdFd_, old.written)) fail(errno);
        safe::SignalRemoved keptRemoved;
        {
            const safe::SignalsHeld held;
            if (replacing_ && !safe::keepOld(old, target_, false)) old = {};
            if (!old.kept.isEmpty()) keptRemoved = safe::SignalRemoved(old.kept);
        }
        try {
            replace();
        } catch (const Error& e) {
            const QString failed = old.held ? safe::putBackOld(old) : QString();
            if (failed.isEmpty()) throw;
            throw Error(e.number(),
                        e.description() + QStringLiteral(" Прежнее содержимое не возвращено: %1.").arg(failed));
        } catch (...) {
            if (old.held) safe::putBackOld(old);
            throw;
        }
        if (!old.kept.isEmpty()) ::unlink(old.kept.constData());
        return true;
    });
}

bool SafeFile::commitNew() {
    return settle([&] { return placeNew(); });
}

bool SafeFile::placeNew() {
    struct stat mine {};
    if (::fstat(holdFd_, &mine) != 0) fail(errno);
    if (!names(temp_, mine)) refuseSwapped(temp_);
    const QByteArray temp = nativeName(temp_);
    const QByteArray target = nativeName(target_);
    bool linked = false;
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) return false;
        // A file system without the flag: a second name, which no file may hold either.
        if (errno != EINVAL && errno != ENOSYS) fail(errno);
        if (::link(temp.constData(), target.constData()) != 0) {
            if (errno == EEXIST) return false;
            // No second names either: a property of the file system, not of the user's rights.
            if (errno != EPERM && errno != EOPNOTSUPP) fail(errno);
            return claimAndPlace();
        }
        linked = true;
    }
    if (!names(target_, mine)) {
        // The name was free, so what now holds it came from here and goes again.
        const bool undone =
            linked ? ::unlink(target.constData()) == 0 : ::rename(target.constData(), temp.constData()) == 0;
        refuseSwapped(undone ? temp_ : target_);
    }
    if (linked) ::unlink(temp.constData());
    done_ = true;
    ::close(std::exchange(holdFd_, -1));
    return true;
}

bool SafeFile::claimAndPlace() {
    struct stat mine {};
    if (::fstat(holdFd_, &mine) != 0) fail(errno);
    const QByteArray target = nativeName(target_);
    const int claim = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) {
        if (errno == EEXIST) return false;
        fail(errno);
    }
    struct stat claimed {};
    const bool known = ::fstat(claim, &claimed) == 0;
    ::close(claim);
    // Another file put over the claim took the name: it is not this writer's to replace.
    if (!known || !names(target_, claimed)) return false;
    if (!names(temp_, mine)) {
        if (names(target_, claimed)) ::unlink(target.constData());
        refuseSwapped(temp_);
    }
    if (::rename(nativeName(temp_).constData(), target.constData()) != 0) {
        const int error = errno;
        if (names(target_, claimed)) ::unlink(target.constData());
        fail(error);
    }
    if (!names(target_, mine)) {
        const bool undone = ::rename(target.constData(), nativeName(temp_).constData()) == 0;
        refuseSwapped(undone ? temp_ : target_);
    }
    done_ = true;
    ::close(std::exchange(holdFd_, -1));
    return true;
}

void SafeFile::rewrite(const FileIdentity& old) {
    struct stat mine {};
    if (::fstat(holdFd_, &mine) != 0) fail(errno);
    if (!names(temp_, mine)) refuseSwapped(temp_);
    const int fd = ::open(nativeName(target_).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(errno);
    FileIdentity opened;
    if (!identityOf(fd, opened) || opened != old) {
        ::close(fd);
        throw WriteError(errPermissionDenied, target_, QStringLiteral("его заменил другой файл"));
    }
    if (!safe::rewriteFrom(holdFd_, fd)) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    if (::close(fd) != 0) fail(errno);
    // The temporary gone is what tells a completing load that this file is written.
    ::unlink(nativeName(temp_).constData());
    done_ = true;
    ::close(std::exchange(holdFd_, -1));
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

QString completeInterruptedWrites(const QString& folder, const QStringList& designFiles, QString* notices) {
    return completeInterruptedWrites(
        folder, [&] { return designFiles; }, notices);
}

QString completeInterruptedWrites(const QString& folder, const std::function<QStringList()>& designFiles,
                                  QString* notices) {
    safe::WriteLocking locking;
    QString told = safe::completeForLoad(folder, designFiles, locking);
    safe::removeLeftovers(folder);
    QString& said = notices ? *notices : told;
    for (const QString& notice : std::as_const(locking.notices))
        said += (said.isEmpty() ? QString() : QStringLiteral("\r\n")) + notice;
    return told;
}

} // namespace vb
