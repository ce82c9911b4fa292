// Forming of the group specification: the first sheet, following sheets with their execution
// groups and reference text, the change-registration sheet, numbers and print set-up.
#include "core/clsFunc.h"
#include "platform/excel/Workbook.h"
#include "writer/FrameTestSupport.h"

namespace {

class FormingSPBTest : public FrameTest {
protected:
    // A group specification of `rows` content rows and `executions` numbered executions; the
    // numbers beyond the tenth may be given.
    void editSheet(int rows, int executions, std::vector<int> extraNumbers = {}) {
        sheet->setName("СП");
        writer.DocumentBlank(sheet, SPB_EDIT, font, false, executions);
        for (int i = 1; i <= executions; ++i) {
            const int column = i <= 10 ? 5 + i : 6 + i;
            const int number = i <= 10 || extraNumbers.empty() ? i : extraNumbers[size_t(i - 11)];
            sheet->Cells(2, column).setValue(QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')));
        }
        for (int r = 7; r < 7 + rows; ++r) {
            sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r - 6));
            sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r - 6));
            for (int i = 1; i <= executions; ++i)
                sheet->Cells(r, i <= 10 ? 5 + i : 6 + i).setValue(double(i));
            sheet->Rows(r).setRowHeight(26);
        }
        args.sFontName = font;
        args.sProjIndexName = QStringLiteral("Шифр");
    }
    // A new workbook with its registry sheet, the document sheet active.
    void freshBook() {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        spis = &book->Worksheets().Add(nullptr, sheet);
        spis->setName("список");
        sheet->Activate();
    }
    void form(clsAttDoc* oAD) { writer.Forming(oAD, *sheet, args, nPagesCount, bDisableEvents); }
    std::vector<int> breaks() const { return {sheet->rowBreaks().begin(), sheet->rowBreaks().end()}; }
    // The row below the last used one: the end of the last sheet.
    int usedRows() const { return sheet->UsedRange().Row() + sheet->UsedRange().RowsCount() - 1; }

    const QString font = QStringLiteral("GOST type A");
    clsPelmar::FormingArgs args;
    int nPagesCount = -1;
    bool bDisableEvents = true;
};

TEST_F(FormingSPBTest, OneSheetWithoutAttributeSetForPrint) {
    editSheet(8, 10);
    args.bForPrint = true;
    form(nullptr);

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_FALSE(bDisableEvents);
    // The title block's eight rows print 5 mm high each at the print zoom.
    for (int r = 19; r <= 26; ++r)
        EXPECT_NEAR(sheet->rowHeightPoints(r) * 0.98 * 25.4 / 72, 5, 0.2) << r;
    const std::pair<const char*, const char*> captions[] = {
        {"J21", "Изм."},        {"J22", "Разраб."},      {"J23", "Пров."}, {"J25", "Н. контр."},
        {"J26", "Утв."},        {"Y22", "Лит."},         {"AB22", "Лист"}, {"AD22", "Листов"},
        {"P27", "Копировал"},   {"Y27", "Формат А4"},    {"N13", "Лит."},  {"N16", "Шифр"},
        {"A1", "Инв. № подл."}, {"W1", "Перв. примен."}, {"F5", "АБВГ.1"}, {"F12", "АБВГ.8"},
        {"I12", "Деталь 8"},    {"AA12", "10"},          {"A3", "Формат"}, {"O3", "Кол. на исполн."},
    };
    for (const auto& [cell, caption] : captions)
        EXPECT_EQ(text(cell), QString::fromUtf8(caption)) << cell;
    EXPECT_EQ(text("J24"), "");
    EXPECT_EQ(text("A13"), "");
    EXPECT_EQ(at("AD23").Formula(), "=SUM(AB23,0)");
    EXPECT_EQ(text("AB23"), "1");
    EXPECT_EQ(at("AB23").Font().Color(), xl::kWhite);
    EXPECT_EQ(sheet->Names().Item("DocName").RefersTo(), QString("=СП!$P$22:$X$26"));
    for (const char* cells : {"A3:B4", "T3:AB3", "A13:I26", "P22:X26", "A5:B5", "I12:N12", "AC16:AE16"})
        EXPECT_TRUE(merges().contains(QString::fromLatin1(cells))) << cells;

    xl::SheetRef ref(sheet);
    int heads = 0, frmt = 0, prim = 0, content = 0;
    EXPECT_EQ(writer.StateOfDocument(ref, heads, frmt, prim, content), SPB_FORM);
    EXPECT_EQ(frmt, 1);
    EXPECT_EQ(prim, 29);
    EXPECT_EQ(heads, 3);

    const xl::PageSetup& setup = sheet->PageSetup();
    EXPECT_EQ(setup.PrintArea, "$A:$AE");
    EXPECT_EQ(setup.Orientation, xl::xlLandscape);
    EXPECT_EQ(setup.PaperSize, xl::xlPaperA4);
    EXPECT_EQ(setup.Zoom, 98);
    // The frame 5 mm from the left edge, the side strip's 12 mm under the binding margin's top.
    EXPECT_NEAR(setup.LeftMargin, 5 * 72 / 25.4, 0.01);
    EXPECT_NEAR(setup.TopMargin, 8 * 72 / 25.4, 0.01);
    EXPECT_FALSE(setup.CenterHorizontally || setup.CenterVertically);
    EXPECT_TRUE(breaks().empty());
    EXPECT_EQ(sheet->view().splitRow, 4);
    EXPECT_TRUE(sheet->view().freezePanes);
    EXPECT_EQ(sheet->view().zoom, 100);
    EXPECT_EQ(usedRows(), 27);
}

// The base execution heads its column «–» under the designation followed by "-", as ESKD marks
// it; the others their numbers.
TEST_F(FormingSPBTest, TheBaseExecutionIsHeadedByTheDash) {
    clsFunc func;
    writer.Func(&func);
    editSheet(3, 3);
    const char* numbers[] = {"00", "01", "02"};
    for (int i = 0; i < 3; ++i)
        sheet->Cells(2, 6 + i).setValue(QString::fromLatin1(numbers[i]));
    ad.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.468179.001"));
    form(&ad);
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(text("T3"), "АБВГ.468179.001-");
    const std::pair<const char*, const char*> heads[] = {{"O4", "–"}, {"P4", "01"}, {"Q4", "02"}};
    for (const auto& [cell, head] : heads)
        EXPECT_EQ(text(cell), QString::fromUtf8(head)) << cell;
}

TEST_F(FormingSPBTest, FollowingSheetsOfSeventeenRows) {
    struct Case {
        int rows;
        int sheets;
    };
    for (const Case c : {Case{9, 2}, Case{25, 2}, Case{26, 3}}) {
        SCOPED_TRACE(c.rows);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        editSheet(c.rows, 10);
        args.bForPrint = true;
        form(nullptr);
        EXPECT_EQ(boxes.prompts(), QStringList());
        EXPECT_EQ(text("F32"), "АБВГ.9");
        EXPECT_EQ(text("F30"), "Обозначение");
        EXPECT_EQ(text("A28"), "Инв. № подл.");
        EXPECT_EQ(at("AE51").Formula(), "=SUM(AB23,1)");
        EXPECT_EQ(text("AE49"), "Лист");
        EXPECT_EQ(text("P53"), "Копировал");
        EXPECT_EQ(at("AD23").Formula(), QStringLiteral("=SUM(AB23,%1)").arg(c.sheets - 1));
        std::vector<int> expected;
        for (int i = 1; i < c.sheets; ++i)
            expected.push_back(26 * i + 2);
        EXPECT_EQ(breaks(), expected);
        EXPECT_EQ(usedRows(), 27 + 26 * (c.sheets - 1));
    }
}

TEST_F(FormingSPBTest, ExecutionGroupsOnSheetsOfTheirOwn) {
    struct Case {
        std::vector<int> extra;
        const char* reference;
    };
    const QString indent = u'\n' + QString(14, u' ');
    const Case cases[] = {
        {{}, "Исполнения 11...20 - см. лист 2|21...25 - см. лист 3"},
        {{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26},
         "Исполнения 11...20 - см. лист 2|21...23, 25, 26 - см. лист 3"},
    };
    for (const Case& c : cases) {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        editSheet(8, 25, c.extra);
        form(nullptr);
        EXPECT_EQ(boxes.prompts(), QStringList());
        EXPECT_EQ(text("A13"), QString::fromUtf8(c.reference).replace(u'|', indent));
        // The second sheet heads the first group: its numbers in the heading, the marker gone
        EXPECT_EQ(text("O31"), "11");
        EXPECT_EQ(text("AA31"), "20");
        EXPECT_EQ(text("F32"), "");
        EXPECT_EQ(text("F33"), "АБВГ.2");
        EXPECT_EQ(text("O33"), "11");
        EXPECT_EQ(text("O57"), "21");
        EXPECT_EQ(text("F59"), "АБВГ.2");
        EXPECT_EQ(at("AE77").Formula(), "=SUM(AB23,2)");
        EXPECT_EQ(usedRows() >= 79, true);
        EXPECT_EQ(text("Q5"), "3");
        EXPECT_EQ(text("AF4"), "");
    }
}

TEST_F(FormingSPBTest, ChangeRegistrationSheetAfterTheSecondSheet) {
    struct Case {
        int rows;
        int executions;
        bool lr;
    };
    for (const Case c : {Case{9, 10, false}, Case{8, 25, true}}) {
        SCOPED_TRACE(c.executions);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        editSheet(c.rows, c.executions);
        args.bForPrint = true;
        args.bAddLR = true;
        args.iLRSheets = 2;
        form(nullptr);
        EXPECT_EQ(boxes.prompts(), QStringList());
        if (!c.lr) {
            EXPECT_EQ(at("AD23").Formula(), "=SUM(AB23,1)");
            EXPECT_EQ(sheet->PageSetup().PrintArea, "$A:$AE");
            EXPECT_EQ(breaks(), std::vector<int>{28});
            continue;
        }
        // Three sheets, then the change-registration sheet on the 39 rows below
        EXPECT_EQ(at("AE23").Formula(), "=SUM(AC23,3)");
        EXPECT_EQ(sheet->PageSetup().PrintArea, "$A:$AF");
        EXPECT_EQ(text("B1"), "Инв. № подл.");
        const int top = 27 + 26 * 2;
        const auto cell = [&](const char* column, int bandRow) {
            return sheet->Range(QStringLiteral("%1%2").arg(QString::fromLatin1(column)).arg(top + bandRow));
        };
        EXPECT_EQ(cell("AF", 3).Text(), "Лист регистрации изменений");
        EXPECT_EQ(cell("AF", 3).Orientation(), -90);
        EXPECT_EQ(cell("A", 17).Text(), "Копировал");
        EXPECT_EQ(cell("A", 27).Text(), "Формат А4");
        EXPECT_EQ(cell("B", 5).Text(), "Лист");
        EXPECT_EQ(cell("B", 38).Formula(), "=SUM(AC23,3)");
        EXPECT_EQ(cell("B", 39 + 1).Text(), "");
        EXPECT_EQ(breaks(), (std::vector<int>{28, 54, 80}));
    }
}

TEST_F(FormingSPBTest, AttributeValuesAndStampFormulas) {
    clsFunc func;
    writer.Func(&func);
    editSheet(8, 10);
    plainValues();
    ad.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.301211.005-01 СП"));
    ad.let(clsAttDoc::aProj, QStringLiteral("=Проект 5"));
    ad.let(clsAttDoc::aIzmd, QStringLiteral("12.03.2024"));
    form(&ad);
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(text("T3"), "АБВГ.301211.005 СП-");
    EXPECT_EQ(text("P19"), "АБВГ.301211.005-01 СП");
    EXPECT_EQ(text("A27"), "=Проект 5");
    EXPECT_FALSE(at("A27").HasFormula());
    EXPECT_EQ(text("W2"), "АБВГ.468151.001     =Проект 5");
    EXPECT_EQ(text("O20"), "12.03.24");
    EXPECT_EQ(text("L22"), "Константинопольский");
    EXPECT_TRUE(merges().contains("L22:N22"));
    EXPECT_EQ(text("J24"), "Т. контр.");
    EXPECT_EQ(text("AB23"), "1");

    freshBook();
    editSheet(8, 10);
    ad = clsAttDoc();
    stampFormulas({{clsAttDoc::aOboz, "АБВГ.301211.005 СП"}, {clsAttDoc::aProj, "Проект 7"}});
    form(&ad);
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(text("T3"), "АБВГ.301211.005 СП-");
    EXPECT_EQ(text("A27"), "Проект 7");
    EXPECT_TRUE(at("A27").HasFormula());
}

// W2 joins the first use and the project: two plain texts trimmed at both ends; a registry
// reference beside a plain project (a registry without the project column) with the project quoted.
TEST_F(FormingSPBTest, FirstUseJoinsTheProject) {
    struct Case {
        const char* perv;
        bool pervInRegistry;
        const char* proj;
        const char* shown;
    };
    const Case cases[] = {
        {"  АБВГ.1", false, "Проект 5  ", "АБВГ.1     Проект 5"},
        {"АБВГ.2", true, "Проект \"6\"", "АБВГ.2     Проект \"6\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perv);
        freshBook();
        editSheet(8, 10);
        ad = clsAttDoc();
        ad.let(clsAttDoc::aPerv, c.perv);
        ad.let(clsAttDoc::aProj, c.proj);
        if (c.pervInRegistry) stampFormulas({{clsAttDoc::aPerv, c.perv}});
        form(&ad);
        EXPECT_EQ(boxes.prompts(), QStringList());
        EXPECT_EQ(text("W2"), QString::fromUtf8(c.shown));
        EXPECT_EQ(sheet->view().splitRow, 4) << "the forming went to its end";
    }
}

// With the records kept together, the records of a listed document type get the note to reproduce
// them as directed.
TEST_F(FormingSPBTest, ListedDocumentTypesGetTheReproductionNote) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        freshBook();
        editSheet(8, 25);
        sheet->Cells(7, 4).setValue(QStringLiteral("АБВГ.301123.001 Д4"));
        args.bPageSplitterUpdate = true;
        args.sArrTdocsMAD = listed ? QStringList{QStringLiteral("Д4")} : QStringList{};
        form(nullptr);
        EXPECT_EQ(boxes.prompts(), QStringList());
        const xl::Range note = sheet->Cells().Find({QStringLiteral("Размножать"), xl::xlValues, xl::xlWhole});
        ASSERT_EQ(!note.isNothing(), listed);
        if (listed) {
            EXPECT_EQ(note.Offset(1, 0).Text(), "по указанию");
        }
    }
}

// The progress of the print set-up names the sheet count.
TEST_F(FormingSPBTest, PrintSetUpShowsItsProgress) {
    editSheet(20, 10);
    args.bForPrint = true;
    StatusPanel panel(QStringLiteral("СП"));
    writer.Forming(nullptr, *sheet, args, nPagesCount, bDisableEvents, &panel);
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(panel.text(), QStringLiteral("СП  Область печати Лист 2"));
}

// A registry reference the spreadsheet refuses stops the finishing at the first sheet's number:
// one box, the sheets formed so far kept, no count, print set-up or frozen heading, and the
// caller's event flag lowered.
TEST_F(FormingSPBTest, AFailingFinishShowsOneBoxAndKeepsWhatWasFormed) {
    editSheet(20, 10);
    ad.letRef(clsAttDoc::aPage, QStringLiteral("=список!R5C16385"));
    args.bForPrint = true;
    form(&ad);

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, QStringLiteral("FormingSPB:\r\n\r\nНеверная формула"));
    EXPECT_FALSE(bDisableEvents);
    EXPECT_EQ(text("A28"), "Инв. № подл.");
    EXPECT_EQ(at("AE51").Formula(), "=SUM(AB23,1)");
    EXPECT_FALSE(at("AD23").HasFormula());
    EXPECT_EQ(sheet->PageSetup().PrintArea, "");
    EXPECT_TRUE(breaks().empty());
    EXPECT_NE(sheet->view().splitRow, 4);
}

TEST(FormingSPB_AddPageNumber, NamesTheSheetsOneBelowTheCounters) {
    struct Case {
        int k;
        int tfpn;
        const char* expected;
    };
    const Case cases[] = {
        {3, 3, "Исполнения 11...20 - см. лист 2"},
        {4, 3, "Исполнения 11...20 - см. лист 2, 3"},
        {6, 3, "Исполнения 11...20 - см. лист 2...5"},
        {2, 3, "Исполнения 11...20 - см. лист 2"},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("Исполнения 11...20");
        clsPelmar::FormingSPB_AddPageNumber(text, c.k, c.tfpn);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.k << ' ' << c.tfpn;
    }
}

} // namespace
