#include "platform/safe/SafeFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::safe {

namespace {

// ".<name>.~<tag>": the tag of a temporary is eight of these, a journal's is its word.
constexpr char kTagLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTagLength = 8;
const QString kJournalTag = QStringLiteral("journal");
const QString kTagMark = QStringLiteral(".~");

qsizetype nameBytes(const QString& name) {
    return QFile::encodeName(name).size();
}

long longestName(const QString& folder) {
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : 255;
}

// The target's name as the hidden names carry it: whole when it fits with the dot and the tag
// into `longest` bytes, else cut to leave room for them within the target's own length.
QString stem(long longest, const QString& fileName) {
    const qsizetype extra = nameBytes(QStringLiteral(".") + kTagMark) + kTagLength;
    if (nameBytes(fileName) + extra <= longest) return fileName;
    const qsizetype budget = nameBytes(fileName) - extra;
    QString cut = fileName;
    while (!cut.isEmpty() && nameBytes(cut) > budget) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    }
    return cut;
}

QString hiddenName(long longest, const QString& fileName, const QString& tag) {
    return u'.' + stem(longest, fileName) + kTagMark + tag;
}

QString hiddenName(const QString& folder, const QString& fileName, const QString& tag) {
    return hiddenName(longestName(folder), fileName, tag);
}

bool isTemporaryTag(QStringView tag) {
    if (tag.size() != kTagLength) return false;
    for (const QChar c : tag)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

// The lock file that stands in for the folder's own lock where that is refused. It holds its
// holder's computer, process and time, and lives from the lock to its release.
const QString kLockFileName = QStringLiteral(".zelt.~lock");
// A lock file whose holder cannot be asked (another computer) is taken for a dead writer's once it
// is this old: a write holds its lock for its renames, seconds at most.
constexpr qint64 kStaleLockSeconds = 60;
constexpr qint64 kLockFileLimit = 4096;

// The folders this process holds, by device and inode, so that a nested lock of the same folder
// (a symbolic link to it included) does not wait for itself: the folder open and locked, or the
// lock file made in it.
struct Held {
    int fd = -1;
    int count = 0;
    int lockFd = -1;
    QByteArray lockPath;
};
QMutex heldMutex;
QHash<QPair<quint64, quint64>, Held>& heldFolders() {
    static QHash<QPair<quint64, quint64>, Held> held;
    return held;
}

QByteArray hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return QByteArray(name);
}

// A lock file found in a folder: who holds it, and whether that holder is gone.
struct LockHolder {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray host;
    qint64 pid = 0;
    qint64 since = 0;
    bool stale = false;

    QString text() const {
        if (host.isEmpty()) return {};
        return QStringLiteral("компьютер %1, процесс %2, с %3")
            .arg(QString::fromUtf8(host))
            .arg(pid)
            .arg(QDateTime::fromSecsSinceEpoch(since).toString(QStringLiteral("dd.MM.yyyy H:mm:ss")));
    }
};

LockHolder readHolder(const QByteArray& path) {
    LockHolder holder;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return holder;
    holder.found = true;
    holder.device = st.st_dev;
    holder.inode = st.st_ino;
    bool alive = false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size <= kLockFileLimit) {
            char text[kLockFileLimit + 1] = {};
            const ssize_t n = ::read(fd, text, kLockFileLimit);
            const QList<QByteArray> lines = QByteArray(text, n > 0 ? n : 0).split('\n');
            if (lines.size() >= 3) {
                holder.host = lines[0];
                holder.pid = lines[1].toLongLong();
                holder.since = lines[2].toLongLong();
            }
            // A holder whose system gives locks keeps its lock file locked.
            alive = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        }
        ::close(fd);
    }
    if (alive) return holder;
    if (!holder.host.isEmpty() && holder.host == hostName() && holder.pid > 0)
        holder.stale = ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH;
    else
        holder.stale = QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime) > kStaleLockSeconds;
    return holder;
}

// The folder's lock file made by this process and checked to be the file its name stands for;
// 0, or the system's error number, EEXIST while another writer holds one.
int makeLockFile(const QByteArray& path, Held& held) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    const QByteArray text = hostName() + '\n' + QByteArray::number(qint64(::getpid())) + '\n' +
                            QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '\n';
    struct stat opened {};
    struct stat named {};
    if (::write(fd, text.constData(), size_t(text.size())) != ssize_t(text.size()) || ::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        ::close(fd);
        return error;
    }
    if (::lstat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        // Another writer took the name over in between: the file made here is nobody's lock.
        ::close(fd);
        return EEXIST;
    }
    // Locked too where the system gives locks, so that others see it alive.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    Q_UNUSED(locked);
    held.lockFd = fd;
    held.lockPath = path;
    return 0;
}

// The lock file in place of the folder's own lock: made, or waited for while `locking` has time,
// a dead writer's taken over with a notice.
int lockByFile(const QString& folder, WriteLocking& locking, Held& held, QString& holderText) {
    const QByteArray path = QFile::encodeName(folder + u'/' + kLockFileName);
    for (;;) {
        const int error = makeLockFile(path, held);
        if (error != EEXIST) return error;
        const LockHolder holder = readHolder(path);
        struct stat now {};
        if (holder.found && holder.stale && ::lstat(path.constData(), &now) == 0 && now.st_dev == holder.device &&
            now.st_ino == holder.inode && ::unlink(path.constData()) == 0) {
            locking.notices << QStringLiteral("Папку %1 держала запись, которая не завершилась (%2): её блокировка "
                                              "снята.")
                                   .arg(QDir::toNativeSeparators(folder),
                                        holder.text().isEmpty() ? QStringLiteral("файл %1").arg(kLockFileName)
                                                                : holder.text());
            continue;
        }
        if (!locking.pause()) {
            holderText = holder.text();
            return EWOULDBLOCK;
        }
    }
}

// The folder's own lock, where the system gives it; -1 with errno when it does not. Another
// writer is waited for while `locking` has time.
int lockFolder(const QByteArray& path, int operation, WriteLocking& locking, int& error) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return fd;
        error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || !locking.pause()) break;
    }
    ::close(fd);
    return -1;
}

// A temporary nobody holds: its writer is gone. Its lock is taken to tell, and kept until it is removed.
void removeIfStale(const QByteArray& path) {
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
    ::close(fd);
}

// When this process began, in seconds since the epoch; 0 where the system does not say.
qint64 runStarted() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile system(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly)) return 0;
    // The fields after the command's name, which may hold spaces and brackets: the start is the 22nd.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.size() > 19 ? fields[19].toLongLong() : 0;
    qint64 boot = 0;
    for (const QByteArray& entry : system.readAll().split('\n'))
        if (entry.startsWith("btime ")) boot = entry.mid(6).trimmed().toLongLong();
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 && boot > 0 && perSecond > 0 ? boot + ticks / perSecond : 0;
}

} // namespace

QString userName(unsigned uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(entry.pw_name);
    return QString::number(uid);
}

bool WriteLocking::pause() {
    if (left_ <= std::chrono::steady_clock::duration::zero()) return false;
    const auto start = std::chrono::steady_clock::now();
    QThread::msleep(10);
    left_ -= std::chrono::steady_clock::now() - start;
    return true;
}

QString temporaryPath(const QString& folder, const QString& fileName) {
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(kTagLetters[QRandomGenerator::global()->bounded(int(sizeof kTagLetters - 1))]);
    return folder + u'/' + hiddenName(folder, fileName, tag);
}

bool isTemporaryName(const QString& folder, const QString& fileName, const QString& name) {
    const QString prefix = hiddenName(folder, fileName, QString());
    return name.startsWith(prefix) && isTemporaryTag(QStringView(name).mid(prefix.size()));
}

QString markedPath(const QString& target, const QString& mark, int n) {
    const QFileInfo info(target);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.absolutePath() + u'/' + base +
           QStringLiteral(" (%1)").arg(n == 1 ? mark : mark + u' ' + QString::number(n)) + suffix;
}

QString journalPath(const QString& folder, const QString& fileName) {
    return folder + u'/' + hiddenName(folder, fileName, kJournalTag);
}

QString uniqueJournalPath(const QString& folder, const QString& fileName) {
    return journalPath(folder, QFileInfo(temporaryPath(folder, fileName)).fileName().mid(1));
}

QStringList namesIn(const QString& folder, int& error) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        error = errno;
        return names;
    }
    error = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u"..") names << name;
    }
    ::closedir(dir);
    return names;
}

QStringList journalsIn(const QString& folder, int& error) {
    QStringList journals;
    for (const QString& name : namesIn(folder, error))
        if (name.startsWith(u'.') && name.endsWith(kTagMark + kJournalTag)) journals << folder + u'/' + name;
    journals.sort();
    return journals;
}

QStringList journalsIn(const QString& folder) {
    int error = 0;
    return journalsIn(folder, error);
}

FolderLock::FolderLock(const QString& folder, Mode mode, WriteLocking& locking) : folder_(folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        error_ = errno;
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        error_ = ENOTDIR;
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    const QMutexLocker guard(&heldMutex);
    Held& held = heldFolders()[{device_, inode_}];
    if (held.count > 0) {
        ++held.count;
        return;
    }
    held.fd = lockFolder(path, mode == Mode::Exclusive ? LOCK_EX : LOCK_SH, locking, error_);
    // A folder the user may not read, or whose system refuses the lock, takes the lock file; one
    // whose lock another writer kept is refused.
    if (held.fd < 0 && error_ != EWOULDBLOCK && error_ != ENOENT && error_ != ENOTDIR)
        error_ = lockByFile(folder, locking, held, holder_);
    if (held.fd < 0 && held.lockFd < 0) {
        heldFolders().remove({device_, inode_});
        return;
    }
    error_ = 0;
    held.count = 1;
}

FolderLock::~FolderLock() {
    if (error_ != 0) return;
    const QMutexLocker guard(&heldMutex);
    const auto it = heldFolders().find({device_, inode_});
    if (it == heldFolders().end() || --it->count > 0) return;
    if (it->fd >= 0) ::close(it->fd);
    if (it->lockFd >= 0) {
        // Removed only while its name still stands for the file made here.
        struct stat mine {};
        struct stat named {};
        if (::fstat(it->lockFd, &mine) == 0 && ::lstat(it->lockPath.constData(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            ::unlink(it->lockPath.constData());
        ::close(it->lockFd);
    }
    heldFolders().erase(it);
}

void removeStaleTemporaries(const QString& folder, const QStringList& fileNames) {
    // One listing of the folder, however many files: a journal may name thousands.
    const long longest = longestName(folder);
    QSet<QString> prefixes;
    for (const QString& fileName : fileNames)
        prefixes << hiddenName(longest, fileName, QString());
    int error = 0;
    for (const QString& name : namesIn(folder, error)) {
        const qsizetype tagAt = name.size() - kTagLength;
        if (tagAt > 0 && prefixes.contains(name.left(tagAt)) && isTemporaryTag(QStringView(name).mid(tagAt)))
            removeIfStale(QFile::encodeName(folder + u'/' + name));
    }
}

void removeStaleTemporaries(const QString& folder, const QString& fileName) {
    removeStaleTemporaries(folder, QStringList{fileName});
}

void removeLeftovers(const QString& folder) {
    const qint64 started = runStarted();
    if (started <= 0) return;
    int error = 0;
    QList<QByteArray> found;
    for (const QString& name : namesIn(folder, error)) {
        const qsizetype tagAt = name.size() - kTagLength;
        if (!name.startsWith(u'.') || tagAt < 3 ||
            QStringView(name).mid(tagAt - kTagMark.size(), kTagMark.size()) != kTagMark ||
            !isTemporaryTag(QStringView(name).mid(tagAt)))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            qint64(st.st_mtim.tv_sec) < started)
            found << path;
    }
    // The folder is locked only where there is something to remove: a load leaves no lock file behind
    // on a network folder for nothing.
    if (found.isEmpty()) return;
    WriteLocking locking;
    const FolderLock lock(folder, FolderLock::Mode::Exclusive, locking);
    if (!lock.held() || !journalsIn(folder).isEmpty()) return;
    for (const QByteArray& path : std::as_const(found))
        removeIfStale(path);
}

int syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may not read cannot be synced by them.
    if (fd < 0) return errno == EACCES ? 0 : errno;
    // A file system that cannot sync a folder keeps its entries some other way.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace vb::safe
