// Text files as lines: the three line ends, the one-byte code page and writing back.
#include "core/Sorting_textfiles.h"
#include "platform/error/VbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TextLinesTest : public ::testing::Test {
protected:
    QString file(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(count++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(TextLinesTest, ReadsEveryLineEnd) {
    const std::pair<QByteArray, QStringList> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\nb\rc", {"a", "", "b", "c"}},
        {"\xd0\xe5\xe7\xe8\xf1\xf2\xee\xf0\r\n", {"Резистор"}},
        {"", {}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(Sorting::ReadTextLines(file(bytes)), lines) << bytes.toStdString();
}

TEST_F(TextLinesTest, WritesCrLfInTheOneByteForm) {
    const QString path = dir.filePath("out.txt");
    Sorting::WriteTextLines(path, {"Резистор", "R1"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xd0\xe5\xe7\xe8\xf1\xf2\xee\xf0\r\nR1\r\n"));
    EXPECT_EQ(Sorting::ReadTextLines(path), QStringList({"Резистор", "R1"}));
    Sorting::WriteTextLines(path, {"new"});
    EXPECT_EQ(Sorting::ReadTextLines(path), QStringList{"new"});
}

TEST_F(TextLinesTest, MissingFiles) {
    EXPECT_TRUE(Sorting::CanOpenFile(file("x")));
    EXPECT_FALSE(Sorting::CanOpenFile(dir.filePath("missing.txt")));
    EXPECT_THROW(Sorting::ReadTextLines(dir.filePath("missing.txt")), vb::Error);
    EXPECT_THROW(Sorting::WriteTextLines(dir.filePath("no/such/folder.txt"), {"a"}), vb::Error);
}

} // namespace
