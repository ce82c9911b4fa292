#pragma once
// The safe writer: the one way the program writes a file (SafeFile, writeFile, writeFiles), beside
// the one way it opens a file it did not make (FileAccess.h). What a caller is promised:
// - Success: the target holds exactly the bytes given, on disk before the rename (unless
//   Sync::No), with the permissions and, where the system allows, the owner and group of the file
//   it replaced; the folder is synced after the rename.
// - Failure: a vb::Error naming the file and the reason, the target as it was and no temporary file
//   left. A file the user may not write, or may not replace in its folder, is refused before
//   anything is written; a folder whose lock another writer keeps past a few seconds refuses the
//   write. Only a failing sync of the folder after the rename throws with the file written: the
//   message says it may be the old one again after a power loss.
// - A crash: a file is its old bytes or its new ones, never cut. Several files written together
//   are all new or all as they were: a crash between their renames leaves a journal that the next
//   load of the design completes (completeInterruptedWrites). A terminating signal (SIGTERM,
//   SIGINT, SIGHUP) removes the run's temporaries that no journal names before the process ends;
//   those a killed writer left are removed by the next write into their folder.
// Extended attributes of a replaced file are not carried over.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/safe/SignalRemoved.h"

#include <functional>
#include <memory>

namespace vb {

namespace safe {
class WriteLocking;
}
struct FileIdentity;

class SafeFile {
public:
    // Whether the data reaches the disk before the rename. The settings store, which saves a
    // hundred values at once from a dialog, leaves that to the system.
    enum class Sync { Yes, No };

    // Creates the temporary file in the target's folder; a symbolic link to a regular file the
    // user may write is written through, any other link is refused. A target the user may not
    // write raises vb::Error here.
    explicit SafeFile(const QString& target, Sync sync = Sync::Yes);
    ~SafeFile();
    SafeFile(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    SafeFile& operator=(SafeFile&&) = delete;

    const QString& target() const { return target_; }
    // The temporary's name, for a tool that writes a file of its own making by name.
    const QString& temporaryPath() const { return temp_; }
    // The temporary's bytes as written so far, read through the descriptor.
    QByteArray written() const;
    void write(QByteArrayView bytes);
    // The file at the temporary's name complete on disk and closed, with the target's permissions.
    void finish();
    // finish(), then the temporary file takes the target's place.
    void commit();
    // finish(), then the temporary file takes the target's name only while no file has it: false,
    // nothing placed, when one took it since the name was chosen, for the caller to choose another.
    bool commitNew();

private:
    friend struct FileSetWriter;
    // One of several files written together, whose locks wait within the set's time.
    SafeFile(const QString& target, Sync sync, std::shared_ptr<safe::WriteLocking> locking);
    [[noreturn]] void fail(int error) const;
    // Runs `place` under the folder's lock after another writer's renames into it are complete,
    // then syncs the folder when it placed the file.
    bool settle(const std::function<bool()>& place);
    // The temporary renamed over the target, checked before and after to be the file written
    // here; the folder's lock is the caller's. A swapped file throws, the bytes kept in a new file.
    void replace();
    // The temporary's bytes written into the target's own inode (`old`, whose bytes the journal
    // keeps), so that every name of the file sees them; then the temporary goes.
    void rewrite(const FileIdentity& old);
    // The temporary given the target's name when no file has it, checked as replace() checks.
    bool placeNew();
    // Where the file system neither renames without replacing nor gives second names: the name
    // taken by a new empty file first, then replaced by the temporary while it is still that file.
    bool claimAndPlace();
    [[noreturn]] void refuseSwapped(const QString& swappedName) const;
    // For a set whose rename failed: the temporary stays for the set's journal to complete.
    void keep() {
        done_ = true;
        removed_.release();
    }

    QString target_;
    QString temp_;
    int fd_ = -1;
    // Open from finish() to the rename: its lock tells other writers the temporary is alive.
    int holdFd_ = -1;
    Sync sync_;
    std::shared_ptr<safe::WriteLocking> locking_;
    bool done_ = false;
    // The replaced file as it was: whether there was one, its mode, owner and group.
    bool replacing_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    // The temporary removed by a terminating signal while it is this run's alone.
    safe::SignalRemoved removed_;
};

struct FileBytes {
    QString path;
    QByteArray bytes;
};

// Files written together, as a write-back writes a design.
struct FileSet {
    QList<FileBytes> files;
    // Where the set's journal lies until every file is in place, and where the next load looks for
    // it: the design's own folder; empty for the first file's folder.
    QString home;
    // Run while every folder of the set is locked, before the first rename; throws to stop.
    std::function<void()> check;
};

void writeFile(const QString& path, QByteArrayView bytes, SafeFile::Sync sync = SafeFile::Sync::Yes);
// Every file whole and synced before the first rename, a journal of the renames beside them while
// they run; when a rename fails, the files already replaced get their old contents back.
void writeFiles(const FileSet& set);
inline void writeFiles(const QList<FileBytes>& files) {
    writeFiles(FileSet{files, {}, {}});
}
// Completes, before a design is read, the writes of several files that a crash cut off between
// their renames, whose journals lie in `folder`: the remaining temporary files take the places of
// their targets that are still as the write found them. Targets in other folders count only when
// they are among `designFiles`. Returns what the user is to be told once: a journal not completed,
// its owner and why, or the files kept because they changed since; empty when there is nothing.
// What stops nothing (a name that only looks like a journal, another writer's lock taken over) goes
// to `notices` where one is given, else into the text returned.
QString completeInterruptedWrites(const QString& folder, const QStringList& designFiles, QString* notices = nullptr);
// The same for a reader that learns the design's files only by reading them: asked for them only
// when a journal lies in `folder`.
QString completeInterruptedWrites(const QString& folder, const std::function<QStringList()>& designFiles,
                                  QString* notices = nullptr);
// What a write has to tell the user once it ended (another writer's lock taken over); the program
// shows it in a box.
inline std::function<void(const QString&)> writeNotice;
// A byte copy of `source` under the name `target`.
void copyFile(const QString& source, const QString& target);
// The reason a system error number stands for, in the program's words.
QString fileErrorText(int error);

} // namespace vb
