#include "core/Start.h"

#include "platform/system/MsgBox.h"

namespace Start {

namespace {

QString progName() {
    return QStringLiteral("Зельт");
}

int showBox(const QString& prompt, int icon, int extra) {
    return vb::MsgBox(prompt, icon + extra, progName() + u' ' + sVersion);
}

} // namespace

int ShowError(const QString& prompt, int extra) {
    return showBox(prompt, vb::vbExclamation, extra);
}

int ShowInfo(const QString& prompt, int extra) {
    return showBox(prompt, vb::vbInformation, extra);
}

int AskQuestion(const QString& prompt, int extra) {
    return showBox(prompt, vb::vbQuestion, extra);
}

void ShowDatabaseError(const QString& standard, const QString& plain, bool writing) {
    if (databaseFailed)
        databaseFailed(standard, plain, writing);
    else
        ShowError(standard);
}

int AskChoice(const QString& prompt, const QStringList& choices) {
    return vb::MsgBoxChoice(prompt, choices, progName() + u' ' + sVersion);
}

QString ProductVersionText() {
    return progName() + u' ' + QString::number(AppMajor) + u'.' + QString::number(AppMinor) + u'.' +
           QString::number(AppRevision);
}

} // namespace Start
