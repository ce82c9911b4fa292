// Preloaded into a program a test runs: the file system of a USB stick or an SD card (FAT, exFAT),
// which refuses hard links (EPERM) and renames that must not replace (EINVAL). Each refusal is
// noted in the file NO_HARD_LINKS_NOTES names, so that the test knows the program met them.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

static int refused(const char* call, int error) {
    const char* notes = getenv("NO_HARD_LINKS_NOTES");
    if (notes) {
        const int fd = (int)syscall(SYS_openat, AT_FDCWD, notes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)!write(fd, call, strlen(call));
            (void)!write(fd, "\n", 1);
            close(fd);
        }
    }
    errno = error;
    return -1;
}

int link(const char* from, const char* to) {
    (void)from;
    (void)to;
    return refused("link", EPERM);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    (void)fromFolder;
    (void)from;
    (void)toFolder;
    (void)to;
    (void)flags;
    return refused("linkat", EPERM);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (flags & RENAME_NOREPLACE) return refused("renameat2", EINVAL);
    return (int)syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
}
