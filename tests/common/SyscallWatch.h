#pragma once
// What the program asks of the system when it renames, links, syncs and locks files, watched from
// inside the test executable, which puts its own rename, renameat2, link, write, fsync and flock in front
// of the system's: each rename and sync recorded in order, a rename that kills the process, for a
// crash at an exact point of a write, hard links refused as FAT refuses them, and locks refused as
// a network folder refuses them.
#include <QByteArray>
#include <QList>

#include <functional>

#include <sys/types.h>

namespace testing_support {

struct SyscallEvent {
    enum Kind { Rename, Sync } kind;
    // The renamed file, or the synced file or folder.
    dev_t device;
    ino_t inode;
    bool folder;
};

// Every rename and sync since the last clear.
QList<SyscallEvent>& syscallLog();
// The process kills itself (SIGKILL) at the rename onto a path ending with `name`, before it runs.
void killBeforeRenameTo(const QByteArray& name);

// Runs `step` at each rename, before it runs, until it answers true: another process acting at the
// moment between a writer's checks and its rename.
void beforeRename(std::function<bool(const QByteArray& from, const QByteArray& to)> step);
// Runs `step` at each fsync, before it runs, until it answers true.
void beforeSync(std::function<bool(int fd)> step);
// Runs `step` once, at the next write into a regular file, before it runs: the moment a writer's
// first bytes go into its temporary.
void beforeWritingFile(std::function<void()> step);
// Each hard link fails with `error` while it is not 0, as on a file system without hard links
// (EPERM on FAT and exFAT).
void failLinks(int error);
// Each rename that must not replace a file (RENAME_NOREPLACE) fails with `error` while it is not 0,
// as on a file system without the flag (EINVAL on FAT and exFAT).
void failNoReplace(int error);
// Each rename fails with the error number `refusal` gives it, until unset; 0 lets it run.
void failRenames(std::function<int(const QByteArray& from, const QByteArray& to)> refusal);

// While it lives, flock fails with `error` on folders, and on files too unless `foldersOnly`: a
// network folder whose server keeps no locks (ENOLCK, EOPNOTSUPP), or one that locks only files
// opened for writing (EBADF).
class RefusedLocks {
public:
    RefusedLocks(int error, bool foldersOnly);
    ~RefusedLocks();
    RefusedLocks(const RefusedLocks&) = delete;
    RefusedLocks& operator=(const RefusedLocks&) = delete;
};

} // namespace testing_support
