#pragma once
// A full disk and an unwritable folder without root: a file size limit makes every write past it
// fail as on a full disk, and a folder path that runs through a regular file refuses even root.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

// While it lives, no file of the process may grow past `bytes`: a write beyond fails with EFBIG
// (the signal the kernel sends for it is ignored, so the write just fails).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Every name in a folder, hidden ones too: a temporary file left behind shows here.
inline QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder path under `dir` that no one can write into, root included: its parent is a file.
inline QString unwritableFolder(const QString& dir) {
    const QString file = dir + QStringLiteral("/not-a-folder");
    if (!QFile::exists(file)) putFile(file, "x");
    return file + QStringLiteral("/folder");
}

} // namespace testing_support
