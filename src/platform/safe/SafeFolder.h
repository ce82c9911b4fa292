#pragma once
// The folder side of the safe writer: the names its temporaries and journals take beside a target,
// the lock that keeps two writers of one folder apart, and the removal of temporaries a killed
// writer left behind.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace vb::safe {

// A temporary of `fileName` in `folder`: hidden, the target's name and a random tag, cut where the
// whole would not fit the folder's longest name, so that it fits wherever the target's name fits.
QString temporaryPath(const QString& folder, const QString& fileName);
// Whether `name` is a name temporaryPath() gives `fileName` in `folder`.
bool isTemporaryName(const QString& folder, const QString& fileName, const QString& name);
// A name beside `target` that the user keeps and no cleaner removes: its name with `mark` before
// the suffix, "A (mark).xlsx", and from the second on "A (mark 2).xlsx".
QString markedPath(const QString& target, const QString& mark, int n);
// The journal of a write of several files whose first file is `fileName`, in the same scheme.
QString journalPath(const QString& folder, const QString& fileName);
// A journal name of its own for a write whose usual journal names other files hold: the scheme's,
// with a random tag after the target's name.
QString uniqueJournalPath(const QString& folder, const QString& fileName);
// The names in `folder`, read once; `error` is the system's number when it cannot be listed.
QStringList namesIn(const QString& folder, int& error);
// The journals lying in `folder`; `error` as for namesIn().
QStringList journalsIn(const QString& folder, int& error);
QStringList journalsIn(const QString& folder);

// The waiting of one write for its folders' locks: a few seconds for the whole write, however many
// folders and files it locks; and what the locks have to tell the user once the write ends.
class WriteLocking {
public:
    // Sleeps a moment of the time left; false once none is left.
    bool pause();
    QStringList notices;

private:
    std::chrono::steady_clock::duration left_ = std::chrono::seconds(5);
};

// Shows the notices of a write's locks to the user (vb::writeNotice), once the locks are let go.
void tell(const WriteLocking& locking) noexcept;

// Writers of a folder hold its lock on the folder itself, so that no lock file appears beside the
// user's files: shared while they create a temporary, exclusive from the check before their
// renames through the last of them. Where the folder cannot be locked so (a network folder, a
// folder the user may not read), a lock file of the program's stands in for the length of the
// lock, exclusive whatever was asked. A process holds a folder once, however often it asks.
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };
    // Waits for another writer while `locking` has time left; error() says why the folder could
    // not be locked.
    FolderLock(const QString& folder, Mode mode, WriteLocking& locking);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return error_ == 0; }
    // The system's error number, or EWOULDBLOCK when another writer kept the lock too long.
    int error() const { return error_; }
    const QString& folder() const { return folder_; }
    // Who kept the folder's lock file, where that is what refused the lock; else empty.
    const QString& holder() const { return holder_; }

private:
    QString folder_;
    int error_ = 0;
    QString holder_;
    // The folder's device and inode while held.
    quint64 device_ = 0;
    quint64 inode_ = 0;
};

// Removes the temporaries of `fileName` in `folder` that no live writer holds. Only while the
// folder's lock is held exclusively: a temporary is made under its shared lock.
void removeStaleTemporaries(const QString& folder, const QString& fileName);
// The same for several files, in one listing of the folder.
void removeStaleTemporaries(const QString& folder, const QStringList& fileNames);
// Removes the temporaries that killed writers of the program left in `folder`: hidden names of its
// pattern, regular files of the running user's made before this run began, held by no live writer.
// Nothing goes while a journal lies there, whose files they may be, or while another writer holds
// the folder.
void removeLeftovers(const QString& folder);
// The folder's entries made durable, so that a renamed file keeps its new name after a power loss;
// the system's error number, or 0.
int syncFolder(const QString& folder);

// The safe writer's error: the file it could not write and the reason the system gave.
[[noreturn]] void failWriting(const QString& path, int error);
// The same for a folder that could not be locked for writing `path`.
[[noreturn]] void failLocking(const QString& path, const FolderLock& lock);
// Why a folder could not be locked, in the user's words.
QString lockingText(const FolderLock& lock);
// The error of a write whose files are in place (`written` says which) while their folder's sync
// failed.
[[noreturn]] void failSynced(const QString& written, const QString& folder, int error);
// The user's name, or their number where it has none.
QString userName(unsigned uid);

} // namespace vb::safe
