/*
 * Checks how a text file is decoded for a given character set, and that progress text reaches its
 * label only when there is one.
 */
#include "core/Progress.h"
#include "import/WorkWithPC.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReadTextFile, CharacterSetOfTheReading) {
    QTemporaryDir dir;
    const QString ffn = dir.path() + "/t.txt";
    QFile file(ffn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("Лист").toUtf8());
    file.close();

    EXPECT_EQ(WorkWithPC::ReadTextFile(ffn, "UTF-8"), "Лист");
    // The expected text is the UTF-8 bytes of "Лист" read one by one as Windows-1251, which an
    // empty or blank character set name selects.
    const QString ansi = QString::fromUtf8("\xd0\x9b\xd0\xb8\xd1\x81\xd1\x82").isEmpty() ? QString() : "Р›РёСЃС‚";
    EXPECT_EQ(WorkWithPC::ReadTextFile(ffn, ""), ansi);
    EXPECT_EQ(WorkWithPC::ReadTextFile(ffn, " "), ansi);
    EXPECT_EQ(WorkWithPC::ReadTextFile(dir.path() + "/missing.txt", "UTF-8"), "");
    // An unknown character set gives an empty text, as a missing file does.
    EXPECT_EQ(WorkWithPC::ReadTextFile(ffn, "no-such-charset"), "");
}

TEST(ShowProgress, LabelGetsTheTextAndNoLabelDoesNothing) {
    QString shown;
    Progress::Show([&](const QString& t) { shown = t; }, "Загрузка");
    EXPECT_EQ(shown, "Загрузка");
    Progress::Show({}, "x");
}

} // namespace
