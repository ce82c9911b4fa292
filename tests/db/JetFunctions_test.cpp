#include "DbTestSupport.h"
#include "db/DbSchema.h"
#include "db/JetFunctions.h"
#include "platform/error/VbError.h"

namespace {

TEST(JetLike, PatternsOfTheOldEngineIgnoringLetterCase) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"Резистор С2-33", "резистор*", true},
        {"Резистор С2-33", "*с2-##", true},
        {"Резистор С2-33", "Резистор С2-3?", true},
        {"Резистор С2-33", "%С2%", true},
        {"Резистор", "[Рр]езистор", true},
        {"ёлка", "Ё*", true},
        {"Конденсатор", "Резистор*", false},
        {"C12", "C#", false},
        {"100%", "100[%]", true},
        {"abc", "[abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jet::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " LIKE " << c.pattern;
}

TEST(JetIsDate, DateTextsTheProgramStores) {
    EXPECT_TRUE(jet::isDate(QStringLiteral("31.12.2024")));
    EXPECT_TRUE(jet::isDate(QStringLiteral("2024.12.31")));
    EXPECT_TRUE(jet::isDate(QStringLiteral("05.03.24 9:07:00")));
    EXPECT_FALSE(jet::isDate(QStringLiteral("31.02.2024")));
    EXPECT_FALSE(jet::isDate(QStringLiteral("изм. 3")));
    EXPECT_FALSE(jet::isDate(QString()));
}

TEST(JetDatabase, TextKeysCompareAndSortIgnoringCyrillicAndLatinCase) {
    DbFolder folder;
    for (const char* name : {"резистор", "Конденсатор", "ДИОД", "Arrester", "bead"})
        folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM) VALUES (?);"), {QString::fromUtf8(name)});

    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM FROM NAIMS WHERE NAIM=?;"), {QStringLiteral("РЕЗИСТОР")}),
              QStringList{QStringLiteral("резистор")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM FROM NAIMS ORDER BY NAIM;")),
              (QStringList{QStringLiteral("Arrester"), QStringLiteral("bead"), QStringLiteral("ДИОД"),
                           QStringLiteral("Конденсатор"), QStringLiteral("резистор")}));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM FROM NAIMS WHERE NAIM LIKE 'к*';")),
              QStringList{QStringLiteral("Конденсатор")});
}

TEST(JetDatabase, VbMeaningsOfIsNumericAndIsDate) {
    DbFolder folder;
    const QStringList row = [&] {
        db::DbConnection c;
        c.open(folder.dbPath);
        db::Rows q = c.query(QStringLiteral("SELECT ISNUMERIC('4,7'), ISNUMERIC('4,7 кОм'), ISNUMERIC(NULL), "
                                            "ISDATE('01.02.2024'), ISDATE('012');"));
        q.next();
        QStringList values;
        for (int i = 0; i < 5; ++i)
            values << q.text(i);
        return values;
    }();
    EXPECT_EQ(row, (QStringList{"1", "0", "0", "1", "0"}));
}

TEST(Schema, TheFixedNameListsAreTheTablesTheBuildCreates) {
    DbFolder folder;
    QStringList created = folder.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"));
    QStringList listed;
    for (const auto& [table, columns] : db::schemaTables()) {
        listed << table;
        EXPECT_EQ(folder.column(QStringLiteral("SELECT name FROM pragma_table_info(?);"), {table}), columns)
            << table.toStdString();
    }
    created.sort();
    listed.sort();
    EXPECT_EQ(created, listed);
}

TEST(Schema, NamesOutsideTheListsAreRefused) {
    EXPECT_EQ(db::checkedColumn(QStringLiteral("pcbfrs"), QStringLiteral("31")), QStringLiteral("\"31\""));
    EXPECT_EQ(db::checkedColumn(QStringLiteral("TTS"), QStringLiteral("ST42")), QStringLiteral("\"ST42\""));
    EXPECT_THROW(db::checkedColumn(QStringLiteral("PCBFRS"), QStringLiteral("32")), vb::Error);
    EXPECT_THROW(db::checkedColumn(QStringLiteral("NAIMS"), QStringLiteral("NAIM; DROP TABLE NAIMS")), vb::Error);
    EXPECT_THROW(db::checkedTable(QStringLiteral("sqlite_master")), vb::Error);
}

TEST(Seed, ANewDatabaseHoldsTheDictionaries) {
    DbFolder folder;
    EXPECT_EQ(
        folder.column(QStringLiteral("SELECT TDOC || '|' || SP FROM TDOCS WHERE CDOC=?;"), {QStringLiteral("пэ3")}),
        QStringList{QStringLiteral("Перечень элементов|9")});
    const QStringList orders = folder.column(QStringLiteral("SELECT PRCHGR_ORDER FROM PRCHGRS ORDER BY PRCHGR_ORDER;"));
    ASSERT_FALSE(orders.isEmpty());
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i], QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(folder.column(QStringLiteral("SELECT VLU FROM PCBCHARS WHERE CHR='R';")).value(0).isEmpty());
    EXPECT_FALSE(folder.column(QStringLiteral("SELECT CARD_NAME FROM CARDS;")).isEmpty());
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT LOGIN FROM USERS;")).isEmpty());
}

} // namespace
