// The activity log: when the program was opened and closed and when designs were loaded, in a
// program-wide file and a per-user file side by side.
#include "core/Start.h"

#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFile>
#include <exception>

namespace Start {

namespace {

// Customer profiles keep the log beside their shared database; others in the program folder.
QString logRoot() {
    if (bKvem) return vb::Left(ffnDB, vb::InStrRev(ffnDB, QStringLiteral("/"))) + "Log";
    return sAppPath + "/Log";
}

// The log never stops the program, but a line that does not fit is taken back whole rather than
// left cut, and the failure goes to the program's diagnostic output.
void appendTo(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qWarning("Журнал %s не дописан: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return;
    }
    const qint64 before = file.size();
    const QByteArray bytes = vb::encode(text, vb::Encoding::Windows1251);
    if (file.write(bytes) == bytes.size()) return;
    qWarning("Журнал %s не дописан: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    file.resize(before);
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
