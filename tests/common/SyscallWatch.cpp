#include "common/SyscallWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace testing_support {

namespace {

QByteArray killTarget;
std::function<bool(const QByteArray&, const QByteArray&)> renameStep;
std::function<void()> writeStep;
std::function<bool(int)> syncStep;
std::function<int(const QByteArray&, const QByteArray&)> renameRefusal;
int refusedLock = 0;
int refusedLink = 0;
int refusedNoReplace = 0;
bool refusedOnFoldersOnly = false;

} // namespace

QList<SyscallEvent>& syscallLog() {
    static QList<SyscallEvent> log;
    return log;
}

void killBeforeRenameTo(const QByteArray& name) {
    killTarget = name;
}

void beforeRename(std::function<bool(const QByteArray& from, const QByteArray& to)> step) {
    renameStep = std::move(step);
}

void beforeSync(std::function<bool(int fd)> step) {
    syncStep = std::move(step);
}

void beforeWritingFile(std::function<void()> step) {
    writeStep = std::move(step);
}

void failRenames(std::function<int(const QByteArray& from, const QByteArray& to)> refusal) {
    renameRefusal = std::move(refusal);
}

void failLinks(int error) {
    refusedLink = error;
}

void failNoReplace(int error) {
    refusedNoReplace = error;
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

namespace {

int watchedRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    if (!killTarget.isEmpty() && QByteArray(to).endsWith(killTarget)) ::kill(::getpid(), SIGKILL);
    // Unset while it runs: a child it forks renames too.
    if (auto step = std::exchange(renameStep, nullptr); step && !step(QByteArray(from), QByteArray(to)))
        renameStep = std::move(step);
    if (refusedNoReplace != 0 && (flags & RENAME_NOREPLACE)) {
        errno = refusedNoReplace;
        return -1;
    }
    if (renameRefusal) {
        if (const int error = renameRefusal(QByteArray(from), QByteArray(to))) {
            errno = error;
            return -1;
        }
    }
    const int result = int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
    struct stat st {};
    if (result == 0 && ::fstatat(toFolder, to, &st, 0) == 0)
        syscallLog().append({SyscallEvent::Rename, st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
    return result;
}

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    return watchedRename(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    return watchedRename(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (refusedLink != 0) {
        errno = refusedLink;
        return -1;
    }
    return int(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int fsync(int fd) {
    if (auto step = std::exchange(syncStep, nullptr); step && !step(fd)) syncStep = std::move(step);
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

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    struct stat st {};
    // Standard output and error are no file written.
    if (writeStep && fd > 2 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) std::exchange(writeStep, nullptr)();
    return ssize_t(::syscall(SYS_write, fd, bytes, size));
}
