#include "platform/excel/xl.h"
#include <gtest/gtest.h>

using namespace xl;

namespace {

class RangeText : public testing::Test {
protected:
    void SetUp() override { sheet = app.Workbooks().Add().ActiveSheet(); }
    xl::Range cell(int row, int col) const { return sheet->Cells(row, col); }

    Application app;
    Worksheet* sheet = nullptr;
};

TEST_F(RangeText, WrittenTextsAreTypedByTheCellsFormat) {
    const struct {
        const char* written;
        xl::Value general; // as the value of a "General" cell
        const char* generalText;
    } cases[] = {
        {"00", 0.0, "0"},        {"1,25", 1.25, "1,25"},
        {"=1+1", 2.0, "2"},      {"12.03.24", DateValue{45363}, "12.03.2024"},
        {"ЛОЖЬ", false, "ЛОЖЬ"}, {"_", QStringLiteral("_"), "_"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString written = QString::fromUtf8(cases[i].written);
        cell(i + 1, 1).setValue(written);
        cell(i + 1, 2).setNumberFormat(QStringLiteral("@"));
        cell(i + 1, 2).setValue(written);
        EXPECT_EQ(cell(i + 1, 1).Value(), cases[i].general) << cases[i].written;
        EXPECT_EQ(cell(i + 1, 1).Text(), QString::fromUtf8(cases[i].generalText)) << cases[i].written;
        EXPECT_EQ(cell(i + 1, 2).Value(), xl::Value(written)) << "a text cell keeps " << cases[i].written;
        EXPECT_EQ(cell(i + 1, 2).Text(), written);
        EXPECT_FALSE(cell(i + 1, 2).HasFormula());
    }
    EXPECT_EQ(cell(4, 1).NumberFormat(), QStringLiteral("dd.mm.yyyy")) << "a date typed into a General cell";
    EXPECT_EQ(cell(2, 1).NumberFormat(), QStringLiteral("General"));
}

TEST_F(RangeText, TextShowsTheValueInTheCellsFormat) {
    cell(1, 1).setValue(1e-10);
    cell(2, 1).setValue(QStringLiteral("12.03.24"));
    cell(2, 1).setNumberFormat(QStringLiteral("dd.mm.yy"));
    cell(3, 1).setValue(0.0);
    cell(4, 1).setFormula(QStringLiteral("=1/0"));
    cell(5, 1).setNumberFormat(QStringLiteral("0.00"));
    cell(5, 1).setFormulaR1C1(QStringLiteral("1.25"));
    EXPECT_EQ(cell(1, 1).Text(), QStringLiteral("1E-10"));
    EXPECT_EQ(cell(2, 1).Text(), QStringLiteral("12.03.24"));
    EXPECT_EQ(cell(3, 1).Text(), QStringLiteral("0"));
    EXPECT_EQ(cell(4, 1).Text(), QStringLiteral("#ДЕЛ/0!"));
    EXPECT_EQ(cell(5, 1).Text(), QStringLiteral("1,25"));
    EXPECT_EQ(cell(5, 1).Value(), xl::Value(1.25));
}

// Rows that all show nothing have the empty text; rows whose cells differ have none (null), which
// QString compares equal to "": IsBlank() tells the two apart.
TEST_F(RangeText, SeveralCellsShowTheirCommonTextOrNone) {
    EXPECT_FALSE(sheet->Range(QStringLiteral("3:33")).Text().isNull());
    EXPECT_TRUE(sheet->Range(QStringLiteral("3:33")).Text().isEmpty());
    EXPECT_TRUE(sheet->Range(QStringLiteral("3:33")).IsBlank());
    sheet->Range(QStringLiteral("B3")).setNumberFormat(QStringLiteral("0.00"));
    EXPECT_FALSE(sheet->Range(QStringLiteral("3:33")).Text().isNull()) << "a format alone shows nothing";
    EXPECT_TRUE(sheet->Range(QStringLiteral("3:33")).IsBlank());
    sheet->Range(QStringLiteral("C20")).setValue(QStringLiteral("x"));
    EXPECT_TRUE(sheet->Range(QStringLiteral("3:33")).Text().isNull());
    EXPECT_FALSE(sheet->Range(QStringLiteral("3:33")).IsBlank());
    sheet->Range(QStringLiteral("D4")).setFormula(QStringLiteral("=\"\""));
    EXPECT_TRUE(sheet->Range(QStringLiteral("D1:D9")).IsBlank()) << "a formula showing nothing";
    sheet->Range(QStringLiteral("A1:B1")).setValue(QStringLiteral("Все"));
    EXPECT_EQ(sheet->Range(QStringLiteral("A1:B1")).Text(), QStringLiteral("Все"));
}

} // namespace
