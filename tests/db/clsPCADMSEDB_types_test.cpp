#include "DbTestSupport.h"
#include "db/clsPCADMSEDB.h"

struct clsPCADMSEDBTestAccess {
    static QString AttrColumnByName(const QString& name) { return clsPCADMSEDB::AttrColumnByName(name); }
};

namespace {

const QString CRLF = QStringLiteral("\r\n");

class ComponentTypes : public DbTest {
protected:
    ComponentTypes() { lib.ThisAppPath(folder.appPath); }
    ~ComponentTypes() override { Start::arrAttrNames = {}; }

    QStringList types() {
        return folder.column(QStringLiteral("SELECT TYP || '|' || IFNULL(TYP1, '') || '|' || IFNULL(TIT, '') || '|' || "
                                            "IFNULL(CMPU, '') FROM PCBTYPES ORDER BY rowid;"));
    }

    DbFolder folder;
    clsPCADMSEDB lib;
};

TEST_F(ComponentTypes, Type1TextsAreWrittenAndLookedUpExactly) {
    folder.exec(
        QStringLiteral("INSERT INTO PCBTYPES (TYP, TYP1) VALUES ('R_0805', 'R_0805'), ('C''1', 'C'), ('C''1', 'X');"));
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("R_0805")), QStringLiteral("R_0805")); // never loaded
    EXPECT_EQ(lib.Type1ToDB(QStringLiteral("C'1"), QStringLiteral("К'1"), QStringLiteral("PC"), QStringLiteral("u")),
              2);
    EXPECT_EQ(lib.Type1ToDB(QStringLiteral("D 1"), QStringLiteral("VD"), QStringLiteral("PC"), QStringLiteral("u")), 1);
    EXPECT_EQ(types(), (QStringList{"R_0805|R_0805||", "C'1|К'1||PC", "C'1|К'1||PC", "D 1|VD||PC"}));
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("C'1")), QStringLiteral("К'1"));
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("D 1")), QStringLiteral("VD"));
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("d 1")), QStringLiteral("d 1"));
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("R_0805")), QStringLiteral("R_0805"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComponentTypes, TitlesAreWrittenAndServeTheTitleLookUpAtOnce) {
    EXPECT_EQ(lib.TitleToDB(QStringLiteral("R"), QStringLiteral("Резистор 'Р1-12'"), QStringLiteral("PC"), {}), 1);
    EXPECT_EQ(lib.TitleByType(QStringLiteral("R")), QStringLiteral("Резистор 'Р1-12'"));
    EXPECT_EQ(lib.TitleToDB(QStringLiteral("R"), QStringLiteral("Резистор"), QStringLiteral("PC2"), {}), 1);
    EXPECT_EQ(lib.TitleByType(QStringLiteral("R")), QStringLiteral("Резистор"));
    EXPECT_EQ(types(), QStringList{"R||Резистор|PC2"});

    folder.exec(QStringLiteral("DELETE FROM PCBTYPES;"));
    lib.ArrayTitleByTypeUpdate();
    lib.ArrayType1ByTypeUpdate();
    EXPECT_EQ(lib.TitleByType(QStringLiteral("R")), QString());
    EXPECT_EQ(lib.Type1ByType({}), QString());
    EXPECT_EQ(lib.Type1ByType(QStringLiteral("R")), QStringLiteral("R"));
}

TEST_F(ComponentTypes, CardPropertyNamesGoOnlyIntoThePropertyColumns) {
    folder.exec(QStringLiteral("INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME) VALUES (901, 'Т7', 'Резисторы');"));
    EXPECT_EQ(lib.PropNameUpdate(QStringLiteral("Т7"), QStringLiteral("12"), QStringLiteral("U 'раб'"), {}, {}), 1);
    EXPECT_EQ(lib.PropNameUpdate(QStringLiteral("Т8"), QStringLiteral("12"), QStringLiteral("x"), {}, {}), 0);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT \"12\" || '|' || CARD_NAME FROM CARDS WHERE CARD_ID=901;")),
              QStringList{"U 'раб'|Резисторы"});
    for (const char* column : {"CARD_NAME", "0", "32", "012"}) {
        boxes.shown.clear();
        EXPECT_EQ(lib.PropNameUpdate(QStringLiteral("Т7"), QString::fromLatin1(column), QStringLiteral("x"), {}, {}),
                  -1);
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("PropNameUpdate: Недопустимое имя столбца: ") +
                                               QString::fromLatin1(column) + CRLF + CRLF + QStringLiteral("sSQL = ")})
            << column;
    }
    EXPECT_EQ(folder.column(QStringLiteral("SELECT CARD_NAME FROM CARDS WHERE CARD_ID=901;")),
              QStringList{"Резисторы"});
}

TEST_F(ComponentTypes, AttributeNamesMapToTheirValueListColumns) {
    for (int i = 0; i < 9; ++i)
        Start::arrAttrNames[i][1] = QStringLiteral("A%1").arg(i);
    Start::arrAttrNames[1][1] = QStringLiteral("Type");
    Start::arrAttrNames[3][1] = QStringLiteral("A0");
    const std::pair<const char*, const char*> cases[] = {
        {"Type", "TYP"}, {"Value", "VLU"}, {"A0", "TIT"}, {"A6", "TYP1"}, {"A2", "ADI"},
        {"A4", "NTE"},   {"A7", "SUP"},    {"A8", "COD"}, {"A5", ""},     {"type", ""},
    };
    for (const auto& [name, column] : cases)
        EXPECT_EQ(clsPCADMSEDBTestAccess::AttrColumnByName(QString::fromLatin1(name)), QString::fromLatin1(column))
            << name;
}

} // namespace

namespace {

// Another program holding the database for writing: the design's types are not kept, which is said
// once as a refused write (a notice on the command line), and the connection the caller opened is
// left for the caller alone to close, so none outlives the program's services.
TEST_F(ComponentTypes, ATransactionAnotherProgramHoldsIsARefusedWrite) {
    db::DbConnection other;
    other.open(folder.dbPath);
    other.execute(QStringLiteral("BEGIN IMMEDIATE;"));
    QStringList told;
    Start::databaseFailed = [&](const QString&, const QString& plain, bool writing) {
        told << plain + (writing ? QStringLiteral(" (запись)") : QStringLiteral(" (чтение)"));
    };
    bool bConn = false, ran = false;
    QString fnDB, ffnDB;
    Start::ffnDB = folder.dbPath;
    ASSERT_TRUE(lib.ConnIsExist(bConn, fnDB, ffnDB, false));
    lib.InOneTransaction([&] { ran = true; });
    lib.ConnEnd(bConn, false);
    Start::databaseFailed = nullptr;
    EXPECT_FALSE(ran);
    EXPECT_EQ(told, QStringList{"Изменения не записаны в базу данных " + QDir::toNativeSeparators(folder.dbPath) +
                                ": база данных занята другой программой (ожидание 5 с). (запись)"});
    other.execute(QStringLiteral("ROLLBACK;"));
    // Once the other program is done, the same transaction runs.
    ASSERT_TRUE(lib.ConnIsExist(bConn, fnDB, ffnDB, false));
    lib.InOneTransaction([&] { ran = true; });
    lib.ConnEnd(bConn, false);
    EXPECT_TRUE(ran);
}

} // namespace
