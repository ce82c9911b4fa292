// Window and system helpers: the P-CAD window list and the process of the chosen window.
#include "core/API.h"
#include "core/Start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class EcadWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Start::arrPcadWindows = {{}};
        Start::bPelmar = false;
        Start::hPcadWnd = 0;
        Start::LastLoadECAD = QStringLiteral("4");
    }
    void TearDown() override {
        Start::arrPcadWindows = {{}};
        Start::bPelmar = false;
        Start::hPcadWnd = 0;
    }
    QWindow* window(const QString& title, bool created = true) {
        windows.push_back(std::make_unique<QWindow>());
        windows.back()->setTitle(title);
        if (created) windows.back()->create();
        return windows.back().get();
    }
    std::vector<std::unique_ptr<QWindow>> windows;
};

TEST_F(EcadWindowsTest, PcadTitlesAreListedInOrder) {
    QWindow* sch = window("p-cad 2004 sch - [board.sch]");
    window("Notes about P-CAD 2004 Sch");
    QWindow* pcb = window("P-CAD 2001 PCB - [board.pcb]");
    window("Зельт 2.37.1026");
    const QWindow* unborn = window("P-CAD 2006 PCB - [later.pcb]", false);

    API::FindEcadWindows();
    EXPECT_EQ(unborn->handle(), nullptr); // the look-up does not bring a window into being
    ASSERT_EQ(Start::arrPcadWindows.size(), 2);
    const std::array<QString, 4> first{"p-cad 2004 sch - [board.sch]", "18000", "sch", QString::number(sch->winId())};
    const std::array<QString, 4> second{"P-CAD 2001 PCB - [board.pcb]", "16000", "pcb", QString::number(pcb->winId())};
    EXPECT_EQ(Start::arrPcadWindows[0], first);
    EXPECT_EQ(Start::arrPcadWindows[1], second);
    EXPECT_FALSE(Start::bPelmar);
}

TEST_F(EcadWindowsTest, OtherSourcesListNothingButSeeTheAddIn) {
    Start::LastLoadECAD = QStringLiteral("2");
    window("P-CAD 2006 Sch - [a.sch]");
    window("Редактор PELMAR 3");
    window("x Pelmar");

    API::FindEcadWindows();
    ASSERT_EQ(Start::arrPcadWindows.size(), 1);
    EXPECT_TRUE(Start::arrPcadWindows[0][0].isEmpty());
    EXPECT_TRUE(Start::bPelmar);
}

TEST_F(EcadWindowsTest, ProcessOfTheChosenWindow) {
    EXPECT_EQ(API::EcadExePath(), "");
    Start::hPcadWnd = window("P-CAD 2006 PCB")->winId();
    EXPECT_EQ(API::EcadExePath(), QCoreApplication::applicationFilePath());
    WId unknown = 1;
    for (QWindow* shown : QGuiApplication::topLevelWindows())
        unknown = std::max(unknown, shown->winId() + 1);
    Start::hPcadWnd = unknown;
    const QWindow* unborn = window("P-CAD 2006 Sch", false);
    EXPECT_EQ(API::ExePathOfWindowProcess(), "");
    EXPECT_EQ(unborn->handle(), nullptr);
}

TEST(SystemHelpers, NamesAndFolders) {
    QString user;
    EXPECT_FALSE(API::ComputerAndUserName(user).isEmpty());
    EXPECT_FALSE(user.isEmpty());
    EXPECT_EQ(API::WindowsFolder(), "");
}

} // namespace
