#include "platform/system/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
    for (const auto& c : cases)
        EXPECT_EQ(vb::defaultAnswer(c.buttons), c.answer) << c.buttons;
}

TEST(MsgBox, RecorderAnswersFromItsScriptThenWithTheDefault) {
    vb::MsgBoxRecorder outer;
    {
        vb::MsgBoxRecorder recorder;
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
    EXPECT_EQ(outer.shown.size(), 1);
}

// The real handler, driven by pressing keys in the box it shows.
TEST(MsgBox, MessageBoxHandlerMapsStyleAndAnswers) {
    const struct {
        int buttons;
        int key;
        int answer;
        QMessageBox::Icon icon;
        QStringList captions;
    } cases[] = {
        {vb::vbYesNo | vb::vbDefaultButton2 | vb::vbExclamation,
         Qt::Key_Return,
         vb::vbNo,
         QMessageBox::Warning,
         {QStringLiteral("Да"), QStringLiteral("Нет")}},
        {vb::vbYesNoCancel | vb::vbQuestion,
         Qt::Key_Escape,
         vb::vbCancel,
         QMessageBox::Question,
         {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}},
        {vb::vbOKOnly | vb::vbInformation, Qt::Key_Escape, vb::vbOK, QMessageBox::Information, {QStringLiteral("ОК")}},
        {vb::vbAbortRetryIgnore | vb::vbDefaultButton2 | vb::vbCritical,
         Qt::Key_Return,
         vb::vbRetry,
         QMessageBox::Critical,
         {QStringLiteral("Прервать"), QStringLiteral("Повтор"), QStringLiteral("Пропустить")}},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            QTest::keyClick(box, static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(vb::MsgBox(QStringLiteral("Вопрос"), c.buttons), c.answer) << c.buttons;
        EXPECT_EQ(icon, c.icon);
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
    }
}

} // namespace
