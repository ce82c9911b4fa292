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
    std::optional<int> choose(const QString& prompt, const QString& title, const QStringList& items,
                              int current) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || items.isEmpty()) return std::nullopt;
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(QApplication::activeWindow(), title, prompt, items, current, false, &ok);
        if (!ok) return std::nullopt;
        return int(items.indexOf(chosen));
    }
};

DialogHandler dialogHandler;
InputBoxHandler* installed = nullptr;

} // namespace

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered) {
    InputBoxHandler* handler = installed ? installed : &dialogHandler;
    return handler->ask(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, offered);
}

std::optional<int> chooseItem(const QString& prompt, const QString& title, const QStringList& items, int current) {
    InputBoxHandler* handler = installed ? installed : &dialogHandler;
    return handler->choose(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, items, current);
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

namespace sys {

std::optional<int> InputBoxRecorder::choose(const QString& prompt, const QString& title, const QStringList& items,
                                            int current) {
    asked.append({prompt, title, items.value(current)});
    offeredItems.append(items);
    return choices.isEmpty() ? std::nullopt : choices.takeFirst();
}

} // namespace sys
