// Small helpers of module Start: number conversions that never raise, file titles, the user
// manual, the clipboard with its read-back check and the variant-segment pattern.
#include "core/Start.h"

#include "platform/system/System.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <exception>

namespace Start {

namespace {

// Opening such a file would start a program instead of showing a document. Told by what the file
// holds, not by its permission bits, which some mounted folders set on every file.
bool runsAsProgram(const QFileInfo& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    return type.inherits(QStringLiteral("application/x-executable")) ||
           type.inherits(QStringLiteral("application/x-desktop")) ||
           type.inherits(QStringLiteral("application/x-ms-dos-executable"));
}

template <typename T, typename Convert>
bool tryParse(const QString& text, T& value, Convert convert) {
    value = 0;
    try {
        value = convert(text);
        return true;
    } catch (const std::exception&) {
        // The caller learns from the result that the text is no number.
        return false;
    }
}

} // namespace

bool TryParseLong(const QString& text, int& value) {
    return tryParse(text, value, [](const QString& t) { return vb::CLng(t); });
}

bool TryParseDouble(const QString& text, double& value) {
    // Most texts tried are no number: they are told apart without raising an error.
    value = 0;
    if (!vb::IsNumeric(text)) return false;
    value = vb::CDbl(text);
    return true;
}

QString FileTitleOf(const QString& path) {
    if (path.isEmpty()) return {};
    const int slash = vb::InStrRev(path, QStringLiteral("/"));
    if (slash <= 1 || slash == vb::Len(path)) return {};
    const QString name = vb::Mid(path, slash + 1);
    const int dot = vb::InStrRev(name, QStringLiteral("."));
    if (dot <= 1) return {};
    return vb::Left(name, dot - 1);
}

void OpenUserManual() {
    try {
        const QString pattern = QStringLiteral("Зельт ") + sVersion + ".*";
        const QFileInfoList found = QDir(sAppPath).entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : found) {
            if (runsAsProgram(file)) continue;
            // Without a program to show it the user still learns where the manual lies.
            if (!sys::shellOpen(file.absoluteFilePath()))
                ShowInfo(QStringLiteral("Руководство пользователя находится в файле") + vb::vbCrLf +
                         file.absoluteFilePath() + vb::vbCrLf + vb::vbCrLf +
                         QStringLiteral("Открыть его не удалось: не найдена программа, открывающая файлы .") +
                         file.suffix() + u'.');
            return;
        }
        ShowError("Руководство пользователя версии " + sVersion + " не найдено");
    } catch (const std::exception&) {
        // A guide that cannot be opened leaves the program as it was; the user sees it did not open.
        return;
    }
}

bool CopyToClipboard(const QString& text) {
    try {
        sys::setClipboardText(QString());
        sys::setClipboardText(text);
        QCoreApplication::processEvents();
        return sys::clipboardText() == text;
    } catch (const std::exception&) {
        // The caller reports a clipboard that did not take the text.
        return false;
    }
}

QString VarNumPattern(const QString& varNum) {
    return QStringLiteral("*<") + varNum + ">*</" + varNum + ">*";
}

} // namespace Start
