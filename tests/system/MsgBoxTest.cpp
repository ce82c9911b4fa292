/*
 * Checks what message boxes, input boxes and choosers answer when no person is there to click. One
 * test turns button flags into a default answer directly, one puts a recorder with scripted
 * answers in the user's place, and one runs with no handler at all. A recorder is in force only
 * while it lives, so the last test relies on the earlier recorders having gone out of scope.
 */
#include "platform/system/MsgBox.h"
#include "platform/system/InputBox.h"
#include "platform/system/OpenFileDialog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(MsgBox, DefaultAnswerFollowsTheButtonSetAndDefaultButton) {
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {vb::vbOKOnly, vb::vbOK},
        {vb::vbOKCancel | vb::vbDefaultButton2, vb::vbCancel},
        {vb::vbAbortRetryIgnore | vb::vbDefaultButton3 | vb::vbCritical, vb::vbIgnore},
        {vb::vbYesNoCancel | vb::vbQuestion, vb::vbYes},
        {vb::vbYesNo | vb::vbDefaultButton2, vb::vbNo},
        {vb::vbRetryCancel | vb::vbDefaultButton3, vb::vbRetry}, // no third button: the first
    };
    // The rows carry no names, so a failure prints the flag value to tell which one broke.
    for (const auto& c : cases)
        EXPECT_EQ(vb::defaultAnswer(c.buttons), c.answer) << c.buttons;
}

TEST(MsgBox, RecorderAnswersFromItsScriptThenWithTheDefault) {
    vb::MsgBoxRecorder outer;
    {
        vb::MsgBoxRecorder recorder;
        // One answer serves three boxes. The first takes vbNo although its default would be vbYes,
        // which proves the script is used; the second falls back to its second button, the third
        // to OK.
        recorder.answers = {vb::vbNo};
        EXPECT_EQ(
            vb::MsgBox(QStringLiteral("Сохранить?"), vb::vbYesNo | vb::vbQuestion, QStringLiteral("Зельт 1.00.0")),
            vb::vbNo);
        EXPECT_EQ(vb::MsgBox(QStringLiteral("Ещё?"), vb::vbYesNo | vb::vbDefaultButton2), vb::vbNo);
        EXPECT_EQ(vb::MsgBox(QStringLiteral("Готово")), vb::vbOK);
        ASSERT_EQ(recorder.shown.size(), 3);
        EXPECT_EQ(recorder.shown[0].prompt, QStringLiteral("Сохранить?"));
        EXPECT_EQ(recorder.shown[0].buttons, vb::vbYesNo | vb::vbQuestion);
        EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Зельт 1.00.0"));
        EXPECT_EQ(recorder.shown[1].title, QCoreApplication::applicationName());
    }
    // The inner recorder's end put the outer one back.
    vb::MsgBox(QStringLiteral("x"));
    // A count of 1 also shows that the three inner boxes never reached the outer recorder.
    EXPECT_EQ(outer.shown.size(), 1);
}

// With no handler installed (a program without windows) every box answers as no one were there:
// the default button, Cancel, no file, and nothing waits for a window.
TEST(MsgBox, WithoutAHandlerTheBoxesAnswerAsNoOneWereThere) {
    // The call returns the handler it replaces, so nullptr means none was left installed and there
    // is nothing to restore afterwards.
    ASSERT_EQ(vb::setMsgBoxHandler(nullptr), nullptr);
    EXPECT_EQ(vb::MsgBox(QStringLiteral("Сохранить?"), vb::vbYesNoCancel | vb::vbDefaultButton2), vb::vbNo);
    EXPECT_EQ(sys::inputBox(QStringLiteral("Название:"), {}, QStringLiteral("R")), std::nullopt);
    EXPECT_EQ(sys::chooseItem(QStringLiteral("Лист:"), {}, {QStringLiteral("ПЭ3")}, 0), std::nullopt);
    EXPECT_EQ(sys::openFileDialog(nullptr, {{QStringLiteral("Книги"), QStringLiteral("*.xlsx")}}, {}, {}), QString());
}

} // namespace
