#pragma once
// The one way the program writes a file. The bytes go to a temporary file beside the target,
// every write, the sync and the close are checked, the target's permissions are kept, and only
// a whole temporary file is renamed over the target. A failure leaves the target as it was and
// no temporary file behind, and throws a vb::Error naming the file and the reason. Several files
// written together are all new or all as they were. Ownership and extended attributes of a
// replaced file are not carried over.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vb {

class SafeFile {
public:
    // Whether the data reaches the disk before the rename. The settings store, which saves a
    // hundred values at once from a dialog, leaves that to the system.
    enum class Sync { Yes, No };

    // Creates the temporary file in the target's folder; a symbolic link is written through.
    explicit SafeFile(const QString& target, Sync sync = Sync::Yes);
    ~SafeFile();
    SafeFile(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    SafeFile& operator=(SafeFile&&) = delete;

    const QString& target() const { return target_; }
    // For a library that writes a file by its name: it writes here, and commit() checks the rest.
    const QString& temporaryPath() const { return temp_; }
    void write(QByteArrayView bytes);
    // The temporary file complete on disk and closed, with the target's permissions.
    void finish();
    // finish(), then the temporary file takes the target's place.
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    QString target_;
    QString temp_;
    int fd_ = -1;
    Sync sync_;
    bool done_ = false;
};

struct FileBytes {
    QString path;
    QByteArray bytes;
};

void writeFile(const QString& path, QByteArrayView bytes, SafeFile::Sync sync = SafeFile::Sync::Yes);
// Every file whole before the first rename; when a rename fails, the files already replaced get
// their old contents back.
void writeFiles(const QList<FileBytes>& files);
// A byte copy of `source` under the name `target`.
void copyFile(const QString& source, const QString& target);
// The reason a system error number stands for, in the program's words.
QString fileErrorText(int error);

} // namespace vb
