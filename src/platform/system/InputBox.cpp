#include "platform/system/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace sys {

namespace {

class DialogHandler : public InputBoxHandler {
public:
    std::optional<QString> ask(const QString& prompt, const QString& title, const QString& offered) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, offered, &ok);
        if (!ok) return std::nullopt;
        return text;
    }
};

DialogHandler dialogHandler;
InputBoxHandler* installed = nullptr;

} // namespace

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered) {
    InputBoxHandler* handler = installed ? installed : &dialogHandler;
    return handler->ask(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, offered);
}

InputBoxHandler* setInputBoxHandler(InputBoxHandler* handler) {
    InputBoxHandler* previous = installed;
    installed = handler;
    return previous;
}

InputBoxRecorder::InputBoxRecorder() : previous_(setInputBoxHandler(this)) {}

InputBoxRecorder::~InputBoxRecorder() {
    setInputBoxHandler(previous_);
}

std::optional<QString> InputBoxRecorder::ask(const QString& prompt, const QString& title, const QString& offered) {
    asked.append({prompt, title, offered});
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace sys
