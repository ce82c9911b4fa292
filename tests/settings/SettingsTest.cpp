#include "platform/settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Each test gets its own XDG config folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    QTemporaryDir dir_;
    QByteArray saved_;
    const QString app_ = QStringLiteral("zelt");
    const QString section_ = QStringLiteral("Settings");
};

TEST_F(SettingsTest, WrittenReadListedAndDeleted) {
    EXPECT_EQ(vb::settingsFilePath(app_), dir_.filePath(QStringLiteral("zelt/zelt.ini")));
    EXPECT_EQ(vb::GetSetting(app_, section_, QStringLiteral("RefDesDelim"), QStringLiteral("-")), QStringLiteral("-"));

    vb::SaveSetting(app_, section_, QStringLiteral("RefDesDelim"), QStringLiteral("..."));
    vb::SaveSetting(app_, section_, QStringLiteral("Recent1"), QStringLiteral("C:\\Проекты\\плата.sch"));
    vb::SaveSetting(app_, section_, QStringLiteral("Alpha"), QString());
    vb::SaveSetting(app_, QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("1"));
    vb::SaveSetting(app_, section_, QStringLiteral("refdesdelim"), QStringLiteral("—"));

    EXPECT_TRUE(QFile::exists(vb::settingsFilePath(app_)));
    EXPECT_EQ(vb::GetSetting(app_, section_, QStringLiteral("RefDesDelim")), QStringLiteral("—"));
    EXPECT_EQ(vb::GetSetting(app_, section_, QStringLiteral("Alpha"), QStringLiteral("dflt")), QString());
    EXPECT_EQ(vb::GetAllSettings(app_, section_),
              (Pairs{{QStringLiteral("RefDesDelim"), QStringLiteral("—")},
                     {QStringLiteral("Recent1"), QStringLiteral("C:\\Проекты\\плата.sch")},
                     {QStringLiteral("Alpha"), QString()}}));

    vb::DeleteSetting(app_, section_, QStringLiteral("Recent1"));
    vb::DeleteSetting(app_, section_, QStringLiteral("Missing"));
    EXPECT_EQ(vb::GetAllSettings(app_, section_).size(), 2);
    vb::DeleteSetting(app_, section_);
    EXPECT_TRUE(vb::GetAllSettings(app_, section_).isEmpty());
    EXPECT_EQ(vb::GetSetting(app_, QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("1"));
    vb::DeleteSetting(QStringLiteral("never-saved"), section_);
}

TEST_F(SettingsTest, AwkwardNamesAndValuesSurvive) {
    const Pairs pairs{{QStringLiteral("a=b"), QStringLiteral("x=y")},
                      {QStringLiteral("[odd]"), QStringLiteral(" two\r\nlines\\ ")},
                      {QStringLiteral(";note"), QStringLiteral("[not a section]")},
                      {QStringLiteral("nul"), QString::fromUtf16(u"before\0after", 12)},
                      {QStringLiteral("General"), QStringLiteral("ordinary")}};
    const QString section = QStringLiteral("Sect]ion");
    for (const auto& [key, value] : pairs)
        vb::SaveSetting(app_, section, key, value);
    EXPECT_EQ(vb::GetAllSettings(app_, section), pairs);
    EXPECT_EQ(vb::GetAllSettings(app_, QStringLiteral("General")), Pairs());
}

} // namespace
