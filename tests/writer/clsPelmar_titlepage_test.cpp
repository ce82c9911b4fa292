#include "writer/FrameTestSupport.h"

namespace {

// The title page below a document of one sheet: its window starts at row 36.
class TitlePage : public FrameTest {
protected:
    TitlePage() {
        prepareSheet("GOST type A", 26, 22);
        writer.ColWidthsAtoZ();
        writer.PageA4First(nullptr, "Перечень элементов", true, "GOST type A", {}, {});
    }
    void build(const clsAttDoc* set) { writer.PageTitle(window(36), set, 1, 36, xl::xlMedium, true, true, "Calibri"); }
    // Window rows are worksheet rows 35 + r.
    xl::Range w(const char* address) const { return window(36).SubRange(address); }
};

TEST_F(TitlePage, PlainValuesWithTwoApprovalBlocks) {
    plainValues();
    ad.let(clsAttDoc::aNaim, "Блок \"Альфа\"");
    ad.let(clsAttDoc::ObozLU, "");
    w("D21:P22").Borders().setLineStyle(xl::xlContinuous);
    build(&ad);
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectGolden(xl::dump(sheet->Range("A36:Z71")), "title-page.dump");

    EXPECT_EQ(w("D13").Formula(), QString("=UPPER(\"Блок \"\"Альфа\"\"\")"));
    EXPECT_EQ(w("D13").Text(), QString("БЛОК \"АЛЬФА\""));
    EXPECT_EQ(w("D16").Text(), QString("АБВГ.468151.001 ПЭ3"));
    EXPECT_EQ(w("Q7").Formula(), QString("=UPPER(\"Утверждаю\")"));
    EXPECT_EQ(w("Q7").Text(), QString("УТВЕРЖДАЮ"));
    EXPECT_EQ(w("S9").Text(), QString("Смирнов"));
    EXPECT_EQ(w("I9").Text(), QString("Кузнецов"));
    for (int r = 2; r <= 31; ++r)
        EXPECT_EQ(sheet->Rows(35 + r).RowHeight(), r % 2 == 0 ? 26.5 : 25.5) << r;
    // Block 4 (left, middle) is empty: its signature and date lose their lines, its grif stays plain.
    EXPECT_EQ(w("D21").Borders(xl::xlEdgeTop).LineStyle(), xl::xlLineStyleNone);
    EXPECT_EQ(w("D22").Borders(xl::xlEdgeBottom).LineStyle(), xl::xlLineStyleNone);
    EXPECT_FALSE(w("D19").MergeCells().value_or(true));
    EXPECT_TRUE(w("D20").MergeCells().value_or(false));
    EXPECT_TRUE(w("Y67").Text().isEmpty()) << "no sheet number";
}

TEST_F(TitlePage, ApprovalSheetDesignationLeavesOutTheBlocks) {
    struct Case {
        const char* registryValue; // nullptr: a plain designation
        bool blocks;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"АБВГ.1-ЛУ", false}, Case{"", true}, Case{"0", true}}) {
        prepareSheet("Arial", 26, 22);
        writer.PageA4First(nullptr, "Перечень элементов", true, "Arial", {}, {});
        ad = clsAttDoc();
        ad.let(clsAttDoc::Stamp2, "Согласовано");
        ad.let(clsAttDoc::ObozLU, "АБВГ.1-ЛУ");
        if (c.registryValue) stampFormulas({{clsAttDoc::ObozLU, c.registryValue}});
        build(&ad);
        EXPECT_EQ(w("Q19").Text(), c.blocks ? QString("СОГЛАСОВАНО") : QString()) << c.registryValue;
        EXPECT_EQ(w("Q8:Z8").MergeCells().value_or(false), c.blocks) << c.registryValue;
    }
}

TEST_F(TitlePage, PositionsOfSeveralLinesWidenTheirPair) {
    stampFormulas({{clsAttDoc::Stamp0, "Утверждаю"}, {clsAttDoc::Post0, "Главный\nконструктор"}});
    ad.let(clsAttDoc::Post5, "Начальник\nотдела\nНИО-5");
    ad.let(clsAttDoc::aNaim, "Блок");
    build(&ad);
    EXPECT_EQ(w("Q7").FormulaR1C1(), QString("=UPPER(список!R5C1)"));
    EXPECT_TRUE(w("Q8:Z9").MergeCells().value_or(false));
    EXPECT_TRUE(w("D8:O9").MergeCells().value_or(false));
    EXPECT_TRUE(w("D26:O27").MergeCells().value_or(false)) << "a left position widens its pair too";
    EXPECT_TRUE(w("Q26:Z27").MergeCells().value_or(false));
    EXPECT_EQ(w("D26").Font().Size(), 13) << "three lines";
    EXPECT_EQ(w("Q8").Font().Size(), 14) << "two lines keep the page's size";
    for (int r = 2; r <= 31; ++r)
        EXPECT_EQ(sheet->Rows(35 + r).RowHeight(), r % 2 == 0 ? 26.5 : 25.5) << r;
    EXPECT_EQ(w("D13").Text(), QString("БЛОК"));
}

TEST_F(TitlePage, WithoutASetTheFrameStands) {
    build(nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(w("D13").Formula().isEmpty());
    EXPECT_EQ(w("M36").Text(), QString("Копировал"));
    EXPECT_EQ(w("C2").Borders(xl::xlEdgeTop).Weight(), xl::xlMedium);
    EXPECT_EQ(w("Z35").Borders(xl::xlEdgeRight).Weight(), xl::xlMedium);
    EXPECT_EQ(w("A31").Text(), QString("Инв. № подл."));
    EXPECT_EQ(w("A17").Text(), QString("Подп. и дата")) << "the first sheet's upper fields copied";
}

} // namespace
