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
#include <cerrno>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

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
void appendTo(const QString& path, const QString& text) {
    int error = 0;
    const int fd = vb::openForAppending(path, 0666, error);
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

    const QString root = logRoot();
    const QString folder = root + u'/' + sAppEXEName;
    QDir().mkdir(root);
    QDir().mkdir(folder);

    const QString tail = closing ? vb::vbCrLf + vb::vbCrLf : vb::vbCrLf;
    appendTo(folder + u'/' + sAppEXEName + ".log", vb::Trim(QString(line).remove(u'\t')) + tail);
    appendTo(folder + u'/' + sAppEXEName + u'_' + sUser + ".log", line + tail);
}

} // namespace Start
