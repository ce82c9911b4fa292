#include "FakeSheets.h"
#include <gtest/gtest.h>

using namespace xl;
using xl::test::FakeSheets;

namespace {

// The sheet "список" holds a registry row 5 (and row 6 for the other branch); the formulas are
// written into Лист1.
class FormulaEval : public testing::Test {
protected:
    void SetUp() override {
        sheets.set(1, {32, 22}, 1.0);                      // V32
        sheets.set(2, {5, 6}, QStringLiteral("АБВГ.123")); // R5C6
        sheets.set(2, {7, 12}, 3.0);                       // R7C12
        sheets.set(2, {5, 19}, QStringLiteral("Все"));     // R5C19
        sheets.set(2, {5, 18}, QStringLiteral("2"));       // R5C18
        sheets.set(2, {6, 19}, QStringLiteral("Зам."));    // R6C19
        sheets.set(2, {6, 18}, QStringLiteral("7"));       // R6C18
        sheets.set(2, {5, 22}, QStringLiteral("О,А,Б"));   // R5C22
        sheets.set(2, {6, 22}, QStringLiteral("О,А,Б,В")); // R6C22
        sheets.set(1, {1, 1}, 2.0);                        // A1
        sheets.set(1, {2, 1}, QStringLiteral("текст"));    // A2
        sheets.set(1, {3, 1}, true);                       // A3
        sheets.set(1, {5, 1}, ErrorValue::NA);             // A5
    }

    Value eval(const char* text, bool r1c1 = false, CellPos at = {40, 3}) {
        return Formula::parse(QString::fromUtf8(text), r1c1, 1, at, sheets)->evaluate(1, at, sheets);
    }

    FakeSheets sheets;
};

TEST_F(FormulaEval, FormulasOfTheFramesAndRegistry) {
    const struct {
        const char* formula;
        Value value;
    } cases[] = {
        {"=SUM(V32,1)", 2.0},
        {"=SUM(,0)", 0.0},
        {"=список!R5C6", QStringLiteral("АБВГ.123")},
        {"=список!R1C1", 0.0},
        {"=CONCATENATE(\"Изм. \",список!R7C12)", QStringLiteral("Изм. 3")},
        {"=CONCATENATE(список!R5C6,\"     \",список!R7C12)", QStringLiteral("АБВГ.123     3")},
        {"=IF(OR(список!R5C19=\"Все\",список!R5C19=\"—\"),,список!R5C18)", 0.0},
        {"=IF(OR(список!R6C19=\"Все\",список!R6C19=\"—\"),,список!R6C18)", QStringLiteral("7")},
        {"=UPPER(\"Перечень элементов\")", QStringLiteral("ПЕРЕЧЕНЬ ЭЛЕМЕНТОВ")},
        {"=UPPER(список!R5C6)", QStringLiteral("АБВГ.123")},
        {"=LEFT(список!R5C22,FIND(\",\",список!R5C22)-1)", QStringLiteral("О")},
        {"=MID(список!R5C22,FIND(\",\",список!R5C22,1)+1,FIND(\",\",список!R5C22,FIND(\",\",список!R5C22)+1)-"
         "FIND(\",\",список!R5C22)-1)",
         QStringLiteral("А")},
        {"=RIGHT(список!R5C22,LEN(список!R5C22)-FIND(\",\",список!R5C22,FIND(\",\",список!R5C22)+1))",
         QStringLiteral("Б")},
        {"=RIGHT(список!R6C22,LEN(список!R6C22)-FIND(\",\",список!R6C22,FIND(\",\",список!R6C22)+1))",
         QStringLiteral("Б,В")},
        {"=CONCATENATE(\"__\n\",SUM(A1,3))", QStringLiteral("__\n5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.formula), c.value) << c.formula;
}

TEST_F(FormulaEval, OperatorsFunctionsAndEmptyCells) {
    const struct {
        const char* formula;
        Value value;
    } cases[] = {
        {"=A1*3-1", 5.0},
        {"=-2^2", 4.0},
        {"=2+3*4^2/8", 8.0},
        {"=50%", 0.5},
        {"=A9", 0.0},
        {"=A9&\"\"", QString()},
        {"=A9=0", true},
        {"=A9=\"\"", true},
        {"=\"abc\"=\"ABC\"", true},
        {"=\"a\"<\"Б\"", true},
        {"=1<\"1\"", true},
        {"=\"x\"<TRUE", true},
        {"=A1<>2", false},
        {"=1.5&\"\"", QStringLiteral("1,5")},
        {"=A3&1E-10", QStringLiteral("ИСТИНА1E-10")},
        {"=\"x\"&0.00001", QStringLiteral("x0,00001")},
        {"=\"x\"&1/3", QStringLiteral("x0,333333333333333")},
        {"=\"x\"&1E+15", QStringLiteral("x1E+15")},
        {"=\"1,5\"*2", 3.0},
        {"=SUM(A1:A5)", ErrorValue::NA},
        {"=SUM(A1:A4,\"2\",TRUE)", 5.0},
        {"=AND(A1:A3)", true},
        {"=AND(A2)", ErrorValue::Value},
        {"=OR(A9,0)", false},
        {"=NOT(A1)", false},
        {"=IF(A9,1)", false},
        {"=IF(\"x\",1,2)", ErrorValue::Value},
        {"=LOWER(\"АбВ\")", QStringLiteral("абв")},
        {"=LEFT(\"abc\")", QStringLiteral("a")},
        {"=LEFT(\"abc\",10)", QStringLiteral("abc")},
        {"=LEFT(\"abc\",-1)", ErrorValue::Value},
        {"=MID(\"abc\",5,1)", QString()},
        {"=MID(\"abc\",0,1)", ErrorValue::Value},
        {"=FIND(\"b\",\"abcb\",3)", 4.0},
        {"=FIND(\"B\",\"abc\")", ErrorValue::Value},
        {"=FIND(\"\",\"abc\",4)", 4.0},
        {"=SEARCH(\"B?\",\"abcd\")", 2.0},
        {"=SEARCH(\"~*\",\"a*b\")", 2.0},
        {"=SEARCH(\"b*d\",\"abcd\")", 2.0},
        {"=LEN(1.5)", 3.0},
        {"=TRIM(\"  a   b  \")", QStringLiteral("a b")},
        {"=VALUE(\"1,25\")", 1.25},
        {"=VALUE(\"1 234,5\")", 1234.5},
        {"=VALUE(\"12 34\")", ErrorValue::Value},
        {"=VALUE(\"x\")", ErrorValue::Value},
        {"=1/0", ErrorValue::Div0},
        {"=A5+1", ErrorValue::NA},
        {"=\"a\"+1", ErrorValue::Value},
        {"=FOO(1)", ErrorValue::Name},
        {"=#REF!", ErrorValue::Ref},
        {"=список!A1:B2", ErrorValue::Value},
        {"=A1:A3", ErrorValue::Value},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.formula), c.value) << c.formula;
}

// The total of a change-registration row in worksheet row 221: the sheet count (Y32) when the
// replaced (H) or cancelled (M) sheets hold anything but nothing or a dash.
TEST_F(FormulaEval, ChangeRegistrationTotal) {
    const char* total = "=IF(AND(RC[-7]<>\"\", RC[-7]<>\"—\"),R[-189]c[+10],IF(AND(RC[-2]<>\"\", "
                        "RC[-2]<>\"—\"),R[-189]c[+10],IF(AND(RC[-7]=\"\", RC[-2]=\"\"),\"\",\"—\")))";
    sheets.set(1, {32, 25}, 12.0);
    const struct {
        const char* replaced;
        const char* cancelled;
        Value shown;
    } cases[] = {
        {"Все", "", 12.0},   {"", "3", 12.0}, {"—", "", QStringLiteral("—")}, {"—", "—", QStringLiteral("—")},
        {"", "", QString()},
    };
    for (const auto& c : cases) {
        sheets.set(1, {221, 8}, QString::fromUtf8(c.replaced));
        sheets.set(1, {221, 13}, QString::fromUtf8(c.cancelled));
        EXPECT_EQ(eval(total, true, {221, 15}), c.shown) << c.replaced << "/" << c.cancelled;
    }
}

TEST_F(FormulaEval, ABlockReadsTheCellInTheFormulasRow) {
    sheets.set(1, {40, 1}, 9.0);
    EXPECT_EQ(eval("=A1:A50+1"), Value(10.0));
    EXPECT_EQ(eval("=B40:D40", false, {7, 3}), Value(0.0));
    EXPECT_EQ(eval("=B40:D40", false, {7, 6}), Value(ErrorValue::Value));
}

TEST_F(FormulaEval, RelativeReferencesReadFromTheFormulasCell) {
    sheets.set(1, {32, 25}, 12.0); // Y32
    // the sheet-count reference of a change-registration row in worksheet row 221
    EXPECT_EQ(eval("=R[-189]c[+10]", true, {221, 15}), Value(12.0));
    // the same formula copied one row down reads one row lower
    const auto f = Formula::parse(QStringLiteral("=R[-1]C"), true, 1, {2, 1}, sheets);
    EXPECT_EQ(f->evaluate(1, {2, 1}, sheets), Value(2.0));
    EXPECT_EQ(f->evaluate(1, {3, 1}, sheets), Value(QStringLiteral("текст")));
    EXPECT_EQ(f->evaluate(1, {1, 1}, sheets), Value(ErrorValue::Ref));
    EXPECT_EQ(f->toA1(1, {1, 1}, sheets), QStringLiteral("=#REF!"));
}

TEST_F(FormulaEval, FormulaCellsChainAndDeletedSheetsGiveRef) {
    sheets.setFormula(2, {1, 1}, QStringLiteral("=Лист1!A1*10"));
    EXPECT_EQ(eval("=список!A1+1"), Value(21.0));
    const auto f = Formula::parse(QStringLiteral("=список!A1"), false, 1, {1, 2}, sheets);
    sheets.rename(2, QString());
    EXPECT_EQ(f->evaluate(1, {1, 2}, sheets), Value(ErrorValue::Ref));
    EXPECT_EQ(f->toA1(1, {1, 2}, sheets), QStringLiteral("=#REF!"));
}

} // namespace
