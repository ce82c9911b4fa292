#include "platform/vb/VbTextFile.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(VbTextFile, Windows1251RoundTripKeepsEachLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // "Резистор" and "ёмкость" in windows-1251.
    const QByteArray resistor("\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0");
    const QByteArray capacity("\xB8\xEC\xEA\xEE\xF1\xF2\xFC");
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        const QByteArray original = resistor + end + end + capacity + end;
        putBytes(path, original);
        const vb::TextFile file = vb::TextFile::read(path);
        EXPECT_EQ(file.lines, (QStringList{QStringLiteral("Резистор"), QString(), QStringLiteral("ёмкость")}));
        EXPECT_EQ(file.lineEnd, QString::fromLatin1(end));
        file.write(path);
        EXPECT_EQ(fileBytes(path), original);
    }
}

TEST(VbTextFile, LastLineWithoutEndAndUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.txt"));
    putBytes(path, "\xEF\xBB\xBF" + QStringLiteral("Ёж\r\nКот").toUtf8());
    vb::TextFile file = vb::TextFile::read(path, vb::Encoding::Utf8);
    EXPECT_EQ(file.lines, (QStringList{QStringLiteral("Ёж"), QStringLiteral("Кот")}));
    EXPECT_FALSE(file.endsWithLineEnd);
    file.lines.append(QStringLiteral("€"));
    file.write(path);
    EXPECT_EQ(fileBytes(path), QStringLiteral("Ёж\r\nКот\r\n€").toUtf8());
    // The euro sign exists in windows-1251; a character the code page lacks becomes "?".
    EXPECT_EQ(vb::encode(QStringLiteral("€✓Я"), vb::Encoding::Windows1251), QByteArray("\x88?\xDF"));
    EXPECT_EQ(vb::splitLines(QString()), QStringList());
}

TEST(VbTextFile, FailuresRaiseErrorsAndKeepTheOldFile) {
    QTemporaryDir dir;
    const auto errorOf = [](auto&& call) -> long {
        try {
            call();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { vb::TextFile::read(dir.filePath(QStringLiteral("none.txt"))); }), vb::errFileNotFound);
    EXPECT_EQ(errorOf([&] { vb::TextFile::read(dir.path()); }), vb::errPermissionDenied);
    vb::TextFile file;
    file.lines = {QStringLiteral("x")};
    EXPECT_EQ(errorOf([&] { file.write(dir.filePath(QStringLiteral("no/such/x.txt"))); }), vb::errPathNotFound);
    // A folder in the way makes the write fail before anything is replaced.
    EXPECT_EQ(errorOf([&] { file.write(dir.path()); }), vb::errPermissionDenied);
}

TEST(VbClock, TestsFixTheTime) {
    const QDateTime fixed(QDate(2025, 1, 2), QTime(3, 4, 5));
    vb::setNow(fixed);
    EXPECT_EQ(vb::Now(), fixed);
    EXPECT_EQ(vb::Date(), QDate(2025, 1, 2));
    vb::resetNow();
    EXPECT_GT(vb::Now().date().year(), 2024);
}

} // namespace
