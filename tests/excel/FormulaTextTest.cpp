#include "FakeSheets.h"
#include "platform/error/VbError.h"
#include <gtest/gtest.h>

using namespace xl;
using xl::test::FakeSheets;

namespace {

struct TextCase {
    const char* written;
    bool r1c1;
    CellPos at;
    const char* a1;
    const char* r1c1Text;
};

class FormulaText : public testing::TestWithParam<TextCase> {};

TEST_P(FormulaText, ReadsBackAsExcelShowsIt) {
    const TextCase& c = GetParam();
    FakeSheets sheets(
        {QStringLiteral("Лист1"), QStringLiteral("список"), QStringLiteral("мой лист"), QStringLiteral("A1")});
    const auto f = Formula::parse(QString::fromUtf8(c.written), c.r1c1, 1, c.at, sheets);
    EXPECT_EQ(f->toA1(1, c.at, sheets), QString::fromUtf8(c.a1));
    EXPECT_EQ(f->toR1C1(1, sheets), QString::fromUtf8(c.r1c1Text));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormulaText,
    testing::Values(
        TextCase{"=SUM(V32,1)", false, {32, 25}, "=SUM(V32,1)", "=SUM(RC[-3],1)"},
        TextCase{"=список!R5C6", true, {1, 1}, "=список!$F$5", "=список!R5C6"},
        // an R1C1 text written through the A1 members is taken as R1C1
        TextCase{"=список!R5C6", false, {1, 1}, "=список!$F$5", "=список!R5C6"},
        TextCase{"='список'!A1", false, {2, 2}, "=список!A1", "=список!R[-1]C[-1]"},
        TextCase{"=R[-189]c[+10]", true, {221, 15}, "=Y32", "=R[-189]C[10]"},
        TextCase{"=$B$2+B$2+$B2", false, {3, 3}, "=$B$2+B$2+$B2", "=R2C2+R2C[-1]+R[-1]C2"},
        TextCase{"=IF(AND(RC[-7]<>\"\", RC[-7]<>\"—\"),1,0)",
                 true,
                 {5, 15},
                 "=IF(AND(H5<>\"\", H5<>\"—\"),1,0)",
                 "=IF(AND(RC[-7]<>\"\", RC[-7]<>\"—\"),1,0)"},
        TextCase{"=CONCATENATE(\"__\n\",SUM(R[-1]c,R[-2]c))",
                 true,
                 {7, 10},
                 "=CONCATENATE(\"__\n\",SUM(J6,J5))",
                 "=CONCATENATE(\"__\n\",SUM(R[-1]C,R[-2]C))"},
        TextCase{"=IF(OR(список!R5C19=\"Все\",список!R5C19=\"—\"),,список!R5C18)",
                 true,
                 {33, 3},
                 "=IF(OR(список!$S$5=\"Все\",список!$S$5=\"—\"),,список!$R$5)",
                 "=IF(OR(список!R5C19=\"Все\",список!R5C19=\"—\"),,список!R5C18)"},
        TextCase{"=sum(a1:b2)+true", false, {3, 3}, "=SUM(A1:B2)+TRUE", "=SUM(R[-2]C[-2]:R[-1]C[-1])+TRUE"},
        TextCase{"=1.50+2E3-\"a\"\"b\"", false, {1, 1}, "=1.5+2000-\"a\"\"b\"", "=1.5+2000-\"a\"\"b\""},
        TextCase{"=-(1)%&#N/A", false, {1, 1}, "=-(1)%&#N/A", "=-(1)%&#N/A"},
        TextCase{"=IF( A1, ,\n1 )", false, {1, 2}, "=IF( A1, ,\n1 )", "=IF( RC[-1], ,\n1 )"},
        TextCase{"='мой лист'!A1+'A1'!B2", false, {1, 1}, "='мой лист'!A1+'A1'!B2", "='мой лист'!RC+'A1'!R[1]C[1]"},
        // whole columns and rows, defined names, and a reference into deleted cells
        TextCase{"=SUM(A:B)+SUM($2:$3)+Итого",
                 false,
                 {5, 3},
                 "=SUM(A:B)+SUM($2:$3)+Итого",
                 "=SUM(C[-2]:C[-1])+SUM(R2:R3)+Итого"},
        TextCase{"=SUM(C1:C2,R[-1]:R)", true, {5, 3}, "=SUM($A:$B,4:5)", "=SUM(C1:C2,R[-1]:R)"},
        TextCase{"=список!#REF!*2", false, {1, 1}, "=список!#REF!*2", "=список!#REF!*2"}));

TEST(FormulaParse, RefusesWhatExcelRefuses) {
    FakeSheets sheets;
    for (const char* text : {"", "1+1", "=", "=SUM(1", "=LEFT()", "=MID(\"a\",1)", "=нет!A1", "=1+", "=\"abc", "=A1 B1",
                             "=R", "=XFE1", "=(1", "=1)", "=R0C1", "=A0", "=A:"}) {
        EXPECT_THROW(Formula::parse(QString::fromUtf8(text), false, 1, {1, 1}, sheets), vb::Error) << text;
    }
    // The application's limits: 64 levels of nesting and 8,192 characters.
    const QString deepest = "=" + QString(64, '(') + "1" + QString(64, ')');
    EXPECT_NO_THROW(Formula::parse(deepest, false, 1, {1, 1}, sheets));
    EXPECT_THROW(Formula::parse("=" + QString(65, '-') + "1", false, 1, {1, 1}, sheets), vb::Error);
    EXPECT_THROW(Formula::parse("=(" + deepest.mid(1) + ")", false, 1, {1, 1}, sheets), vb::Error);
    QString longest = "=1";
    while (longest.size() < 8192)
        longest += "+1";
    const auto many = Formula::parse(longest, false, 1, {1, 1}, sheets);
    EXPECT_EQ(many->evaluate(1, {1, 1}, sheets), Value(4096.0)) << "thousands of terms evaluate";
    EXPECT_EQ(many->toA1(1, {1, 1}, sheets), longest);
    EXPECT_THROW(Formula::parse(longest + "+1", false, 1, {1, 1}, sheets), vb::Error);
}

TEST(FormulaParse, FollowsARenamedSheet) {
    FakeSheets sheets;
    const auto f = Formula::parse(QStringLiteral("=список!R5C6"), true, 1, {1, 1}, sheets);
    sheets.rename(2, QStringLiteral("реестр 2"));
    EXPECT_EQ(f->toR1C1(1, sheets), QStringLiteral("='реестр 2'!R5C6"));
}

} // namespace
