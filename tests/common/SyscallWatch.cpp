#include "common/SyscallWatch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

QByteArray killTarget;
int refusedLock = 0;
bool refusedOnFoldersOnly = false;

} // namespace

QList<SyscallEvent>& syscallLog() {
    static QList<SyscallEvent> log;
    return log;
}

void killBeforeRenameTo(const QByteArray& name) {
    killTarget = name;
}

RefusedLocks::RefusedLocks(int error, bool foldersOnly) {
    refusedLock = error;
    refusedOnFoldersOnly = foldersOnly;
}

RefusedLocks::~RefusedLocks() {
    refusedLock = 0;
}

} // namespace testing_support

using namespace testing_support;

extern "C" int rename(const char* from, const char* to) noexcept {
    if (!killTarget.isEmpty() && QByteArray(to).endsWith(killTarget)) ::kill(::getpid(), SIGKILL);
    const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    struct stat st {};
    if (result == 0 && ::stat(to, &st) == 0)
        syscallLog().append({SyscallEvent::Rename, st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
    return result;
}

extern "C" int fsync(int fd) {
    const int result = int(::syscall(SYS_fsync, fd));
    struct stat st {};
    if (result == 0 && ::fstat(fd, &st) == 0)
        syscallLog().append({SyscallEvent::Sync, st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
    return result;
}

extern "C" int flock(int fd, int operation) noexcept {
    struct stat st {};
    if (refusedLock != 0 && ::fstat(fd, &st) == 0 && (S_ISDIR(st.st_mode) || !refusedOnFoldersOnly)) {
        errno = refusedLock;
        return -1;
    }
    return int(::syscall(SYS_flock, fd, operation));
}
