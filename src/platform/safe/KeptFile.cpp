#include "platform/safe/KeptFile.h"

#include "platform/safe/SafeFile.h"
#include "platform/safe/SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::safe {

namespace {

bool isFile(const QByteArray& path, const FileIdentity& identity) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && FileIdentity{quint64(st.st_dev), quint64(st.st_ino)} == identity;
}

// What the target's name holds once its old file could not go back.
QString targetState(const KeptFile& file) {
    struct stat st {};
    if (::lstat(file.target.constData(), &st) != 0) return QStringLiteral("отсутствует");
    return isFile(file.target, file.written) ? QStringLiteral("записан новым") : QStringLiteral("занят другим файлом");
}

} // namespace

bool keepOld(KeptFile& file, const QString& target, bool moveAside) {
    file.target = QFile::encodeName(target);
    file.kept.clear();
    struct stat old {};
    if (::stat(file.target.constData(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    const QFileInfo info(target);
    const QByteArray kept = QFile::encodeName(temporaryPath(info.absolutePath(), info.fileName()));
    const bool linked = ::link(file.target.constData(), kept.constData()) == 0;
    if (!linked && (!moveAside || ::rename(file.target.constData(), kept.constData()) != 0)) return false;
    const int fd = ::open(kept.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Undone within the moment it was made, before anyone could have put another file there.
        const int error = errno;
        if (linked)
            ::unlink(kept.constData());
        else
            ::rename(kept.constData(), file.target.constData());
        errno = error;
        return false;
    }
    file.kept = kept;
    file.held = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
    return identityOf(fd, file.identity);
}

QString putBackOld(const KeptFile& file) {
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(file.target));
    if (file.kept.isEmpty())
        return ::unlink(file.target.constData()) == 0 || errno == ENOENT
                   ? QString()
                   : QStringLiteral("%1 записан, хотя его не было (%2)").arg(shown, fileErrorText(errno));
    const QString keptShown = QDir::toNativeSeparators(QFile::decodeName(file.kept));
    if (!isFile(file.kept, file.identity))
        return QStringLiteral("%1 не возвращён: имя %2, под которым лежало его прежнее содержимое, занято другим "
                              "файлом")
            .arg(shown, keptShown);
    // The rename of the new file never ran: the target is still the old file.
    if (isFile(file.target, file.identity)) {
        ::unlink(file.kept.constData());
        return {};
    }
    if (::rename(file.kept.constData(), file.target.constData()) == 0) {
        if (isFile(file.target, file.identity)) return {};
        return QStringLiteral("%1 не возвращён: на его место попал другой файл").arg(shown);
    }
    const QString why = fileErrorText(errno);
    const QString state = targetState(file);
    const QFileInfo info(QFile::decodeName(file.target));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1; n < 100; ++n) {
        const QString old = info.absolutePath() + u'/' + base +
                            (n == 1 ? QStringLiteral(" (прежний)") : QStringLiteral(" (прежний %1)").arg(n)) + suffix;
        const QByteArray oldName = QFile::encodeName(old);
        // A hard link where the file system has them; else the kept file renamed, never over a file.
        bool placed = ::link(file.kept.constData(), oldName.constData()) == 0;
        if (placed) {
            ::unlink(file.kept.constData());
        } else if (errno != EEXIST) {
            struct stat st {};
            if (::lstat(oldName.constData(), &st) == 0) continue;
            placed = ::rename(file.kept.constData(), oldName.constData()) == 0 && isFile(oldName, file.identity);
            if (!placed) break;
        }
        if (placed)
            return QStringLiteral("%1 %2 (%3), его прежнее содержимое в файле %4")
                .arg(shown, state, why, QDir::toNativeSeparators(old));
    }
    return QStringLiteral("%1 %2 (%3), его прежнее содержимое в файле %4").arg(shown, state, why, keptShown);
}

} // namespace vb::safe
