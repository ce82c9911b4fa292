// A database the user may only read, as a user meets it (the file's mode, or its folder's): the
// example loads from what the database gives, and the load's additions to it are said once.
#include "StartSupport.h"

#include "common/FullDisk.h"
#include "common/Unprivileged.h"

#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"

#include <QTreeWidget>
#include <sys/stat.h>

namespace {

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
};

class ReadOnlyDatabase : public StartTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyDatabase, TheExampleLoadsAndItsAdditionsAreSaidOnce) {
    if (test::rerunUnprivileged()) return;
    const ReadOnlyCase& c = GetParam();
    const QString project = copyExample();
    withDatabase();
    const QString file = appPath + "/BAZA.db";
    const QByteArray before = testing_support::fileBytes(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(appPath).constData(), c.folderMode), 0);

    frmMain* main = loadDesign(project, false);
    ::chmod(QFile::encodeName(appPath).constData(), 0755);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts(), QStringList{"Файл базы данных " + file +
                                           " доступен только для чтения: новые типы компонентов и буквы позиционных "
                                           "обозначений проекта в него не записаны."});
    // What only reads the database works: the start's lists, the components of the design.
    EXPECT_FALSE(Start::oPCADMSEDB->NamesFromDB().isEmpty());
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 32);
    EXPECT_EQ(testing_support::fileBytes(file), before);
    // No journal of the engine's was begun beside it.
    EXPECT_TRUE(QDir(appPath).entryList({"BAZA.db-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyDatabase,
                         ::testing::Values(ReadOnlyCase{"file", 0444, 0755}, ReadOnlyCase{"folder", 0644, 0555}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
