#include "platform/vb/VbError.h"
#include "writer/WriterTestSupport.h"
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(WriterMediaPaths, LastFolderNameAndPathTakeEitherSeparator) {
    struct Case {
        const char* ffn;
        const char* folderName;
        const char* folderPath;
    };
    const Case cases[] = {
        {"C:\\a\\b\\x.txt", "b", "C:\\a\\b\\"},
        {"C:\\x.txt", "C:", "C:\\"},
        {"/home/p/ТЕХФАЙЛЫ/АБВГ Плата/x.stp", "АБВГ Плата", "/home/p/ТЕХФАЙЛЫ/АБВГ Плата/"},
        {"/x.txt", "", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString ffn = QString::fromUtf8(c.ffn);
        EXPECT_EQ(clsPelmar::LastFolderName(ffn), QString::fromUtf8(c.folderName)) << c.ffn;
        EXPECT_EQ(clsPelmar::LastFolderPath(ffn), QString::fromUtf8(c.folderPath)) << c.ffn;
    }
    EXPECT_EQ(clsPelmar::LastFolderPath(QStringLiteral("x.txt")), QString());
    EXPECT_THROW(clsPelmar::LastFolderName(QStringLiteral("x.txt")), vb::Error);
}

TEST(WriterMediaPaths, AutoCADVerTakesTheFirstTagOfTheTableFoundInTheFile) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
        const char* release;
    };
    const Case cases[] = {
        {"a.dwg", QByteArray("AC1027") + QByteArray(4, '\0') + "AC1015", "2017"},
        {"b.DWG", "xxAC1015", "2002"},
        {"c.dwg", "AC1018 AC1032", "2023"},
        {"d.dwg", "AC1009", ""},
        {"e.dxf", "AC1032", ""},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QString::fromUtf8(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_EQ(clsPelmar::AutoCADVer(f.fileName()), QString::fromUtf8(c.release)) << c.name;
    }
    EXPECT_EQ(clsPelmar::AutoCADVer(QString()), QString());
    EXPECT_THROW(clsPelmar::AutoCADVer(dir.filePath(QStringLiteral("missing.dwg"))), vb::Error);
}

} // namespace
