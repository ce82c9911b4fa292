#include "platform/dialogs/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The message box the windows install, driven by pressing keys in the box it shows.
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
        EXPECT_EQ(sys::messageBoxDialog().show(QStringLiteral("Вопрос"), c.buttons, QStringLiteral("zelt")), c.answer)
            << c.buttons;
        EXPECT_EQ(icon, c.icon);
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
    }
}

// A question of named choices: a click on a choice answers its index; Enter and Esc answer Cancel,
// so that nothing is done by a key pressed in haste.
TEST(MsgBox, NamedChoicesAnswerTheirIndexAndCancelIsTheDefault) {
    const QStringList choices{QStringLiteral("Поле листа «Sheet one»"), QStringLiteral("Во всех размещениях")};
    const struct {
        int click; // the choice clicked, -1 for a key
        int key;
        int answer;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {-1, Qt::Key_Return, -1}, {-1, Qt::Key_Escape, -1}};
    for (const auto& c : cases) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton* clicked = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                captions << b->text();
                if (c.click >= 0 && b->text() == choices[c.click]) clicked = b;
            }
            if (clicked)
                clicked->click();
            else
                QTest::keyClick(box, static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(sys::messageBoxDialog().choose(QStringLiteral("Куда?"), choices, QStringLiteral("zelt")), c.answer)
            << c.click << ' ' << c.key;
        captions.sort();
        EXPECT_EQ(captions, QStringList({QStringLiteral("Во всех размещениях"), QStringLiteral("Отмена"),
                                         QStringLiteral("Поле листа «Sheet one»")}));
    }
}

} // namespace
