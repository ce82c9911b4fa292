// The activity log: its two files, the 18-character date rule, the tabs and the closing empty line.
#include "core/Start.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbTextFile.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ActivityLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("app"));
        Start::sAppPath = tmp.path() + QStringLiteral("/app");
        Start::sAppEXEName = QStringLiteral("zelt");
        Start::sUser = QStringLiteral("ivanov");
        Start::bKvem = false;
        Start::ffnDB.clear();
    }
    void TearDown() override {
        vb::resetNow();
        Start::bKvem = false;
        Start::ffnDB.clear();
    }
    static void writeAt(const QString& time, const QString& action) {
        vb::setNow(QDateTime(QDate(2026, 12, 12), QTime::fromString(time, QStringLiteral("H:mm:ss"))));
        Start::WriteActivityLog(action);
    }
    // The file's bytes must be the windows-1251 form of the expected text.
    static void expectFile(const QString& path, const QString& expected) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), vb::encode(expected, vb::Encoding::Windows1251)) << path.toStdString();
    }
    QTemporaryDir tmp;
};

TEST_F(ActivityLogTest, OpeningReturningLoadingAndClosing) {
    writeAt("9:05:03", "открыто Зельт 2.37.1026");
    writeAt("13:06:00", "выполнен переход в окно Загрузить");
    writeAt("13:07:10", "выполнена загрузка");
    writeAt("13:59:59", "закрыто Зельт 2.37.1026");

    const QString folder = Start::sAppPath + "/Log/zelt/";
    expectFile(folder + "zelt.log", "12.12.2026  9:05:03  Пользователем ivanov  открыто Зельт 2.37.1026\r\n"
                                    "12.12.2026 13:06:00  Пользователем ivanov  выполнен переход в окно Загрузить\r\n"
                                    "12.12.2026 13:07:10  Пользователем ivanov  выполнена загрузка\r\n"
                                    "12.12.2026 13:59:59  Пользователем ivanov  закрыто Зельт 2.37.1026\r\n"
                                    "\r\n");
    expectFile(folder + "zelt_ivanov.log",
               "12.12.2026  9:05:03  Пользователем ivanov  открыто Зельт 2.37.1026\r\n"
               "\t12.12.2026 13:06:00  Пользователем ivanov  выполнен переход в окно Загрузить\r\n"
               "\t12.12.2026 13:07:10  Пользователем ivanov  выполнена загрузка\r\n"
               "12.12.2026 13:59:59  Пользователем ivanov  закрыто Зельт 2.37.1026\r\n"
               "\r\n");
}

TEST_F(ActivityLogTest, FilesAreAppendedTo) {
    writeAt("10:00:00", "открыто Зельт 1.0.0");
    writeAt("10:00:01", "открыто Зельт 1.0.0");
    const auto lines = vb::TextFile::read(Start::sAppPath + "/Log/zelt/zelt.log").lines;
    EXPECT_EQ(lines.size(), 2);
}

TEST_F(ActivityLogTest, CustomerProfileLogsBesideTheDatabase) {
    QDir(tmp.path()).mkpath(QStringLiteral("DATA"));
    Start::bKvem = true;
    Start::ffnDB = tmp.path() + "/DATA/BAZA.db";
    writeAt("10:00:00", "выполнена загрузка");

    EXPECT_TRUE(QFile::exists(tmp.path() + "/DATA/Log/zelt/zelt.log"));
    EXPECT_TRUE(QFile::exists(tmp.path() + "/DATA/Log/zelt/zelt_ivanov.log"));
    EXPECT_FALSE(QDir(Start::sAppPath + "/Log").exists());
}

TEST_F(ActivityLogTest, UnwritableFolderIsSilent) {
    Start::sAppPath = tmp.path() + "/missing/app";
    writeAt("10:00:00", "выполнена загрузка");
    EXPECT_FALSE(QDir(Start::sAppPath).exists());
}

// The log folder is everyone's to write: another user plants the per-user log's name ahead of the
// program as a link to a file only root may write, a link to a name where nothing is yet, a hard
// link, a pipe or a file of their own. The program writes through none of them, waits on none, and
// still keeps the program-wide log.
TEST_F(ActivityLogTest, NamesPlantedInTheSharedFolderAreNeverWrittenThrough) {
    using namespace testing_support;
    const QString folder = Start::sAppPath + "/Log/zelt";
    const QString secret = tmp.path() + "/secret";
    const QString created = tmp.path() + "/created";
    const QString planted = folder + "/zelt_ivanov.log";
    struct Case {
        const char* name;
        bool asRoot;     // what another user cannot make, made by root in their stead
        bool othersOnly; // the user's own file is theirs to append to
        std::function<bool()> plant;
    };
    const Case cases[] = {
        {"a link to root's file", false, false, [&] { return QFile::link(secret, planted); }},
        {"a link to a name not yet there", false, false, [&] { return QFile::link(created, planted); }},
        {"a pipe", false, false, [&] { return ::mkfifo(QFile::encodeName(planted).constData(), 0666) == 0; }},
        {"a file of the other user's", false, true, [&] { return putFile(planted, "theirs\n"); }},
        {"a hard link to root's file", true, false,
         [&] { return ::link(QFile::encodeName(secret).constData(), QFile::encodeName(planted).constData()) == 0; }},
    };
    // The other user reaches the folder.
    for (const QString& path : {tmp.path(), Start::sAppPath})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersOnly && !runningAsRoot()) continue;
        QDir(Start::sAppPath + "/Log").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& path : {Start::sAppPath + "/Log", folder})
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 01777), 0);
        ASSERT_TRUE(putFile(secret, "root's own\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
        QFile::remove(created);
        if (c.asRoot || !runningAsRoot())
            ASSERT_TRUE(c.plant());
        else
            ASSERT_EQ(inChild([&] { return c.plant() ? QStringLiteral("planted") : QStringLiteral("not planted"); }),
                      "planted");
        const QFileInfo before(planted);

        writeAt("10:00:00", "выполнена загрузка");

        EXPECT_EQ(fileBytes(secret), "root's own\n");
        EXPECT_FALSE(QFileInfo::exists(created));
        const QFileInfo after(planted);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        if (!after.isSymLink() && after.isFile()) {
            EXPECT_EQ(after.size(), before.size());
        }
        EXPECT_TRUE(fileBytes(folder + "/zelt.log")
                        .endsWith(vb::encode(QStringLiteral("Пользователем ivanov  выполнена загрузка\r\n"),
                                             vb::Encoding::Windows1251)));
    }
}

// Another user puts a link in place of the log's folder, or of the folder that holds it, to a
// folder of root's: nothing is made there, and the program says once that it keeps no log.
TEST_F(ActivityLogTest, ALinkInPlaceOfTheLogFolderIsNeverFollowed) {
    using namespace testing_support;
    const QString elsewhere = tmp.path() + "/elsewhere";
    const struct {
        const char* name;
        QString link;
    } cases[] = {
        {"the program's log folder", Start::sAppPath + "/Log/zelt"},
        {"the log root", Start::sAppPath + "/Log"},
    };
    for (const QString& path : {tmp.path(), Start::sAppPath})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Start::sAppPath + "/Log").removeRecursively();
        QFile::remove(Start::sAppPath + "/Log");
        ASSERT_TRUE(QDir().mkpath(Start::sAppPath + "/Log"));
        ASSERT_EQ(::chmod(QFile::encodeName(Start::sAppPath + "/Log").constData(), 01777), 0);
        if (c.link == Start::sAppPath + "/Log") {
            ASSERT_TRUE(QDir(Start::sAppPath + "/Log").removeRecursively());
            ASSERT_EQ(::chmod(QFile::encodeName(Start::sAppPath).constData(), 01777), 0);
        }
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(elsewhere + "/zelt"));
        ASSERT_EQ(inChild([&] { return QFile::link(elsewhere, c.link) ? QStringLiteral("planted") : QString(); }),
                  "planted");
        warnings.clear();
        writeAt("10:00:00", "выполнена загрузка");
        writeAt("10:05:00", "выполнена загрузка");
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(elsewhere + "/zelt").entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(warnings.filter(QStringLiteral("Журнал не ведётся: %1 — символьная ссылка").arg(c.link)).size(), 1)
            << warnings.join('\n').toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(Start::sAppPath).constData(), 0755), 0);
    }
    qInstallMessageHandler(previous);
}

} // namespace
