/*
 * Passes questions for the user to one process-wide handler and treats a missing handler as
 * Cancel. An empty title becomes the application's name before the handler sees it. A recorder
 * installs itself on construction and restores the previous handler on destruction, so nested
 * recorders must end in reverse order of creation.
 */
#include "platform/system/InputBox.h"

#include <QCoreApplication>

namespace sys {

namespace {

// Not owned here: a handler has to be replaced before it is destroyed, or the next question would
// call a dead object.
InputBoxHandler* installed = nullptr;

} // namespace

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered) {
    // No one to ask (no handler installed): as cancelled.
    if (!installed) return std::nullopt;
    return installed->ask(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, offered);
}

std::optional<int> chooseItem(const QString& prompt, const QString& title, const QStringList& items, int current) {
    if (!installed) return std::nullopt;
    return installed->choose(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, items, current);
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
    // value() yields an empty text for an index outside the list, such as -1, so such a question
    // is still recorded.
    asked.append({prompt, title, items.value(current)});
    offeredItems.append(items);
    return choices.isEmpty() ? std::nullopt : choices.takeFirst();
}

} // namespace sys
