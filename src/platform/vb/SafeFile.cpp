#include "platform/vb/SafeFile.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

long errorNumber(int error) {
    return error == ENOENT || error == ENOTDIR ? errPathNotFound : errPermissionDenied;
}

[[noreturn]] void failOn(const QString& path, int error) {
    throw Error(
        errorNumber(error),
        QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), fileErrorText(error)));
}

// The file a name stands for: a symbolic link is followed, so the link itself stays.
QString resolvedTarget(const QString& target) {
    const QFileInfo info(target);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

// A name no file has in `folder`, starting with a dot so that a file manager hides it.
QString freeName(const QString& folder, const QString& fileName) {
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = folder + QStringLiteral("/.") + fileName + QStringLiteral(".~");
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))]);
    return name;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QString fileErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EFBIG:
        return QStringLiteral("файл больше, чем позволено");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOENT:
        return QStringLiteral("папка не найдена");
    case ENOTDIR:
        return QStringLiteral("в пути вместо папки файл");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    default:
        return QStringLiteral("системная ошибка %1").arg(error);
    }
}

SafeFile::SafeFile(const QString& target, Sync sync) : target_(resolvedTarget(target)), sync_(sync) {
    const QFileInfo info(target_);
    const QString folder = info.absolutePath();
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = freeName(folder, info.fileName());
        fd_ = ::open(nativeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temp_.clear();
            failOn(target_, error);
        }
    }
    // The replaced file's permissions; a new file has the usual ones the creation mask leaves.
    struct stat old {};
    if (::stat(nativeName(target_).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd_, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(nativeName(temp_).constData());
        failOn(target_, error);
    }
}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), sync_(other.sync_),
      done_(other.done_) {
    other.fd_ = -1;
    other.done_ = true;
}

SafeFile::~SafeFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!done_ && !temp_.isEmpty()) ::unlink(nativeName(temp_).constData());
}

void SafeFile::fail(int error) const {
    failOn(target_, error);
}

void SafeFile::write(QByteArrayView bytes) {
    if (fd_ < 0) fail(EBADF);
    if (!writeAll(fd_, bytes.data(), bytes.size())) fail(errno);
}

void SafeFile::finish() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (sync_ == Sync::Yes && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    // A file system that writes late may report a full disk only here.
    if (::close(fd) != 0) fail(errno);
}

void SafeFile::commit() {
    finish();
    if (::rename(nativeName(temp_).constData(), nativeName(target_).constData()) != 0) fail(errno);
    done_ = true;
}

void writeFile(const QString& path, QByteArrayView bytes, SafeFile::Sync sync) {
    SafeFile file(path, sync);
    file.write(bytes);
    file.commit();
}

void writeFiles(const QList<FileBytes>& files) {
    std::vector<SafeFile> temps;
    temps.reserve(size_t(files.size()));
    for (const FileBytes& f : files) {
        temps.emplace_back(f.path);
        temps.back().write(f.bytes);
        temps.back().finish();
    }
    // A replaced file stays under a second name (a hard link, or the file itself moved aside)
    // until every new one is in place.
    struct Replaced {
        QByteArray target;
        QByteArray kept;
    };
    std::vector<Replaced> replaced;
    const auto putBack = [&] {
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
            if (r->kept.isEmpty())
                ::unlink(r->target.constData());
            else
                ::rename(r->kept.constData(), r->target.constData());
        }
    };
    try {
        for (SafeFile& temp : temps) {
            const QFileInfo info(temp.target());
            Replaced r{nativeName(temp.target()), {}};
            bool moved = false;
            struct stat old {};
            if (::stat(r.target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
                r.kept = nativeName(freeName(info.absolutePath(), info.fileName()));
                if (::link(r.target.constData(), r.kept.constData()) != 0) {
                    if (::rename(r.target.constData(), r.kept.constData()) != 0) failOn(temp.target(), errno);
                    moved = true;
                }
            }
            try {
                temp.commit();
            } catch (...) {
                if (moved)
                    ::rename(r.kept.constData(), r.target.constData());
                else if (!r.kept.isEmpty())
                    ::unlink(r.kept.constData());
                throw;
            }
            replaced.push_back(std::move(r));
        }
    } catch (...) {
        putBack();
        throw;
    }
    for (const Replaced& r : replaced)
        if (!r.kept.isEmpty()) ::unlink(r.kept.constData());
}

void copyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(
            errFileNotFound,
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    SafeFile out(target);
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        out.write(chunk);
    if (in.error() != QFileDevice::NoError)
        throw Error(
            errPermissionDenied,
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    out.commit();
}

} // namespace vb
