#include "DbTestSupport.h"
#include "db/clsPCADMSEDB.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class RecordSplit : public DbTest {
protected:
    RecordSplit() { lib.ThisAppPath(folder.appPath); }

    // Stores the split of a multi-line text ("|" stands for a line break).
    int store(const char* lines, const char* kind = "PE") {
        return lib.MaskToDB(QString::fromUtf8(lines).replace(u'|', CRLF), QString::fromUtf8(kind), QStringLiteral("PC"),
                            QStringLiteral("u"));
    }
    QString broken(const char* text, const char* kind = "PE") {
        return lib.StringWithBreak(QString::fromUtf8(text), QString::fromUtf8(kind)).replace(CRLF, QStringLiteral("|"));
    }

    DbFolder folder;
    clsPCADMSEDB lib;
};

TEST_F(RecordSplit, WorkedExampleStoresTheMaskOfTheOneLineFormAndItsBreak) {
    EXPECT_EQ(store("Резистор С2-33Н-0,25|10 кОм ±5%"), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MASK || ' / ' || PE FROM MASKS;")),
              QStringList{QStringLiteral("Xxxxxwxx X0-00X-0,00 10 xXw ±0% / 21")});
    EXPECT_EQ(broken("Резистор С2-33Н-0,25 10 кОм ±5%"), QStringLiteral("Резистор С2-33Н-0,25|10 кОм ±5%"));
    EXPECT_EQ(broken("Резистор С5-35В-0,68 15 кОм ±2%"), QStringLiteral("Резистор С5-35В-0,68|15 кОм ±2%"));
    EXPECT_EQ(broken("Резистор С5-35В-0,68 47 кОм ±2%"), QStringLiteral("Резистор С5-35В-0,68 47 кОм ±2%"));
    EXPECT_EQ(broken("Резистор С2-33Н-0,25 10 кОм ±5%", "SP"), QStringLiteral("Резистор С2-33Н-0,25 10 кОм ±5%"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(RecordSplit, BreaksAreReinsertedByShape) {
    struct Case {
        const char* stored; // lines as the user split them
        const char* text;   // a one-line text shown later
        const char* shown;
    };
    const Case cases[] = {
        {"ab-|cd", "ab-cd", "ab-|cd"},              // no blank after a dash
        {"abc|def|gh", "abc def gh", "abc|def|gh"}, // two breaks
        {"abc|def|gh", "xyz uvs ko", "xyz|uvs|ko"}, // same classes, other letters
        {"Ab 23|cd", "ab 23 cd", "ab 23 cd"},       // letter case changes the shape
        {"a2 b|c", "a1 b c", "a1 b c"},             // 1 stands for itself
        {"a2 b|c", "a7 b c", "a7 b|c"},             // other digits of one class
        {"ж'|м", "ж' м", "ж'|м"},                   // an apostrophe is narrow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store(c.stored), 1) << c.stored;
        EXPECT_EQ(broken(c.text), QString::fromUtf8(c.shown)) << c.stored << " / " << c.text;
    }
}

TEST_F(RecordSplit, OneLineEditRemovesOnlyThatKindsSplit) {
    EXPECT_EQ(store("abc|def", "PE"), 1);
    EXPECT_EQ(store("abc|def", "VP_SU"), 1);
    EXPECT_EQ(store("abc def", "PE"), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT '[' || PE || '] [' || VP_SU || ']' FROM MASKS;")),
              QStringList{QStringLiteral("[] [4]")});
    EXPECT_EQ(broken("abc def", "PE"), QStringLiteral("abc def"));
    EXPECT_EQ(broken("abc def", "VP_SU"), QStringLiteral("abc|def"));
    EXPECT_EQ(broken("abc def", "UNKNOWN"), QStringLiteral("abc def")); // an unknown kind reads PE
}

TEST_F(RecordSplit, MasksDifferingInLetterCaseKeepTheirOwnRows) {
    EXPECT_EQ(store("Ab|cd"), 1);
    EXPECT_EQ(store("ab|cd cd"), 1);
    EXPECT_EQ(store("AB cd|cd"), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM MASKS;")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(broken("xx cd cd"), QStringLiteral("xx|cd cd"));
    EXPECT_EQ(broken("XX cd cd"), QStringLiteral("XX cd|cd"));
}

TEST_F(RecordSplit, AnUnknownKindIsRefusedWithTheStatementBox) {
    EXPECT_EQ(store("ab|cd", "MASK"), -1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("MaskToDB: ")));
    EXPECT_TRUE(boxes.shown[0].prompt.endsWith(QStringLiteral("sSQL = ")));
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT MASK FROM MASKS;")).isEmpty());
}

} // namespace
