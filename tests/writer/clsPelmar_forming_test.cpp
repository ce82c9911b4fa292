// Forming of edit sheets: the A4 sheets with their numbering, change-registration sheet, title
// page and print set-up, the dispatch by kind and the carry-over of sections to new sheets.
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/FrameTestSupport.h"

#include "common/FormMeasure.h"
#include "common/PdfWords.h"
#include "platform/excel/PdfFile.h"

#include <QTemporaryDir>

namespace {

class FormingTest : public FrameTest {
protected:
    // An edit sheet of the kind with `rows` content rows: a designator, a name, a quantity.
    void editSheet(int nSod, int rows, const QString& font = QStringLiteral("GOST type A")) {
        writer.DocumentBlank(sheet, nSod, font, false, 10);
        for (int r = 2; r <= rows + 1; ++r) {
            sheet->Cells(r, 1).setValue(QStringLiteral("R%1").arg(r - 1));
            sheet->Cells(r, 2).setValue(QStringLiteral("Резистор %1").arg(r - 1));
            sheet->Cells(r, 3).setValue(1.0);
            sheet->Rows(r).setRowHeight(26);
        }
        args.sFontName = font;
    }
    void form() { writer.Forming(&ad, *sheet, args, nPagesCount, bDisableEvents); }
    std::vector<int> breaks() const { return {sheet->rowBreaks().begin(), sheet->rowBreaks().end()}; }
    int state() {
        xl::SheetRef ref(sheet);
        int rows = 0, frmt = 0, prim = 0, content = 0;
        return writer.StateOfDocument(ref, rows, frmt, prim, content);
    }

    clsPelmar::FormingArgs args;
    int nPagesCount = -1;
    bool bDisableEvents = true;
};

TEST_F(FormingTest, ListOfElementsOnOneSheetForPrint) {
    editSheet(PE_EDIT, 5);
    args.bForPrint = true;
    form();

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(text("G1"), "Наименование");
    EXPECT_EQ(text("C6"), "R5");
    EXPECT_EQ(text("G6"), "Резистор 5");
    EXPECT_EQ(at("A1").Orientation(), 90);
    for (const char* cells : {"C1:F1", "G1:T1", "U23:V23", "W23:Z23"})
        EXPECT_TRUE(merges().contains(QString::fromLatin1(cells))) << cells;
    EXPECT_EQ(at("Y32").Formula(), "=SUM(V32,0)");
    EXPECT_EQ(text("V32"), "1");
    EXPECT_EQ(at("V32").Font().Color(), xl::kWhite);
    EXPECT_EQ(state(), PE_FORM);
    EXPECT_EQ(nPagesCount, 1);
    EXPECT_FALSE(bDisableEvents);

    const xl::PageSetup& setup = sheet->PageSetup();
    EXPECT_EQ(setup.PrintArea, "$A:$Z");
    // The frame 20 mm from the left edge (the side strip's 12 mm inside), 5 mm from the top.
    EXPECT_NEAR(setup.LeftMargin, 8 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(setup.TopMargin, 5 * 72 / 25.4, 1e-9);
    EXPECT_EQ(setup.RightMargin + setup.BottomMargin, 0);
    EXPECT_FALSE(setup.CenterHorizontally || setup.CenterVertically);
    EXPECT_EQ(setup.Orientation, xl::xlPortrait);
    EXPECT_EQ(setup.PaperSize, xl::xlPaperA4);
    EXPECT_EQ(setup.Zoom, formgeometry::kA4Zoom);
    EXPECT_TRUE(breaks().empty());
    const xl::SheetView& view = sheet->view();
    EXPECT_EQ(view.zoom, 100);
    EXPECT_EQ(view.splitRow, 1);
    EXPECT_FALSE(view.displayGridlines);
    EXPECT_FALSE(view.displayZeros);
    expectGolden(dumpSheet(), "pe3-one-sheet.dump");
}

TEST_F(FormingTest, FollowingSheetsChangeSheetAndTitlePage) {
    struct Case {
        bool bAddLR;
        bool title;
        int pages;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {false, false, 2, {37}},
        {true, true, 3, {37, 72, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bAddLR);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        editSheet(PE_EDIT, 50);
        args.bForPrint = true;
        args.bAddLR = c.bAddLR;
        args.iLRSheets = 2;
        ad.let(clsAttDoc::TitYes, c.title ? QStringLiteral("1") : QString());
        form();

        EXPECT_GT(sheet->rowHeightPoints(37), 26) << "the heading takes the rest of the frame";
        EXPECT_EQ(text("G37"), "Наименование");
        EXPECT_EQ(text("C38"), "R23");
        EXPECT_EQ(text("C65"), "R50");
        EXPECT_EQ(at("Z69").Formula(), "=SUM(V32,1)");
        EXPECT_EQ(text("M71"), at("M36").Text());
        EXPECT_EQ(nPagesCount, c.pages);
        EXPECT_EQ(breaks(), c.breaks);
        if (c.bAddLR) {
            EXPECT_EQ(at("Y32").Formula(), "=SUM(V32,2)");
            EXPECT_TRUE(sheet->Range("72:106").Find({QStringLiteral("=SUM(V32,2)")}).Row() > 72);
        }
    }
}

TEST_F(FormingTest, NumberedKindsCountEachSheetFromOne) {
    editSheet(VD_OP_EDIT, 40);
    form();
    EXPECT_EQ(text("C2"), "1");
    EXPECT_EQ(text("C23"), "22");
    EXPECT_EQ(text("C38"), "1");
    EXPECT_EQ(text("C66"), "29");
    EXPECT_TRUE(merges().contains("N38:Z38"));
}

TEST_F(FormingTest, UnknownSheetsAndFormsOnlyLoseTheirMarkers) {
    sheet->Cells(1, 1).setValue(QStringLiteral("что-то"));
    form();
    EXPECT_EQ(text("A1"), "что-то");
    EXPECT_EQ(sheet->merges().all().size(), 0u);
    EXPECT_EQ(boxes.prompts(), QStringList());
}

TEST_F(FormingTest, ContentFarBelowStillGetsSheets) {
    editSheet(PE_EDIT, 3);
    sheet->Cells(90, 2).setValue(QStringLiteral("далеко"));
    form();
    EXPECT_GE(nPagesCount, 2);
    bool bTitPageExist = false;
    EXPECT_EQ(writer.FormingDocumPagesCount(sheet, bTitPageExist), nPagesCount);
}

// The sheet starts are those the page markers of the kind count: A4 rows 2, 24, 53, …; A3 rows 3,
// 25, 53, …; the group specification rows 7, 15, 32, ….
TEST_F(FormingTest, CarryOverLandsOnTheFirstContentRowOfASheet) {
    struct Case {
        int sod, rmin, lastFilled, row, landing, sheetNo;
    };
    const Case cases[] = {
        {PE_EDIT, 1, 36, 40, 53, 3},  {PE_EDIT, 1, 23, 25, 24, 2},  {VPA_EDIT, 2, 24, 26, 25, 2},
        {SPA_EDIT, 1, 52, 53, 53, 3}, {SPB_EDIT, 4, 14, 16, 15, 2}, {SPB_EDIT, 4, 12, 20, 15, 2},
        {SPB_EDIT, 4, 15, 17, 32, 3}, {PE_EDIT, 1, 1, 5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        xl::Worksheet& ws = book->Worksheets().Add();
        for (int r = 1; r <= c.lastFilled; ++r)
            ws.Cells(r, 1).setValue(QStringLiteral("x%1").arg(r));
        ws.Cells(c.row, 1).setValue(QStringLiteral("carried"));
        app.DisplayAlerts = true;
        int r = c.row;
        EXPECT_EQ(writer.CarryOverOnNewPage(ws, r, c.sod, c.rmin), c.sheetNo);
        EXPECT_EQ(r, c.landing);
        EXPECT_EQ(ws.Cells(c.landing, 1).Text(), "carried");
        EXPECT_EQ(ws.Cells(c.lastFilled, 1).Text(), QStringLiteral("x%1").arg(c.lastFilled));
        EXPECT_TRUE(app.DisplayAlerts);
    }
}

TEST_F(FormingTest, InstallationSectionOfASpecificationReferencesItsSheet) {
    editSheet(SPA_EDIT, 0);
    for (int r = 2; r <= 31; ++r) {
        sheet->Cells(r, 5).setValue(QStringLiteral("Строка %1").arg(r));
        sheet->Rows(r).setRowHeight(26);
    }
    sheet->Cells(5, 4).setValue(QStringLiteral("АБВГ.123456.001СБ"));
    sheet->Cells(15, 5).setValue(QStringLiteral("Устанавливают по АБВГ.123456.001СБ"));
    sheet->Cells(14, 5).ClearContents();

    writer.MovingSectionsOnNewPage(*sheet, "D", {}, SPA_EDIT, 1, "Устанавливают п", "G", "E");
    EXPECT_EQ(text("E24"), "Устанавливают по АБВГ.123456.001СБ");
    EXPECT_EQ(text("G5"), "См. лист 2");

    form();
    xl::SheetRef ref(sheet);
    int rows = 0, frmt = 0, prim = 0, content = 0;
    EXPECT_EQ(writer.StateOfDocument(ref, rows, frmt, prim, content), SPA_FORM);
    EXPECT_EQ(frmt, 3);
    EXPECT_EQ(prim, 24);
}

// A heading written over the merged designation and name keeps the other rows of its sheet in
// their columns.
TEST_F(FormingTest, RowMergedOverDesignationAndNameWidensOnlyItself) {
    editSheet(SPA_EDIT, 0);
    for (int r = 2; r <= 40; ++r) {
        sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.000000.%1").arg(r));
        sheet->Cells(r, 5).setValue(QStringLiteral("Строка %1").arg(r));
        sheet->Rows(r).setRowHeight(26);
    }
    for (int r : {5, 30}) {
        sheet->Range(QStringLiteral("D%1:E%1").arg(r)).ClearContents();
        sheet->Cells(r, 4).setValue(QStringLiteral("Переменные данные для исполнений"));
        sheet->Range(QStringLiteral("D%1:E%1").arg(r)).Merge();
    }
    form();
    int merged = 0;
    for (int r = 1; r <= 66; ++r) {
        if (r >= 24 && r <= 37) continue; // the first sheet's title block and the following heading
        const auto area = [&](char column) {
            return sheet->Cells(r, column - 'A' + 1).MergeArea().Address(false, false);
        };
        if (sheet->Cells(r, 7).Text() == u"Переменные данные для исполнений") {
            EXPECT_EQ(area('G'), QStringLiteral("G%1:U%1").arg(r));
            ++merged;
        } else {
            EXPECT_EQ(area('G'), QStringLiteral("G%1:O%1").arg(r));
            EXPECT_EQ(area('P'), QStringLiteral("P%1:U%1").arg(r));
        }
    }
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(text("P37"), "Наименование");
    EXPECT_EQ(at("P37").MergeArea().Address(false, false), "P37:U37");
}

// Called as the forming calls it for a group specification: each installation heading lands on
// the first content row of a sheet (15, 32 …) and the document it names refers to that sheet.
TEST_F(FormingTest, InstallationSectionsOfAGroupSpecificationStartSheets) {
    writer.DocumentBlank(sheet, SPB_EDIT, QStringLiteral("GOST type A"), false, 10);
    const char* const rows[] = {"",
                                "АБВГ.123456.001СБ",
                                "",
                                "",
                                "Устанавливают по АБВГ.123456.001СБ",
                                "АБВГ.123456.002СБ",
                                "",
                                "Устанавливают по АБВГ.123456.002СБ"};
    int r = 7;
    for (const char* designation : rows) {
        sheet->Cells(r, 4).setValue(QString::fromUtf8(designation));
        sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r));
        sheet->Rows(r++).setRowHeight(26);
    }
    writer.MovingSectionsOnNewPage(*sheet, "D", {}, SPB_EDIT, 6, "Устанавливают п", "P");
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(text("D15"), "Устанавливают по АБВГ.123456.001СБ");
    EXPECT_EQ(text("P8"), "См. лист 2");
    EXPECT_EQ(text("D16"), "АБВГ.123456.002СБ");
    EXPECT_EQ(text("D32"), "Устанавливают по АБВГ.123456.002СБ");
    EXPECT_EQ(text("P16"), "См. лист 3");
}

TEST_F(FormingTest, VariableDataHeadingStartsASheet) {
    editSheet(PE_EDIT, 10);
    sheet->Cells(8, 2).setValue(QStringLiteral("Переменные данные для исполнений"));
    writer.MovingSectionsOnNewPage(*sheet, {}, "Переменные данные", SPA_EDIT, 1);
    EXPECT_EQ(text("B24"), "Переменные данные для исполнений");
    EXPECT_EQ(at("B24").Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(text("B7"), "Резистор 6");
}

// Forming takes the workbook's Normal font, the unit of its column widths; the workbook's other
// sheets keep how wide their columns and how high their rows print.
TEST_F(FormingTest, OtherSheetsKeepTheirPrintedSizes) {
    // Widths on either side of Excel's 12-pixel step, and columns C and E without a width.
    const double widths[] = {0.5, 2.85, -1, 40, -1, 8.43};
    for (int c = 1; c <= 6; ++c) {
        if (widths[c - 1] >= 0) spis->Columns(c).setColumnWidth(widths[c - 1]);
        spis->Cells(1, c).setValue(QStringLiteral("текст"));
    }
    spis->Rows(2).setRowHeight(30);
    spis->Cells(3, 1).setValue(QStringLiteral("строка"));
    editSheet(PE_EDIT, 5);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.xlsx");
    const QString after = dir.filePath("after.xlsx");
    book->SaveAs(before);
    args.bForPrint = true;
    form();
    book->SaveAs(after);

    const auto was = formmeasure::excelGeometry(before, spis->Index());
    const auto is = formmeasure::excelGeometry(after, spis->Index());
    ASSERT_TRUE(was && is);
    ASSERT_EQ(is->normalFont, QString::fromLatin1(formgeometry::kNormalFontName)) << "the sheet was formed";
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(is->columnPixels(c), was->columnPixels(c)) << "column " << c;
    for (int r = 1; r <= 3; ++r)
        EXPECT_NEAR(is->rowMm(r), was->rowMm(r), 0.001) << "row " << r;
    EXPECT_EQ(boxes.prompts(), QStringList());
}

// The words of page 1 of the sheet's own PDF whose middles lie in the box (millimetres on the
// paper), joined without blanks, and those of them that cross its lines.
struct BoxWords {
    QString joined;
    QStringList crossing;
};
BoxWords wordsIn(const std::vector<pdfwords::Word>& words, double left, double top, double right, double bottom) {
    constexpr double tol = 0.3;
    BoxWords in;
    for (const pdfwords::Word& w : words) {
        const double x = (w.left + w.right) / 2, y = (w.top + w.bottom) / 2;
        if (w.page != 1 || x < left || x > right || y < top || y > bottom) continue;
        in.joined += w.text;
        if (w.left < left - tol || w.right > right + tol || w.top < top - tol || w.bottom > bottom + tol)
            in.crossing << w.text;
    }
    return in;
}

// Every word of a long title-block field prints inside its box on the program's PDF, broken over
// the box's lines and made smaller as far as capitals of 1.8 mm; what still cannot fit is named
// with its field in the forming's box, the sheet formed all the same.
TEST_F(FormingTest, TitleBlockFieldsFitTheirBoxesOrAreNamed) {
    const QString surname = QStringLiteral("Константинопольский-Верхнеднепровски"); // 35 letters
    const QString firm = QStringLiteral("Открытое акционерное общество Научно-производственное объединение Зельт");
    const QString name = QStringLiteral("Блок питания и управления приводами поворотной платформы с "
                                        "резервированием по двум каналам");
    const struct {
        clsAttDoc::Field field;
        QString value;
        double left, top, right, bottom; // the field's box on the A4 paper, mm
        const char* named;               // the field's name when it cannot fit
    } cases[] = {
        {clsAttDoc::aFirm, firm, 155, 277, 205, 292, nullptr},
        {clsAttDoc::aNaim, name, 85, 267, 155, 292, nullptr},
        {clsAttDoc::aChec, QStringLiteral("Петров-Водкин"), 37, 272, 75, 277, nullptr},
        {clsAttDoc::aDesi, surname, 37, 267, 75, 272, "Разраб."},
    };
    for (const auto& c : cases)
        ad.let(c.field, c.value);
    editSheet(PE_EDIT, 5, QStringLiteral("Arial"));
    args.bForPrint = true;
    form();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("title.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xl::pdfOf({sheet}, QStringLiteral("title")).bytes);
    file.close();
    const std::vector<pdfwords::Word> words = pdfwords::words(pdf);
    ASSERT_FALSE(words.empty());
    QStringList named;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        if (c.named) {
            named << QString::fromUtf8(c.named) + QStringLiteral(": ") + c.value;
            continue;
        }
        const BoxWords in = wordsIn(words, c.left, c.top, c.right, c.bottom);
        // The name's field holds the document's title below it.
        EXPECT_TRUE(in.joined.startsWith(QString(c.value).remove(u' '))) << in.joined.toStdString();
        EXPECT_TRUE(in.crossing.isEmpty()) << in.crossing.join(u' ').toStdString();
    }
    ASSERT_EQ(boxes.prompts().size(), 1);
    const QString box = boxes.prompts().front();
    EXPECT_TRUE(box.contains(QStringLiteral("ниже 1,8 мм"))) << box.toStdString();
    for (const QString& field : named)
        EXPECT_TRUE(box.contains(field)) << box.toStdString();
    EXPECT_FALSE(box.contains(firm)) << box.toStdString();
    EXPECT_EQ(state(), PE_FORM);
}

} // namespace
