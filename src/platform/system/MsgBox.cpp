#include "platform/system/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vb {

namespace {

struct ButtonSpec {
    MsgBoxResult answer;
    QMessageBox::StandardButton standard;
    const char16_t* text;
};

// The buttons of VB's button sets 0 to 5, in their order on the box, with the captions a
// Russian system gives them.
QList<ButtonSpec> buttonSet(int buttons) {
    static const ButtonSpec ok{vbOK, QMessageBox::Ok, u"ОК"};
    static const ButtonSpec cancel{vbCancel, QMessageBox::Cancel, u"Отмена"};
    static const ButtonSpec abort{vbAbort, QMessageBox::Abort, u"Прервать"};
    static const ButtonSpec retry{vbRetry, QMessageBox::Retry, u"Повтор"};
    static const ButtonSpec ignore{vbIgnore, QMessageBox::Ignore, u"Пропустить"};
    static const ButtonSpec yes{vbYes, QMessageBox::Yes, u"Да"};
    static const ButtonSpec no{vbNo, QMessageBox::No, u"Нет"};
    switch (buttons & 7) {
    case vbOKCancel:
        return {ok, cancel};
    case vbAbortRetryIgnore:
        return {abort, retry, ignore};
    case vbYesNoCancel:
        return {yes, no, cancel};
    case vbYesNo:
        return {yes, no};
    case vbRetryCancel:
        return {retry, cancel};
    default:
        return {ok};
    }
}

// The default button's place in its set; a place the set lacks falls back to the first button.
qsizetype defaultIndex(int buttons, qsizetype count) {
    const qsizetype index = (buttons >> 8) & 3;
    return index < count ? index : 0;
}

QMessageBox::Icon iconOf(int buttons) {
    switch (buttons & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

class QMessageBoxHandler : public MsgBoxHandler {
public:
    int show(const QString& prompt, int buttons, const QString& title) override {
        // Without a GUI (a console run) there is nobody to ask: the default button answers.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return defaultAnswer(buttons);
        QMessageBox box(iconOf(buttons), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
        const QList<ButtonSpec> set = buttonSet(buttons);
        QAbstractButton* cancelButton = nullptr;
        for (const ButtonSpec& spec : set) {
            QPushButton* button = box.addButton(spec.standard);
            button->setText(QString::fromUtf16(spec.text));
            if (spec.answer == vbCancel || set.size() == 1) cancelButton = button;
        }
        box.setDefaultButton(static_cast<QPushButton*>(box.button(set[defaultIndex(buttons, set.size())].standard)));
        // As in VB, Esc and the close button answer only where there is a Cancel (or a lone OK).
        if (cancelButton) box.setEscapeButton(cancelButton);
        box.exec();
        for (const ButtonSpec& spec : set)
            if (box.clickedButton() == box.button(spec.standard)) return spec.answer;
        return defaultAnswer(buttons);
    }
};

QMessageBoxHandler defaultHandler;
MsgBoxHandler* installed = nullptr;

} // namespace

int defaultAnswer(int buttons) {
    const QList<ButtonSpec> set = buttonSet(buttons);
    return set[defaultIndex(buttons, set.size())].answer;
}

MsgBoxHandler* setMsgBoxHandler(MsgBoxHandler* handler) {
    MsgBoxHandler* previous = installed;
    installed = handler;
    return previous;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    MsgBoxHandler* handler = installed ? installed : &defaultHandler;
    return handler->show(prompt, buttons, title.isEmpty() ? QCoreApplication::applicationName() : title);
}

MsgBoxRecorder::MsgBoxRecorder() : previous_(setMsgBoxHandler(this)) {}

MsgBoxRecorder::~MsgBoxRecorder() {
    setMsgBoxHandler(previous_);
}

int MsgBoxRecorder::show(const QString& prompt, int buttons, const QString& title) {
    shown.append({prompt, buttons, title});
    return answers.isEmpty() ? defaultAnswer(buttons) : answers.takeFirst();
}

QStringList MsgBoxRecorder::prompts() const {
    QStringList texts;
    for (const auto& box : shown)
        texts << box.prompt;
    return texts;
}

} // namespace vb
