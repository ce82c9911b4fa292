/*
 * Builds A3 frames on a filled statement sheet and checks the texts, row heights, merges and
 * formulas they leave. The fixture fills the sheet and sets the column widths of both halves, then
 * the tests build the first sheet, and the last test goes on downwards with two following sheets.
 * Building a sheet moves the content below it, so the checks pair a row's text with its new place.
 */
#include "writer/FrameTestSupport.h"

namespace {

// An A3 statement: two heading rows, the first sheet's 22 content rows and more below.
class FrameA3 : public FrameTest {
protected:
    FrameA3() {
        prepareSheet("GOST type A", 46, 60);
        // Row 2 holds column numbers so that the lower heading row differs from the upper one.
        // When a following sheet repeats the heading, AT38 must read 46, the number of column AT.
        for (int c = 3; c <= 46; ++c)
            sheet->Cells(2, c).setValue(QString::number(c));
        writer.ColWidthsAtoZ();
        writer.ColWidthsAAtoAT();
    }
    void firstSheet(const clsAttDoc* set, bool projectElsewhere = false) {
        writer.PageA3First(set, "Ведомость покупных изделий", true, "GOST type A", {}, {}, projectElsewhere);
    }
};

TEST_F(FrameA3, FirstSheetWithPlainValues) {
    plainValues();
    ad.let(clsAttDoc::aAddf, "Сидоренко-Петрова");
    firstSheet(&ad);
    expectGolden(xl::dump(sheet->UsedRange()), "a3-first-plain.dump");
    expectFrameRows(1, 35, 28, {5, 5, 5, 5, 5, 5, 5, 5}, 96);
    expectNoContentRows(25, 27);
    const std::pair<const char*, const char*> texts[] = {
        {"AH36", "Копировал"}, {"AN36", "Формат А3"}, {"AN31", "Лит."},
        {"AQ31", "Лист"},      {"AS31", "Листов"},    {"AB33", "Т. контр."},
        {"AB31", "Разраб."},   {"D37", "строка 25"},  {"AH31", "Блок питания\nВедомость покупных изделий"},
    };
    for (const auto& [cell, value] : texts)
        EXPECT_EQ(text(cell), QString::fromUtf8(value)) << cell;
    EXPECT_TRUE(merges().contains("AD33:AF33")) << "a long surname covers the signature";
    EXPECT_FALSE(merges().contains("AD32:AF32"));
    EXPECT_EQ(sheet->Names().Item("DocName").RefersTo(), QString("=ПЭ3!$AH$31:$AM$35"));
}

TEST_F(FrameA3, FirstSheetWithoutASetAndWithStampFormulas) {
    firstSheet(nullptr);
    expectGolden(xl::dump(sheet->UsedRange()), "a3-first-empty.dump");
    EXPECT_EQ(text("AB35"), QString("Утв."));
    EXPECT_TRUE(text("AB33").isEmpty());

    prepareSheet("Arial", 46, 30);
    stampFormulas({{clsAttDoc::aNaim, "Плата \"Б\""}, {clsAttDoc::aPerv, "АБВГ.2"}, {clsAttDoc::aProj, "П-2"}});
    firstSheet(&ad, true);
    EXPECT_EQ(text("AH31"), QString("Плата \"Б\"\nВедомость покупных изделий"));
    // The stamped fields take registry row 5 in list order, so the first use is column 2. With the
    // project elsewhere, B1 refers to it alone and nothing is joined.
    EXPECT_EQ(formula("B1"), QString("=список!R5C2")) << "the project shown elsewhere";
}

TEST_F(FrameA3, FollowingSheets) {
    plainValues();
    firstSheet(&ad);
    writer.PageA3Next(window(36), &ad, "GOST type A", 1);
    writer.PageA3Next(window(71), &ad, "GOST type A", 2);
    expectGolden(xl::dump(sheet->Range("A36:AT106")), "a3-next.dump");
    expectFrameRows(37, 70, 67, {5, 2, 3, 5}, 96);
    EXPECT_EQ(sheet->Rows(37).RowHeight(), 24) << "the heading's upper row as on the first sheet";
    EXPECT_EQ(text("C37"), QString("Графа 3"));
    EXPECT_EQ(text("AT38"), QString("46"));
    EXPECT_EQ(text("D39"), QString("строка 25"));
    // The heading takes rows 37 and 38, which leaves rows 39 to 66 for content: row 25 comes first
    // and 25 + 27 = 52 last.
    EXPECT_EQ(text("D66"), QString("строка 52")) << "28 content rows";
    EXPECT_EQ(at("AT69").Formula(), QString("=SUM(AQ32,1)"));
    EXPECT_EQ(at("AT104").Formula(), QString("=SUM(AQ32,2)"));
    EXPECT_EQ(text("AB68"), QString("2"));
    EXPECT_EQ(text("AH67"), QString("АБВГ.468151.001 ПЭ3"));
    EXPECT_EQ(text("A52"), QString("Подп. и дата"));
}

} // namespace
