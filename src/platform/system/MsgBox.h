#pragma once
// VB's MsgBox. The windows' program installs a message box to answer it (platform/dialogs); tests
// install a recorder that keeps what was shown and answers from a script, so no test ever shows a
// window.
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows the box through the installed handler; an empty title is the application's name. With
// no handler, or no GUI application to show it in, the box answers with its default button.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});
// A question whose answers are named: a button for each choice and Cancel, which is also the
// default. The index of the choice taken, -1 for Cancel and wherever no one is there to ask.
int MsgBoxChoice(const QString& prompt, const QStringList& choices, const QString& title = {});

class MsgBoxHandler {
public:
    virtual ~MsgBoxHandler() = default;
    virtual int show(const QString& prompt, int buttons, const QString& title) = 0;
    virtual int choose(const QString& prompt, const QStringList& choices, const QString& title);
};

// Installs a handler (nullptr: none, the default button answers) and returns the previous one.
MsgBoxHandler* setMsgBoxHandler(MsgBoxHandler* handler);

// Records every box; answers with the scripted answers in turn, then with the box's default
// button. A box of named choices takes its scripted answer as the index of the choice.
class MsgBoxRecorder : public MsgBoxHandler {
public:
    struct Shown {
        QString prompt;
        int buttons;
        QString title;
        QStringList choices{};
    };

    MsgBoxRecorder();
    ~MsgBoxRecorder() override;
    int show(const QString& prompt, int buttons, const QString& title) override;
    int choose(const QString& prompt, const QStringList& choices, const QString& title) override;
    // The texts of the boxes shown, in order.
    QStringList prompts() const;

    QList<int> answers;
    QList<Shown> shown;

private:
    MsgBoxHandler* previous_;
};

// The answers of VB's button sets 0 to 5, in their order on the box.
QList<MsgBoxResult> buttonSet(int buttons);
// The default button's place in its set; a place the set lacks falls back to the first button.
qsizetype defaultButton(int buttons);
// The answer a box gives when its default button is pressed.
int defaultAnswer(int buttons);

} // namespace vb
