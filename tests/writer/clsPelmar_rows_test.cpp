#include "writer/SheetRows.h"
#include "writer/WriterTestSupport.h"

namespace {

class ContentRows : public WriterTest {
protected:
    void heights(const char* rows, double points) { at(rows).setRowHeight(points); }
    QStringList markedRows(int last) const {
        QStringList out;
        for (int r = 1; r <= last; ++r)
            out << sheet->Cells(r, 1).Text();
        return out;
    }
};

TEST_F(ContentRows, RowInsertGivesTheNewRowTheContentFormat) {
    at("5:5").Font().setName("GOST type A");
    at("A5").setValue(QString("пятая"));
    at("5:5").Font().setBold(true);
    at("5:5").setRowHeight(40);
    writer.RowInsert(*sheet, 5, "");
    EXPECT_EQ(text("A6"), QString("пятая"));
    EXPECT_EQ(at("5:5").RowHeight(), sheetrows::kContentRowPoints);
    EXPECT_EQ(at("B5").Font().Name(), QString("GOST type A"));
    EXPECT_EQ(at("B5").Font().Size(), 16);
    EXPECT_EQ(at("B5").Font().Bold(), false);

    writer.RowInsert(*sheet, 2, "Times New Roman");
    EXPECT_EQ(at("C2").Font().Size(), 13) << "any other font takes the Arial size";

    at("C9").setValue(QString("в диапазоне"));
    at("F9").setValue(QString("вне"));
    writer.RowInsert(*sheet, 3, "Arial", at("B7:E20"));
    EXPECT_EQ(text("C10"), QString("в диапазоне")) << "the range's cells move down";
    EXPECT_EQ(text("F9"), QString("вне")) << "cells outside the range stay";
    EXPECT_EQ(at("C9").Font().Name(), QString("Arial"));

    at("A30").Font().setName("Arial");
    at("B30").Font().setName("Calibri");
    EXPECT_THROW(writer.RowInsert(*sheet, 30, ""), vb::Error);
    writer.RowInsert(*sheet, 40000, "Arial");
    EXPECT_EQ(at("40000:40000").RowHeight(), sheetrows::kContentRowPoints) << "a row past 32767";
}

TEST_F(ContentRows, DeleteRowsNot26RemovesBlocksOfOtherHeights) {
    writer.Blank("Arial", false, sheet);
    for (int r = 1; r <= 45; ++r)
        sheet->Cells(r, 1).setValue(QString::number(r));
    heights("10:12", 24.5);
    at("11:11").setHidden(true);
    at("20:20").setHidden(true);
    heights("25:25", 26.4);
    heights("26:26", 26.5);
    heights("30:30", 26); // a content row as older workbooks hold it
    heights("40:45", 15);
    writer.DeleteRowsNot26(2);
    QStringList expected;
    for (int r = 1; r <= 39; ++r)
        if (r < 10 || r > 12) {
            if (r != 26) expected << QString::number(r);
        }
    expected << "";
    EXPECT_EQ(markedRows(36), expected);
    EXPECT_EQ(at("17:17").Hidden(), true) << "a hidden row between content rows stays";
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ContentRows, DeleteRowsNot26KeepsTheHeadingWhenNoContentRowIsLeft) {
    writer.Blank("Arial", false, sheet);
    for (int r = 1; r <= 8; ++r)
        sheet->Cells(r, 1).setValue(QString::number(r));
    heights("2:8", 15);
    writer.DeleteRowsNot26(2);
    EXPECT_EQ(markedRows(3), QStringList({"1", "", ""}));
}

TEST_F(ContentRows, LitesInsertCutsOnlyARegistryReferenceApartByFormulas) {
    xl::Worksheet& spis = book->Worksheets().Add();
    spis.setName("список");
    spis.Cells(5, 22).setValue(QString("О,А,Б,В"));
    at("A1:C3").Font().setSize(12);

    writer.LitesInsert("=список!R5C22", at("A1"), at("B1"), at("C1"));
    EXPECT_EQ(at("A1").FormulaR1C1(), QString("=LEFT(список!R5C22,FIND(\",\",список!R5C22)-1)"));
    EXPECT_EQ(text("A1") + "|" + text("B1") + "|" + text("C1"), QString("О|А|Б,В"));
    EXPECT_EQ(at("A1").Font().Size(), 11);

    writer.LitesInsert("О1,А,Б", at("A2"), at("B2"), at("C2"));
    EXPECT_EQ(text("A2") + "|" + text("B2") + "|" + text("C2"), QString("О1|А|Б"));
    EXPECT_EQ(at("A2").Characters(2, 1).Font().Subscript(), true);
    EXPECT_EQ(at("A2").VerticalAlignment(), xl::xlBottom);
    EXPECT_EQ(at("B2").VerticalAlignment(), xl::xlCenter);

    writer.LitesInsert("=2+2,=A1,1", at("A3"), at("B3"), at("C3"));
    EXPECT_EQ(at("A3").Value(), xl::Value(QString("=2+2"))) << "another text with '=' is split and written as text";
    EXPECT_FALSE(at("B3").HasFormula());
    EXPECT_EQ(at("C3").Value(), xl::Value(QString("1")));

    writer.LitesInsert("", at("A2"), at("B2"), at("C2"));
    EXPECT_TRUE(text("A2").isEmpty());
    EXPECT_EQ(at("A2").Font().Size(), 10) << "each call makes the cell one point smaller";
}

TEST_F(ContentRows, LiteSubscriptOnlyForACapitalAndADigit) {
    const std::pair<const char*, bool> cases[] = {{"A7", true},  {"Б2", true},   {"А", false}, {"о1", false},
                                                  {"Ё1", false}, {"О12", false}, {"1О", false}};
    int row = 1;
    for (const auto& [lite, subscript] : cases) {
        writer.LitesInsert(lite, sheet->Cells(row, 1), sheet->Cells(row, 2), sheet->Cells(row, 3));
        EXPECT_EQ(sheet->Cells(row, 1).VerticalAlignment() == xl::xlBottom, subscript) << lite;
        ++row;
    }
}

TEST_F(ContentRows, FitFontToTextShrinksLongValues) {
    const std::tuple<const char*, int, double> cases[] = {{"АБВГ.12345", 10, 11},
                                                          {"АБВГ.123456", 11, 10},
                                                          {"АБВГ.1234567", 12, 10},
                                                          {"АБВГ.12345678", 13, 8},
                                                          {"", 0, 11}};
    int row = 1;
    for (const auto& [value, length, size] : cases) {
        xl::Range cell = sheet->Cells(row++, 1);
        cell.setValue(QString::fromUtf8(value));
        EXPECT_EQ(writer.FitFontToText(cell, "GOST type A"), length) << value;
        EXPECT_EQ(cell.Font().Size(), size) << value;
    }
    at("B1").setValue(xl::ErrorValue::NA);
    EXPECT_THROW(writer.FitFontToText(at("B1"), "Arial"), vb::Error);
}

} // namespace
