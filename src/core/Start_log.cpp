// The activity log: when the program was opened and closed and when designs were loaded, in a
// program-wide file and a per-user file side by side.
#include "core/Start.h"

#include "platform/safe/FileAccess.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Start {

namespace {

// Customer profiles keep the log beside their shared database; others in the program folder.
QString logRoot() {
    if (bKvem) return vb::Left(ffnDB, vb::InStrRev(ffnDB, QStringLiteral("/"))) + "Log";
    return sAppPath + "/Log";
}

// Why a log file was skipped, for the program's diagnostic output.
QString skipReason(int error) {
    switch (error) {
    case ELOOP:
        return QStringLiteral("это символьная ссылка");
    case EINVAL:
        return QStringLiteral("это не обычный файл");
    case EPERM:
        return QStringLiteral("файл другого пользователя или у него несколько имён");
    default:
        return vb::fileErrorText(error);
    }
}

// The log folder is written by every user: a log file is appended to only where it is the user's
// own regular file, or made new, never through a name another user planted. The log never stops
// the program, but a line that does not fit is taken back whole rather than left cut, and a
// skipped file goes to the program's diagnostic output.
void appendTo(int folder, const QString& path, const QString& text) {
    int error = 0;
    const int fd = vb::openForAppending(folder, QFileInfo(path).fileName(), 0666, error);
    if (fd < 0) {
        qWarning("Журнал %s не дописан: %s", qUtf8Printable(path), qUtf8Printable(skipReason(error)));
        return;
    }
    struct stat st {};
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    const QByteArray bytes = vb::encode(text, vb::Encoding::Windows1251);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    if (done != bytes.size()) {
        qWarning("Журнал %s не дописан: %s", qUtf8Printable(path), qUtf8Printable(vb::fileErrorText(errno)));
        if (before >= 0 && ::ftruncate(fd, before) != 0) qWarning("Журнал %s не восстановлен", qUtf8Printable(path));
    }
    ::close(fd);
}

} // namespace

void WriteActivityLog(const QString& action) {
    QString line;
    bool opening = false;
    bool closing = false;
    try {
        opening = action.startsWith(u"открыто");
        closing = action.startsWith(u"закрыто");
        QString now = vb::Format(vb::Now(), QStringLiteral("General Date"));
        if (now.size() == 18)
            now.replace(QStringLiteral(" "), QStringLiteral("  ")); // keeps the columns of "9:05" and "19:05"
        line = now + "  Пользователем " + sUser + "  " + action;
        if (!opening && !closing) line.prepend(u'\t');
    } catch (const std::exception&) {
        // The log is a courtesy: a line that cannot be made is left out and the program goes on.
        return;
    }

    // Folder by folder from the one the log lives in, none reached through a link: every user may
    // write there, and a link put in place of a folder would take the log wherever it points.
    const QString root = logRoot();
    const QString base = QFileInfo(root).absolutePath();
    int folderFd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = folderFd < 0 ? errno : 0;
    QString reached = base;
    for (const QString& name : {QFileInfo(root).fileName(), sAppEXEName}) {
        if (folderFd < 0) break;
        reached += u'/' + name;
        const int next = vb::openSubfolder(folderFd, name, 0777, error);
        ::close(folderFd);
        folderFd = next;
    }
    if (folderFd < 0) {
        // Said once for each reason, not at every line.
        static QString said;
        const QString why =
            QStringLiteral("Журнал не ведётся: %1 — %2")
                .arg(QDir::toNativeSeparators(reached), error == ELOOP || error == ENOTDIR
                                                            ? QStringLiteral("символьная ссылка или не папка")
                                                            : vb::fileErrorText(error));
        if (std::exchange(said, why) != why) qWarning("%s", qUtf8Printable(why));
        return;
    }
    const QString folder = root + u'/' + sAppEXEName;
    const QString tail = closing ? vb::vbCrLf + vb::vbCrLf : vb::vbCrLf;
    appendTo(folderFd, folder + u'/' + sAppEXEName + ".log", vb::Trim(QString(line).remove(u'\t')) + tail);
    appendTo(folderFd, folder + u'/' + sAppEXEName + u'_' + sUser + ".log", line + tail);
    ::close(folderFd);
}

} // namespace Start
