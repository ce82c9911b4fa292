#include "model/clsAttDoc.h"

#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;

struct LiteralCase {
    const char* lit1;
    const char* lit2;
    const char* lit3;
    const char* literal;
};

class clsAttDocLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(clsAttDocLiteral, JoinsTheCellsOrPointsToTheTable) {
    const LiteralCase& c = GetParam();
    clsAttDoc set;
    set.let(F::aLit1, QString::fromUtf8(c.lit1));
    set.let(F::aLit2, QString::fromUtf8(c.lit2));
    set.let(F::aLit3, QString::fromUtf8(c.lit3));
    EXPECT_EQ(set.get(F::aLite), QString::fromUtf8(c.literal));
    EXPECT_EQ(set.getRef(F::aLite), QString::fromUtf8(c.literal));
    EXPECT_EQ(set.memberGet(QStringLiteral("aLite")).toString(), QString::fromUtf8(c.literal));
}

INSTANTIATE_TEST_SUITE_P(Cells, clsAttDocLiteral,
                         ::testing::Values(LiteralCase{"", "", "", ",,"}, LiteralCase{"О1", "", "", "О1,,"},
                                           LiteralCase{"О", "А", "Т", "О,А,Т"},
                                           LiteralCase{"См.табл.2", "А", "", "См.\r\nтабл."},
                                           LiteralCase{"О1 См. выше", "", "Т", "См.\r\nтабл."},
                                           LiteralCase{"см.табл.2", "", "", "см.табл.2,,"}));

TEST(clsAttDocLiteral, ChangedFlagComparesTheJoinedLiterals) {
    clsAttDoc set;
    set.letFirst(F::aLit1, QStringLiteral("См. табл. 1"));
    set.let(F::aLit1, QStringLiteral("См. табл. 2"));
    EXPECT_FALSE(set.modified(F::aLite)) << "both sides read as the table pointer";
    set.let(F::aLit2, QStringLiteral("А"));
    EXPECT_FALSE(set.modified(F::aLite));
    set.let(F::aLit1, QStringLiteral("О1"));
    EXPECT_TRUE(set.modified(F::aLite));
    EXPECT_EQ(set.getFirst(F::aLite), QStringLiteral("См.\r\nтабл."));
    set.letRef(F::aLite, QStringLiteral("=список!R5C18"));
    EXPECT_EQ(set.getRef(F::aLite), QStringLiteral("=список!R5C18"));
}

TEST(clsAttDocLiteral, LiteLastTakesTheLastNonEmptyPiece) {
    EXPECT_EQ(clsAttDoc::LiteLast(QStringLiteral("О1, ,")), QStringLiteral(" "));
    EXPECT_EQ(clsAttDoc::LiteLast(QStringLiteral("О1, О2")), QStringLiteral(" О2"));
    EXPECT_EQ(clsAttDoc::LiteLast(QStringLiteral("О,А,")), QStringLiteral("А"));
    EXPECT_EQ(clsAttDoc::LiteLast(QStringLiteral("   ")), QString());
    EXPECT_EQ(clsAttDoc::LiteLast(QString()), QString());
    EXPECT_EQ(clsAttDoc::LiteLast(QStringLiteral(",,")), QString());
}

TEST(clsAttDocMassScale, ChangedFlagIgnoresBlanksOnly) {
    clsAttDoc set;
    for (F field : {F::aMass, F::aScal}) {
        set.letFirst(field, QStringLiteral("0,25 кг"));
        set.let(field, QStringLiteral("0,25кг"));
        EXPECT_FALSE(set.modified(field));
        set.let(field, QStringLiteral("0,25 КГ"));
        EXPECT_TRUE(set.modified(field));
    }
}

struct LineCase {
    const char* given;
    const char* oneSpace;
    const char* singleLine;
};

class clsAttDocLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(clsAttDocLines, OneSpaceAndSingleLine) {
    QString text = QString::fromUtf8(GetParam().given);
    clsAttDoc::OneSpace(text);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().oneSpace));
    EXPECT_EQ(clsAttDoc::SingleLine(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().singleLine));
}

INSTANTIATE_TEST_SUITE_P(Texts, clsAttDocLines,
                         ::testing::Values(LineCase{"  A   B \r\n C", "A B\r\nC", "A B C"},
                                           LineCase{"A\r\n\r\nB", "A\r\n\r\nB", "A B"},
                                           LineCase{" \r\n  \r\n ", "\r\n\r\n", ""},
                                           LineCase{"A\tB\nC\rD", "A\tB\nC\rD", "A\tB C D"}, LineCase{"", "", ""}));

} // namespace
