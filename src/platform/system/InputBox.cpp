#include "platform/system/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace sys {

namespace {

// The buttons read as the message boxes' do.
void russianButtons(QInputDialog& dialog) {
    dialog.setOkButtonText(QStringLiteral("ОК"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
}

class DialogHandler : public InputBoxHandler {
public:
    std::optional<QString> ask(const QString& prompt, const QString& title, const QString& offered) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(offered);
        russianButtons(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }
    std::optional<int> choose(const QString& prompt, const QString& title, const QStringList& items,
                              int current) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || items.isEmpty()) return std::nullopt;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        dialog.setTextValue(items.value(current));
        russianButtons(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return int(items.indexOf(dialog.textValue()));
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
