#pragma once
// VB's InputBox, which tells Cancel from an empty answer. The windows' program installs an input
// dialog to answer it (platform/dialogs); tests install a recorder that keeps what was asked and
// answers from a script.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sys {

// Asks for a text; no answer when the box was cancelled. Without a handler or a GUI application
// nobody can answer, which counts as Cancel.
std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered);
// Lets the user pick one of the items (the current one offered); no answer when cancelled.
std::optional<int> chooseItem(const QString& prompt, const QString& title, const QStringList& items, int current);

class InputBoxHandler {
public:
    virtual ~InputBoxHandler() = default;
    virtual std::optional<QString> ask(const QString& prompt, const QString& title, const QString& offered) = 0;
    virtual std::optional<int> choose(const QString& prompt, const QString& title, const QStringList& items,
                                      int current) = 0;
};

// Installs a handler (nullptr: none, every question cancelled) and returns the previous one.
InputBoxHandler* setInputBoxHandler(InputBoxHandler* handler);

// Records every question; answers with the scripted answers (texts for questions, item indexes
// for choices) in turn, then with Cancel.
class InputBoxRecorder : public InputBoxHandler {
public:
    struct Asked {
        QString prompt;
        QString title;
        QString offered;
    };

    InputBoxRecorder();
    ~InputBoxRecorder() override;
    std::optional<QString> ask(const QString& prompt, const QString& title, const QString& offered) override;
    std::optional<int> choose(const QString& prompt, const QString& title, const QStringList& items,
                              int current) override;

    QList<std::optional<QString>> answers;
    QList<Asked> asked;
    QList<std::optional<int>> choices;
    QList<QStringList> offeredItems;

private:
    InputBoxHandler* previous_;
};

} // namespace sys
