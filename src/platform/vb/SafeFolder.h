#pragma once
// The folder side of the safe writer: the names its temporaries and journals take beside a target,
// the advisory lock that keeps two writers of one folder apart, and the removal of temporaries a
// killed writer left behind.
#include <QString>
#include <QStringList>

namespace vb::safe {

// A temporary of `fileName` in `folder`: hidden, the target's name and a random tag, cut where the
// whole would not fit the folder's longest name, so that it fits wherever the target's name fits.
QString temporaryPath(const QString& folder, const QString& fileName);
// The journal of a write of several files whose first file is `fileName`, in the same scheme.
QString journalPath(const QString& folder, const QString& fileName);
// The journals lying in `folder`.
QStringList journalsIn(const QString& folder);

// Writers of a folder hold its lock on the folder itself, so that no lock file appears beside the
// user's files: shared while they create a temporary, exclusive from the check before their
// renames through the last of them. A process holds a folder once, however often it asks.
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };
    // Waits a few seconds for another writer; error() says why the folder could not be locked.
    FolderLock(const QString& folder, Mode mode);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return error_ == 0; }
    // The system's error number, or EWOULDBLOCK when another writer kept the lock too long.
    int error() const { return error_; }
    const QString& folder() const { return folder_; }

private:
    QString folder_;
    int error_ = 0;
    // The folder's device and inode while held.
    quint64 device_ = 0;
    quint64 inode_ = 0;
};

// Removes the temporaries of `fileName` in `folder` that no live writer holds. Only while the
// folder's lock is held exclusively: a temporary is made under its shared lock.
void removeStaleTemporaries(const QString& folder, const QString& fileName);
// The folder's entries made durable, so that a renamed file keeps its new name after a power loss;
// the system's error number, or 0.
int syncFolder(const QString& folder);

// The safe writer's error: the file it could not write and the reason the system gave.
[[noreturn]] void failWriting(const QString& path, int error);
// The same for a folder that could not be locked for writing `path`.
[[noreturn]] void failLocking(const QString& path, const FolderLock& lock);

} // namespace vb::safe
