// clsFunc on file and folder names: common folder path, change numbers, folder and file tests.
#include "core/clsFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommonPath, FoldersAndRemainders) {
    struct Row {
        const char* ffn1;
        const char* ffn2;
        bool spaces;
        const char* common;
        const char* end1;
        const char* end2;
    };
    const Row rows[] = {
        {"/A/B/x.txt", "/A/C/y.txt", false, " / A / ", "/B/x.txt", "/C/y.txt"},
        {"/A/B/x.txt", "/A/C/y.txt", true, " / A / ", " / B / x.txt", " / C / y.txt"},
        {"/A/x.txt", "/A/y.txt", false, " / A / ", "/x.txt", "/y.txt"},
        {"/A/b/x.txt", "/A/B/x.txt", false, " / A / ", "/b/x.txt", "/B/x.txt"},
        {"/home/u/x/home/u/a.txt", "/home/u/y/home/users.txt", false, " / home / u / ", "/x/home/u/a.txt",
         "/y/home/users.txt"},
        {"A/x.txt", "B/x.txt", false, " / ", "A/x.txt", "B/x.txt"},
        {"", "/A/x.txt", false, "", "", "/A/x.txt"},
        {"/A/x.txt", "", false, "", "/A/x.txt", ""},
    };
    clsFunc func;
    for (const Row& r : rows) {
        QString end1 = "old", end2 = "old";
        EXPECT_EQ(func.CommonPath(r.ffn1, r.ffn2, end1, end2, r.spaces), QString::fromUtf8(r.common)) << r.ffn1;
        EXPECT_EQ(end1, QString::fromUtf8(r.end1)) << r.ffn1;
        EXPECT_EQ(end2, QString::fromUtf8(r.end2)) << r.ffn1;
    }
}

TEST(IzmFromFFN, ChangeNumbers) {
    struct Row {
        const char* ffn;
        int number;
        const char* name;
    };
    const QString obd = QStringLiteral("АБВГ.468157.001");
    const Row rows[] = {
        {"/d/АБВГ.468157.001 Плата изм.3.xlsx", 3, "Плата"},
        {"/d/АБВГ.468157.001 Плата ИЗМ. 12.xlsx", 12, "Плата"},
        {"/d/АБВГ.468157.001 Плата изм 4.xlsx", 4, "Плата"},
        {"/d/АБВГ.468157.001 Плата изм._5.xlsx", 5, "Плата"},
        {"/d/АБВГ.468157.001 Плата изм.1 2.xlsx", 12, "Плата"},
        {"/d/АБВГ 468157.001 (2).xlsx", 0, ""},
        {"/d/АБВГ.468157.001 (2).xlsx", 2, ""},
        {"/d/АБВГ.468157.001 изм.1 изм.2.xlsx", 0, ""},
        {"/d/АБВГ.468157.001 Плата изм.3", 0, ""}, // no extension
        {"/d/Плата изм.0.xlsx", 0, ""},
        {"", 0, ""},
    };
    clsFunc func;
    for (const Row& r : rows) {
        QString name;
        EXPECT_EQ(func.IzmFromFFN(obd, QString::fromUtf8(r.ffn), name), r.number) << r.ffn;
        EXPECT_EQ(name, QString::fromUtf8(r.name)) << r.ffn;
    }
}

class FileTestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("sub");
        for (const char* name : {"b.txt", "a.txt", ".hidden.cfg"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    }
    QTemporaryDir dir;
    clsFunc func;
};

TEST_F(FileTestsTest, DirectoryExists) {
    QString dn = "old";
    EXPECT_TRUE(func.DirectoryExists(dir.filePath("sub"), dn));
    EXPECT_EQ(dn, "sub");
    EXPECT_TRUE(func.DirectoryExists(dir.filePath("a.txt"), dn)); // files answer too
    EXPECT_FALSE(func.DirectoryExists(dir.filePath("none"), dn));
    EXPECT_EQ(dn, "");
    EXPECT_FALSE(func.DirectoryExists("", dn));
}

TEST_F(FileTestsTest, FileExists) {
    QString fn, found;
    EXPECT_TRUE(func.FileExists(dir.filePath(".hidden.cfg"), fn, found));
    EXPECT_EQ(found, dir.filePath(".hidden.cfg"));
    EXPECT_TRUE(func.FileExists(dir.filePath("*.txt"), fn, found));
    EXPECT_EQ(fn, "a.txt");
    EXPECT_EQ(found, dir.filePath("a.txt"));
    EXPECT_FALSE(func.FileExists(dir.filePath("sub"), fn, found)); // folders are not files
    EXPECT_EQ(found, dir.path() + "/");
    EXPECT_FALSE(func.FileExists("", fn, found));
}

} // namespace
