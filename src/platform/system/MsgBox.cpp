/*
 * Answers message boxes through one process-wide handler, or without one by working out the
 * default button from the style number. The recorder uses the same calculation once its script
 * runs out, so both paths give the same answer. Recorders restore the handler they replaced and
 * must therefore be destroyed in reverse order.
 */
#include "platform/system/MsgBox.h"

#include <QCoreApplication>

namespace vb {

namespace {

MsgBoxHandler* installed = nullptr;

} // namespace

QList<MsgBoxResult> buttonSet(int buttons) {
    // The low three bits hold the button set; icon and default-button values lie above them. The
    // unassigned sets 6 and 7 get a lone OK.
    switch (buttons & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

qsizetype defaultButton(int buttons) {
    // Bits 8 and 9 hold the place: vbYesNoCancel + vbDefaultButton2 is 259, giving set 3 and index
    // 1, so vbNo. With vbYesNo + vbDefaultButton3 (516) index 2 exceeds the two buttons, and 0
    // makes it vbYes.
    const qsizetype index = (buttons >> 8) & 3;
    return index < buttonSet(buttons).size() ? index : 0;
}

int defaultAnswer(int buttons) {
    return buttonSet(buttons)[defaultButton(buttons)];
}

MsgBoxHandler* setMsgBoxHandler(MsgBoxHandler* handler) {
    MsgBoxHandler* previous = installed;
    installed = handler;
    return previous;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    // No one to ask (no handler installed): the default button answers.
    if (!installed) return defaultAnswer(buttons);
    return installed->show(prompt, buttons, title.isEmpty() ? QCoreApplication::applicationName() : title);
}

int MsgBoxChoice(const QString& prompt, const QStringList& choices, const QString& title) {
    if (!installed) return -1;
    return installed->choose(prompt, choices, title.isEmpty() ? QCoreApplication::applicationName() : title);
}

int MsgBoxHandler::choose(const QString&, const QStringList&, const QString&) {
    return -1;
}

MsgBoxRecorder::MsgBoxRecorder() : previous_(setMsgBoxHandler(this)) {}

MsgBoxRecorder::~MsgBoxRecorder() {
    setMsgBoxHandler(previous_);
}

int MsgBoxRecorder::show(const QString& prompt, int buttons, const QString& title) {
    shown.append({prompt, buttons, title});
    return answers.isEmpty() ? defaultAnswer(buttons) : answers.takeFirst();
}

int MsgBoxRecorder::choose(const QString& prompt, const QStringList& choices, const QString& title) {
    shown.append({prompt, vbQuestion, title, choices});
    return answers.isEmpty() ? -1 : answers.takeFirst();
}

QStringList MsgBoxRecorder::prompts() const {
    QStringList texts;
    for (const auto& box : shown)
        texts << box.prompt;
    return texts;
}

} // namespace vb
