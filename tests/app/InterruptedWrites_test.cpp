// Every file the program rewrites survives a write that fails half-way (a full disk, simulated by a
// file size limit), and a database unit of statements cut off part-way leaves the data as it was.
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "platform/excel/xl.h"
#include "platform/settings/Settings.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// While it lives, no file of the process may grow past `bytes`: a write beyond fails as on a
// full disk (the signal the kernel sends for it is ignored, so the write just fails).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString errorText(const std::function<void()>& write) {
    try {
        write();
    } catch (const vb::Error& e) {
        return e.description();
    }
    return {};
}

constexpr rlim_t Limit = 4096;

TEST(InterruptedWrites, AFailedWriteKeepsTheOldFileAndSaysWhichFile) {
    QTemporaryDir dir;
    const QString bookPath = dir.filePath(QStringLiteral("книга.xlsx"));
    const QString textPath = dir.filePath(QStringLiteral("Top.SchDoc"));
    const QString big(20000, QLatin1Char('x'));

    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.ActiveSheet()->Range(QStringLiteral("A1")).setValue(QStringLiteral("старое"));
    book.SaveAs(bookPath);
    vb::TextFile text;
    text.lines = {QStringLiteral("|RECORD=1")};
    text.write(textPath);
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("старое"));
    const QString settingsPath = vb::settingsFilePath(QStringLiteral("zelt"));

    const QStringList paths{bookPath, textPath, settingsPath};
    QList<QByteArray> before;
    for (const QString& path : paths)
        before << readAll(path);

    // Random-looking cell texts keep the compressed workbook larger than the limit.
    for (int r = 1; r <= 2000; ++r)
        book.ActiveSheet()->Cells(r, 1).setValue(QString::number(r * 7919ull * 104729ull, 36) + big.left(r % 50));
    text.lines = QStringList(400, big.left(60));
    const struct {
        QString path;
        std::function<void()> write;
    } writes[] = {
        {bookPath, [&] { book.Save(); }},
        {textPath, [&] { text.write(textPath); }},
        {settingsPath,
         [&] { vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Main"), QStringLiteral("Key"), big); }},
    };
    {
        FileSizeLimit full(Limit);
        for (const auto& w : writes)
            EXPECT_TRUE(errorText(w.write).contains(w.path)) << w.path.toStdString();
    }
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(readAll(paths[i]), before[i]) << paths[i].toStdString();
    EXPECT_EQ(vb::GetSetting(QStringLiteral("zelt"), QStringLiteral("Main"), QStringLiteral("Key")),
              QStringLiteral("старое"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("Top.SchDoc"), QStringLiteral("книга.xlsx")}))
        << "no temporary file is left";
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
