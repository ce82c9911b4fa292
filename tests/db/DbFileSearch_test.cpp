#include "DbTestSupport.h"
#include "db/DbFileSearch.h"
#include "db/clsDesiDocDB.h"
#include "db/clsPCADMSEDB.h"

#include <QFileInfo>

namespace {

// The program folder lies five levels deep: d5/d4/d3/d2/d1/App.
class FolderTree {
public:
    FolderTree() { QDir(root.path()).mkpath(QStringLiteral("d5/d4/d3/d2/d1/App")); }

    QString app() const { return root.path() + QStringLiteral("/d5/d4/d3/d2/d1/App"); }
    // A folder `levels` above the program folder.
    QString up(int levels) const {
        QString folder = app();
        for (int i = 0; i < levels; ++i)
            folder = QFileInfo(folder).path();
        return folder;
    }
    void touch(const QString& path) const {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
};

struct SearchCase {
    const char* name;
    QList<std::pair<int, const char*>> files; // levels above the program folder, relative path
    const char* customer;
    int expectedLevel; // -1: not found
    const char* expected;
};

class FileSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FileSearch, FindsTheNearestFileInTheOrderOfNames) {
    const SearchCase& c = GetParam();
    FolderTree tree;
    for (const auto& [level, path] : c.files)
        tree.touch(tree.up(level) + u'/' + QString::fromUtf8(path));

    const db::DbFileFound found = db::searchDbFile(tree.app(), QString::fromUtf8(c.customer));

    if (c.expectedLevel < 0) {
        EXPECT_TRUE(found.path.isEmpty()) << found.path.toStdString();
        EXPECT_TRUE(found.name.isEmpty());
        return;
    }
    const QString expected = tree.up(c.expectedLevel) + u'/' + QString::fromUtf8(c.expected);
    EXPECT_EQ(QFileInfo(found.path).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    EXPECT_EQ(found.name, QFileInfo(expected).fileName());
}

INSTANTIATE_TEST_SUITE_P(
    Trees, FileSearch,
    ::testing::Values(
        SearchCase{"in_program_folder", {{0, "BAZA.db"}}, "", 0, "BAZA.db"},
        SearchCase{"BAZA_before_DATABASE_in_program_folder", {{0, "DATABASE.db"}, {0, "BAZA.db"}}, "", 0, "BAZA.db"},
        SearchCase{"DATA_two_levels_up", {{2, "DATA/DATABASE.db"}}, "", 2, "DATA/DATABASE.db"},
        SearchCase{"_DATA_four_levels_up", {{4, "_DATA/BAZA.db"}}, "", 4, "_DATA/BAZA.db"},
        SearchCase{"_DATA_five_levels_up_is_too_far", {{5, "_DATA/BAZA.db"}}, "", -1, ""},
        SearchCase{"nearer_level_wins", {{2, "_DATA/BAZA.db"}, {3, "DATA/BAZA.db"}}, "", 2, "_DATA/BAZA.db"},
        SearchCase{
            "DATA_before__DATA_on_one_level", {{1, "_DATA/BAZA.db"}, {1, "DATA/BAZA.db"}}, "", 1, "DATA/BAZA.db"},
        SearchCase{"DATABASE_before_BAZA_in_data_folder",
                   {{1, "DATA/BAZA.db"}, {1, "DATA/DATABASE.db"}},
                   "",
                   1,
                   "DATA/DATABASE.db"},
        SearchCase{"program_folder_before_data_folder", {{1, "DATA/DATABASE.db"}, {0, "BAZA.db"}}, "", 0, "BAZA.db"},
        SearchCase{"data_folder_name_in_any_letter_case", {{3, "data/BAZA.db"}}, "", 3, "data/BAZA.db"},
        SearchCase{"customer_file_when_its_profile_is_set",
                   {{1, "DATA/DATABASE_KVEM_045.db"}},
                   "DATABASE_KVEM_045.db",
                   1,
                   "DATA/DATABASE_KVEM_045.db"},
        SearchCase{"customer_file_ignored_without_its_profile", {{1, "DATA/DATABASE_KVEM_045.db"}}, "", -1, ""},
        SearchCase{"nothing_anywhere", {}, "", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileSearchOutsideDataFolders, AFolderNamedLikeDataOnThePathIsNoDataFolder) {
    QTemporaryDir root;
    const QString app = root.path() + QStringLiteral("/mydata/d4/d3/d2/d1/App");
    QDir().mkpath(app);
    QFile file(root.path() + QStringLiteral("/mydata/d4/DATABASE.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    EXPECT_TRUE(db::searchDbFile(app, {}).path.isEmpty());
}

class DbObjectsSearch : public DbTest {};

TEST_F(DbObjectsSearch, ComponentLibraryKeepsTheWalkInThePathAndDocumentDatabaseResolvesIt) {
    FolderTree tree;
    DbFolder source;
    QDir().mkpath(tree.up(1) + QStringLiteral("/DATA"));
    ASSERT_TRUE(QFile::copy(source.dbPath, tree.up(1) + QStringLiteral("/DATA/DATABASE.db")));

    clsPCADMSEDB library;
    QString fn;
    QString ffn;
    ASSERT_TRUE(library.ADODB_ConnectedODBC(tree.app(), fn, ffn));
    EXPECT_EQ(fn, QStringLiteral("DATABASE.db"));
    EXPECT_EQ(ffn, tree.app() + QStringLiteral("/../DATA/DATABASE.db"));

    clsDesiDocDB documents;
    ASSERT_TRUE(documents.ADODB_ConnectedODBC(tree.app(), fn, ffn));
    EXPECT_EQ(ffn, tree.up(1) + QStringLiteral("/DATA/DATABASE.db"));
    EXPECT_EQ(documents.dbFolder(), tree.up(1) + QStringLiteral("/DATA/"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DbObjectsSearch, OnlyTheDocumentDatabaseKnowsTheThirdCustomerFile) {
    FolderTree tree;
    DbFolder source;
    ASSERT_TRUE(QFile::copy(source.dbPath, tree.app() + QStringLiteral("/DATABASE_PELUN.db")));
    Start::bPelun = true;
    QString fn;
    QString ffn;

    clsPCADMSEDB library;
    EXPECT_FALSE(library.ADODB_ConnectedODBC(tree.app(), fn, ffn));
    EXPECT_TRUE(fn.isEmpty());
    clsDesiDocDB documents;
    EXPECT_TRUE(documents.ADODB_ConnectedODBC(tree.app(), fn, ffn));
    EXPECT_EQ(fn, QStringLiteral("DATABASE_PELUN.db"));
}

} // namespace
