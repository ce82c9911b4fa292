#include "platform/system/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(System, NamesAreKnown) {
    EXPECT_FALSE(sys::userName().isEmpty());
    EXPECT_FALSE(sys::computerName().isEmpty());
}

TEST(System, SecondInstanceIsRefusedUntilTheFirstEnds) {
    const QString app = QStringLiteral("zelt-test-%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<sys::SingleInstance>(app);
    EXPECT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire());
    sys::SingleInstance second(app);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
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

TEST(System, ClipboardReadsBackWhatWasPut) {
    sys::setClipboardText(QStringLiteral("C1, C2 — 0,1 мкФ"));
    EXPECT_EQ(sys::clipboardText(), QStringLiteral("C1, C2 — 0,1 мкФ"));
}

} // namespace
