#include "platform/settings/Settings.h"

#include "common/FullDisk.h"
#include "common/TimeBound.h"
#include "common/Unprivileged.h"
#include "platform/error/VbError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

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

    QString setting(const QString& key, const QString& fallback = {}) const {
        return vb::GetSetting(app_, section_, key, fallback);
    }
    void save(const QString& key, const QString& value) const { vb::SaveSetting(app_, section_, key, value); }
    struct stat fileStat() const {
        struct stat st {};
        ::stat(QFile::encodeName(vb::settingsFilePath(app_)).constData(), &st);
        return st;
    }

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

// A file written by hand, or by another instance, reads as its escapes say: the escape before a
// "=" or "]" keeps it in the name, a backslash that ends a line stands for itself, CRLF lines and
// a line without "=" or before any section are passed over.
TEST_F(SettingsTest, AFileOnDiskReadsAsItsEscapesSay) {
    const QString path = vb::settingsFilePath(app_);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("orphan=before any section\n"
               "[Sect\\]ion]\r\n"
               "a\\=b=x=y\r\n"
               "two=\\r\\nlines\\\\ \n"
               "trail=end\\\n"
               "\xd0\xbf\xd1\x83\xd1\x82\xd1\x8c=C:\\\\\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82\n"
               ";note=comment\n"
               "no value\n"
               "empty=\n"
               "[Other]\n"
               "last=without a line feed");
    file.close();
    EXPECT_EQ(vb::GetAllSettings(app_, QStringLiteral("Sect]ion")),
              (Pairs{{QStringLiteral("a=b"), QStringLiteral("x=y")},
                     {QStringLiteral("two"), QStringLiteral("\r\nlines\\ ")},
                     {QStringLiteral("trail"), QStringLiteral("end\\")},
                     {QStringLiteral("путь"), QStringLiteral("C:\\Проект")},
                     {QStringLiteral("empty"), QString()}}));
    EXPECT_EQ(vb::GetAllSettings(app_, QStringLiteral("Other")),
              (Pairs{{QStringLiteral("last"), QStringLiteral("without a line feed")}}));
}

// A file that exists but cannot be read gives the defaults and is never written over: the user's
// own settings stay as they were, not replaced by a file holding only the saved key.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWritten) {
    struct Case {
        const char* name;
        mode_t mode;
        bool anotherOwner; // root's file, read by nobody; otherwise the reader's own
    };
    const Case cases[] = {{"mode 000", 0000, false}, {"another user's, mode 0600", 0600, true}};
    const QString path = vb::settingsFilePath(app_);
    const QString folder = QFileInfo(path).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is nobody's to write: a program that replaced the file could.
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QByteArray bytes = "[Settings]\r\nRefDesDelim=\xe2\x80\x94\r\n; mine\r\nRecent0=/home/me/a.PrjPcb\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool root = ::geteuid() == 0;
        if (c.anotherOwner && !root) continue; // only root can give a file away
        ASSERT_TRUE(testing_support::putFile(path, bytes));
        const uid_t owner = c.anotherOwner ? 0 : test::kNobody;
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        const struct stat before = fileStat();

        const QString wrong = test::runUnprivileged([&] {
            QStringList found;
            if (setting("RefDesDelim", "-") != "-") found << "a stored value was read";
            if (!vb::GetAllSettings(app_, section_).isEmpty()) found << "the section was listed";
            const QString reason = vb::SettingsUnreadable(app_);
            if (!reason.contains(QDir::toNativeSeparators(path)) || !reason.contains("нет прав на чтение"))
                found << "the reason: " + reason;
            const std::pair<const char*, std::function<void()>> writes[] = {
                {"a save", [&] { save("RefDesDelim", "-"); }},
                {"a delete", [&] { vb::DeleteSetting(app_, section_, "Recent0"); }},
                {"a batch", [&] {
                     vb::BeginSettingsBatch();
                     try {
                         save("LastLoadECAD", "1");
                     } catch (...) {
                         vb::EndSettingsBatch();
                         throw;
                     }
                     vb::EndSettingsBatch();
                 }}};
            for (const auto& [name, write] : writes) {
                try {
                    write();
                    found << QString(name) + " did not fail";
                } catch (const vb::Error& error) {
                    if (error.description() != reason) found << QString(name) + " said " + error.description();
                }
            }
            return found.join('\n');
        });
        EXPECT_EQ(wrong, "");
        const struct stat after = fileStat();
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(testing_support::folderEntries(folder), QStringList{"zelt.ini"});
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_EQ(testing_support::fileBytes(path), bytes);
    }
}

// A file that is no settings text gives the defaults, says why, and is never written: a UTF-16
// file, with its mark as a Windows editor saves it or without, a binary one, a text without a
// section.
TEST_F(SettingsTest, AFileThatIsNoSettingsTextIsNeverWritten) {
    const auto utf16 = [](const QString& text, bool mark) {
        QByteArray bytes = mark ? QByteArray("\xff\xfe") : QByteArray();
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        return bytes;
    };
    const QString text = QStringLiteral("[Settings]\r\nRefDesDelim=—\r\n");
    const QString notText = QStringLiteral("это не текст в кодировке UTF-8");
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"UTF-16 with its mark", utf16(text, true), notText},
        {"UTF-16 without a mark", utf16(text, false), notText},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n[Settings]\nRefDesDelim=x\n", 36), notText},
        {"no section", "RefDesDelim=\xe2\x80\x94\n; mine\n", QStringLiteral("в файле нет ни одного раздела")},
    };
    // Each case its own file: one rewritten in place within the same tick could pass for unchanged.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = "case" + QString::number(++number);
        const QString path = vb::settingsFilePath(app);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testing_support::putFile(path, c.bytes));
        const QString reason = vb::SettingsUnreadable(app);
        EXPECT_EQ(reason, "не удалось прочитать файл " + path + ": " + c.reason);
        EXPECT_EQ(vb::GetSetting(app, section_, "RefDesDelim", "-"), "-");
        for (const auto& write : {std::function<void()>([&] { vb::SaveSetting(app, section_, "RefDesDelim", "..."); }),
                                  std::function<void()>([&] { vb::DeleteSetting(app, section_); })}) {
            try {
                write();
                ADD_FAILURE() << "written";
            } catch (const vb::Error& error) {
                EXPECT_EQ(error.description(), reason);
            }
        }
        EXPECT_EQ(testing_support::fileBytes(path), c.bytes);
    }
    EXPECT_EQ(testing_support::folderEntries(QFileInfo(vb::settingsFilePath(app_)).path()),
              (QStringList{"case1.ini", "case2.ini", "case3.ini", "case4.ini"}));
}

// A settings file that is a pipe, or a link to a device that never ends, is neither waited on nor
// read without end: it gives the defaults, says why and is never written. A link to a regular
// file is read, and a save writes through it.
TEST_F(SettingsTest, APipeOrADeviceIsNeitherWaitedOnNorWritten) {
    const QString notFile = QStringLiteral("это не обычный файл");
    const QString real = dir_.filePath(QStringLiteral("real.ini"));
    ASSERT_TRUE(testing_support::putFile(real, "[Settings]\nRefDesDelim=x\n"));
    const struct {
        const char* name;
        std::function<bool(const QByteArray&)> make;
        QString reason;
    } cases[] = {
        {"a pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0644) == 0; }, notFile},
        {"a link to /dev/zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; },
         notFile},
        {"a link to /dev/urandom",
         [](const QByteArray& path) { return ::symlink("/dev/urandom", path.constData()) == 0; }, notFile},
        {"a link to a regular file",
         [&](const QByteArray& path) { return ::symlink(QFile::encodeName(real).constData(), path.constData()) == 0; },
         QString()},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = "device" + QString::number(++number);
        const QString path = vb::settingsFilePath(app);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(c.make(QFile::encodeName(path)));
        QElapsedTimer timer;
        timer.start();
        const QString reason = vb::SettingsUnreadable(app);
        EXPECT_EQ(reason, c.reason.isEmpty() ? QString() : "не удалось прочитать файл " + path + ": " + c.reason);
        EXPECT_EQ(vb::GetSetting(app, section_, "RefDesDelim", "-"), c.reason.isEmpty() ? "x" : "-");
        try {
            vb::SaveSetting(app, section_, "RefDesDelim", "y");
            EXPECT_TRUE(c.reason.isEmpty()) << "written";
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.description(), reason);
        }
        EXPECT_LT(timer.elapsed(), test::msBound(10000));
        EXPECT_TRUE(QFileInfo(path).isSymLink() || !QFileInfo(path).isFile()) << "the file itself stays";
    }
    EXPECT_EQ(testing_support::fileBytes(real), "[Settings]\nRefDesDelim=y\n");
}

// A file written by hand on Windows: its byte-order mark is passed over, and a save rewrites only
// the line of its key; comments, lines this reader passes over and each line's own end stay.
TEST_F(SettingsTest, ASaveRewritesOnlyTheLinesOfItsKeys) {
    const QByteArray mine = "\xef\xbb\xbf[Settings]\r\n"
                            "; chosen by hand\r\n"
                            "RefDesDelim=\xe2\x80\x94\r\n"
                            "LastLoadECAD=4\r\n"
                            "no value here\r\n"
                            "\r\n"
                            "[Other]\n"
                            "x=1";
    const auto replaced = [&](const QByteArray& before, const QByteArray& after) {
        return QByteArray(mine).replace(before, after);
    };
    const struct {
        const char* name;
        std::function<void(const QString& app)> change;
        QByteArray expected;
    } cases[] = {
        {"a stored key", [&](const QString& app) { vb::SaveSetting(app, section_, "LastLoadECAD", "1"); },
         replaced("ECAD=4", "ECAD=1")},
        {"a stored key in another letter case",
         [&](const QString& app) { vb::SaveSetting(app, section_, "lastloadecad", "5"); },
         replaced("ECAD=4", "ECAD=5")},
        {"a new key", [&](const QString& app) { vb::SaveSetting(app, section_, "Recent0", "/p/a b.PrjPcb"); },
         replaced("ECAD=4\r\n", "ECAD=4\r\nRecent0=/p/a b.PrjPcb\r\n")},
        {"a new key after a last line without its end",
         [&](const QString& app) { vb::SaveSetting(app, "other", "y", "2"); }, mine + "\ny=2\n"},
        {"a new section", [&](const QString& app) { vb::SaveSetting(app, "New", "k", "v"); },
         mine + "\n\n[New]\nk=v\n"},
        {"a deleted key", [&](const QString& app) { vb::DeleteSetting(app, section_, "refdesdelim"); },
         replaced("RefDesDelim=\xe2\x80\x94\r\n", "")},
        {"a deleted section", [&](const QString& app) { vb::DeleteSetting(app, section_); },
         replaced("RefDesDelim=\xe2\x80\x94\r\nLastLoadECAD=4\r\n", "")},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = "case" + QString::number(++number);
        const QString path = vb::settingsFilePath(app);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testing_support::putFile(path, mine));
        EXPECT_EQ(vb::GetAllSettings(app, section_),
                  (Pairs{{"RefDesDelim", QStringLiteral("—")}, {"LastLoadECAD", "4"}}));
        c.change(app);
        EXPECT_EQ(testing_support::fileBytes(path), c.expected);
    }
}

// Two processes saving at once, one key at a time and in batches: each write reads the file again
// under the folder's lock and applies only its own keys, so no key of either is lost, nor what the
// file held before.
TEST_F(SettingsTest, TwoProcessesSavingAtOnceLoseNoKey) {
    constexpr int kKeys = 200;
    const QString path = vb::settingsFilePath(app_);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray mine = "; mine\r\n[Settings]\r\nKeep=1\r\n";
    ASSERT_TRUE(testing_support::putFile(path, mine));
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const auto saver = [&](const QString& prefix, int perBatch) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::close(gate[1]);
        char go = 0;
        // Both start when the gate closes.
        if (::read(gate[0], &go, 1) != 0) ::_exit(2);
        try {
            for (int i = 0; i < kKeys; i += perBatch) {
                if (perBatch > 1) vb::BeginSettingsBatch();
                for (int j = i; j < i + perBatch; ++j)
                    save(prefix + QString::number(j), "/" + prefix + "/" + QString::number(j));
                if (perBatch > 1) vb::EndSettingsBatch();
            }
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    };
    const pid_t children[] = {saver("One", 1), saver("Batch", 10)};
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saver failed";
    }
    Pairs expected{{"Keep", "1"}};
    for (const char* prefix : {"One", "Batch"})
        for (int i = 0; i < kKeys; ++i)
            expected.append({prefix + QString::number(i), "/" + QString(prefix) + "/" + QString::number(i)});
    Pairs stored = vb::GetAllSettings(app_, section_);
    EXPECT_EQ(stored.size(), expected.size());
    std::sort(stored.begin(), stored.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(testing_support::fileBytes(path).startsWith(mine));
}

// Another writer's change is seen at the next read, even in the same second at the same size; a
// value stored again as it is writes nothing.
TEST_F(SettingsTest, AChangeOnDiskIsSeenAndAnUnchangedValueWritesNothing) {
    save("Recent0", "/a/one.PrjPcb");
    const QString path = vb::settingsFilePath(app_);
    const struct stat first = fileStat();
    EXPECT_EQ(setting("Recent0"), "/a/one.PrjPcb");

    QByteArray bytes = testing_support::fileBytes(path);
    bytes.replace("one", "two");
    ASSERT_TRUE(testing_support::putFile(path, bytes));
    // The other writer's file keeps the first one's size and whole seconds.
    timespec times[2] = {first.st_atim, {first.st_mtim.tv_sec, (first.st_mtim.tv_nsec + 1) % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(setting("Recent0"), "/a/two.PrjPcb");

    const struct stat before = fileStat();
    save("Recent0", "/a/two.PrjPcb");
    vb::DeleteSetting(app_, section_, "Missing");
    const struct stat after = fileStat();
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A batch's saves and deletes are read back at once and reach the file in one write at the end of
// the outermost batch; a write that fails there leaves the file as it was.
TEST_F(SettingsTest, ABatchWritesOnceWhenItEnds) {
    save("Keep", "1");
    const QString path = vb::settingsFilePath(app_);
    const QByteArray before = testing_support::fileBytes(path);
    const ino_t inode = fileStat().st_ino;

    vb::BeginSettingsBatch();
    vb::BeginSettingsBatch();
    for (int i = 0; i < 50; ++i)
        save("Path" + QString::number(i), "/p/" + QString::number(i));
    vb::DeleteSetting(app_, section_, "Keep");
    vb::EndSettingsBatch();
    EXPECT_EQ(setting("Path7"), "/p/7");
    EXPECT_EQ(setting("Keep", "gone"), "gone");
    EXPECT_EQ(fileStat().st_ino, inode) << "written before the outermost batch ended";
    EXPECT_EQ(testing_support::fileBytes(path), before);
    vb::EndSettingsBatch();
    const QByteArray written = testing_support::fileBytes(path);
    EXPECT_TRUE(written.contains("Path49=/p/49\n"));
    EXPECT_FALSE(written.contains("Keep"));

    vb::BeginSettingsBatch();
    save("Long", QString(4096, u'x'));
    {
        const testing_support::FileSizeLimit full(1024);
        EXPECT_THROW(vb::EndSettingsBatch(), vb::Error);
    }
    EXPECT_EQ(testing_support::fileBytes(path), written);
    EXPECT_EQ(setting("Long", "none"), "none");
    EXPECT_EQ(testing_support::folderEntries(QFileInfo(path).path()), QStringList{"zelt.ini"});
}

// A 10 MB line is parsed once, not at every read: a start-up's reads and a dialog's saves stay quick.
// The work is counted in the processor time the process takes, which a loaded machine hardly
// changes, where the clock would count the waits for a core.
TEST_F(SettingsTest, ALongLineIsParsedOnce) {
    save("Huge", QString(10 * 1024 * 1024, u'ж'));
    const std::clock_t start = std::clock();
    for (int i = 0; i < 200; ++i)
        setting("Key" + QString::number(i), "x");
    vb::BeginSettingsBatch();
    for (int i = 0; i < 50; ++i)
        save("Path" + QString::number(i), "/p");
    vb::EndSettingsBatch();
    EXPECT_LT((std::clock() - start) * 1000 / CLOCKS_PER_SEC, test::msBound(10000));
    EXPECT_EQ(setting("Huge").size(), 10 * 1024 * 1024);
}

} // namespace
