#pragma once
// The one way the program opens a file for reading and creates one for writing. A name is not
// trusted: a file read is opened without waiting on a pipe or a device (symbolic links are
// followed, so a linked file keeps working), must be a regular file and is read up to a bound
// fitting its kind; a file created is made new, never through a link or over another file.
#include <QByteArray>
#include <QHashFunctions>
#include <QString>

namespace vb {

// What a file is read as, which bounds how large it may be.
enum class FileKind { Text, Workbook, Settings, Picture, Drawing };

// What a file is, whatever names reach it (links, folders reached twice): its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
inline size_t qHash(const FileIdentity& identity, size_t seed = 0) {
    return ::qHash(identity.device, seed) ^ ::qHash(identity.inode, seed);
}
// The identity of an open descriptor; false with errno when the system cannot tell it.
bool identityOf(int fd, FileIdentity& identity);

// The largest file of the kind the program reads, in bytes.
qint64 fileLimit(FileKind kind);

// A descriptor of the regular file at `path`, opened for reading, or -1 with `error` set: the
// system's number, EINVAL for anything but a regular file.
int openForReading(const QString& path, int& error);

// The rest of a file opened by openForReading(), at most `limit` bytes; empty with `error` set
// when it cannot be read, EFBIG when it holds more.
QByteArray readOpened(int fd, qint64 limit, int& error);

// The whole file, read through openForReading(). vb::Error 53 when it is not there, 70 naming the
// file and why when it cannot be read: not a regular file, larger than its kind allows, a failed
// read.
QByteArray readFile(const QString& path, FileKind kind);

// Why a file could not be read, in the user's words: the reason for a system error number, EINVAL
// for a file that is no regular file, EFBIG for one beyond its bound.
QString readErrorText(int error);

// A new file at `path`, created for reading and writing with `mode` (less the creation mask):
// never a link followed, never an existing file opened. The descriptor, or -1 with errno.
int createNewFile(const QString& path, unsigned mode);

// A file the program appends to in a folder others may write (the activity log): opened for
// appending at `path`, or created new with `mode` where nothing has the name; never a link
// followed, never a file that is not regular, has a second name or is another user's. The
// descriptor, or -1 with `error` set: ELOOP for a link, EINVAL for no regular file, EPERM for a
// file another user owns or one with several names, else the system's number.
int openForAppending(const QString& path, unsigned mode, int& error);
// The same for `name` in the folder open at `folder`.
int openForAppending(int folder, const QString& name, unsigned mode, int& error);
// The folder `name` in the folder open at `folder`, made where it is missing, opened without
// following a link: the descriptor, or -1 with `error` set, ELOOP or ENOTDIR for a link.
int openSubfolder(int folder, const QString& name, unsigned mode, int& error);

} // namespace vb
