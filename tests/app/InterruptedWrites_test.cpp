// Every file the program rewrites survives a write that fails half-way (a full disk, simulated by a
// file size limit), and a database unit of statements cut off part-way leaves the data as it was.
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "platform/safe/SafeFile.h"
#include "platform/settings/Settings.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbTextFile.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/SyscallWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testing_support;

QString errorText(const std::function<void()>& write) {
    try {
        write();
    } catch (const vb::Error& e) {
        return e.description();
    }
    return {};
}

// A workbook whose random cell texts keep it large once compressed.
void fillBook(xl::Workbook& book, int rows) {
    for (int r = 1; r <= rows; ++r)
        book.ActiveSheet()->Cells(r, 1).setValue(QString::number(QRandomGenerator::global()->generate64(), 36));
}

// Each writer of the program on a full disk, with a small file (below every write buffer) and a
// large one, and into a folder no one can write to: the old file keeps its bytes, no temporary
// file stays, and the error names the file.
TEST(InterruptedWrites, EveryWriterKeepsTheOldFileAndSaysWhichFile) {
    QTemporaryDir dir;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // A writer writes `size` bytes or so into a file in `folder` and gives the file's path.
    struct Writer {
        const char* name;
        std::function<QString(const QString& folder, int size)> write;
    };
    const Writer writers[] = {
        {"workbook",
         [](const QString& folder, int size) {
             xl::Application app;
             xl::Workbook& book = app.Workbooks().Add();
             fillBook(book, size / 5);
             const QString path = folder + QStringLiteral("/книга.xlsx");
             book.SaveAs(path);
             return path;
         }},
        {"text file",
         [](const QString& folder, int size) {
             vb::TextFile text;
             text.lines = QStringList(size / 60, QString(58, QLatin1Char('t')));
             const QString path = folder + QStringLiteral("/Top.SchDoc");
             text.write(path);
             return path;
         }},
        {"settings",
         [&](const QString& folder, int size) {
             qputenv("XDG_CONFIG_HOME", folder.toUtf8());
             const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
             vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Main"), QStringLiteral("Key"),
                             QString(size, QLatin1Char('s')));
             return vb::settingsFilePath(QStringLiteral("zelt"));
         }},
        // A new database is always larger than either limit.
        {"database",
         [](const QString& folder, int) {
             const QString path = folder + QStringLiteral("/BAZA.db");
             db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
             return path;
         }},
    };
    const struct {
        const char* name;
        int size;
        rlim_t limit;
        bool unwritable;
    } cases[] = {
        {"small file, full disk", 3000, 1024, false},
        {"large file, full disk", 100000, 16384, false},
        {"unwritable folder", 100, RLIM_INFINITY, true},
    };
    for (const Writer& w : writers) {
        const QString folder = dir.filePath(QString::fromUtf8(w.name));
        QDir().mkpath(folder);
        const QString path = w.write(folder, 600);
        const QByteArray before = fileBytes(path);
        const QStringList entries = folderEntries(folder);
        for (const auto& c : cases) {
            const QString target = c.unwritable ? unwritableFolder(dir.path()) : folder;
            QString error;
            {
                FileSizeLimit full(c.limit);
                error = errorText([&] { w.write(target, c.size); });
            }
            const QString name = QString::fromUtf8(w.name) + u'/' + QString::fromUtf8(c.name);
            EXPECT_TRUE(error.contains(target)) << name.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(fileBytes(path), before) << name.toStdString();
            EXPECT_EQ(folderEntries(folder), entries) << name.toStdString();
        }
    }
}

// A workbook save that fails says why in the system's words, naming the workbook: a full disk
// while a sheet's part is written and at the container's last bytes, and a folder without rights.
TEST(InterruptedWrites, AFailedWorkbookSaveSaysWhyInRussian) {
    QTemporaryDir dir;
    const QString closedFolder = dir.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closedFolder));
    giveToChild(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(closedFolder).constData(), 0555), 0);
    // Many small sheets of random numbers fill the file long before its end.
    const auto save = [](const QString& path, bool random) {
        xl::Application app;
        xl::Workbook& book = app.Workbooks().Add();
        const int sheets = random ? 40 : 1;
        for (int s = 0; s < sheets; ++s) {
            xl::Worksheet& sheet = book.Sheets().Add();
            for (int r = 1; r <= 500; ++r)
                sheet.Cells(r, 1).setValue(random ? QRandomGenerator::global()->generateDouble() : double(r));
        }
        book.SaveAs(path);
    };
    const QString inFolder = dir.filePath(QStringLiteral("книга.xlsx"));
    const QString inClosed = closedFolder + QStringLiteral("/книга.xlsx");
    // The workbook's times are in its bytes: a second passing between the saves could change its size.
    vb::setNow(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    const auto restore = qScopeGuard([] { vb::resetNow(); });
    const QString measured = dir.filePath(QStringLiteral("мера.xlsx"));
    save(measured, false);
    const rlim_t whole = rlim_t(QFileInfo(measured).size());
    ASSERT_TRUE(QFile::remove(measured));
    const QString tooLarge = QStringLiteral("Не удалось сохранить книгу %1: файл больше, чем позволено").arg(inFolder);
    const struct {
        const char* name;
        QString path;
        bool random;
        rlim_t limit;
        bool asUser;
        QString error;
    } cases[] = {
        {"full disk", inFolder, true, 100000, false, tooLarge},
        {"full disk at the last byte", inFolder, false, whole - 1, false, tooLarge},
        {"a folder without rights", inClosed, false, RLIM_INFINITY, true,
         QStringLiteral("Не удалось записать файл %1: нет прав на запись").arg(inClosed)},
    };
    for (const auto& c : cases) {
        const auto attempt = [&] {
            FileSizeLimit full(c.limit);
            return errorText([&] { save(c.path, c.random); });
        };
        EXPECT_EQ(c.asUser ? inChild(attempt) : attempt(), c.error) << c.name;
        EXPECT_EQ(folderEntries(QFileInfo(c.path).absolutePath()).filter(QStringLiteral("книга")), QStringList())
            << c.name;
    }
}

// Every file is synced as the file that takes the target's place, and its folder is synced after the rename, so that
// the new name survives a power loss as well as the new bytes.
TEST(InterruptedWrites, WhatIsRenamedIsSyncedAndSoIsItsFolder) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("книга.xlsx"));
    const QString text = dir.filePath(QStringLiteral("Top.SchDoc"));
    const QString second = dir.filePath(QStringLiteral("Amplifier.PrjPcb"));
    const struct {
        const char* name;
        std::function<void()> write;
        QStringList targets;
    } cases[] = {
        {"workbook in page-break view",
         [&] {
             xl::Application app;
             xl::Workbook& workbook = app.Workbooks().Add();
             fillBook(workbook, 10);
             workbook.Window().setView(xl::xlPageBreakPreview);
             workbook.SaveAs(book);
         },
         {book}},
        {"text file", [&] { vb::writeFile(text, "text"); }, {text}},
        {"two files at once",
         [&] {
             vb::writeFiles({{text, "sheet"}, {second, "project"}});
         },
         {text, second}},
    };
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    for (const auto& c : cases) {
        syscallLog().clear();
        c.write();
        const QList<SyscallEvent> log = syscallLog();
        for (const QString& target : c.targets) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
            const auto at = [&](SyscallEvent::Kind kind, dev_t device, ino_t inode, qsizetype from) {
                for (qsizetype i = from; i < log.size(); ++i)
                    if (log[i].kind == kind && log[i].device == device && log[i].inode == inode) return i;
                return qsizetype(-1);
            };
            const qsizetype renamed = at(SyscallEvent::Rename, st.st_dev, st.st_ino, 0);
            ASSERT_GE(renamed, 0) << c.name;
            const qsizetype synced = at(SyscallEvent::Sync, st.st_dev, st.st_ino, 0);
            EXPECT_TRUE(synced >= 0 && synced < renamed) << c.name << ": the renamed file's bytes";
            EXPECT_GT(at(SyscallEvent::Sync, folder.st_dev, folder.st_ino, renamed), renamed)
                << c.name << ": the folder after the rename";
        }
    }
}

// A process that dies inside a unit, after its first statement, and one whose second statement
// fails: neither leaves the first statement's row.
TEST(InterruptedWrites, AUnitCutOffPartWayLeavesTheDatabaseAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BAZA.db"));
    db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    const auto names = [&] {
        db::DbConnection c;
        c.open(path);
        db::Rows rows = c.query(QStringLiteral("SELECT COUNT(*) FROM NAIMS WHERE NAIM = 'Прерванный';"));
        rows.next();
        return rows.integer(0);
    };
    const auto insert = [](db::DbConnection& c) {
        c.execute(QStringLiteral("INSERT INTO NAIMS (NAIM) VALUES (?);"), {QStringLiteral("Прерванный")});
    };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::DbConnection c;
        c.open(path);
        c.transaction([&] {
            insert(c);
            _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(names(), 0) << "the killed unit's row";

    db::DbConnection c;
    c.open(path);
    EXPECT_THROW(c.transaction([&] {
        insert(c);
        c.execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1);"));
    }),
                 vb::Error);
    EXPECT_EQ(names(), 0) << "the failed unit's row";
    db::Rows check = c.query(QStringLiteral("PRAGMA integrity_check;"));
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
}

} // namespace
