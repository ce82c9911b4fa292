// A workbook saved into a folder other users may write (a team share, not sticky): another user
// who puts a link at the save's temporary name at the moment its first bytes are written, or just
// before the rename, redirects no byte, and the save says what happened and where its bytes are.
#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/SyscallWatch.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::folderEntries;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As another user: the save's temporary (`temp`, or the one in `folder`) moved aside and a link to
// `victim` put at its name.
QString swapTemporary(const QString& folder, const QString& victim, QByteArray temp = {}) {
    return testing_support::inChild([=]() mutable {
        const QDir dir(folder);
        const QStringList temps = dir.entryList({QStringLiteral(".*.~*")}, QDir::Files | QDir::Hidden | QDir::System);
        if (temp.isEmpty() && temps.size() != 1) return QStringLiteral("temporaries: ") + temps.join(u',');
        if (temp.isEmpty()) temp = QFile::encodeName(dir.filePath(temps.front()));
        if (::rename(temp.constData(), QByteArray(temp + ".moved").constData()) != 0 ||
            ::symlink(QFile::encodeName(victim).constData(), temp.constData()) != 0)
            return QStringLiteral("no swap");
        return QStringLiteral("swapped");
    });
}

TEST(SharedFolder, ASwappedTemporaryRedirectsNoByteOfAWorkbook) {
    QTemporaryDir root;
    const QString share = root.filePath("share");
    const QString home = root.filePath("home");
    ASSERT_TRUE(QDir().mkpath(share) && QDir().mkpath(home));
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    const QString victim = home + "/private.txt";
    const QString target = share + "/Перечень.xlsx";
    const struct {
        const char* moment;
        bool oldFile;
        std::function<void(std::function<void(const QByteArray&)>)> arm;
    } cases[] = {
        {"the first bytes are written", false,
         [](auto step) { testing_support::beforeWritingFile([step] { step({}); }); }},
        {"the first bytes are written over an old book", true,
         [](auto step) { testing_support::beforeWritingFile([step] { step({}); }); }},
        {"the rename", true,
         [](auto step) {
             testing_support::beforeRename([step](const QByteArray& from, const QByteArray& to) {
                 if (!to.endsWith(".xlsx")) return false;
                 step(from);
                 return true;
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        for (const QString& name : QDir(share).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(share + u'/' + name);
        QFile::remove(victim);
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("private");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        QByteArray old;
        if (c.oldFile) {
            xl::Application app;
            app.Workbooks().Add().SaveAs(target);
            old = bytesOf(target);
        }
        xl::Application app;
        xl::Workbook& book = app.Workbooks().Add();
        book.ActiveSheet()->Range("A1").setValue(QStringLiteral("новое"));
        QString swapped;
        c.arm([&](const QByteArray& temp) { swapped = swapTemporary(share, victim, temp); });
        try {
            book.SaveAs(target);
            ADD_FAILURE() << "the swapped save said nothing";
        } catch (const vb::Error& e) {
            const QString kept = share + "/Перечень (новый).xlsx";
            const QString says = e.description();
            EXPECT_TRUE(
                says.startsWith(QStringLiteral("Не удалось записать файл %1: его временный файл %2/.Перечень.xlsx.~")
                                    .arg(target, share)))
                << says.toStdString();
            EXPECT_TRUE(says.contains(testing_support::runningAsRoot()
                                          ? QStringLiteral(" подменён файлом пользователя nobody.")
                                          : QStringLiteral(" подменён другим файлом.")))
                << says.toStdString();
            EXPECT_TRUE(says.endsWith(QStringLiteral(" Записанное сохранено в файле %1.").arg(kept)))
                << says.toStdString();
            xl::Application again;
            EXPECT_EQ(again.Workbooks().Open(kept).ActiveSheet()->Range("A1").Value(),
                      xl::Value(QStringLiteral("новое")))
                << "the bytes written are kept whole";
        }
        EXPECT_EQ(swapped, "swapped");
        EXPECT_EQ(bytesOf(victim), "private") << "nothing outside the folder is written";
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), c.oldFile ? 0 : -1);
        if (c.oldFile) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(bytesOf(target), old) << "the target is the old book";
        }
    }
    testing_support::beforeWritingFile(nullptr);
    testing_support::beforeRename(nullptr);
}

} // namespace
