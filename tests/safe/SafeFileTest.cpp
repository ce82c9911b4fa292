#include "platform/safe/SafeFile.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFolder.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/SyscallWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace testing_support;

// The error a call raises, or an empty description when it raised none.
vb::Error errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error(0, {});
}

TEST(SafeFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("Top.SchDoc"));
    const QByteArray oldBytes("|RECORD=1|OwnerIndex=0\r\n");
    struct Case {
        const char* name;
        QString target;
        qsizetype size;
        rlim_t limit;
        long number;
        QString reason;
    } cases[] = {
        // Smaller than any library's write buffer: the failure shows only when the data leaves it.
        {"small file, full disk", old, 3000, 1024, vb::errPermissionDenied,
         QStringLiteral("файл больше, чем позволено")},
        {"large file, full disk", old, 300000, 65536, vb::errPermissionDenied,
         QStringLiteral("файл больше, чем позволено")},
        {"unwritable folder", unwritableFolder(dir.path()) + QStringLiteral("/x.txt"), 10, RLIM_INFINITY,
         vb::errPathNotFound, QStringLiteral("в пути вместо папки файл")},
        {"a folder in the file's place", dir.filePath(QStringLiteral("sub")), 10, RLIM_INFINITY,
         vb::errPermissionDenied, QStringLiteral("на месте файла папка")},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(putFile(old, oldBytes));
    const QStringList entries = folderEntries(dir.path());
    for (const Case& c : cases) {
        const QByteArray bytes(c.size, 'z');
        vb::Error e = errorOf([&] {
            FileSizeLimit full(c.limit);
            vb::writeFile(c.target, bytes);
        });
        EXPECT_EQ(e.number(), c.number) << c.name;
        EXPECT_EQ(e.description(), QStringLiteral("Не удалось записать файл %1: %2").arg(c.target, c.reason)) << c.name;
        EXPECT_EQ(fileBytes(old), oldBytes) << c.name;
        EXPECT_EQ(folderEntries(dir.path()), entries) << c.name;
    }
}

TEST(SafeFile, ANewFileKeepsTheOldPermissionsAndTheLink) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.PrjPcb"));
    const QString link = dir.filePath(QStringLiteral("link.PrjPcb"));
    ASSERT_TRUE(putFile(real, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    vb::writeFile(link, "new");
    EXPECT_EQ(fileBytes(real), "new");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file has what the creation mask leaves of read and write for all.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const QString fresh = dir.filePath(QStringLiteral("new.txt"));
    vb::writeFile(fresh, "");
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"link.PrjPcb", "new.txt", "real.PrjPcb"}));
}

// Several files written together: every one new, or every one as it was.
TEST(SafeFile, SeveralFilesAreAllNewOrAllOld) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.SchDoc"));
    const QString b = dir.filePath(QStringLiteral("B.SchDoc"));
    const QString c = dir.filePath(QStringLiteral("C.SchDoc"));
    const QString blocked = dir.filePath(QStringLiteral("Blocked.SchDoc"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Blocked.SchDoc/inside")));
    const QByteArray small(2000, 's');
    const QByteArray large(200000, 'L');
    struct Case {
        const char* name;
        QList<vb::FileBytes> files;
        rlim_t limit;
        QString failing;
    } cases[] = {
        // The second file does not fit: the first is not replaced either.
        {"full disk on the second file", {{a, small}, {b, large}}, 65536, b},
        // The third rename fails after two files were replaced: both get their old bytes back, the
        // new file C goes again.
        {"a failed rename", {{a, small}, {c, small}, {blocked, small}}, RLIM_INFINITY, blocked},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(putFile(a, "old a"));
        ASSERT_TRUE(putFile(b, "old b"));
        QFile::remove(c);
        const QStringList entries = folderEntries(dir.path());
        const vb::Error e = errorOf([&] {
            FileSizeLimit full(k.limit);
            vb::writeFiles(k.files);
        });
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Не удалось записать файл ") + k.failing + u':'))
            << k.name << ": " << e.description().toStdString();
        EXPECT_EQ(fileBytes(a), "old a") << k.name;
        EXPECT_EQ(fileBytes(b), "old b") << k.name;
        EXPECT_EQ(folderEntries(dir.path()), entries) << k.name;
    }
    vb::writeFiles({{a, "new a"}, {b, "new b"}, {c, "new c"}});
    EXPECT_EQ(fileBytes(a) + fileBytes(b) + fileBytes(c), "new anew bnew c");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"A.SchDoc", "B.SchDoc", "Blocked.SchDoc", "C.SchDoc"}));
}

QString describe(const std::function<void()>& call) {
    return errorOf(call).description();
}

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A file the user may not write, and another user's file in a folder where each user may replace
// only their own (a rename over it would fail half-way), are refused before anything is written, as
// the user meets them, not as root: every file of the set keeps its bytes and no temporary file or
// second name stays. A folder the user may write but not read is written under a lock file.
TEST(SafeFile, ARefusedWriteTouchesNoFile) {
    QTemporaryDir dir;
    const QString free = dir.filePath(QStringLiteral("Top.SchDoc"));
    const QString readOnly = dir.filePath(QStringLiteral("Power.SchDoc"));
    const QString closed = dir.filePath(QStringLiteral("closed"));
    const QString inClosed = closed + QStringLiteral("/Top.SchDoc");
    const QString other = closed + QStringLiteral("/Amplifier.PrjPcb");
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString mine = shared + QStringLiteral("/Power.SchDoc");
    const QString theirs = shared + QStringLiteral("/Top.SchDoc");
    ASSERT_TRUE(QDir().mkpath(closed));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QStringList files{free, readOnly, inClosed, other, mine, theirs};
    for (const QString& path : files)
        ASSERT_TRUE(putFile(path, "old " + path.toUtf8()));
    ASSERT_TRUE(setMode(readOnly, 0444));
    giveToChild(dir.path());
    // Entered and written into, but not read.
    ASSERT_TRUE(setMode(closed, 0300));
    // Anyone may write the file; only its owner may rename over it in the folder.
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 0, 0), 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, 0), 0);
    }
    ASSERT_TRUE(setMode(theirs, 0666));
    ASSERT_TRUE(setMode(shared, 01777));
    const auto kept = [&] {
        QByteArray all;
        for (const QString& path : files)
            all += fileBytes(path) + '|';
        for (const QString& folder : {dir.path(), closed, shared})
            all += folderEntries(folder).join(u',').toUtf8() + '|';
        return all;
    };
    const QByteArray before = kept();
    const QString readOnlyText = QStringLiteral("Не удалось записать файл %1: файл только для чтения").arg(readOnly);
    struct Case {
        const char* name;
        std::function<void()> write;
        QString error;
    };
    QList<Case> cases{
        {"read-only file", [&] { vb::writeFile(readOnly, "new"); }, readOnlyText},
        {"read-only second file of a set",
         [&] {
             vb::writeFiles({{free, "new"}, {readOnly, "new"}});
         },
         readOnlyText},
    };
    if (runningAsRoot())
        cases.append({"another user's file in a folder of owners' files",
                      [&] {
                          vb::writeFiles({{mine, "new"}, {theirs, "new"}});
                      },
                      QStringLiteral("Не удалось записать файл %1: он принадлежит пользователю root, а в папке %2 "
                                     "каждый может заменять только свои файлы")
                          .arg(theirs, shared)});
    for (const auto& c : cases) {
        EXPECT_EQ(inChild([&] { return describe(c.write); }), c.error) << c.name;
        EXPECT_EQ(kept(), before) << c.name;
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(readOnly).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    // A file the user may write is written, read-only or not to others.
    EXPECT_EQ(inChild([&] { return describe([&] { vb::writeFile(free, "new"); }); }), QString());
    EXPECT_EQ(fileBytes(free), "new");
    EXPECT_EQ(inChild([&] { return describe([&] {
                                vb::writeFiles({{inClosed, "new"}, {other, "new"}});
                            }); }),
              QString());
    EXPECT_EQ(fileBytes(inClosed) + fileBytes(other), "newnew");
    ASSERT_TRUE(setMode(closed, 0700));
    EXPECT_EQ(folderEntries(closed), QStringList({"Amplifier.PrjPcb", "Top.SchDoc"}));
}

// Root rewriting a user's file leaves it the user's, with its mode, the set-group bit that a
// change of owner clears included.
TEST(SafeFile, ARewrittenFileKeepsItsOwnerAndGroup) {
    if (!runningAsRoot()) GTEST_SKIP() << "only root can write a file another user owns";
    QTemporaryDir dir;
    for (const mode_t mode : {mode_t(0600), mode_t(02750)}) {
        const QString path = dir.filePath(QStringLiteral("user.SchDoc"));
        ASSERT_TRUE(putFile(path, "old"));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUnprivileged, kUnprivileged), 0);
        ASSERT_TRUE(setMode(path, mode));
        vb::writeFile(path, "new");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kUnprivileged) << mode;
        EXPECT_EQ(st.st_gid, kUnprivileged) << mode;
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(fileBytes(path), "new");
    }
}

// A writer killed mid-write leaves its hidden temporary; the next write of that file removes it,
// while another process's temporary of the same file, still being written, stays and is
// committed after. Names up to the longest a folder holds are written the same way.
TEST(SafeFile, TheNextWriteRemovesADeadWritersTemporaryOnly) {
    QTemporaryDir dir;
    // Two bytes a letter: 249, 250 and 255 bytes, the longest a folder holds.
    const auto cyrillic = [](int letters) { return QString(letters, QChar(0x0434)) + QStringLiteral(".xlsx"); };
    for (const QString& name : {QStringLiteral("Книга.xlsx"), cyrillic(122), u'x' + cyrillic(122), cyrillic(125)}) {
        const QString path = dir.filePath(name);
        const int bytes = int(QFile::encodeName(name).size());
        ASSERT_TRUE(putFile(path, "old")) << bytes;
        const QStringList entries = folderEntries(dir.path());
        // The dead writer's temporary.
        const pid_t killed = fork();
        if (killed == 0) {
            try {
                vb::SafeFile file(path);
                file.write("cut");
                ::raise(SIGKILL);
            } catch (...) {
            }
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        ASSERT_TRUE(WIFSIGNALED(status)) << bytes;
        ASSERT_EQ(folderEntries(dir.path()).size(), entries.size() + 1) << bytes;
        // The live one: written, then committed when the parent says so.
        int toChild[2];
        int toParent[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t live = fork();
        if (live == 0) {
            try {
                vb::SafeFile file(path);
                file.write("live");
                char go = 0;
                if (::write(toParent[1], "r", 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(2);
                file.commit();
                ::_exit(0);
            } catch (...) {
                ::_exit(3);
            }
        }
        char ready = 0;
        ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
        vb::writeFile(path, "parent");
        EXPECT_EQ(fileBytes(path), "parent") << bytes;
        EXPECT_EQ(folderEntries(dir.path()).size(), entries.size() + 1) << bytes << ": the live temporary only";
        ASSERT_EQ(::write(toChild[1], "g", 1), 1);
        ASSERT_EQ(::waitpid(live, &status, 0), live);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bytes;
        EXPECT_EQ(fileBytes(path), "live") << bytes;
        EXPECT_EQ(folderEntries(dir.path()), entries) << bytes;
        for (const int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
            ::close(fd);
        QFile::remove(path);
    }
}

TEST(SafeFile, CopyIsWholeOrAbsent) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("BAZA.db"));
    const QString copy = dir.filePath(QStringLiteral("BACKUP_BAZA.db"));
    const QByteArray bytes(100000, 'd');
    ASSERT_TRUE(putFile(source, bytes));
    EXPECT_EQ(errorOf([&] {
                  FileSizeLimit full(65536);
                  vb::copyFile(source, copy);
              }).number(),
              vb::errPermissionDenied);
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"BAZA.db"}));
    vb::copyFile(source, copy);
    EXPECT_EQ(fileBytes(copy), bytes);
    EXPECT_EQ(errorOf([&] { vb::copyFile(dir.filePath(QStringLiteral("none.db")), copy); }).number(),
              vb::errFileNotFound);
}

// A link at a file's name is written through only to a regular file: one to nothing, to a folder or
// to a pipe would let whoever planted it choose where the bytes go. Nothing is created or changed
// anywhere.
TEST(SafeFile, OnlyALinkToARegularFileIsWrittenThrough) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(outside + "/pipe").constData(), 0644), 0);
    const struct {
        const char* name;
        QString points;
        const char* says;
    } cases[] = {
        {"a link to nothing", outside + "/autostart.desktop", "это символьная ссылка на несуществующий файл"},
        {"a link to a folder", outside, "это символьная ссылка не на обычный файл"},
        {"a link to a pipe", outside + "/pipe", "это символьная ссылка не на обычный файл"},
    };
    for (const auto& c : cases) {
        const QString link = folder + "/Перечень.xlsx";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.points, link)) << c.name;
        const QStringList before = folderEntries(outside) + folderEntries(folder);
        EXPECT_EQ(describe([&] { vb::writeFile(link, "book"); }),
                  QStringLiteral("Не удалось записать файл %1: %2").arg(link, QString::fromUtf8(c.says)))
            << c.name;
        EXPECT_EQ(folderEntries(outside) + folderEntries(folder), before) << c.name;
    }
}

// In a folder others write, another user's link at a document's name, planted after every check
// before the write, is not written through, alone or behind a link of the user's own; the user's
// own link to a colleague's sheet still is.
TEST(SafeFile, ALinkAnotherUserMadeIsNotWrittenThrough) {
    if (!runningAsRoot()) GTEST_SKIP() << "a link of another user's needs root to make";
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("private.txt"));
    const QString own = dir.filePath(QStringLiteral("own link.xlsx"));
    ASSERT_TRUE(putFile(victim, "the user's private file"));
    const auto theirLink = [&](const QString& name, const QString& points) {
        const QString link = dir.filePath(name);
        return QFile::link(points, link) &&
                       ::lchown(QFile::encodeName(link).constData(), kUnprivileged, kUnprivileged) == 0
                   ? link
                   : QString();
    };
    const QString theirs = theirLink(QStringLiteral("Перечень.pdf"), victim);
    ASSERT_FALSE(theirs.isEmpty());
    ASSERT_TRUE(QFile::link(theirs, own));
    const QString says = QStringLiteral("это символьная ссылка пользователя %1").arg(vb::safe::userName(kUnprivileged));
    EXPECT_EQ(describe([&] { vb::writeFile(theirs, "document"); }),
              QStringLiteral("Не удалось записать файл %1: %2").arg(theirs, says));
    EXPECT_EQ(describe([&] { vb::writeFile(own, "document"); }),
              QStringLiteral("Не удалось записать файл %1: %2").arg(own, says));
    EXPECT_EQ(fileBytes(victim), "the user's private file");
    EXPECT_TRUE(QFileInfo(theirs).isSymLink());

    const QString sheet = dir.filePath(QStringLiteral("Team.SchDoc"));
    ASSERT_TRUE(putFile(sheet, "their sheet"));
    ASSERT_EQ(::chown(QFile::encodeName(sheet).constData(), kUnprivileged, kUnprivileged), 0);
    const QString mine = dir.filePath(QStringLiteral("Mine.SchDoc"));
    ASSERT_TRUE(QFile::link(sheet, mine));
    vb::writeFile(mine, "edited");
    EXPECT_EQ(fileBytes(sheet), "edited");
    EXPECT_TRUE(QFileInfo(mine).isSymLink());
}

// When a rename of a set fails and putting an already replaced file back fails too, the error says
// so for each file: which is new, where its old bytes are (under a name no cleaner of temporaries
// takes), which stayed as it was.
TEST(SafeFile, AFailedPutBackIsSaidAndKeepsTheOldBytes) {
    // On a file system with hard links the old file keeps a second name; on one without (FAT,
    // exFAT) it is moved aside: either way its bytes outlive the failed put-back.
    for (const int linkError : {0, EPERM}) {
        SCOPED_TRACE(linkError == 0 ? "hard links" : "no hard links");
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("A.SchDoc"));
        const QString b = dir.filePath(QStringLiteral("B.SchDoc"));
        ASSERT_TRUE(putFile(a, "old a"));
        ASSERT_TRUE(putFile(b, "old b"));
        int ontoA = 0;
        int ontoB = 0;
        failLinks(linkError);
        // The first rename onto each file puts the new one in place, the second its old one back:
        // B's new file and A's old one fail.
        failRenames([&](const QByteArray&, const QByteArray& to) {
            if (to.endsWith("/B.SchDoc")) return ++ontoB == 1 ? EIO : 0;
            return to.endsWith("/A.SchDoc") && ++ontoA == 2 ? EIO : 0;
        });
        const QString says = describe([&] { vb::writeFiles({{a, "new a"}, {b, "new b"}}); });
        failRenames(nullptr);
        const QString old = dir.filePath(QStringLiteral("A (прежний).SchDoc"));
        EXPECT_EQ(says, QStringLiteral("Не удалось записать файл %1: ошибка ввода-вывода. Вернуть прежнее содержимое "
                                       "удалось не всем файлам: %2 записан новым (ошибка ввода-вывода), его прежнее "
                                       "содержимое в файле %3. Остались прежними: %1.")
                            .arg(b, a, old));
        EXPECT_EQ(fileBytes(a), "new a");
        EXPECT_EQ(fileBytes(b), "old b");
        EXPECT_EQ(fileBytes(old), "old a");
        vb::writeFile(a, "newer a");
        failLinks(0);
        EXPECT_EQ(folderEntries(dir.path()), QStringList({"A (прежний).SchDoc", "A.SchDoc", "B.SchDoc"}))
            << "the old bytes outlive the next write and no temporary stays";
    }
}

// In a folder where others may write, the second name that keeps A's old bytes is swapped for a
// link to another file while the write runs; B's rename then fails. Only the file kept goes back:
// the link never takes A's name, and the message says A was not put back.
TEST(SafeFile, APutBackTakesOnlyTheFileItKept) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.SchDoc"));
    const QString b = dir.filePath(QStringLiteral("B.SchDoc"));
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(putFile(a, "old a"));
    ASSERT_TRUE(putFile(b, "old b"));
    ASSERT_TRUE(putFile(other, "someone else's"));
    beforeRename([&](const QByteArray&, const QByteArray& to) {
        if (!to.endsWith("/B.SchDoc")) return false;
        for (const QString& name : folderEntries(dir.path()))
            if (name.startsWith(QStringLiteral(".A.SchDoc.~")) && !name.endsWith(QStringLiteral("journal"))) {
                const QString kept = dir.filePath(name);
                QFile::remove(kept);
                QFile::link(other, kept);
            }
        return true;
    });
    failRenames([](const QByteArray&, const QByteArray& to) { return to.endsWith("/B.SchDoc") ? EIO : 0; });
    const QString says = describe([&] { vb::writeFiles({{a, "new a"}, {b, "new b"}}); });
    failRenames(nullptr);
    beforeRename(nullptr);
    EXPECT_TRUE(says.contains(a + QStringLiteral(" не возвращён"))) << says.toStdString();
    EXPECT_FALSE(QFileInfo(a).isSymLink());
    EXPECT_EQ(fileBytes(a), "new a");
    EXPECT_EQ(fileBytes(b), "old b");
    EXPECT_EQ(fileBytes(other), "someone else's");
}

// One file written alone: another user swaps its temporary for a file of theirs at the moment of
// the rename, so the rename brings that file in over the old one. The old file goes back from its
// second name, and only that file: where its rename back fails, its bytes stay under a name no
// cleaner takes; where its second name was swapped too, nothing of the planter's takes the name;
// on a file system without second names (FAT, exFAT) its bytes, held open, go to a file of their
// own. Each time the message says what the file's name holds and where its bytes are.
TEST(SafeFile, ASingleFilePutBackTakesOnlyTheFileItKept) {
    const struct {
        const char* name;
        int linkError;
        bool failPutBack;
        bool swapKept;
        QByteArray after;
        QString says;
    } cases[] = {
        {"the old file goes back", 0, false, false, "old", {}},
        {"its rename back fails", 0, true, false, "",
         QStringLiteral(" Прежнее содержимое не возвращено: %1 отсутствует (ошибка ввода-вывода), его прежнее "
                        "содержимое в файле %2.")},
        {"its second name is swapped", 0, false, true, "",
         QStringLiteral(" Прежнее содержимое не возвращено: %1 не возвращён: имя %2, под которым лежало его прежнее "
                        "содержимое, занято другим файлом.")},
        {"no hard links", EPERM, false, false, "",
         QStringLiteral(" Прежнее содержимое не возвращено: %1 отсутствует, его прежнее содержимое в файле %2.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failLinks(c.linkError);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("A.xlsx"));
        const QString other = dir.filePath(QStringLiteral("other"));
        ASSERT_TRUE(putFile(target, "old"));
        ASSERT_TRUE(putFile(other, "someone else's"));
        QString kept;
        beforeRename([&](const QByteArray& from, const QByteArray& to) {
            if (!to.endsWith("/A.xlsx")) return false;
            const QString temp = QFile::decodeName(from);
            QFile::remove(temp);
            putFile(temp, "planted");
            for (const QString& name : folderEntries(dir.path()))
                if (name.startsWith(QStringLiteral(".A.xlsx.~")) && dir.filePath(name) != temp)
                    kept = dir.filePath(name);
            if (c.swapKept) {
                QFile::remove(kept);
                QFile::link(other, kept);
            }
            return true;
        });
        int ontoTarget = 0;
        failRenames([&](const QByteArray&, const QByteArray& to) {
            return c.failPutBack && to.endsWith("/A.xlsx") && ++ontoTarget == 2 ? EIO : 0;
        });
        const QString says = describe([&] { vb::writeFile(target, "new"); });
        failRenames(nullptr);
        beforeRename(nullptr);
        failLinks(0);
        const QString written = dir.filePath(QStringLiteral("A (новый).xlsx"));
        const QString old = dir.filePath(QStringLiteral("A (прежний).xlsx"));
        EXPECT_TRUE(says.startsWith(QStringLiteral("Не удалось записать файл %1: его временный файл").arg(target)))
            << says.toStdString();
        EXPECT_TRUE(says.contains(QStringLiteral("Записанное сохранено в файле %1.").arg(written)))
            << says.toStdString();
        EXPECT_TRUE(says.endsWith(c.says.isEmpty() ? QStringLiteral("%1.").arg(written)
                                                   : c.says.arg(target, c.swapKept ? kept : old)))
            << says.toStdString();
        EXPECT_EQ(fileBytes(written), "new");
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_EQ(fileBytes(target), c.after);
        EXPECT_EQ(fileBytes(other), "someone else's");
        if (c.failPutBack || c.linkError) {
            vb::writeFile(target, "newer");
            EXPECT_EQ(fileBytes(old), "old") << "the old bytes outlive the next write";
        }
    }
}

// A name chosen free and taken by another writer before the new file is in place: the file that
// came first stays whole, the write says the name is taken and leaves nothing behind, on a file
// system that renames without replacing, on one that only gives a file a second name, and on one
// that gives neither (FAT, exFAT), where the name is claimed by creating it.
TEST(SafeFile, ANewFileNeverTakesANameThatGotTaken) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Amplifier ПЭ3.xlsx"));
    const struct {
        const char* taker;
        std::function<bool()> take;
    } takers[] = {
        {"a file", [&] { return putFile(name, "first"); }},
        {"a link to nothing", [&] { return QFile::link(dir.filePath(QStringLiteral("nowhere")), name); }},
        {"a folder", [&] { return QDir(dir.path()).mkdir(QFileInfo(name).fileName()); }},
    };
    const struct {
        const char* how;
        int noReplaceError;
        int linkError;
    } systems[] = {
        {"", 0, 0},
        {", by a second name", EINVAL, 0},
        {", by a claimed name", EINVAL, EPERM},
        {", by a claimed name where links are not supported", ENOSYS, EOPNOTSUPP},
    };
    for (const auto& system : systems) {
        failNoReplace(system.noReplaceError);
        failLinks(system.linkError);
        for (const auto& t : takers) {
            SCOPED_TRACE(std::string(t.taker) + system.how);
            {
                vb::SafeFile file(name);
                file.write("second");
                ASSERT_TRUE(t.take());
                const QStringList entries = folderEntries(dir.path());
                EXPECT_FALSE(file.commitNew());
                EXPECT_EQ(folderEntries(dir.path()), entries);
            }
            EXPECT_EQ(folderEntries(dir.path()), QStringList{QFileInfo(name).fileName()});
            if (QFileInfo(name).isFile() && !QFileInfo(name).isSymLink()) {
                EXPECT_EQ(fileBytes(name), "first");
            }
            QFile::remove(name);
            QDir(dir.path()).rmdir(QFileInfo(name).fileName());
        }
        vb::SafeFile file(name);
        file.write("free");
        EXPECT_TRUE(file.commitNew());
        EXPECT_EQ(fileBytes(name), "free");
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QFileInfo(name).fileName()});
        QFile::remove(name);
    }
    failNoReplace(0);
    failLinks(0);
}

} // namespace
