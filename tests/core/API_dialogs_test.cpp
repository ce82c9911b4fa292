// The file search, the drop-down height rule and the open-file dialog's filter and answer.
#include "core/API.h"
#include "platform/system/OpenFileDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileSearch : public ::testing::Test {
protected:
    FileSearch() {
        for (const char* path : {"b.txt", "a.txt", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt", "sub2/a.txt"})
            touch(QString::fromLatin1(path));
    }
    void touch(const QString& relative) {
        const QString path = dir.path() + '/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList found(const QString& pattern, bool subFolders) {
        QString folder = dir.path();
        QStringList files{"left over"};
        API::FindFiles(folder, pattern, subFolders, files);
        EXPECT_EQ(folder, dir.path() + '/');
        for (QString& file : files)
            file.remove(dir.path() + '/');
        return files;
    }
    QTemporaryDir dir;
};

TEST_F(FileSearch, WildcardsCollectTheTreeFolderByFolder) {
    EXPECT_EQ(found("*", true),
              QStringList({"a.txt", "b.txt", "sub1/c.txt", "sub1/deep/d.txt", "sub2/a.txt", "sub2/e.txt"}));
    EXPECT_EQ(found("*.txt", false), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(found("*.pdf", true), QStringList({""}));
}

TEST_F(FileSearch, APlainNameStopsAtTheFirstFolderHoldingIt) {
    EXPECT_EQ(found("a.txt", true), QStringList({"a.txt"}));
    EXPECT_EQ(found("e.txt", true), QStringList({"sub2/e.txt"}));
    EXPECT_EQ(found("d.txt", true), QStringList({"sub1/deep/d.txt"}));
}

TEST_F(FileSearch, FolderLinksAreNotFollowed) {
    ASSERT_TRUE(QFile::link(dir.path(), dir.path() + "/sub1/loop"));
    EXPECT_EQ(found("*.txt", true).size(), 6);
}

TEST(DropDownHeight, WantedHeightOrTheRoomBelow) {
    EXPECT_EQ(API::DropDownHeight(9, 3.1, 1000), 145);
    EXPECT_EQ(API::DropDownHeight(20, 3.5, 1000), 286);
    EXPECT_EQ(API::DropDownHeight(20, 3.5, 200), 200);
}

TEST(OpenFileDialog, FilterPairsAndTheAnswer) {
    sys::OpenFileRecorder dialog;
    const QChar nul(0);
    dialog.answers = {"  /designs/Top.SchDoc ", QString(300, 'x')};
    EXPECT_EQ(API::OpenFileDialog(nullptr, QString("Все (*.a;*.b)") + nul + "*.a;*.b" + nul + "Только A" + nul + "*.a",
                                  "", "Выбор"),
              "/designs/Top.SchDoc");
    ASSERT_EQ(dialog.asked.size(), 1);
    EXPECT_EQ(dialog.asked[0].filters, QList<sys::FileFilter>({{"Все (*.a;*.b)", "*.a;*.b"}, {"Только A", "*.a"}}));
    EXPECT_EQ(dialog.asked[0].folder, QDir::currentPath());
    EXPECT_EQ(dialog.asked[0].title, "Выбор");
    // A name longer than the platform's buffer fails; no answer left is a cancel.
    EXPECT_EQ(API::OpenFileDialog(nullptr, "", "/tmp", "Выбор"), "");
    EXPECT_EQ(API::OpenFileDialog(nullptr, "", "/tmp", "Выбор"), "");
}

} // namespace
