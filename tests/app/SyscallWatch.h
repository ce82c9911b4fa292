#pragma once
// What the program asks of the system when it renames and syncs files, watched from inside the test
// executable, which puts its own rename and fsync in front of the system's: each recorded in order,
// and a rename that kills the process, for a crash at an exact point of a write.
#include <QByteArray>
#include <QList>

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

} // namespace testing_support
