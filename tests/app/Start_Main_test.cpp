#include "StartSupport.h"

#include "db/clsPCADMSEDB.h"
#include "platform/vb/VbClock.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <sqlite3.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    if (modified.isValid()) file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IsUserAdmin, DecidesFromTheAdministratorList) {
    struct Case {
        QStringList admins;
        const char* user;
        bool admin;
    };
    const Case cases[] = {
        {{""}, "anyone", true},
        {{"", "ivanov"}, "IVANOV", true},
        {{"", "ivanov"}, "petrov", false},
        {{"petrov"}, "ivanov", false},
        // A failed administrator query leaves no entry: nobody is administrator.
        {{}, "ivanov", false},
    };
    for (const Case& c : cases) {
        Start::arrAdmins = c.admins;
        Start::sUser = QString::fromUtf8(c.user);
        EXPECT_EQ(Start::IsUserAdmin(), c.admin) << c.admins.join('|').toStdString() << " " << c.user;
    }
}

TEST_F(StartTest, UninstallClearsTheSettingsAndBacksUpTheDatabaseUnderAFreeName) {
    withDatabase();
    vb::setNow(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    const QString today = appPath + QStringLiteral("/BACKUP_BAZA_07.03.2026");
    QFile::copy(appPath + "/BAZA.db", today + ".db");
    for (const char* commandLine : {"/UnInstall", "/Install /Uninstall"}) {
        vb::SaveSetting("zelt", "Settings", "LastLoadECAD", "1");
        Start::sCommandLine = QString::fromLatin1(commandLine);
        Start::Main();
        EXPECT_EQ(Start::lastStartEnd, Start::StartEnd::CommandLine) << commandLine;
        EXPECT_EQ(setting("LastLoadECAD"), "") << commandLine;
        EXPECT_EQ(frmLoad::Loaded(), nullptr);
    }
    EXPECT_TRUE(QFileInfo::exists(today + "_1.db"));
    EXPECT_TRUE(QFileInfo::exists(today + "_2.db"));
    vb::resetNow();
}

TEST_F(StartTest, InstallEndsWithoutAWindow) {
    withDatabase();
    Start::sCommandLine = QStringLiteral("/install");
    Start::Main();
    EXPECT_EQ(Start::lastStartEnd, Start::StartEnd::CommandLine);
    EXPECT_EQ(frmLoad::Loaded(), nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StartTest, FailedStartsSayWhyAndShowNoWindow) {
    // No database beside the program: silent for the document database, then the box, naming
    // where the database was looked for.
    const QString noConnection = "Не удалось подключиться к базе данных\r\n" + appPath + "/BAZA.db";
    Start::Main();
    EXPECT_EQ(boxes.prompts(), QStringList({noConnection}));
    EXPECT_EQ(Start::lastStartEnd, Start::StartEnd::Failed);
    // A file that is not the program's database: the document database says it could not open
    // it, once, and the file stays as it was.
    const QString path = appPath + "/BAZA.db";
    const std::pair<const char*, std::function<void()>> damaged[] = {
        {"text", [&] { writeFile(path, "this is no database"); }},
        {"empty", [&] { writeFile(path, ""); }},
        {"without the tables",
         [&] {
             sqlite3* other = nullptr;
             sqlite3_open(QFile::encodeName(path).constData(), &other);
             sqlite3_exec(other, "CREATE TABLE NOTES (TEXT VARCHAR);", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
    };
    for (const auto& [name, spoil] : damaged) {
        SCOPED_TRACE(name);
        QFile::remove(path);
        spoil();
        const QByteArray before = readFile(path);
        boxes.shown.clear();
        Start::Main();
        ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join('\n').toStdString();
        EXPECT_TRUE(boxes.prompts()[0].startsWith("Не удалось открыть базу данных:"));
        EXPECT_TRUE(boxes.prompts()[0].contains(QDir::toNativeSeparators(path))) << boxes.prompts()[0].toStdString();
        EXPECT_EQ(Start::lastStartEnd, Start::StartEnd::Failed);
        EXPECT_EQ(frmLoad::Loaded(), nullptr);
        EXPECT_EQ(readFile(path), before);
    }
}

TEST_F(StartTest, SecondInstanceIsRefused) {
    withDatabase();
    Start::instanceLock.reset();
    sys::SingleInstance other(QStringLiteral("zelt"));
    ASSERT_EQ(other.acquire(), sys::SingleInstance::Outcome::Taken);
    Start::Main();
    EXPECT_EQ(boxes.prompts(), QStringList({"Программа уже стартовала"}));
    EXPECT_EQ(frmLoad::Loaded(), nullptr);
}

// A lock that names no process is a crash's leftover once it is older than an instance needs to
// write its name into it; a younger one may be an instance starting. A lock that cannot be made
// says so rather than claiming a running program.
TEST_F(StartTest, ALeftOverLockIsTakenOverAndOneThatCannotBeMadeSaysSo) {
    withDatabase();
    const QString lock = root.path() + "/run/zelt.lock";
    const QDateTime twoDaysAgo = QDateTime::currentDateTime().addDays(-2);
    struct Case {
        const char* name;
        std::function<void()> leave;
        QString box;
    };
    const Case cases[] = {
        {"empty, two days old", [&] { writeFile(lock, "", twoDaysAgo); }, {}},
        {"garbage, two days old", [&] { writeFile(lock, "\x01\x02 no pid\n", twoDaysAgo); }, {}},
        {"empty, just made", [&] { writeFile(lock, ""); }, "Программа уже стартовала"},
        {"a folder", [&] { QDir().mkpath(lock); }, "Не удалось создать файл блокировки " + lock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start::instanceLock.reset();
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        c.leave();
        boxes.shown.clear();
        Start::Main();
        EXPECT_EQ(boxes.prompts(), c.box.isEmpty() ? QStringList() : QStringList({c.box}));
        EXPECT_EQ(Start::lastStartEnd, c.box.isEmpty() ? Start::StartEnd::Shown : Start::StartEnd::Failed);
        for (QWidget* form : Forms::loaded())
            delete form;
    }
}

TEST_F(StartTest, StartShowsTheLoadDialogWithTheSeededLists) {
    withDatabase();
    Start::Main();
    ASSERT_EQ(Start::lastStartEnd, Start::StartEnd::Shown) << boxes.prompts().join('\n').toStdString();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Start::bDBConnected);
    EXPECT_EQ(Start::fnDB, "BAZA.db");
    EXPECT_FALSE(Start::arrSectVP.isEmpty());
    EXPECT_TRUE(dialog->windowTitle().startsWith("Загрузить   Пользователь: " + Start::sUser));
    // The hooks of the windows are in place once the sequence ran.
    EXPECT_TRUE(Start::mainFormReady);
    EXPECT_TRUE(clsPCADMSEDB::inputBox);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    // A run of the sequence again keeps the one dialog.
    Start::Main();
    EXPECT_EQ(frmLoad::Loaded(), dialog);
}

TEST_F(StartTest, PathExistsFindsFilesOnly) {
    for (const char* name : {"plain.txt", ".hidden.txt"}) {
        QFile file(appPath + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(Start::PathExists(appPath + "/plain.txt"));
    EXPECT_TRUE(Start::PathExists(appPath + "/.hidden.txt"));
    EXPECT_TRUE(Start::PathExists(appPath + "/pl*.t?t"));
    EXPECT_FALSE(Start::PathExists(appPath + "/x*.txt"));
    EXPECT_FALSE(Start::PathExists(appPath));
    EXPECT_FALSE(Start::PathExists(appPath + "/missing.txt"));
    EXPECT_FALSE(Start::PathExists(""));
}

TEST(EcadFolderFromExe, CutsTheProgramFileName) {
    EXPECT_EQ(Start::EcadFolderFromExe("C:/P-CAD 2006/SCH.EXE"), "C:/P-CAD 2006/");
    EXPECT_EQ(Start::EcadFolderFromExe("/opt/pcad/pcb.exe"), "/opt/pcad/");
    EXPECT_EQ(Start::EcadFolderFromExe("/opt/pcad/viewer"), "/opt/pcad/viewer");
    EXPECT_EQ(Start::EcadFolderFromExe(""), "");
}

} // namespace
