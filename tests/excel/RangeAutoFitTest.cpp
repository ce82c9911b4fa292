/*
 * Fits columns and rows of a fresh sheet to their contents and checks the sizes that result,
 * widths within bounds and heights to the exact point. Each test builds its own application and
 * workbook through the fixture, so a size set in one never reaches the other.
 */
#include "platform/excel/xl.h"
#include <gtest/gtest.h>

using namespace xl;

namespace {

class RangeAutoFit : public testing::Test {
protected:
    void SetUp() override { sheet = app.Workbooks().Add().ActiveSheet(); }
    Application app;
    Worksheet* sheet = nullptr;
};

TEST_F(RangeAutoFit, ColumnsFitTheirWidestText) {
    sheet->Range(QStringLiteral("B1")).setValue(QStringLiteral("Обозначение документа"));
    sheet->Range(QStringLiteral("B2")).setValue(QStringLiteral("Изм."));
    sheet->Range(QStringLiteral("C1")).setValue(QStringLiteral("Изм."));
    sheet->Range(QStringLiteral("D1")).setValue(QStringLiteral("Обозначение документа"));
    sheet->Range(QStringLiteral("D1")).Font().setSize(22);
    sheet->Columns(QStringLiteral("B:D")).AutoFit();
    const double b = *sheet->Columns(2).ColumnWidth();
    const double c = *sheet->Columns(3).ColumnWidth();
    const double d = *sheet->Columns(4).ColumnWidth();
    // B must fit the longer of its two texts; C holds only the short one, so it stays under a
    // third of B. D repeats the long text at size 22.
    EXPECT_GT(b, 15);
    EXPECT_LT(b, 30);
    EXPECT_LT(c, b / 3);
    EXPECT_GT(d, b * 1.7);
    sheet->Columns(5).AutoFit();
    EXPECT_EQ(sheet->Columns(5).ColumnWidth(), sheet->StandardWidth()) << "an empty column keeps its width";
}

TEST_F(RangeAutoFit, RowsFitTheirTallestCell) {
    sheet->Range(QStringLiteral("A1")).setValue(QStringLiteral("Calibri 11"));
    sheet->Range(QStringLiteral("A2")).setValue(QStringLiteral("строка 1\nстрока 2"));
    sheet->Range(QStringLiteral("A2")).setWrapText(true);
    sheet->Range(QStringLiteral("A3")).setValue(QStringLiteral("Arial 10"));
    sheet->Range(QStringLiteral("A3")).Font().setName(QStringLiteral("Arial"));
    sheet->Range(QStringLiteral("A3")).Font().setSize(10);
    // Row 2 holds two wrapped lines, so its height is twice that of row 1: 2 × 15 = 30. Row 4 has
    // no content.
    sheet->Rows(QStringLiteral("1:4")).AutoFit();
    EXPECT_EQ(sheet->Rows(1).RowHeight(), 15.0);
    EXPECT_EQ(sheet->Rows(2).RowHeight(), 30.0);
    EXPECT_EQ(sheet->Rows(3).RowHeight(), 12.75);
    EXPECT_EQ(sheet->Rows(4).RowHeight(), sheet->StandardHeight());
}

} // namespace
