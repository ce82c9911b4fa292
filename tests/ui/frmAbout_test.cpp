// The About window: captions from the version and closing with its button.
#include "core/Start.h"
#include "ui/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(frmAbout, CaptionsAndClose) {
    Start::sVersion = QStringLiteral("2.37.1026");
    Start::AppRevision = 1026;
    frmAbout form;
    EXPECT_EQ(form.windowTitle(), " О программе");
    const auto* name = form.findChild<QLabel*>("lblProgName");
    const auto* ver = form.findChild<QLabel*>("lblVer");
    auto* exit = form.findChild<QPushButton*>("cmdExit");
    ASSERT_TRUE(name && ver && exit);
    EXPECT_EQ(name->text(), "Зельт 2.37.1026");
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(ver->text(), "Версия файла 2.37.1026.1026");
    EXPECT_TRUE(exit->isDefault());

    form.show();
    QSignalSpy accepted(&form, &QDialog::accepted);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
