#include "platform/vb/SafeFile.h"
#include "platform/vb/VbError.h"

#include "common/FullDisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
