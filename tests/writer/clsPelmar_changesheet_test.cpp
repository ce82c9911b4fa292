/*
 * Checks the change-registration sheet that PageLR draws below a document: row heights, ruling,
 * the first entry line and the formulas that lead back to the title block. Each test draws it
 * through build and reads the cells; attributes come either as formulas on the registry sheet,
 * which the entry then follows, or as plain values.
 */
#include "writer/FrameTestSupport.h"

namespace {

// The registration sheet below a document whose last sheet ends in row 217, so that its first
// entry line is worksheet row 221.
class ChangeSheet : public FrameTest {
protected:
    ChangeSheet() {
        prepareSheet("GOST type A", 26, 22);
        writer.ColWidthsAtoZ();
        // The entry line's O221 reads this cell, 189 rows up and 10 columns to the right, and so
        // shows 5.
        at("Y32").setValue(5.0);
    }
    void build(const clsAttDoc* set, bool lined = true, int separator = 1, const QString& pageCell = "V32") {
        writer.PageLR(window(217), set, 4, 36, xl::xlMedium, xl::xlThin, true, "GOST type A", lined, separator,
                      pageCell);
    }
    int insideLine(const char* cell) const { return at(cell).Borders(xl::xlEdgeTop).LineStyle().value_or(-1); }
};

TEST_F(ChangeSheet, FirstEntryFollowsTheRegistryRow) {
    stampFormulas({{clsAttDoc::aIzme, "3"}, {clsAttDoc::aNdoc, "АБВГ.5-24"}, {clsAttDoc::aIzmd, "05.05.24"}});
    build(&ad);
    expectGolden(xl::dump(sheet->Range("A217:Z252")), "change-sheet.dump");

    EXPECT_EQ(text("C218"), QString("Лист регистрации изменений"));
    for (const auto& [row, height] : {std::pair{218, 25.5}, {219, 25.5}, {220, 43.0}, {221, 24.75}})
        EXPECT_EQ(sheet->Rows(row).RowHeight(), height) << row;
    // Seen from O221, RC[-7] is H221 and RC[-2] is M221. H221 shows "Все", neither empty nor a
    // dash, so the first branch returns Y32. With both cells empty the formula gives an empty
    // text, otherwise a dash.
    EXPECT_EQ(formula("O221"), QString("=IF(AND(RC[-7]<>\"\", RC[-7]<>\"—\"),R[-189]C[10],IF(AND(RC[-2]<>\"\", "
                                       "RC[-2]<>\"—\"),R[-189]C[10],IF(AND(RC[-7]=\"\", RC[-2]=\"\"),\"\",\"—\")))"));
    const std::pair<const char*, const char*> shown[] = {{"C221", "3"}, {"E221", "—"},       {"H221", "Все"},
                                                         {"J221", ""},  {"O221", "5"},       {"Q221", "АБВГ.5-24"},
                                                         {"R221", "—"}, {"Y221", "05.05.24"}};
    for (const auto& [cell, value] : shown)
        EXPECT_EQ(text(cell), QString::fromUtf8(value)) << cell;
    EXPECT_EQ(at("Z250").Formula(), QString("=SUM(V32,4)"));
    EXPECT_EQ(insideLine("C223"), xl::xlContinuous) << "lined";
    EXPECT_EQ(at("C221").Borders(xl::xlEdgeTop).LineStyle(), xl::xlDouble);
    EXPECT_EQ(at("A235").Borders(xl::xlEdgeLeft).Weight(), xl::xlMedium) << "the accounting fields framed";

    // A dash in the registry moves "Все" from H221 to J221 without drawing the sheet again.
    spis->Range("A5").setValue(QString("—"));
    EXPECT_EQ(text("H221"), QString("—"));
    EXPECT_EQ(text("J221"), QString("Все"));
}

TEST_F(ChangeSheet, PlainValuesUnlinedWithoutSeparator) {
    ad.let(clsAttDoc::aIzme, "=3");
    ad.let(clsAttDoc::aNdoc, "Изв. \"7\"");
    build(&ad, false, 3);
    EXPECT_EQ(text("C221"), QString("=3")) << "a plain change number is text";
    EXPECT_TRUE(text("E221").isEmpty());
    EXPECT_EQ(text("H221"), QString("Все"));
    EXPECT_EQ(text("R221"), QString("—"));
    EXPECT_EQ(insideLine("C223"), xl::xlLineStyleNone) << "unlined";
    EXPECT_EQ(at("C249").Borders(xl::xlEdgeTop).Weight(), xl::xlThin) << "the title block's change lines stay";
    // Separator 3 leaves an ordinary line above the first entry, where 1 drew a double one.
    EXPECT_EQ(at("C221").Borders(xl::xlEdgeTop).LineStyle(), xl::xlContinuous);
}

TEST_F(ChangeSheet, WithoutASetOnAnA3Document) {
    // Without a set the entry cells stay empty, but the headings and the page sum are still
    // written.
    build(nullptr, true, 0, "AQ32");
    for (const char* cell : {"C221", "E221", "H221", "J221", "O221", "Q221", "R221", "Y221", "C249", "M248"})
        EXPECT_TRUE(at(cell).Formula().isEmpty()) << cell;
    EXPECT_EQ(text("Q219"), QString("Номер\nдокумента"));
    EXPECT_EQ(at("Z250").Formula(), QString("=SUM(AQ32,4)"));

    ad.let(clsAttDoc::aIzme, "1");
    writer.PageLR(window(252), &ad, 5, 36, xl::xlMedium, xl::xlThin, false, "Arial", true, 0, "AQ32");
    // The sheet starts 35 rows lower, so the entry line moves from 221 to 256 and the way back to
    // row 32 grows from 189 to 224 rows. On A3 the column is AS, 30 to the right of O.
    EXPECT_TRUE(formula("O256").contains("R[-224]C[30]")) << formula("O256").toStdString();
}

} // namespace
