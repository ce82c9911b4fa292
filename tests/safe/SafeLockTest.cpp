// The lock that keeps two writers of a folder apart, as a stopped writer, a dead one and a network
// folder without locks meet it: one wait of a few seconds for a whole write, then the write or a
// refusal that says why; a lock file where the folder cannot be locked, gone after the write; a dead
// writer's lock file taken over with a notice.
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/safe/SafeFolder.h"

#include "common/FullDisk.h"
#include "common/SyscallWatch.h"
#include "common/TimeBound.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testing_support;

QString errorOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const vb::Error& e) {
        return e.description();
    }
    return {};
}

QByteArray host() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A refused write waits five seconds: ten times that is a hang.
constexpr int kRefusalHangGuard = 50000;

// The notices the writes show while it lives.
struct Notices {
    Notices() {
        vb::writeNotice = [this](const QString& notice) { shown << notice; };
    }
    ~Notices() { vb::writeNotice = nullptr; }
    QStringList shown;
};

// A writer that holds `folder` locked and then stops, as a process the user suspended. It is ended
// (killed and reaped) once: a second kill could reach whatever process took its number over.
class StoppedHolder {
public:
    explicit StoppedHolder(const QString& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            vb::safe::WriteLocking locking;
            const vb::safe::FolderLock lock(folder, vb::safe::FolderLock::Mode::Exclusive, locking);
            if (!lock.held() || ::write(ready[1], "r", 1) != 1) ::_exit(2);
            // The system sends SIGHUP and SIGCONT to a stopped process whose group is left
            // without a parent outside it; the holder stays stopped, and holding, through both.
            ::signal(SIGHUP, SIG_IGN);
            for (;;)
                ::raise(SIGSTOP);
        }
        ::close(ready[1]);
        char r = 0;
        const bool held = pid_ > 0 && ::read(ready[0], &r, 1) == 1;
        ::close(ready[0]);
        int status = 0;
        if (!held || ::waitpid(pid_, &status, WUNTRACED) != pid_ || !WIFSTOPPED(status)) end();
    }
    ~StoppedHolder() { end(); }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    // The holder's process id while it lives, else -1.
    pid_t pid() const { return pid_; }
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// A writer stopped while it holds the folder: a write of six files, and a workbook, wait a few
// seconds in all and are refused, saying who holds the folder where its lock file tells; once the
// holder is killed, the next write goes through, taking a dead writer's lock file over with a notice.
TEST(SafeLock, AStoppedHolderRefusesTheWholeWriteWithinSeconds) {
    const struct {
        const char* name;
        std::optional<int> refused;
    } cases[] = {
        {"the folder's own lock", std::nullopt},
        {"a lock file on a folder without locks", ENOLCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::optional<RefusedLocks> network;
        if (c.refused) network.emplace(*c.refused, false);
        QList<vb::FileBytes> files;
        for (int i = 1; i <= 6; ++i)
            files.append({dir.filePath(QStringLiteral("Sheet%1.SchDoc").arg(i)), "new"});
        StoppedHolder holder(dir.path());
        ASSERT_GT(holder.pid(), 0);
        const QStringList entries = folderEntries(dir.path());
        const QString heldBy =
            c.refused
                ? QStringLiteral(" (компьютер %1, процесс %2, с ").arg(QString::fromUtf8(host())).arg(holder.pid())
                : QString();
        const QString refusal = QStringLiteral("Не удалось записать файл %1: папку %2 не удалось заблокировать от "
                                               "одновременной записи: её держит другая запись")
                                    .arg(files[0].path, dir.path()) +
                                heldBy;

        // The writer waits its five seconds of pauses, which a loaded machine only stretches; the
        // upper bounds guard a hang alone.
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(errorOf([&] { vb::writeFiles(files); }).startsWith(refusal));
        EXPECT_GT(timer.elapsed(), 4000);
        EXPECT_LT(timer.elapsed(), test::msBound(kRefusalHangGuard));
        if (!c.refused) {
            const QString book = dir.filePath(QStringLiteral("Перечень.xlsx"));
            timer.restart();
            EXPECT_TRUE(errorOf([&] {
                            vb::writeFile(book, "book");
                        }).startsWith(QStringLiteral("Не удалось записать файл %1: папку").arg(book)));
            EXPECT_LT(timer.elapsed(), test::msBound(kRefusalHangGuard));
        }
        EXPECT_EQ(folderEntries(dir.path()), entries);

        // Written at all shows the dead writer's lock taken over: a live one's refuses.
        holder.end();
        Notices notices;
        vb::writeFiles(files);
        EXPECT_EQ(fileBytes(files[5].path), "new");
        EXPECT_EQ(folderEntries(dir.path()).filter(QStringLiteral(".~")), QStringList());
        if (c.refused) {
            ASSERT_EQ(notices.shown.size(), 1);
            EXPECT_TRUE(notices.shown[0].startsWith(
                QStringLiteral("Папку %1 держала запись, которая не завершилась%2").arg(dir.path(), heldBy)))
                << notices.shown[0].toStdString();
        } else {
            EXPECT_EQ(notices.shown, QStringList());
        }
    }
}

// A folder whose system refuses the folder's lock (a network folder: EBADF where only files opened
// for writing lock, ENOLCK or EOPNOTSUPP without a lock service) is written under a lock file of the
// program's that names this process while the renames run and is gone after. Another computer's
// lock file is waited for while fresh and taken over once it is older than any write.
TEST(SafeLock, AFolderWithoutLocksIsWrittenUnderALockFile) {
    const struct {
        const char* name;
        int error;
        bool foldersOnly;
    } refusals[] = {
        {"EBADF", EBADF, true},
        {"ENOLCK", ENOLCK, false},
        {"EOPNOTSUPP", EOPNOTSUPP, false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        QTemporaryDir dir;
        const RefusedLocks network(r.error, r.foldersOnly);
        const QString a = dir.filePath(QStringLiteral("Top.SchDoc"));
        const QString b = dir.filePath(QStringLiteral("Amplifier.PrjPcb"));
        ASSERT_TRUE(putFile(a, "old a"));
        QByteArray during;
        vb::writeFiles(vb::FileSet{{{a, "new a"}, {b, "new b"}}, {}, [&] {
                                       during = fileBytes(dir.filePath(QStringLiteral(".zelt.~lock")));
                                   }});
        EXPECT_TRUE(during.startsWith(host() + '\n' + QByteArray::number(::getpid()) + '\n')) << during.constData();
        EXPECT_EQ(fileBytes(a) + fileBytes(b), "new anew b");
        EXPECT_EQ(folderEntries(dir.path()), QStringList({"Amplifier.PrjPcb", "Top.SchDoc"}));
    }

    QTemporaryDir dir;
    const RefusedLocks network(ENOLCK, false);
    const QString lockFile = dir.filePath(QStringLiteral(".zelt.~lock"));
    const QString book = dir.filePath(QStringLiteral("Перечень.xlsx"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(putFile(lockFile, "elsewhere\n4242\n" + QByteArray::number(now) + '\n'));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(errorOf([&] { vb::writeFile(book, "book"); })
                    .endsWith(QStringLiteral("её держит другая запись (компьютер elsewhere, процесс 4242, с %1)")
                                  .arg(QDateTime::fromSecsSinceEpoch(now).toString("dd.MM.yyyy H:mm:ss"))));
    EXPECT_LT(timer.elapsed(), test::msBound(kRefusalHangGuard));
    EXPECT_EQ(folderEntries(dir.path()), QStringList({".zelt.~lock"}));

    const timespec old[2] = {{now - 600, 0}, {now - 600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lockFile).constData(), old, 0), 0);
    Notices notices;
    vb::writeFile(book, "book");
    EXPECT_EQ(fileBytes(book), "book");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"Перечень.xlsx"}));
    ASSERT_EQ(notices.shown.size(), 1);
    EXPECT_TRUE(notices.shown[0].contains(QStringLiteral("компьютер elsewhere, процесс 4242")));
}

// Whatever a file, folder or lock call fails with is said in words, never as a bare number.
TEST(SafeLock, EveryReasonIsSaidInWords) {
    for (const int error : {EACCES, EBADF,  EBUSY,     EDQUOT,  EEXIST,       EFBIG,  EINTR,      EINVAL,    EIO,
                            EISDIR, ELOOP,  EMFILE,    EMLINK,  ENAMETOOLONG, ENFILE, ENODEV,     ENOENT,    ENOLCK,
                            ENOMEM, ENOSPC, ENOSYS,    ENOTDIR, ENOTEMPTY,    ENXIO,  EOPNOTSUPP, EOVERFLOW, EPERM,
                            EROFS,  ESTALE, ETIMEDOUT, ETXTBSY, EWOULDBLOCK,  EXDEV,  ENOTCONN,   EREMOTEIO})
        EXPECT_FALSE(vb::fileErrorText(error).contains(QRegularExpression(QStringLiteral("[0-9]"))))
            << error << ": " << vb::fileErrorText(error).toStdString();
}

} // namespace
