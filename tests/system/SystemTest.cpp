/*
 * Runs the operating-system helpers against real objects: temporary folders, a FIFO, a device,
 * lock files and the clipboard. The file tests build their own folder tree, which QTemporaryDir
 * removes at the end, and compare the helpers' answers with tables of cases. The instance-lock
 * tests work on names made from the process ID, and one of them forks so that a crippling resource
 * limit stays out of the test process.
 */
#include "platform/system/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(System, NamesAreKnown) {
    EXPECT_FALSE(sys::userName().isEmpty());
    EXPECT_FALSE(sys::computerName().isEmpty());
}

TEST(System, SecondInstanceIsRefusedUntilTheFirstEnds) {
    // The process ID keeps test runs going on at the same time from contending for one lock.
    const QString app = QStringLiteral("zelt-test-%1").arg(QCoreApplication::applicationPid());
    using Outcome = sys::SingleInstance::Outcome;
    // Held by pointer so that reset() can end the first instance while the second is still alive.
    auto first = std::make_unique<sys::SingleInstance>(app);
    EXPECT_EQ(first->acquire(), Outcome::Taken);
    // Asking again while already holding the lock is still Taken, not HeldByAnother.
    EXPECT_EQ(first->acquire(), Outcome::Taken);
    sys::SingleInstance second(app);
    // Both objects live in one process, so the lock belongs to the object and not to the process.
    // The refusal leaves the second object usable: the same one succeeds after the reset.
    EXPECT_EQ(second.acquire(), Outcome::HeldByAnother);
    first.reset();
    EXPECT_EQ(second.acquire(), Outcome::Taken);
}

// A runtime folder on a full disk: the lock cannot be written, which is not another instance, and
// no half-made lock stays to block the next start.
TEST(System, ALockThatCannotBeWrittenIsNoOtherInstance) {
    const QString app = QStringLiteral("zelt-full-%1").arg(QCoreApplication::applicationPid());
    // The limit set below has a hard value of 0, which an unprivileged process cannot raise again,
    // so it is spent on a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignored, it
        // lets the write fail with an error that acquire() can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        sys::SingleInstance lock(app);
        // The outcome travels as the exit status. _exit runs no destructors, so a lock file
        // missing afterwards was cleared by acquire() itself and not by the object's end.
        _exit(int(lock.acquire()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(sys::SingleInstance::Outcome::CannotCreate));
    sys::SingleInstance lock(app);
    // Checked before the parent's own acquire(), which can itself put a file at this path.
    EXPECT_FALSE(QFileInfo::exists(lock.path()));
    EXPECT_EQ(lock.acquire(), sys::SingleInstance::Outcome::Taken);
}

TEST(System, FileTestsFindHiddenFilesAndNotFolders) {
    QTemporaryDir dir;
    const QString hidden = dir.filePath(QStringLiteral(".скрытый.txt"));
    QFile file(hidden);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = dir.filePath(QStringLiteral("папка"));
    ASSERT_TRUE(QDir().mkdir(folder));

    EXPECT_TRUE(sys::fileExists(hidden));
    EXPECT_FALSE(sys::fileExists(folder));
    EXPECT_FALSE(sys::fileExists(dir.filePath(QStringLiteral("нет.txt"))));
    EXPECT_FALSE(sys::fileExists(QString()));
    EXPECT_TRUE(sys::folderExists(folder));
    EXPECT_FALSE(sys::folderExists(hidden));
    EXPECT_TRUE(sys::shellOpen(hidden)); // ZELT_NO_OPEN: nothing is opened
}

// What stands at a name instead of a file is named as what it is; a file, or nothing at all, is
// no such case.
TEST(System, WhatIsNoFileIsNamedAsWhatItIs) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("лист.SchDoc"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const QString fifo = dir.filePath(QStringLiteral("канал"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test; its
    // kind has to be found without one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {file, {}},
        {dir.filePath(QStringLiteral("нет.SchDoc")), {}},
        {dir.path(), QStringLiteral("Это папка, а не файл: ") + dir.path()},
        {fifo, QStringLiteral("Это канал (FIFO), а не файл: ") + fifo},
        {QStringLiteral("/dev/null"), QStringLiteral("Это устройство, а не файл: /dev/null")},
    };
    // An empty text means no complaint, which covers both the regular file and the missing one.
    for (const auto& c : cases)
        EXPECT_EQ(sys::notAFile(c.path), c.said) << c.path.toStdString();
}

TEST(System, FileNamePartKeepsNoSeparatorOrForbiddenCharacter) {
    // Each forbidden character becomes one underscore and the dots stay: the two slashes of
    // "../../etc" give ".._.._etc". A control character such as the tab counts as forbidden too.
    const std::pair<const char*, const char*> cases[] = {
        {"Иванов", "Иванов"},
        {"../../etc", ".._.._etc"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there", "tab_here"},
        {"", ""},
    };
    for (const auto& [text, part] : cases)
        EXPECT_EQ(sys::fileNamePart(QString::fromUtf8(text)), QString::fromUtf8(part)) << text;
}

TEST(System, FindFileCaseBlindFindsTheOneMatchInItsFolder) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("Листы")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("Two")));
    // Names written on a Mac: "й" and "ё" as a letter and its mark.
    const auto decomposed = [](const char* name) {
        // Form D splits "й" into "и" and a combining breve, so the name looks the same but differs
        // in its bytes from the composed one.
        return QString::fromUtf8(name).normalized(QString::NormalizationForm_D);
    };
    ASSERT_TRUE(QDir().mkpath(root + decomposed("Ёлка")));
    // "Two/a.txt" and "Two/A.TXT" are separate files only on a case-sensitive file system, which
    // the ambiguous case needs. "Шёлк.SchDoc" stays composed so that a decomposed request can be
    // tried against it.
    for (const QString& name : {QStringLiteral("Power.SchDoc"), QStringLiteral("Листы/Схема.SchDoc"),
                                QStringLiteral("Two/a.txt"), QStringLiteral("Two/A.TXT"), decomposed("Входной.SchDoc"),
                                decomposed("Ёлка/Шёлк.SchDoc"), QStringLiteral("Шёлк.SchDoc")}) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An exact name wins over ambiguity: "two/a.txt" finds "Two/a.txt" although "A.TXT" matches as
    // well, while "two/A.txt" equals neither and finds nothing.
    const struct {
        QString asked;
        QString found; // empty: nothing found
    } cases[] = {
        {"Power.SchDoc", "Power.SchDoc"},
        {"power.schdoc", "Power.SchDoc"},
        {"POWER.SCHDOC", "Power.SchDoc"},
        {"листы/СХЕМА.schdoc", "Листы/Схема.SchDoc"},
        {"Листы/Схема.SchDoc", "Листы/Схема.SchDoc"},
        {"two/A.txt", {}}, // the folder is found, the name matches twice
        {"two/a.txt", "Two/a.txt"},
        {"Листы/нет.SchDoc", {}},
        {"нет/Схема.SchDoc", {}},
        {"входной.schdoc", decomposed("Входной.SchDoc")},
        {"ёлка/шёлк.SchDoc", decomposed("Ёлка/Шёлк.SchDoc")},
        {decomposed("шёлк.schdoc"), "Шёлк.SchDoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        // The result must carry the spelling on disk, not the one asked for, so the expected path
        // is built from the found name.
        const QString expected = c.found.isEmpty() ? QString() : root + c.found;
        EXPECT_EQ(sys::findFileCaseBlind(root + c.asked), expected);
    }
    EXPECT_EQ(sys::findFileCaseBlind(QString()), QString());
}

TEST(System, ClipboardReadsBackWhatWasPut) {
    sys::setClipboardText(QStringLiteral("C1, C2 — 0,1 мкФ"));
    EXPECT_EQ(sys::clipboardText(), QStringLiteral("C1, C2 — 0,1 мкФ"));
}

} // namespace
