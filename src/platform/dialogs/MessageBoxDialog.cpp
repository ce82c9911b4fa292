#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace sys {

namespace {

// The dialog's button of an answer.
QMessageBox::StandardButton standardButton(vb::MsgBoxResult answer) {
    switch (answer) {
    case vb::vbCancel:
        return QMessageBox::Cancel;
    case vb::vbAbort:
        return QMessageBox::Abort;
    case vb::vbRetry:
        return QMessageBox::Retry;
    case vb::vbIgnore:
        return QMessageBox::Ignore;
    case vb::vbYes:
        return QMessageBox::Yes;
    case vb::vbNo:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// The caption a Russian system gives the answer's button.
QString caption(vb::MsgBoxResult answer) {
    switch (answer) {
    case vb::vbCancel:
        return QStringLiteral("Отмена");
    case vb::vbAbort:
        return QStringLiteral("Прервать");
    case vb::vbRetry:
        return QStringLiteral("Повтор");
    case vb::vbIgnore:
        return QStringLiteral("Пропустить");
    case vb::vbYes:
        return QStringLiteral("Да");
    case vb::vbNo:
        return QStringLiteral("Нет");
    default:
        return QStringLiteral("ОК");
    }
}

QMessageBox::Icon iconOf(int buttons) {
    switch (buttons & 0x70) {
    case vb::vbCritical:
        return QMessageBox::Critical;
    case vb::vbQuestion:
        return QMessageBox::Question;
    case vb::vbExclamation:
        return QMessageBox::Warning;
    case vb::vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

class QMessageBoxHandler : public vb::MsgBoxHandler {
public:
    int show(const QString& prompt, int buttons, const QString& title) override {
        // Without a GUI (a console run) there is nobody to ask: the default button answers.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return vb::defaultAnswer(buttons);
        QMessageBox box(iconOf(buttons), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
        const QList<vb::MsgBoxResult> set = vb::buttonSet(buttons);
        QAbstractButton* cancelButton = nullptr;
        for (const vb::MsgBoxResult answer : set) {
            QPushButton* button = box.addButton(standardButton(answer));
            button->setText(caption(answer));
            if (answer == vb::vbCancel || set.size() == 1) cancelButton = button;
        }
        box.setDefaultButton(static_cast<QPushButton*>(box.button(standardButton(set[vb::defaultButton(buttons)]))));
        // As in VB, Esc and the close button answer only where there is a Cancel (or a lone OK).
        if (cancelButton) box.setEscapeButton(cancelButton);
        box.exec();
        for (const vb::MsgBoxResult answer : set)
            if (box.clickedButton() == box.button(standardButton(answer))) return answer;
        return vb::defaultAnswer(buttons);
    }

    int choose(const QString& prompt, const QStringList& choices, const QString& title) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return -1;
        QMessageBox box(QMessageBox::Question, title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
        QList<QAbstractButton*> buttons;
        for (const QString& choice : choices)
            buttons << box.addButton(choice, QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->setText(caption(vb::vbCancel));
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return int(buttons.indexOf(box.clickedButton()));
    }
};

QMessageBoxHandler handler;

} // namespace

vb::MsgBoxHandler& messageBoxDialog() {
    return handler;
}

} // namespace sys
