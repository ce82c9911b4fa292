#include "platform/vb/SafeFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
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

// Renames take milliseconds; a lock held longer belongs to a writer that hangs.
constexpr int kLockWaitMs = 5000;

qsizetype nameBytes(const QString& name) {
    return QFile::encodeName(name).size();
}

long longestName(const QString& folder) {
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : 255;
}

// The target's name as the hidden names carry it: whole when it fits with the dot and the tag,
// else cut to leave room for them within the target's own length.
QString stem(const QString& folder, const QString& fileName) {
    const qsizetype extra = nameBytes(QStringLiteral(".") + kTagMark) + kTagLength;
    if (nameBytes(fileName) + extra <= longestName(folder)) return fileName;
    const qsizetype budget = nameBytes(fileName) - extra;
    QString cut = fileName;
    while (!cut.isEmpty() && nameBytes(cut) > budget) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    }
    return cut;
}

QString hiddenName(const QString& folder, const QString& fileName, const QString& tag) {
    return u'.' + stem(folder, fileName) + kTagMark + tag;
}

bool isTemporaryTag(QStringView tag) {
    if (tag.size() != kTagLength) return false;
    for (const QChar c : tag)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

// The folders this process holds, by device and inode, so that a nested lock of the same folder
// (a symbolic link to it included) does not wait for itself.
struct Held {
    int fd = -1;
    int count = 0;
};
QMutex heldMutex;
QHash<QPair<quint64, quint64>, Held>& heldFolders() {
    static QHash<QPair<quint64, quint64>, Held> held;
    return held;
}

int lockWaiting(int fd, int operation) {
    for (int waited = 0;; waited += 10) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return errno;
        QThread::msleep(10);
    }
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

} // namespace

QString temporaryPath(const QString& folder, const QString& fileName) {
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(kTagLetters[QRandomGenerator::global()->bounded(int(sizeof kTagLetters - 1))]);
    return folder + u'/' + hiddenName(folder, fileName, tag);
}

QString journalPath(const QString& folder, const QString& fileName) {
    return folder + u'/' + hiddenName(folder, fileName, kJournalTag);
}

QStringList journalsIn(const QString& folder) {
    QStringList journals;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (name.startsWith(u'.') && name.endsWith(kTagMark + kJournalTag)) journals << folder + u'/' + name;
    }
    journals.sort();
    return journals;
}

FolderLock::FolderLock(const QString& folder, Mode mode) : folder_(folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = errno;
        ::close(fd);
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    const QMutexLocker guard(&heldMutex);
    Held& held = heldFolders()[{device_, inode_}];
    if (held.count > 0) {
        ::close(fd);
        ++held.count;
        return;
    }
    error_ = lockWaiting(fd, mode == Mode::Exclusive ? LOCK_EX : LOCK_SH);
    if (error_ != 0) {
        ::close(fd);
        heldFolders().remove({device_, inode_});
        return;
    }
    held = {fd, 1};
}

FolderLock::~FolderLock() {
    if (error_ != 0) return;
    const QMutexLocker guard(&heldMutex);
    const auto it = heldFolders().find({device_, inode_});
    if (it == heldFolders().end() || --it->count > 0) return;
    ::close(it->fd);
    heldFolders().erase(it);
}

void removeStaleTemporaries(const QString& folder, const QString& fileName) {
    const QString prefix = hiddenName(folder, fileName, QString());
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (name.startsWith(prefix) && isTemporaryTag(QStringView(name).mid(prefix.size())))
            removeIfStale(QFile::encodeName(folder + u'/' + name));
    }
}

int syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // A file system that cannot sync a folder keeps its entries some other way.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace vb::safe
