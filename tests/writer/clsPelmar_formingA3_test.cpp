// Forming of the A3 statements: the column layouts per kind, the sheets with their numbering,
// change-registration sheet, title page and print set-up, and on the purchased-items statement
// the item totals and the sheet numbers of its section list.
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/FrameTestSupport.h"

namespace {

class FormingA3Test : public FrameTest {
protected:
    // An edit sheet of the kind with `rows` content rows filled in B and C from row 3.
    void editSheet(int nSod, int rows) {
        writer.DocumentBlank(sheet, nSod, font, false, 1);
        for (int r = 3; r < 3 + rows; ++r) {
            sheet->Cells(r, 2).setValue(QStringLiteral("АБВГ.%1").arg(r));
            sheet->Cells(r, 3).setValue(QStringLiteral("Изделие %1").arg(r));
            sheet->Rows(r).setRowHeight(26);
        }
        args.sFontName = font;
    }
    // A row of a purchased-items edit sheet: the texts of B, C, … in order, empty ones skipped.
    void vpRow(int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty()) sheet->Cells(r, c + 2).setValue(cells[c]);
    }
    void form() { writer.Forming(&ad, *sheet, args, nPagesCount, bDisableEvents); }
    std::vector<int> breaks() const { return {sheet->rowBreaks().begin(), sheet->rowBreaks().end()}; }
    int state() { return writer.StateOfDocument(xl::SheetRef(sheet)); }
    bool merged(const char* cells) const { return merges().contains(QString::fromLatin1(cells)); }

    const QString font = QStringLiteral("GOST type A");
    clsPelmar::FormingArgs args;
    int nPagesCount = -1;
    bool bDisableEvents = true;
};

TEST_F(FormingA3Test, PurchasedItemsOnOneSheetForPrint) {
    editSheet(VPA_EDIT, 5);
    args.bForPrint = true;
    form();

    EXPECT_EQ(boxes.prompts(), QStringList());
    const std::pair<const char*, const char*> headings[] = {
        {"C1", "№ строки"},    {"D1", "Наименование"},   {"O1", "Код продукции"},
        {"AK1", "Количество"}, {"AR1", "Приме-\nчание"}, {"AU1", "список"},
    };
    for (const auto& [cell, heading] : headings)
        EXPECT_EQ(text(cell), QString::fromUtf8(heading)) << cell;
    EXPECT_EQ(text("D7"), "АБВГ.7");
    EXPECT_EQ(text("C3"), "1");
    EXPECT_EQ(text("C24"), "22");
    for (const char* cells : {"D3:N3", "AR24:AT24", "AK1:AQ1", "AM2:AO2", "AP2:AQ2"})
        EXPECT_TRUE(merged(cells)) << cells;
    EXPECT_EQ(at("AS32").Formula(), "=SUM(AQ32,0)");
    EXPECT_EQ(at("AQ32").Font().Color(), xl::kWhite);
    EXPECT_EQ(state(), VPA_FORM);
    EXPECT_EQ(nPagesCount, 0);
    EXPECT_FALSE(bDisableEvents);

    const xl::PageSetup& setup = sheet->PageSetup();
    EXPECT_EQ(setup.PrintArea, "$A:$AT");
    EXPECT_NEAR(setup.LeftMargin, 8 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(setup.TopMargin, 5 * 72 / 25.4, 1e-9);
    EXPECT_FALSE(setup.CenterHorizontally || setup.CenterVertically);
    EXPECT_EQ(setup.Orientation, xl::xlLandscape);
    EXPECT_EQ(setup.PaperSize, xl::xlPaperA3);
    EXPECT_EQ(setup.Zoom, 96);
    EXPECT_TRUE(breaks().empty());
    const xl::SheetView& view = sheet->view();
    EXPECT_EQ(view.zoom, 75);
    EXPECT_EQ(view.splitRow, 2);
    EXPECT_FALSE(view.displayGridlines);
    expectFrameRows(1, 35, 28, {5, 5, 5, 5, 5, 5, 5, 5}, formgeometry::kA3Zoom);
    expectNoContentRows(25, 27);
    expectGolden(dumpSheet(), "vp-one-sheet.dump");
}

TEST_F(FormingA3Test, EveryKindFillsTheGridAndIsRecognisedFormed) {
    struct Case {
        int nSod;
        const char* tdoc;
        const char* spanOfRow3;
        const char* c3; // column C of the first content row
        const char* c4;
    };
    const Case cases[] = {
        {VSA_EDIT, "Ведомость спецификаций", "AK3:AT3", "1", "2"},
        {VSA_EDIT, "ведомость спецификаций", "AK3:AT3", "1", ""},
        {VPA_EDIT, "", "AR3:AT3", "1", "2"},
        {VI_EDIT, "", "AP3:AT3", "1", "2"},
        {DP_EDIT, "", "AL3:AT3", "1", "2"},
        {VM_EDIT, "", "AQ3:AT3", "1", "2"},
        {D27_EDIT, "", "AR3:AT3", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSod);
        SCOPED_TRACE(c.tdoc);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        ad.let(clsAttDoc::aTdoc, QString::fromUtf8(c.tdoc));
        editSheet(c.nSod, 1);
        form();
        EXPECT_EQ(text("AU1"), "список");
        EXPECT_TRUE(merged(c.spanOfRow3));
        EXPECT_EQ(text("C3"), QString::fromUtf8(c.c3));
        EXPECT_EQ(text("C4"), QString::fromUtf8(c.c4));
        EXPECT_EQ(state(), c.nSod + 1);
    }
}

TEST_F(FormingA3Test, NotesInTheSecondColumnOfTheirSpanShow) {
    editSheet(VI_EDIT, 2);
    sheet->Cells(4, 7).setValue(QStringLiteral("замечание"));
    form();
    EXPECT_EQ(text("AP1"), "Приме-\nчание");
    EXPECT_EQ(text("AP4"), "замечание");
    EXPECT_EQ(state(), VI_FORM);
}

TEST_F(FormingA3Test, DocumentListsNumberTheirFilledRowsAcrossSheets) {
    editSheet(VSA_EDIT, 60);
    sheet->Cells(10, 2).ClearContents();
    form();
    EXPECT_EQ(text("C9"), "7");
    EXPECT_EQ(text("C10"), "");
    EXPECT_EQ(text("C11"), "8");
    EXPECT_EQ(text("C39"), "22"); // the first content row of sheet 2 goes on counting
    EXPECT_TRUE(text("AH31").endsWith("Ведомость электронной\nконструкторской документации"));
}

TEST_F(FormingA3Test, FollowingSheetsChangeSheetAndTitlePage) {
    struct Case {
        int rows;
        bool bAddLR;
        bool title;
        int pages;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {50, false, false, 1, {37}},
        {50, true, true, 3, {37, 72, 107}},
        {50, true, false, 1, {37}},
        {51, true, false, 3, {37, 72, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        SCOPED_TRACE(c.title);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        editSheet(DP_EDIT, c.rows);
        args.bForPrint = true;
        args.bAddLR = c.bAddLR;
        args.iLRSheets = 2;
        ad.let(clsAttDoc::TitYes, c.title ? QStringLiteral("1") : QString());
        form();

        EXPECT_EQ(sheet->rowHeightPoints(37), 24);
        EXPECT_GT(sheet->rowHeightPoints(38), 26) << "the heading takes the rest of the frame";
        EXPECT_EQ(text("D37"), "Обозначение");
        EXPECT_EQ(text("D39"), "АБВГ.25");
        EXPECT_EQ(text("C39"), "1");
        EXPECT_EQ(text("D66"), "АБВГ.52");
        EXPECT_EQ(text("C66"), "28");
        EXPECT_TRUE(merged("O66:AA66"));
        EXPECT_EQ(at("AT69").Formula(), "=SUM(AQ32,1)");
        EXPECT_EQ(text("AH71"), "Копировал");
        EXPECT_EQ(text("AN71"), "Формат А3");
        EXPECT_EQ(nPagesCount, c.pages);
        EXPECT_EQ(at("AS32").Formula(), QStringLiteral("=SUM(AQ32,%1)").arg(c.pages));
        EXPECT_EQ(breaks(), c.breaks);
    }
}

TEST_F(FormingA3Test, ContentFarBelowStillGetsSheets) {
    editSheet(DP_EDIT, 3);
    sheet->Cells(60, 2).setValue(QStringLiteral("далеко"));
    form();
    EXPECT_EQ(nPagesCount, 2);
    EXPECT_EQ(text("D81"), "далеко");
}

TEST_F(FormingA3Test, VariableDataStartsASheetOfItsOwn) {
    editSheet(DP_EDIT, 30);
    sheet->Cells(20, 3).setValue(QStringLiteral("Переменные данные для исполнений"));
    args.bPedaWithNewPage = true;
    form();
    EXPECT_EQ(text("O39"), "Переменные данные для исполнений");
    EXPECT_EQ(text("D19"), "АБВГ.19");
}

TEST_F(FormingA3Test, ItemTotalsBecomeLiveSums) {
    writer.DocumentBlank(sheet, VPA_EDIT, font, false, 1);
    // B name, F where used, G per product, J total
    vpRow(5, {"Резистор", "", "", "", "Б.002", "2", "", "", "2"});
    vpRow(6, {"", "", "", "", "А.001", "1", "", "", "1,25"});
    vpRow(7, {"", "", "", "", "", "", "", "", "9"});
    vpRow(9, {"Дроссель", "", "", "", "В.003", "1", "", "", "три"});
    vpRow(10, {"", "", "", "", "", "", "", "", "7"});
    vpRow(12, {"Диод", "", "", "", "А.001", "1", "", "", "5"});
    vpRow(13, {"", "", "", "", "", "", "", "", "5"});
    vpRow(14, {"", "", "", "", "", "", "", "", "8"});
    vpRow(16, {"Реле", "", "", "", "Г.004", "4", "", "", "4"});
    const auto untouchedFormat = at("J16").NumberFormat();
    writer.VP_Summing(sheet);

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(at("J7").FormulaR1C1(), "=CONCATENATE(\"____\n\",SUM(R[-1]C,R[-2]C))");
    EXPECT_EQ(text("J7"), "____\n3,25");
    EXPECT_EQ(at("J7").WrapText(), true);
    // sorted by where used, the names staying where they were
    EXPECT_EQ(text("F5"), "А.001");
    EXPECT_EQ(text("J5"), "1,25");
    EXPECT_EQ(at("J5").Value2(), xl::Value(1.25));
    EXPECT_EQ(at("J5").NumberFormat(), "0.00");
    EXPECT_EQ(at("J6").NumberFormat(), "0");
    EXPECT_EQ(text("B5"), "Резистор");
    EXPECT_EQ(text("B6"), "");
    // a quantity that is no number: yellow, and the total stays
    EXPECT_EQ(at("J9").Interior().Pattern(), xl::xlSolid);
    EXPECT_EQ(at("J9").Interior().Color(), 65535);
    EXPECT_EQ(at("J5").Interior().Pattern(), xl::xlPatternNone);
    EXPECT_FALSE(at("J10").HasFormula());
    EXPECT_EQ(text("J10"), "7");
    // the second total stops at the first; a single row gives one reference
    EXPECT_EQ(at("J13").FormulaR1C1(), "=CONCATENATE(\"__\n\",SUM(R[-1]C))");
    EXPECT_FALSE(at("J14").HasFormula());
    // quantities with no total below are left alone
    EXPECT_EQ(at("J16").NumberFormat(), untouchedFormat);
    EXPECT_EQ(text("J16"), "4");
}

TEST_F(FormingA3Test, SectionListGetsTheSheetsOfItsSections) {
    struct Case {
        int heading;
        int lastRow; // the last filled row of the section, the row below it empty
        const char* entry;
    };
    const Case cases[] = {
        {20, 24, "Лист 1"},
        {20, 30, "Листы 1—2"},
        {23, 24, "Лист 1"},
        {25, 60, "Листы 2—3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRow);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        writer.DocumentBlank(sheet, VPA_EDIT, font, false, 1);
        vpRow(3, {"Реле", "", "Лист"});
        vpRow(4, {"Прочие", "", "Лист 9"});
        vpRow(c.heading, {" Реле "});
        for (int r = c.heading + 1; r <= c.lastRow; ++r)
            vpRow(r, {QStringLiteral("Реле %1").arg(r)});
        vpRow(c.lastRow + 2, {" Дроссели "});
        vpRow(c.lastRow + 3, {"Дроссель"});
        form();
        EXPECT_EQ(text("R3"), QString::fromUtf8(c.entry));
        EXPECT_EQ(text("R4"), "Лист 9");
    }
}

TEST_F(FormingA3Test, SectionListMustComeFirst) {
    writer.DocumentBlank(sheet, VPA_EDIT, font, false, 1);
    vpRow(3, {"Реле", "", "ТУ 16-523"});
    vpRow(4, {"Реле", "", "Лист"});
    vpRow(6, {" Реле "});
    vpRow(7, {"Реле 7"});
    form();
    EXPECT_EQ(text("R4"), "Лист");
}

} // namespace
