#pragma once
// A program folder of its own for every test of the start-up road: the executable's place, a
// fresh database when the test wants one, an empty settings store, and no window left behind.
#include "app/Start_Main.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"
#include "ui/Forms.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class StartTest : public ::testing::Test {
protected:
    StartTest() {
        QDir(root.path()).mkpath(QStringLiteral("App"));
        appPath = root.path() + QStringLiteral("/App");
        Start::sLaunchExe = appPath + QStringLiteral("/zelt");
        Start::sCommandLine.clear();
        Start::bReload = false;
        Start::bDBConnected = false;
        Start::bBusy = false;
        Start::bFromAD = Start::bFromDX = Start::bFromOC = Start::bFromPC = Start::bFromEX = false;
        QFile::remove(vb::settingsFilePath(QStringLiteral("zelt")));
        // The instance lock lives in the runtime folder: one of its own, so that tests running
        // side by side do not see each other as a running program.
        QDir(root.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root.path() + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (root.path() + QStringLiteral("/run")).toUtf8());
        Start::instanceLock.reset();
    }
    ~StartTest() override {
        for (QWidget* form : Forms::loaded())
            delete form;
        Start::mainFormReady = nullptr;
        Start::instanceLock.reset();
    }

    void withDatabase() {
        db::createDatabase(appPath + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
    }
    // The example design copied beside the program, so that a load never changes the source tree.
    QString copyExample() {
        QDir(root.path()).mkpath(QStringLiteral("Example"));
        for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
            QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name,
                        root.path() + QStringLiteral("/Example/") + name);
        return root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    }
    // The example design loaded on the dialog's Altium tab as the user does it: the main window,
    // or nothing when the load stopped. A database the test has arranged is kept on request.
    frmMain* loadExample(bool freshDatabase = true) { return loadDesign(copyExample(), freshDatabase); }
    // An Altium Designer project loaded the same way.
    frmMain* loadDesign(const QString& project, bool freshDatabase = true) {
        if (freshDatabase) withDatabase();
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        dialog->tsLoad->setCurrentIndex(0);
        dialog->txtPath[1]->setText(project);
        QTest::keyClick(dialog, Qt::Key_Return);
        return frmMain::Loaded();
    }
    QString setting(const QString& key) {
        return vb::GetSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), key);
    }

    QTemporaryDir root;
    QString appPath;
    vb::MsgBoxRecorder boxes;
};
