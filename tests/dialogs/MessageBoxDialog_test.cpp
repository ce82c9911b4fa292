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

} // namespace
