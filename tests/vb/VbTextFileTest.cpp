#include "platform/vb/VbTextFile.h"
#include "common/TimeBound.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_EQ(fileBytes(path), "\xEF\xBB\xBF" + QStringLiteral("Ёж\r\nКот\r\n€").toUtf8());
    // The euro sign exists in windows-1251; a character the code page lacks becomes "?".
    EXPECT_EQ(vb::encode(QStringLiteral("€✓Я"), vb::Encoding::Windows1251), QByteArray("\x88?\xDF"));
    EXPECT_EQ(vb::splitLines(QString()), QStringList());
}

// A file read and written back keeps every line whose text did not change byte for byte, its own
// line end and the byte-order mark with it; a changed or added line is written in the file's own
// encoding, which the mark decides.
TEST(VbTextFile, UntouchedLinesKeepTheirBytesAndEditsTheFilesEncoding) {
    struct Case {
        const char* name;
        QByteArray original;
        vb::Encoding readAs;
        std::function<void(QStringList&)> edit;
        QByteArray written;
    };
    const QByteArray mark("\xEF\xBB\xBF");
    const Case cases[] = {
        {"mixed line ends, the middle line changed", "a\r\n\xE1\nc\r\nd\r", vb::Encoding::Windows1251,
         [](QStringList& l) { l[1] = QStringLiteral("в"); }, "a\r\n\xE2\nc\r\nd\r"},
        {"a line removed, one added", "h\r\n1\n2\r\n3\n", vb::Encoding::Windows1251,
         [](QStringList& l) {
             l.removeAt(1);
             l << QStringLiteral("4");
         },
         "h\r\n2\r\n3\n4\r\n"},
        {"changed lines among equal ones", "x\n\r\nx\r\n\nx\n", vb::Encoding::Windows1251,
         [](QStringList& l) { l[2] = QStringLiteral("y"); }, "x\n\r\ny\r\n\nx\n"},
        {"a byte the code page lacks, untouched", "\x98\r\nz\r\n", vb::Encoding::Windows1251,
         [](QStringList& l) { l[1] = QStringLiteral("y"); }, "\x98\r\ny\r\n"},
        {"the mark read as windows-1251", mark + QStringLiteral("x\r\nЯ\n").toUtf8(), vb::Encoding::Windows1251,
         [](QStringList& l) { l[0] = QStringLiteral("Ж"); }, mark + QStringLiteral("Ж\r\nЯ\n").toUtf8()},
        {"the mark read as UTF-8, a line added after the last", mark + "x\ny", vb::Encoding::Utf8,
         [](QStringList& l) { l << QStringLiteral("ё"); }, mark + QStringLiteral("x\ny\nё").toUtf8()},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(path, c.original);
        vb::TextFile file = vb::TextFile::read(path, c.readAs);
        EXPECT_EQ(file.bytes(), c.original);
        c.edit(file.lines);
        file.write(path);
        EXPECT_EQ(fileBytes(path), c.written);
    }
}

// A file far longer than one piece of the reader's decoding reads line for line as it was written,
// wherever a piece ends: in a CR LF, inside a character of two, three or four bytes, or inside a
// line longer than a piece.
TEST(VbTextFile, LongFileReadsTheSameWhereverItsPiecesEnd) {
    struct Case {
        const char* name;
        vb::Encoding encoding;
        QByteArray mark;
        QStringList letters;
    };
    const Case cases[] = {
        {"windows-1251", vb::Encoding::Windows1251, {}, {"a", "Ж", "ё"}},
        {"UTF-8 with its mark", vb::Encoding::Utf8, "\xEF\xBB\xBF", {"a", "Ж", "€", "😀"}},
    };
    const QStringList ends{"\r\n", "\r", "\n"};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        QByteArray bytes = c.mark;
        for (int i = 0; bytes.size() < 400000; ++i) {
            // First lines of one letter and CR LF, three bytes whose CR falls on every offset in turn;
            // then lines of every kind of letter and end, now and then one of several pieces.
            const bool run = i < 30000;
            const int length = run ? 1 : i % 997 == 0 ? 40000 : 1 + i % 13;
            QString line;
            for (int k = 0; k < length; ++k)
                line += c.letters[run ? 0 : (i + k) % c.letters.size()];
            lines << line;
            bytes += vb::encode(line + ends[run ? 0 : i % ends.size()], c.encoding);
        }
        putBytes(path, bytes);
        const vb::TextFile file = vb::TextFile::read(path, c.encoding);
        ASSERT_EQ(file.lines.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            ASSERT_EQ(file.lines[i], lines[i]) << "line " << i;
        EXPECT_EQ(file.lineEnd, QStringLiteral("\r\n"));
        EXPECT_TRUE(file.endsWithLineEnd);
        EXPECT_EQ(file.bytes(), bytes);
    }
}

// A file of records that end with CR LF keeps a lone LF or CR inside a record as its text, reads
// it back as written and, one record changed, writes every other byte as it was. A file whose
// first line ends otherwise is split at every line end.
TEST(VbTextFile, RecordsEndAtCrLfWhereTheFileDoes) {
    struct Case {
        const char* name;
        QByteArray original;
        QStringList lines;
        bool endsWithLineEnd;
        QByteArray firstChanged; // the bytes with line 1 changed to "y"
    };
    const Case cases[] = {
        {"a lone LF and a lone CR inside records",
         "h\r\na\nb|c\r\nd\re\r\n",
         {"h", "a\nb|c", "d\re"},
         true,
         "h\r\ny\r\nd\re\r\n"},
        {"an LF before the record's end, a CR before the next",
         "h\r\nx\n\r\n\ry\r\n",
         {"h", "x\n", "\ry"},
         true,
         "h\r\ny\r\n\ry\r\n"},
        {"a last record without its end, a CR ending the file", "h\r\nx\r", {"h", "x\r"}, false, "h\r\ny"},
        {"first line ended by LF: every line end splits",
         "h\na\r\nb\rc\n",
         {"h", "a", "b", "c"},
         true,
         "h\ny\r\nb\rc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::TextFile file = vb::TextFile::fromBytes(c.original, vb::Encoding::Windows1251, vb::Breaks::Records);
        EXPECT_EQ(file.lines, c.lines);
        EXPECT_EQ(file.endsWithLineEnd, c.endsWithLineEnd);
        EXPECT_EQ(file.bytes(), c.original);
        file.lines[1] = QStringLiteral("y");
        EXPECT_EQ(file.bytes(), c.firstChanged);
    }

    // Wherever the reader's pieces part: a lone CR, the CR of a CR LF, a lone LF and a CR before a
    // CR LF each standing last in a piece.
    const QList<QByteArray> specials{"\rz", "\r\n", "\nz", "\r\r\n"};
    QByteArray bytes = "h\r\n";
    QStringList lines{"h"};
    constexpr qsizetype kPiece = 16 * 1024;
    for (const QByteArray& special : specials) {
        const qsizetype at = (bytes.size() / kPiece + 1) * kPiece - 1;
        QByteArray record = QByteArray(at - bytes.size(), 'f') + special;
        if (!record.endsWith("\r\n")) record += "\r\n";
        bytes += record;
        lines << QString::fromLatin1(record.chopped(2));
    }
    const vb::TextFile file = vb::TextFile::fromBytes(bytes, vb::Encoding::Windows1251, vb::Breaks::Records);
    EXPECT_EQ(file.lines, lines);
    EXPECT_EQ(file.bytes(), bytes);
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

// A sheet or list that is a pipe (a tar archive carries one), a link to a device that never ends, or
// a folder is refused at once with its name and why; a link to a regular file reads as the file.
TEST(VbTextFile, OnlyARegularFileIsReadAndNothingWaits) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("Top.SchDoc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString zero = dir.filePath(QStringLiteral("Power.SchDoc"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    putBytes(real, "a\r\nb\r\n");
    const QString linked = dir.filePath(QStringLiteral("Channel.SchDoc"));
    ASSERT_TRUE(QFile::link(real, linked));
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : {pipe, zero, dir.path()}) {
        try {
            vb::TextFile::read(path);
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errPermissionDenied);
            EXPECT_EQ(e.description(), QStringLiteral("Не удалось прочитать файл %1: %2")
                                           .arg(path, path == dir.path() ? QStringLiteral("на месте файла папка")
                                                                         : QStringLiteral("это не обычный файл")));
        }
    }
    EXPECT_LT(timer.elapsed(), test::msBound(10000));
    EXPECT_EQ(vb::TextFile::read(linked).lines, QStringList({"a", "b"}));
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
