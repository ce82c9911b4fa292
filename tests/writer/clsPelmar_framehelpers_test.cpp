/*
 * Checks the pieces from which the frames are put together: formula texts, line weights, the size
 * of the name field, border lines, the DocName name, page number cells, the logo and the
 * rolled-metal lines. The FrameFormulas tests need no workbook and compare results directly. The
 * others change a sheet of the fixture and read it back, often after giving it a state that the
 * helper must replace or leave alone.
 */
#include "writer/FrameParts.h"
#include "writer/FrameTestSupport.h"
#include "writer/RecordLines.h"
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

using FrameHelpers = FrameTest;

TEST(FrameFormulas, TextsOfTheFormulasTheFramesBuild) {
    EXPECT_EQ(clsPelmar::SumFormula("V32", 0), QString("=SUM(V32,0)"));
    EXPECT_EQ(clsPelmar::SumFormula("AB23", -1), QString("=SUM(AB23,-1)"));
    EXPECT_EQ(clsPelmar::FormulaConcatenate("=список!R5C6", "список!R5C5"),
              QString("=CONCATENATE(список!R5C6,\"     \",список!R5C5)"));
    // Leading equals signs are dropped from the first argument only; the second goes in exactly as
    // given, so a caller has to pass it without one.
    EXPECT_EQ(clsPelmar::FormulaConcatenate("==A1", "=B2"), QString("=CONCATENATE(A1,\"     \",=B2)"));

    // The rules in order: an empty second value gives an empty text, a first value that is no
    // registry reference returns the second unchanged, and only a registry reference in first
    // place builds the IF. There the second value stands as a reference without its equals sign or
    // as a quoted literal.
    const std::tuple<const char*, const char*, const char*> ifAllOrDash[] = {
        {"=список!R5C19", "", ""},
        {"3", "=список!R5C18", "=список!R5C18"},
        {"=список!R5C19", "=список!R5C18", "=IF(OR(список!R5C19=\"Все\",список!R5C19=\"—\"),,список!R5C18)"},
        // A plain value beside a registry reference is a literal; its quotes are doubled.
        {"=список!R5C19", "Извещение \"А\"",
         "=IF(OR(список!R5C19=\"Все\",список!R5C19=\"—\"),,\"Извещение \"\"А\"\"\")"},
        // Only a registry reference counts as a formula.
        {"=Все", "2", "2"},
    };
    for (const auto& [x, y, expected] : ifAllOrDash)
        EXPECT_EQ(clsPelmar::FormulaEmptyIfAllOrDash(x, y), QString::fromUtf8(expected)) << x << " / " << y;
}

// The code is compared as a whole, without trimming, and whatever is not one of the four known
// codes gives 0.
TEST(FrameFormulas, LineWeightsByTheirExactCode) {
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"1", 2}, {"2", -4138}, {"3", 4},
                                                 {"4", 0}, {"", 0},  {" 2", 0},    {"2 ", 0}};
    for (const auto& [code, weight] : cases)
        EXPECT_EQ(clsPelmar::LineWeightByCode(code), weight) << code;
}

TEST(FrameFormulas, NameFieldSizeByItsLines) {
    const clsPelmar writer;
    // One and two lines share the largest size, and a carriage return with line feed counts as one
    // break. From three lines on the size falls until the smallest printable height stops it.
    const std::tuple<const char*, const char*, float> cases[] = {
        {"", "GOST type A", 8},
        {"Блок", "GOST type A", 18},
        {"Блок\nПеречень", "GOST type A", 18},
        {"Блок\r\nПеречень", "GOST type A", 18},
        {"a\nb\nc", "GOST type A", 16},
        {"a\nb\nc\nd", "Arial Narrow", 11},
        {"a\nb\nc\nd\ne", "Calibri", 11},
        // Capitals below 1.8 mm are not printed: Arial Narrow's 6 and 5 points become 7.5.
        {"1\n2\n3\n4\n5\n6", "Arial Narrow", 7.5},
        {"1\n2\n3\n4\n5\n6\n7\n8", "Arial", 8},
        {"1\n2\n3\n4\n5\n6\n7", "Arial Narrow", 7.5},
        {"Блок", "Times New Roman", 13},
    };
    for (const auto& [text, font, expected] : cases)
        EXPECT_EQ(writer.FontSizeByLines(QString::fromUtf8(text), font), expected) << text << " " << font;

    // A long name without line feeds: the size goes down with the lines it takes wrapped in the
    // field of 70 × 25 mm, and at the size chosen its lines fill no more than the field.
    const QString words = QStringLiteral("Устройство управления приводом антенны с блоком питания и контроллером "
                                         "интерфейса связи двухканальное Перечень элементов");
    xl::FontResolver fonts;
    for (const char* family : {"Arial", "Arial Narrow"}) {
        // The start value lies above any size expected here, so the first comparison always holds.
        float before = 100;
        for (qsizetype length = 20; length <= words.size(); length += 20) {
            const QString text = words.left(length);
            const float size = writer.FontSizeByLines(text, family);
            EXPECT_LE(size, before) << family << " " << length;
            EXPECT_GE(size, 7) << family << " " << length;
            xl::FontFormat font;
            font.name = QString::fromLatin1(family);
            font.size = size;
            const int lines = recordlines::wrappedLines(text, 70, font, fonts);
            // The factor 0.75 brings the line spacing to points, to be compared with the field's
            // height: 25 mm are 25 * 72 / 25.4, about 70.9 points.
            const double points = fonts.metrics(font).lineSpacing() * 0.75 * lines;
            EXPECT_LE(points, 25 * 72 / 25.4) << family << " " << text.toStdString();
            before = size;
        }
        // The loop would also pass if the size never changed; this makes sure that the full text
        // really ends up smaller than a single word.
        EXPECT_LT(before, writer.FontSizeByLines(QStringLiteral("Блок"), family)) << family;
    }
}

// LibreOffice draws no line of a cell inside a merged area: a frame line kept only as the right side
// of the merged title block must stand as the left side of the cells beyond it too.
TEST_F(FrameHelpers, EveryLineStandsOnBothCellsOfItsEdge) {
    sheet->Range("C25:AA35").Merge();
    sheet->Range("AA28:AA35").Borders(xl::xlEdgeRight).setLine(xl::xlContinuous, xl::xlThick);
    sheet->Range("AB27:AC27").Borders(xl::xlEdgeBottom).setLine(xl::xlContinuous, xl::xlThin);
    // This cell already has a left line of its own, so row 30 must stay medium while its
    // neighbours in rows 28 to 35 take over the thick line of the merged area.
    sheet->Range("AB30").Borders(xl::xlEdgeLeft).setLine(xl::xlContinuous, xl::xlMedium);
    frames::linesOnBothSides(*sheet);
    const auto side = [&](const char* cell, xl::Side s) {
        const xl::Range r = sheet->Range(cell);
        return sheet->styleAt({r.Row(), r.Column()}).borders[s];
    };
    for (int r = 28; r <= 35; ++r) {
        // The byte arrays are kept in variables because constData() points into them and must stay
        // valid through the checks below.
        const QByteArray left = QStringLiteral("AB%1").arg(r).toLatin1();
        const QByteArray right = QStringLiteral("AA%1").arg(r).toLatin1();
        EXPECT_FALSE(side(left.constData(), xl::Left).isNone()) << r;
        EXPECT_FALSE(side(right.constData(), xl::Right).isNone()) << r;
        EXPECT_EQ(sheet->Range(left.constData()).Borders(xl::xlEdgeLeft).Weight(), r == 30 ? xl::xlMedium : xl::xlThick)
            << "a line of each side its own: the neighbour's does not overwrite it";
    }
    EXPECT_FALSE(side("AB28", xl::Top).isNone());
    EXPECT_FALSE(side("AC28", xl::Top).isNone());
    EXPECT_TRUE(side("AD28", xl::Top).isNone()) << "no line where none was drawn";
    EXPECT_TRUE(side("AB36", xl::Top).isNone());
}

TEST_F(FrameHelpers, DocNameIsOneHiddenNameOfTheSheet) {
    // An empty area means no name: here there is nothing to remove, and at the end of the test the
    // same call deletes the existing one. A second area replaces the first instead of adding
    // another name.
    clsPelmar::DocNameSet(*sheet, "");
    EXPECT_EQ(sheet->Names().Count(), 0);
    clsPelmar::DocNameSet(*sheet, "$M$31:$R$35");
    clsPelmar::DocNameSet(*sheet, "$AH$31:$AM$35");
    ASSERT_EQ(sheet->Names().Count(), 1);
    EXPECT_EQ(sheet->Names().Item(1).Name(), QString("DocName"));
    EXPECT_EQ(sheet->Names().Item(1).RefersTo(), QString("=ПЭ3!$AH$31:$AM$35"));
    EXPECT_FALSE(sheet->Names().Item(1).Visible());
    // The workbook's list also includes names that belong to a sheet, so the count is 1 and not 0.
    EXPECT_EQ(book->Names().Count(), 1) << "no workbook-level name";
    clsPelmar::DocNameSet(*sheet, "");
    EXPECT_EQ(sheet->Names().Count(), 0);
}

TEST_F(FrameHelpers, SheetCountHidesTheFirstNumberOfASingleSheet) {
    at("V32").setValue(1.0);
    at("V32:X32").Font().setColor(xl::kWhite);
    // For three sheets the formula adds 3 - 1 = 2 to the 1 in V32 and shows 3. The range was made
    // white beforehand, so black proves that the call sets the colour itself.
    writer.PageNumberCell(at("Y32:Z32"), "GOST type A", {}, "V32", 3, at("V32:X32"));
    EXPECT_EQ(at("Y32").Formula(), QString("=SUM(V32,2)"));
    EXPECT_EQ(text("Y32"), QString("3"));
    EXPECT_EQ(at("V32:X32").Font().Color(), xl::kBlack) << "black again for three sheets";
    EXPECT_EQ(at("Y32:Z32").MergeCells(), true);
    EXPECT_EQ(at("Y32").Font().Size(), 14);
    EXPECT_EQ(at("Y32").VerticalAlignment(), xl::xlCenter);

    writer.PageNumberCell(at("Y32:Z32"), "Arial", {}, "V32", 1, at("V32:X32"));
    EXPECT_EQ(at("Y32").Formula(), QString("=SUM(V32,0)"));
    EXPECT_EQ(at("V32:X32").Font().Color(), xl::kWhite);
    EXPECT_EQ(at("Y32").Font().Size(), 12);

    // A given value is written and the range to hide is left alone.
    at("V32:X32").Font().setColor(0x00FF00);
    // Green is neither of the two colours the method sets, so a write in either would show. The
    // text "5" must arrive as a number.
    writer.PageNumberCell(at("V32:X32"), "Arial", "5", "", 1, at("V32:X32"));
    EXPECT_EQ(at("V32").Value(), xl::Value(5.0));
    EXPECT_EQ(at("V32:X32").Font().Color(), 0x00FF00);
}

class LogoFiles : public FrameHelpers {
protected:
    // Both pictures have the same content, and the text file exists but holds no picture, which
    // separates that case from a missing file.
    LogoFiles() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(folder.filePath("b-logo.png"));
        image.save(folder.filePath("a-logo.png"));
        QFile text(folder.filePath("notes.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("не рисунок");
    }
    QTemporaryDir folder;
};

TEST_F(LogoFiles, PictureFillsTheBoxLessItsInset) {
    // The inset is 2 on each side: the corner moves to 102 and 202, and the size becomes 80 - 4 =
    // 76 by 50 - 4 = 46. The 40 by 20 picture is stretched to the box and does not keep its
    // proportions.
    clsPelmar::LogoAdd(*sheet, folder.filePath("b-logo.png"), 100, 200, 80, 50);
    ASSERT_EQ(sheet->Shapes().Count(), 1);
    const xl::Shape shape = sheet->Shapes().Item(1);
    EXPECT_EQ(shape.Name(), QString("LOGO"));
    EXPECT_NEAR(shape.Left(), 102, 1e-4);
    EXPECT_NEAR(shape.Top(), 202, 1e-4);
    EXPECT_NEAR(shape.Width(), 76, 1e-4);
    EXPECT_NEAR(shape.Height(), 46, 1e-4);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A wildcard takes the first match in name order.
    clsPelmar::LogoAdd(*sheet, folder.filePath("*-logo.png"), 0, 0, 10, 10);
    ASSERT_EQ(sheet->Shapes().Count(), 2);
    EXPECT_EQ(sheet->pictures()[1].image, sheet->pictures()[0].image);
}

TEST_F(LogoFiles, NoPathNothingMissingFileOneFailureNoPictureSilence) {
    // The result is false only for a missing file. No path and a file without a picture both count
    // as done, though no shape is added.
    EXPECT_TRUE(clsPelmar::LogoAdd(*sheet, "", 0, 0, 10, 10));
    EXPECT_TRUE(clsPelmar::LogoAdd(*sheet, folder.filePath("notes.txt"), 0, 0, 10, 10));
    EXPECT_FALSE(clsPelmar::LogoAdd(*sheet, folder.filePath("none.png"), 0, 0, 10, 10));
    EXPECT_EQ(sheet->Shapes().Count(), 0);
    // The writer reports the missing file in its title; no box is shown.
    QList<GenerationReport::Told> told;
    // The listener receives the message in place of a box. It writes to told by reference, so the
    // list is declared before it and outlives it.
    GenerationReport listened([&](const GenerationReport::Told& t) { told << t; });
    clsPelmar(listened).LogoMissing();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].text, QString("Файл логотипа не найден"));
    EXPECT_EQ(told[0].title, QString(" Pelmar"));
    EXPECT_TRUE(told[0].failure);
    EXPECT_EQ(listened.result.failures, QStringList{"Файл логотипа не найден"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(FrameHelpers, RolledMetalRowsWithoutPositionsLoseTheLineBetweenThem) {
    struct Case {
        const char* position11;
        bool withPositionHeading;
        bool linesStay;
    };
    // Lines go only when the sheet has the position heading and the rows on both sides lack a
    // position. A position in row 11 therefore keeps the lines above and below it, and a single
    // blank counts as a position.
    for (const Case& c : {Case{"", true, false}, Case{"5", true, true}, Case{" ", true, true}, Case{"", false, true}}) {
        // All cases share one sheet, so texts and borders of the previous case must go before the
        // next one is set up.
        sheet->Cells().Clear();
        if (c.withPositionHeading) at("C1").setValue(QString("поз."));
        for (const char* cell : {"E10", "E11", "E12"})
            at(cell).setValue(QString("ГОСТ"));
        // This text only begins with ГОСТ. The match is on the whole cell, so the line between
        // rows 9 and 10 stays in every case.
        at("E9").setValue(QString("ГОСТ 380-2005"));
        if (*c.position11) at("C11").setValue(QString(c.position11));
        at("A9:F13").Borders().setLineStyle(xl::xlContinuous);
        clsPelmar::FormingRolledMetal(*sheet);
        for (const char* cell : {"E11", "E12"})
            EXPECT_EQ(at(cell).Borders(xl::xlEdgeTop).LineStyle(), c.linesStay ? xl::xlContinuous : xl::xlLineStyleNone)
                << cell << " position '" << c.position11 << "'";
        EXPECT_EQ(at("E10").Borders(xl::xlEdgeTop).LineStyle(), xl::xlContinuous) << "the row of a standard's text";
        EXPECT_EQ(at("D11").Borders(xl::xlEdgeTop).LineStyle(), xl::xlContinuous) << "only the ГОСТ cells";
    }
}

} // namespace
