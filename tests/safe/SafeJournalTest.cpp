// The journal of a write of several files, as a planted one, another user's, one cut off by a real
// crash and one whose targets the user edited since meet it: the load acts only on what the program
// wrote and what is still as the write found it, says once what it did not do, and a workbook saved
// into the folder never waits for or acts on another write's journal.
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/safe/SafeFolder.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/SyscallWatch.h"
#include "common/TimeBound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testing_support;

const QByteArray kHeader = "zelt journal 2\n";

// Every entry of the folders, hidden ones included, with its kind and bytes: what a completion
// that should not act must leave exactly so.
QString snapshot(const QStringList& folders) {
    QString all;
    for (const QString& folder : folders) {
        for (const QString& name : folderEntries(folder)) {
            const QString path = folder + u'/' + name;
            const QFileInfo info(path);
            all += path + u'=';
            if (info.isSymLink())
                all += QStringLiteral("link to ") + info.symLinkTarget();
            else if (info.isFile() && info.size() < 100000)
                all += QString::fromUtf8(fileBytes(path));
            else
                all += QStringLiteral("size %1").arg(info.size());
            all += u'\n';
        }
    }
    return all;
}

// A write of `files` into their folders, its journal in `home`, killed before the rename onto
// `killedAt`; false when it did not die there.
bool crashedWrite(const QList<vb::FileBytes>& files, const QString& home, const QByteArray& killedAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        killBeforeRenameTo(killedAt);
        try {
            vb::writeFiles(vb::FileSet{files, home, {}});
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class SafeJournal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(design));
        ASSERT_TRUE(QDir().mkpath(victim));
        for (const char* name : {"Top.SchDoc", "Power.SchDoc", "Amplifier.PrjPcb"})
            ASSERT_TRUE(putFile(design + u'/' + QLatin1String(name), QByteArray("old ") + name));
        ASSERT_TRUE(putFile(victim + "/secret", "the victim's secret"));
        ASSERT_TRUE(putFile(victim + "/id_rsa", "the victim's key"));
    }
    QStringList designFiles() const {
        return {design + "/Amplifier.PrjPcb", design + "/Top.SchDoc", design + "/Power.SchDoc"};
    }
    QString journal(const QString& name = QStringLiteral(".Top.SchDoc.~journal")) const { return design + u'/' + name; }

    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("design"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
};

// Journals the program did not write, or whose names reach outside what it may touch: the load
// reads the design as its files stand and says once which journal it left and why; a workbook
// saved into the folder is written at once and acts on nothing either.
TEST_F(SafeJournal, APlantedJournalIsLeftAloneAndSaidOnce) {
    const auto line = [](const QByteArray& temp, const QByteArray& target) {
        return temp + '\t' + target + "\t-\t-\t-\n";
    };
    const struct {
        const char* name;
        // Plants the journal (and what it names) in the design folder.
        std::function<bool()> plant;
        QString reason;
    } cases[] = {
        {"a target up and over",
         [&] {
             return putFile(victim + "/.secret.~abcd1234", "the planter's text") &&
                    putFile(journal(), kHeader + line("..%2Fvictim%2F.secret.~abcd1234", "..%2Fvictim%2Fsecret"));
         },
         "файл ../victim/secret лежит вне папки журнала и не входит в проект"},
        {"an absolute target",
         [&] {
             return putFile(victim + "/.secret.~abcd1234", "the planter's text") &&
                    putFile(journal(), kHeader + line(QUrl::toPercentEncoding(victim + "/.secret.~abcd1234"),
                                                      QUrl::toPercentEncoding(victim + "/secret")));
         },
         QStringLiteral("файл %1/secret лежит вне папки журнала и не входит в проект").arg(victim)},
        {"a private key as the temporary",
         [&] { return putFile(journal(), kHeader + line("..%2Fvictim%2Fid_rsa", "stolen")); },
         "../victim/id_rsa не временный файл файла stolen"},
        {"a temporary of another target",
         [&] {
             return putFile(design + "/.Power.SchDoc.~abcd1234", "planted") &&
                    putFile(journal(), kHeader + line(".Power.SchDoc.~abcd1234", "Top.SchDoc"));
         },
         ".Power.SchDoc.~abcd1234 не временный файл файла Top.SchDoc"},
        {"a symbolic link as the temporary",
         [&] {
             return QFile::link(victim + "/secret", design + "/.Top.SchDoc.~abcd1234") &&
                    putFile(journal(), kHeader + line(".Top.SchDoc.~abcd1234", "Top.SchDoc"));
         },
         "временный файл .Top.SchDoc.~abcd1234 — символьная ссылка"},
        {"a temporary with a second name",
         [&] {
             return ::link(QFile::encodeName(victim + "/secret").constData(),
                           QFile::encodeName(design + "/.Top.SchDoc.~abcd1234").constData()) == 0 &&
                    putFile(journal(), kHeader + line(".Top.SchDoc.~abcd1234", "Top.SchDoc"));
         },
         "у временного файла .Top.SchDoc.~abcd1234 несколько имён"},
        {"a file of the user's named like a journal",
         [&] { return putFile(journal(QStringLiteral(".notes.~journal")), "my notes\n"); }, "это не журнал программы"},
        {"a journal of another version", [&] { return putFile(journal(), "zelt journal 5\nsomething new\n"); },
         "это журнал другой версии программы"},
        {"a journal larger than any", [&] { return putFile(journal(), kHeader + QByteArray(2 << 20, '\n')); },
         "файл слишком велик для журнала"},
        // The old form recorded no target's state: dated ahead of the clock, it would take any edit
        // of the user's since for the state the write found.
        {"a journal of the first version dated ahead",
         [&] {
             const timespec ahead[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 86400, 0}};
             return putFile(design + "/.Top.SchDoc.~abcd1234", "the crashed write's bytes") &&
                    putFile(journal(), "zelt journal 1\n.Top.SchDoc.~abcd1234\tTop.SchDoc\n") &&
                    ::utimensat(AT_FDCWD, QFile::encodeName(journal()).constData(), ahead, 0) == 0;
         },
         "это журнал прежней версии программы, в нём не записано, какими были файлы. Остались прежними, их новое "
         "содержимое во временных файлах: Top.SchDoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(c.plant());
        const QString before = snapshot({design, victim});
        const QString planted = folderEntries(design).filter(QStringLiteral(".~journal")).value(0);
        ASSERT_FALSE(planted.isEmpty());

        QElapsedTimer timer;
        timer.start();
        const QString told = vb::completeInterruptedWrites(design, designFiles());
        EXPECT_EQ(told, QStringLiteral("Найдена прерванная запись файлов: журнал %1 (владелец %2) не выполнен: %3.\r\n"
                                       "Файлы проекта прочитаны в том виде, в каком они лежат на диске.")
                            .arg(design + u'/' + planted, vb::safe::userName(::geteuid()), c.reason));
        EXPECT_EQ(snapshot({design, victim}), before);

        const QString book = design + "/Перечень.xlsx";
        vb::writeFile(book, "book");
        EXPECT_LT(timer.elapsed(), test::msBound(20000));
        ASSERT_TRUE(QFile::remove(book));
        EXPECT_EQ(snapshot({design, victim}), before);

        QDir(design).removeRecursively();
        QDir(victim).removeRecursively();
    }
}

// A write cut off by a crash between its renames, then a target edited by the user in the CAD
// program: the load replaces only the targets still as the write found them, keeps the edited one
// byte for byte, removes every temporary and the journal, and says which files are which. A
// workbook saved into the folder before that load leaves such a journal to the load.
TEST_F(SafeJournal, ATargetEditedAfterACrashKeepsItsBytes) {
    const QString top = design + "/Top.SchDoc";
    const QString power = design + "/Power.SchDoc";
    const QString project = design + "/Amplifier.PrjPcb";
    const QByteArray edited = "the user's new Power.SchDoc";
    const struct {
        const char* name;
        std::function<bool()> edit;
        bool kept;
    } cases[] = {
        {"not edited", [] { return true; }, false},
        {"appended to in place",
         [&] {
             QFile file(power);
             return file.open(QIODevice::Append) && file.write(" and the user's edit") > 0;
         },
         true},
        {"saved as a new file", [&] { return QFile::remove(power) && putFile(power, edited); }, true},
        // What a remount of a stick or a network folder does: the bytes as they were, the file's
        // inode and time new.
        {"the same bytes saved again",
         [&] {
             const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
             return ::utimensat(AT_FDCWD, QFile::encodeName(power).constData(), times, 0) == 0;
         },
         false},
        {"the same bytes under a new inode",
         [&] {
             const QByteArray bytes = fileBytes(power);
             return QFile::remove(power) && putFile(power, bytes);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(
            crashedWrite({{top, "new top"}, {power, "new power"}, {project, "new project"}}, design, "Power.SchDoc"));
        ASSERT_EQ(fileBytes(top), "new top");
        ASSERT_EQ(folderEntries(design).filter(QStringLiteral(".~journal")).size(), 1);
        ASSERT_TRUE(c.edit());
        const QByteArray powerBefore = fileBytes(power);

        vb::writeFile(design + "/Перечень.xlsx", "book");
        EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~journal")).size(), c.kept ? 1 : 0)
            << "a workbook completes only a journal whose targets are all unchanged";

        const QString told = vb::completeInterruptedWrites(design, designFiles());
        EXPECT_EQ(fileBytes(top), "new top");
        EXPECT_EQ(fileBytes(project), "new project");
        EXPECT_EQ(fileBytes(power), c.kept ? powerBefore : QByteArray("new power"));
        // The bytes that were to replace the user's edit are kept beside it, never deleted.
        if (c.kept) {
            EXPECT_EQ(fileBytes(design + "/Power (новый).SchDoc"), "new power");
        }
        EXPECT_EQ(folderEntries(design),
                  c.kept ? QStringList({"Amplifier.PrjPcb", "Power (новый).SchDoc", "Power.SchDoc", "Top.SchDoc",
                                        "Перечень.xlsx"})
                         : QStringList({"Amplifier.PrjPcb", "Power.SchDoc", "Top.SchDoc", "Перечень.xlsx"}));
        EXPECT_EQ(told, c.kept ? QStringLiteral(
                                     "Прерванная запись файлов завершена (журнал %1/.Top.SchDoc.~journal). "
                                     "Записаны: Top.SchDoc, Amplifier.PrjPcb. Оставлены как есть, так как изменены "
                                     "после прерванной записи: Power.SchDoc. Их новое содержимое сохранено в файлах: "
                                     "Power (новый).SchDoc. Файлы проекта записаны не все.")
                                     .arg(design)
                               : QString())
            << told.toStdString();
        QDir(design).removeRecursively();
    }
}

// A journal an earlier version wrote records the target's inode and time: a target given a new
// inode is taken as changed, as that version took it, and the new bytes stay beside it.
TEST_F(SafeJournal, AnEarlierJournalKeepsItsRuleOfInodeAndTime) {
    const QString power = design + "/Power.SchDoc";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(power).constData(), &st), 0);
    ASSERT_TRUE(putFile(design + "/.Power.SchDoc.~abcd1234", "new power"));
    ASSERT_TRUE(putFile(journal(), QByteArray("zelt journal 3\n.Power.SchDoc.~abcd1234\tPower.SchDoc\t") +
                                       QByteArray::number(quint64(st.st_ino)) + '\t' +
                                       QByteArray::number(qint64(st.st_size)) + '\t' +
                                       QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) +
                                       "\t-\trename\n"));
    const QByteArray bytes = fileBytes(power);
    ASSERT_TRUE(QFile::remove(power) && putFile(power, bytes));
    const QString told = vb::completeInterruptedWrites(design, designFiles());
    EXPECT_EQ(fileBytes(power), bytes);
    EXPECT_EQ(fileBytes(design + "/Power (новый).SchDoc"), "new power");
    EXPECT_TRUE(told.contains(QStringLiteral("Оставлены как есть, так как изменены после прерванной записи: "
                                             "Power.SchDoc. Их новое содержимое сохранено в файлах: Power "
                                             "(новый).SchDoc.")))
        << told.toStdString();
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
}

// A write-back killed at each rename and each sync of its files, on a file system without hard
// links, with a sheet that has a second name and a sheet in a folder beside the project's: after the
// next load the files are all old or all new, the second name reads what the first does, and a
// rewrite in place cut half way is completed.
TEST_F(SafeJournal, AWriteKilledAnywhereLeavesTheSetOldOrNew) {
    const QString lib = dir.filePath(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(lib));
    const QString power = design + "/Power.SchDoc";
    const QString alias = design + "/Power copy.SchDoc";
    const QStringList files = {design + "/Top.SchDoc", power, design + "/Amplifier.PrjPcb", lib + "/Shared.SchDoc"};
    const struct {
        const char* name;
        int linkError;
        bool secondName;
    } cases[] = {
        {"no hard links", EPERM, false},
        {"a sheet with a second name", 0, true},
        {"no hard links and a sheet with a second name", EOPNOTSUPP, true},
    };
    for (const auto& c : cases) {
        int killAt = 1;
        for (;; ++killAt) {
            SCOPED_TRACE(std::string(c.name) + ", killed at call " + std::to_string(killAt));
            QList<vb::FileBytes> set;
            for (const QString& file : files) {
                QFile::remove(file);
                ASSERT_TRUE(putFile(file, "old " + QFileInfo(file).fileName().toUtf8()));
                set.append({file, "new " + QFileInfo(file).fileName().toUtf8()});
            }
            QFile::remove(alias);
            if (c.secondName) {
                ASSERT_EQ(::link(QFile::encodeName(power), QFile::encodeName(alias)), 0);
            }
            struct stat powerFile {};
            ASSERT_EQ(::stat(QFile::encodeName(power).constData(), &powerFile), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                failLinks(c.linkError);
                int calls = 0;
                beforeRename([&](const QByteArray&, const QByteArray&) {
                    if (++calls == killAt) ::kill(::getpid(), SIGKILL);
                    return false;
                });
                beforeSync([&](int fd) {
                    struct stat st {};
                    // A rewrite in place cut: its first bytes on the disk, the rest lost.
                    if (++calls == killAt && ::fstat(fd, &st) == 0 && st.st_ino == powerFile.st_ino) {
                        [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size / 2);
                    }
                    if (calls == killAt) ::kill(::getpid(), SIGKILL);
                    return false;
                });
                try {
                    vb::writeFiles(vb::FileSet{set, design, {}});
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const bool finished = WIFEXITED(status);
            if (finished) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
            }
            vb::completeInterruptedWrites(design, designFiles() << lib + "/Shared.SchDoc");
            const bool isNew = fileBytes(files.front()).startsWith("new");
            for (const vb::FileBytes& f : set)
                EXPECT_EQ(fileBytes(f.path), (isNew ? "new " : "old ") + QFileInfo(f.path).fileName().toUtf8());
            if (c.secondName) {
                struct stat now {};
                EXPECT_EQ(fileBytes(alias), fileBytes(power));
                EXPECT_TRUE(::stat(QFile::encodeName(power).constData(), &now) == 0 && now.st_ino == powerFile.st_ino);
            }
            if (finished) {
                EXPECT_TRUE(isNew);
                EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
                EXPECT_EQ(folderEntries(lib).filter(QStringLiteral(".~")), QStringList());
                break;
            }
        }
        EXPECT_GT(killAt, 10) << "the write ran to its end at the first call";
    }
    failLinks(0);
}

// A sheet with a second name keeps it: both names read the new bytes after a write, and the old
// ones again after a write whose other file failed.
TEST_F(SafeJournal, ASheetWithASecondNameIsRewrittenInPlace) {
    const QString top = design + "/Top.SchDoc";
    const QString power = design + "/Power.SchDoc";
    const QString alias = design + "/Power copy.SchDoc";
    ASSERT_EQ(::link(QFile::encodeName(power), QFile::encodeName(alias)), 0);
    const struct {
        const char* name;
        QList<vb::FileBytes> set;
        bool topFails;
        QByteArray power;
    } cases[] = {
        {"alone", {{power, "new power"}}, false, "new power"},
        {"with another file", {{power, "newer power"}, {top, "new top"}}, false, "newer power"},
        {"with another file that fails", {{power, "newest power"}, {top, "newest top"}}, true, "newer power"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failRenames([&](const QByteArray&, const QByteArray& to) {
            return c.topFails && to.endsWith("/Top.SchDoc") ? EIO : 0;
        });
        try {
            vb::writeFiles(c.set);
            EXPECT_FALSE(c.topFails);
        } catch (const vb::Error& e) {
            EXPECT_TRUE(c.topFails) << e.description().toStdString();
        }
        failRenames(nullptr);
        EXPECT_EQ(fileBytes(power), c.power);
        EXPECT_EQ(fileBytes(alias), c.power);
        EXPECT_EQ(QFileInfo(power).size(), c.power.size());
        EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
    }
}

// A rewrite in place cut off, after which the sheet holds neither its old bytes nor the start of
// the new ones (a disk that lost what it was given): the load leaves it, puts its old bytes beside
// it under a name the user keeps, and says both.
TEST_F(SafeJournal, ACutRewriteThatLostItsBytesKeepsTheOldOnesBeside) {
    const QString power = design + "/Power.SchDoc";
    ASSERT_EQ(::link(QFile::encodeName(power), QFile::encodeName(design + "/Power copy.SchDoc")), 0);
    struct stat sheet {};
    ASSERT_EQ(::stat(QFile::encodeName(power).constData(), &sheet), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        beforeSync([&](int fd) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_ino == sheet.st_ino) ::kill(::getpid(), SIGKILL);
            return false;
        });
        try {
            vb::writeFiles({{power, "new power"}});
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(putFile(power, "lost"));
    const QString told = vb::completeInterruptedWrites(design, designFiles());
    EXPECT_EQ(fileBytes(power), "lost");
    EXPECT_EQ(fileBytes(design + "/Power (прежний).SchDoc"), "old Power.SchDoc");
    EXPECT_EQ(fileBytes(design + "/Power (новый).SchDoc"), "new power");
    EXPECT_TRUE(told.endsWith(QStringLiteral("Оставлены как есть, так как изменены после прерванной записи: "
                                             "Power.SchDoc. Их новое содержимое сохранено в файлах: Power "
                                             "(новый).SchDoc. Их прежнее содержимое сохранено в файлах: Power "
                                             "(прежний).SchDoc. Файлы проекта записаны не все.")))
        << told.toStdString();
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
}

// A design whose sheets lie in a second folder: its journal in the project's folder is completed by
// the load, which names those sheets, and leaves no temporary in either folder; a workbook saved into
// the project's folder does not act on a rename outside it.
TEST_F(SafeJournal, ASecondFolderIsCompletedOnlyForItsDesign) {
    const QString sheets = dir.filePath(QStringLiteral("sheets"));
    ASSERT_TRUE(QDir().mkpath(sheets));
    const QString project = design + "/Amplifier.PrjPcb";
    const QString power = sheets + "/Power.SchDoc";
    ASSERT_TRUE(putFile(power, "old power"));
    ASSERT_TRUE(crashedWrite({{project, "new project"}, {power, "new power"}}, design, "Power.SchDoc"));
    ASSERT_EQ(folderEntries(sheets).size(), 3) << "the sheet, its new bytes and its old ones";

    vb::writeFile(design + "/Перечень.xlsx", "book");
    EXPECT_EQ(fileBytes(power), "old power");
    EXPECT_EQ(vb::completeInterruptedWrites(design, designFiles()),
              QStringLiteral("Найдена прерванная запись файлов: журнал %1/.Amplifier.PrjPcb.~journal (владелец %2) не "
                             "выполнен: файл ../sheets/Power.SchDoc лежит вне папки журнала и не входит в проект.\r\n"
                             "Файлы проекта прочитаны в том виде, в каком они лежат на диске.")
                  .arg(design, vb::safe::userName(::geteuid())));
    EXPECT_EQ(fileBytes(power), "old power");

    EXPECT_EQ(vb::completeInterruptedWrites(design, {project, power}),
              QStringLiteral("Прерванная запись файлов завершена (журнал %1/.Amplifier.PrjPcb.~journal). Записаны: "
                             "Amplifier.PrjPcb, %2.")
                  .arg(design, power));
    EXPECT_EQ(fileBytes(power), "new power");
    EXPECT_EQ(folderEntries(sheets), QStringList({"Power.SchDoc"}));
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
}

// Another user's files: their interrupted write in a shared folder is completed only by them, and
// a journal or temporary they planted is never acted on by someone else.
TEST_F(SafeJournal, AnotherUsersJournalIsCompletedOnlyByThem) {
    if (!runningAsRoot()) GTEST_SKIP() << "another user's files need root to make";
    const QString top = design + "/Top.SchDoc";
    const QString power = design + "/Power.SchDoc";
    giveToChild(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(design).constData(), 0777), 0);
    // The colleague's write cut off by a crash, in their own process.
    ASSERT_EQ(inChild([&] {
                  return crashedWrite({{top, "their top"}, {power, "their power"}}, design, "Power.SchDoc")
                             ? QString()
                             : QStringLiteral("no crash");
              }),
              QString());
    const QString before = snapshot({design});
    // Told as a notice, not as a failure of the load: the journal is the colleague's text.
    QString notices;
    EXPECT_EQ(vb::completeInterruptedWrites(design, designFiles(), &notices), QString());
    EXPECT_EQ(notices,
              QStringLiteral("Найден журнал записи файлов другого пользователя: %1/.Top.SchDoc.~journal (владелец "
                             "nobody), в нём названы: Top.SchDoc, Power.SchDoc. По нему ничего не сделано: завершить "
                             "ту запись может только пользователь nobody, загрузив проект. Если та запись была, файлы "
                             "проекта могут оказаться частью прежними, частью новыми.")
                  .arg(design));
    vb::writeFile(design + "/Перечень.xlsx", "book");
    ASSERT_TRUE(QFile::remove(design + "/Перечень.xlsx"));
    EXPECT_EQ(snapshot({design}), before);
    EXPECT_EQ(
        inChild([&] { return vb::completeInterruptedWrites(design, designFiles()); }),
        QStringLiteral("Прерванная запись файлов завершена (журнал %1/.Top.SchDoc.~journal). Записаны: Top.SchDoc, "
                       "Power.SchDoc.")
            .arg(design));
    EXPECT_EQ(fileBytes(power), "their power");
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());

    // A journal of root's naming a temporary the other user planted.
    ASSERT_EQ(inChild([&] {
                  return putFile(design + "/.Top.SchDoc.~abcd1234", "planted") ? QString() : QStringLiteral("no file");
              }),
              QString());
    ASSERT_TRUE(putFile(journal(), kHeader + ".Top.SchDoc.~abcd1234\tTop.SchDoc\t-\t-\t-\n"));
    const QString planted = snapshot({design});
    EXPECT_TRUE(vb::completeInterruptedWrites(design, designFiles())
                    .contains(QStringLiteral("временный файл .Top.SchDoc.~abcd1234 записал другой пользователь")));
    EXPECT_EQ(snapshot({design}), planted);
}

// In a shared folder another user plants, ahead of the owner's write, something that is no journal
// under every journal name the write could take. The first load names each once, later loads say
// nothing of them, the write of the set goes through under a journal name of its own, the planted
// names stay as they were, and nothing of the write is left.
TEST_F(SafeJournal, JournalNamesPlantedByAnotherUserBlockNoWrite) {
    const QStringList files = designFiles();
    const struct {
        const char* name;
        std::function<bool(const QString& path)> plant;
        const char* what;
    } cases[] = {
        {"empty files", [](const QString& path) { return putFile(path, QByteArray()); }, "пустой файл"},
        {"folders", [](const QString& path) { return QDir().mkdir(path); }, "папка"},
        {"FIFOs", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
         "не обычный файл"},
        {"symbolic links", [this](const QString& path) { return QFile::link(victim + "/secret", path); },
         "символьная ссылка"},
        {"files without a journal's first line", [](const QString& path) { return putFile(path, "not mine\n"); },
         "файл другого пользователя"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another user's text is theirs; the user's own is theirs to remove.
        if (!runningAsRoot() && QLatin1String(c.name).startsWith(u"files")) continue;
        SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(design).constData(), 01777), 0);
        const QString planted = inChild([&] {
            for (const QString& file : files)
                if (!c.plant(design + QStringLiteral("/.") + QFileInfo(file).fileName() + QStringLiteral(".~journal")))
                    return QStringLiteral("not planted");
            return QString();
        });
        ASSERT_EQ(planted, QString());
        const QString before = snapshot({design});

        QStringList named;
        for (const QString& file : files)
            named << QStringLiteral("Под именем журнала записи файлов лежит не журнал программы: %1/.%2.~journal (%3, "
                                    "владелец %4). Он оставлен как есть, запись файлов берёт журнал под другим "
                                    "именем.")
                         .arg(design, QFileInfo(file).fileName(), QString::fromUtf8(c.what),
                              vb::safe::userName(runningAsRoot() ? kUnprivileged : ::geteuid()));
        QStringList told = vb::completeInterruptedWrites(design, files).split(QStringLiteral("\r\n"));
        told.sort();
        named.sort();
        EXPECT_EQ(told, named);
        EXPECT_EQ(vb::completeInterruptedWrites(design, files), QString()) << "said once";
        QList<vb::FileBytes> set;
        for (const QString& file : files)
            set.append({file, QFileInfo(file).fileName().toUtf8() + " new"});
        vb::writeFiles(vb::FileSet{set, design, {}});
        for (const vb::FileBytes& file : std::as_const(set))
            EXPECT_EQ(fileBytes(file.path), file.bytes);
        QString after = snapshot({design});
        for (const vb::FileBytes& file : std::as_const(set))
            after.replace(QString::fromUtf8(file.bytes), QStringLiteral("old ") + QFileInfo(file.path).fileName());
        EXPECT_EQ(after, before) << "only the planted names beside the files";
        EXPECT_EQ(vb::completeInterruptedWrites(design, files), QString());
        QDir(design).removeRecursively();
        QDir(victim).removeRecursively();
    }
}

// A write-back killed while it wrote its journal leaves the journal's temporary; the next write of
// the set removes it with the other temporaries.
TEST_F(SafeJournal, AJournalsOwnTemporaryLeftByAKilledWriterGoes) {
    const QString stray = design + "/..Top.SchDoc.~journal.~abcd1234";
    ASSERT_TRUE(putFile(stray, "half a journal"));
    QList<vb::FileBytes> set;
    for (const QString& file : designFiles())
        set.append({file, "new"});
    vb::writeFiles(vb::FileSet{set, design, {}});
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
}

// Temporaries a writer killed before its journal left: the next load removes the user's own made
// before the run began, and leaves another user's, one made since, a name of another pattern, and
// all of them while a journal the load could not complete lies there.
TEST_F(SafeJournal, LeftoversOfAKilledWriterGoAtTheNextLoad) {
    const QString old = design + "/.Top.SchDoc.~abcd1234";
    const QString recent = design + "/.Power.SchDoc.~efgh5678";
    const QString others = design + "/.Amplifier.PrjPcb.~ijkl9012";
    const QString notes = design + "/.notes.~old";
    const timespec yesterday[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 86400, 0}};
    for (const QString& file : {old, recent, others, notes})
        ASSERT_TRUE(putFile(file, "left"));
    for (const QString& file : {old, others, notes})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), yesterday, 0), 0);
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), kUnprivileged, kUnprivileged), 0);
    }
    for (const bool journalStays : {true, false}) {
        SCOPED_TRACE(journalStays ? "a journal stays" : "no journal");
        if (journalStays) {
            ASSERT_TRUE(putFile(journal(QStringLiteral(".mine.~journal")), "my notes\n"));
        }
        vb::completeInterruptedWrites(design, designFiles());
        EXPECT_EQ(QFileInfo::exists(old), journalStays);
        EXPECT_TRUE(QFileInfo::exists(recent));
        EXPECT_EQ(QFileInfo::exists(others), runningAsRoot() || journalStays);
        EXPECT_TRUE(QFileInfo::exists(notes));
        QFile::remove(journal(QStringLiteral(".mine.~journal")));
    }
}

// A journal of thousands of files in a folder of thousands is completed in one listing of the
// folder, not one a file: a load stays within seconds.
TEST_F(SafeJournal, ALargeJournalIsCompletedInOneListing) {
    constexpr int kFiles = 2000;
    QByteArray text = kHeader;
    for (int i = 0; i < kFiles; ++i) {
        const QString target = QStringLiteral("sheet%1.SchDoc").arg(i);
        const QString temp = QStringLiteral(".%1.~%2").arg(target).arg(i, 8, 10, QLatin1Char('0'));
        ASSERT_TRUE(putFile(design + u'/' + temp, "new " + target.toUtf8()));
        ASSERT_TRUE(putFile(design + QStringLiteral("/other%1.txt").arg(i), "other"));
        text += temp.toUtf8() + '\t' + target.toUtf8() + "\t-\t-\t-\n";
    }
    ASSERT_TRUE(putFile(journal(), text));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(vb::completeInterruptedWrites(design, designFiles())
                    .startsWith(QStringLiteral("Прерванная запись файлов завершена")));
    EXPECT_LT(timer.elapsed(), test::msBound(10000));
    EXPECT_EQ(fileBytes(design + "/sheet1999.SchDoc"), "new sheet1999.SchDoc");
    EXPECT_EQ(folderEntries(design).filter(QStringLiteral(".~")), QStringList());
}

// A folder the user may write and enter but not list (0733) hides the journals of interrupted
// writes: the load says that it could not look, instead of reading a half-written set in silence.
TEST_F(SafeJournal, AFolderThatCannotBeListedIsSaid) {
    if (!runningAsRoot()) GTEST_SKIP() << "a folder only another user may list needs root to make";
    ASSERT_TRUE(crashedWrite({{design + "/Top.SchDoc", "new top"}, {design + "/Power.SchDoc", "new power"}}, design,
                             "Power.SchDoc"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(design).constData(), 0733), 0);
    EXPECT_EQ(inChild([&] { return vb::completeInterruptedWrites(design, designFiles()); }),
              QStringLiteral("Папку %1 не удалось просмотреть: нет прав на просмотр. Прерванные записи файлов в ней не "
                             "проверены; файлы проекта прочитаны в том виде, в каком они лежат на диске.")
                  .arg(design));
}

} // namespace
