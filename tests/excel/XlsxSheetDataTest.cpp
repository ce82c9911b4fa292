#include "platform/excel/XlsxSheetData.h"
#include <gtest/gtest.h>

using namespace xl::xlsx;

namespace {

QByteArray sheetPart(const QByteArray& sheetData,
                     const QByteArray& merges = "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cols><col min=\"1\" "
           "max=\"1\" width=\"5\" customWidth=\"1\"/></cols>" +
           sheetData + merges + "<pageMargins left=\"0\" right=\"0\" top=\"0\" bottom=\"0\"/></worksheet>";
}

TEST(XlsxSheetData, PlainRowsAndCellsAreReadAndTheRestLeftToTheGeneralReader) {
    const QByteArray part = sheetPart("<sheetData>\n <row r=\"2\" spans=\"1:3\" ht=\"30.5\" customHeight=\"1\">"
                                      "<c r=\"B2\" s=\"3\" t=\"s\"><v>7</v></c><c r=\"C2\" s=\"12\"/>"
                                      "<c r=\"AB2\"><v>-1.5E+3</v></c><c r=\"D2\" t=\"str\"><v/></c>"
                                      "<c r=\"E2\" t=\"str\"><v>why?!</v></c></row>"
                                      "<row r=\"4\" hidden=\"true\" customFormat=\"1\" s=\"2\"/></sheetData>");
    const auto plain = readPlainSheetData(part);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->rows.size(), 2u);
    const PlainRow& second = plain->rows[0];
    EXPECT_EQ(second.row, 2);
    EXPECT_TRUE(second.customHeight);
    EXPECT_FALSE(second.hidden);
    EXPECT_EQ(second.height, "30.5");
    const struct {
        int col;
        unsigned style;
        const char* type;
        const char* value;
    } cells[] = {{2, 3, "s", "7"}, {3, 12, "", ""}, {28, 0, "", "-1.5E+3"}, {4, 0, "str", ""}, {5, 0, "str", "why?!"}};
    ASSERT_EQ(second.cells.size(), std::size(cells));
    for (size_t i = 0; i < std::size(cells); ++i) {
        const PlainCell& c = second.cells[i];
        EXPECT_EQ(c.row, 2) << i;
        EXPECT_EQ(c.col, cells[i].col) << i;
        EXPECT_EQ(c.style, cells[i].style) << i;
        EXPECT_EQ(c.type, QByteArrayView(cells[i].type)) << i;
        EXPECT_EQ(c.value, QByteArrayView(cells[i].value)) << i;
    }
    const PlainRow& fourth = plain->rows[1];
    EXPECT_EQ(fourth.row, 4);
    EXPECT_TRUE(fourth.hidden && fourth.customFormat);
    EXPECT_EQ(fourth.style, "2");
    EXPECT_TRUE(fourth.cells.empty());
    EXPECT_EQ(plain->merges, (std::vector<xl::Rect>{{1, 1, 1, 2}}));
    EXPECT_EQ(plain->rest, sheetPart("", ""));
}

// Merged areas are read beside the cells only in the plain form; any other stays for the general
// reader, the cells still read.
TEST(XlsxSheetData, MergedAreasInAnyOtherFormStayInTheRest) {
    const QByteArray sheetData = "<sheetData><row r=\"1\"><c r=\"A1\"/></row></sheetData>";
    const char* const forms[] = {
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\" x=\"1\"/></mergeCells>",
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"></mergeCell></mergeCells>",
        "<mergeCells count=\"1\" x=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>",
        "<mergeCells><mergeCell ref=\"A1:&#66;1\"/></mergeCells>",
        "<mergeCells><mergeCell ref=\"A1:B1\"/><mergeCell ref=\"C1:D1\"/>",
        "<mergeCells><mergeCell ref=\"B1:A1\"/></mergeCells>",
        "<mergeCells><mergeCell ref=\"$A$1:B1\"/></mergeCells>",
    };
    for (const char* form : forms) {
        const auto plain = readPlainSheetData(sheetPart(sheetData, form));
        ASSERT_TRUE(plain) << form;
        EXPECT_EQ(plain->rows.size(), 1u) << form;
        EXPECT_TRUE(plain->merges.empty()) << form;
        EXPECT_EQ(plain->rest, sheetPart("", form)) << form;
    }
    const QByteArray before = "<mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells>" + sheetData;
    const auto plain = readPlainSheetData(sheetPart(before, ""));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->merges.empty()) << "a block before the cells is left to the general reader";
}

// Whatever the plain reading would read otherwise than the general reader, or not check as it
// does, goes to the general reader whole.
TEST(XlsxSheetData, AnythingButThePlainFormGoesToTheGeneralReader) {
    const char* const forms[] = {
        "<sheetData><row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>a &amp; b</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xd0\xb0</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\tb</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>]]></v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c><v>1</v></c></row></sheetData>",
        "<sheetData><row><c r=\"A1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"0\"><c r=\"A1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A0\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"a1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1:B2\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r='A1'><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"x\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"4294967296\"/></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" cm=\"1\"><v>1</v></c></row></sheetData>",
        "<sheetData><row r=\"1\" x14ac:dyDescent=\"0.25\"><c r=\"A1\"/></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v><v>2</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\"><extLst/></c></row></sheetData>",
        "<sheetData><row r=\"1\">text<c r=\"A1\"/></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\"/></row>",
        "<sheetData><row r=\"1\"><c r=\"A1\"/></sheetData>",
        "<sheetData><x:row r=\"1\"/></sheetData>",
        "<sheetData><!-- <row r=\"1\"/> --></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v><![CDATA[<]]></v></c></row></sheetData>",
        "<sheetData><?pi x?></sheetData>",
        "<sheetData/><sheetData/>",
        "<sheetData count=\"1\"/>",
        "<x:sheetData/>",
    };
    for (const char* form : forms)
        EXPECT_FALSE(readPlainSheetData(sheetPart(form))) << form;
    EXPECT_TRUE(readPlainSheetData(sheetPart("<sheetData/>"))) << "an empty sheet is plain";
}

} // namespace
