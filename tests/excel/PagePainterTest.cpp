#include "platform/excel/PagePainter.h"
#include "app/Calc.h"
#include "common/FormMeasure.h"
#include "common/PdfWords.h"
#include "common/TimeBound.h"
#include "platform/error/VbError.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/xl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace xl;

namespace {

constexpr double kPt = 72 / 25.4;     // points in a millimetre
constexpr double kLeftMm = 20;        // the page's left margin in these tests
constexpr double kTopMm = 10;         // its top margin
constexpr double kCellMm = 10;        // the grid's cells, wide and high
constexpr double kColumnWidth = 4.4;  // a width the office suite prints near 10 mm in Calibri 11
constexpr double kDigitMm = 1.967;    // Calibri 11's digit (its metric twin's), which the suite counts widths in
constexpr double kTextMarginMm = 0.6; // what a text keeps from its cell's side, and a little more

class PagePainterTest : public testing::Test {
protected:
    void SetUp() override {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        PageSetup& setup = sheet->PageSetup();
        setup.LeftMargin = kLeftMm * kPt;
        setup.TopMargin = kTopMm * kPt;
        setup.RightMargin = setup.BottomMargin = 5 * kPt;
    }

    // The width that prints near `mm` as the office suite counts it.
    static double widthFor(double mm) { return mm / kDigitMm - 5.0 / 7; }
    // Columns and rows of `mm` from A1, at zoom 100.
    static void grid(Worksheet& s, int columns, int rows, double mm = kCellMm) {
        for (int c = 1; c <= columns; ++c)
            s.Columns(c).setColumnWidthMm(widthFor(mm), mm);
        for (int r = 1; r <= rows; ++r)
            s.Rows(r).setRowHeight(mm * kPt);
    }
    // Where column `c` (row `r`) of that grid starts on the paper, at the zoom.
    static double xOf(int c, double zoom = 1) { return kLeftMm + (c - 1) * kCellMm * zoom; }
    static double yOf(int r, double zoom = 1) { return kTopMm + (r - 1) * kCellMm * zoom; }

    QString pdf(std::vector<const Worksheet*> sheets) {
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(++made));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdfOf(sheets, QStringLiteral("test")).bytes);
        return path;
    }
    QString pdf() { return pdf({sheet}); }

    static std::vector<formmeasure::Stroke> near(const formmeasure::PdfPage& page, bool vertical, double at) {
        std::vector<formmeasure::Stroke> out;
        for (const auto& s : page.strokes)
            if ((vertical ? s.vertical() : s.horizontal()) && std::abs((vertical ? s.x1 : s.y1) - at) < 0.3)
                out.push_back(s);
        return out;
    }

    Application app;
    Workbook* book = nullptr;
    Worksheet* sheet = nullptr;
    QTemporaryDir dir;
    int made = 0;
};

TEST_F(PagePainterTest, PagesComeFromThePrintAreaTheBreaksAndTheCellsThatShow) {
    struct Case {
        const char* what;
        std::function<void(Worksheet&)> fill;
        std::vector<Rect> pages;
    };
    const Case cases[] = {
        {"a value and a border",
         [](Worksheet& s) {
             s.Range(QStringLiteral("C5")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("E12")).Borders(xlEdgeBottom).setLineStyle(xlContinuous);
         },
         {Rect{1, 1, 12, 5}}},
        {"a fill alone",
         [](Worksheet& s) { s.Range(QStringLiteral("B30")).Interior().setColor(0xFF); },
         {Rect{1, 1, 30, 2}}},
        {"a font shows nothing",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A2")).setValue(1.0);
             s.Range(QStringLiteral("Z99")).Font().setBold(true);
         },
         {Rect{1, 1, 2, 1}}},
        {"the print area",
         [](Worksheet& s) {
             s.Range(QStringLiteral("H40")).setValue(QStringLiteral("outside"));
             s.PageSetup().PrintArea = QStringLiteral("$B$2:$D$5");
         },
         {Rect{2, 2, 5, 4}}},
        {"manual breaks",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A25")).setValue(QStringLiteral("x"));
             s.HPageBreaks().Add(s.Range(QStringLiteral("A10")));
             s.HPageBreaks().Add(s.Range(QStringLiteral("A20")));
         },
         {Rect{1, 1, 9, 1}, Rect{10, 1, 19, 1}, Rect{20, 1, 25, 1}}},
        {"a merged value reaches the area's far corner",
         [](Worksheet& s) {
             s.Range(QStringLiteral("C5")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("C5:F9")).Merge();
         },
         {Rect{1, 1, 9, 6}}},
        {"a merged area shows by a border of a cell inside it",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A1")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("B2:D20")).Merge();
             s.Range(QStringLiteral("C10")).Borders(xlEdgeBottom).setLineStyle(xlContinuous);
         },
         {Rect{1, 1, 20, 4}}},
        {"a merged area of blank cells shows nothing",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A3")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("B2:H40")).Merge();
         },
         {Rect{1, 1, 3, 1}}},
        {"an empty sheet", [](Worksheet&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet& s = book->Worksheets().Add();
        c.fill(s);
        const PagePainter pages(s);
        ASSERT_EQ(pages.pageCount(), int(c.pages.size()));
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(pages.page(int(i)), c.pages[i]) << i;
        EXPECT_TRUE(pages.notes().isEmpty());
    }
}

TEST_F(PagePainterTest, ContentTallerThanThePaperIsCutWhereItIsFullAndNamed) {
    // 30 mm rows: nine fill the 282 mm the margins leave of A4.
    grid(*sheet, 1, 30, 30);
    sheet->Range(QStringLiteral("A30")).setValue(QStringLiteral("x"));
    sheet->HPageBreaks().Add(sheet->Range(QStringLiteral("A11")));
    sheet->HPageBreaks().Add(sheet->Range(QStringLiteral("A20")));
    const PagePainter pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 5);
    const int firsts[] = {1, 10, 11, 20, 29};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pages.page(i).top, firsts[i]) << i;
    ASSERT_EQ(pages.notes().size(), 2) << pages.notes().join('\n').toStdString();
    EXPECT_TRUE(pages.notes()[0].contains(QStringLiteral("строки 1–10")));
    EXPECT_TRUE(pages.notes()[1].contains(QStringLiteral("строки 20–30")));
}

TEST_F(PagePainterTest, PagesRunDownThenAcrossAndTakeTheirPaper) {
    grid(*sheet, 4, 2, 100);
    sheet->Range(QStringLiteral("D2")).setValue(QStringLiteral("x"));
    sheet->HPageBreaks().Add(sheet->Range(QStringLiteral("A2")));
    sheet->PageSetup().PaperSize = xlPaperA3;
    sheet->PageSetup().Orientation = xlLandscape;
    const PagePainter pages(*sheet);
    EXPECT_EQ(pages.paperMm(), QSizeF(420, 297));
    // 395 mm of room take three 100 mm columns.
    ASSERT_EQ(pages.pageCount(), 4);
    EXPECT_EQ(pages.page(0), (Rect{1, 1, 1, 3}));
    EXPECT_EQ(pages.page(1), (Rect{2, 1, 2, 3}));
    EXPECT_EQ(pages.page(2), (Rect{1, 4, 1, 4}));
    EXPECT_EQ(pages.page(3), (Rect{2, 4, 2, 4}));
}

TEST_F(PagePainterTest, BordersPrintAtTheirWeightsTimesTheZoom) {
    grid(*sheet, 8, 3);
    sheet->PageSetup().Zoom = 96;
    const std::pair<int, double> weights[] = {{xlHairline, 0.5}, {xlThin, 0.75}, {xlMedium, 1.75}, {xlThick, 2.5}};
    for (int i = 0; i < 4; ++i) {
        Border line = sheet->Cells(2, 2 * i + 2).Borders(xlEdgeBottom);
        line.setLineStyle(xlContinuous);
        line.setWeight(weights[i].first);
    }
    const auto pages = formmeasure::pdfStrokes(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = near(pages[0], false, yOf(3, 0.96));
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const formmeasure::Stroke& s) {
            return std::abs(s.x1 - xOf(2 * i + 2, 0.96)) < 0.2;
        });
        ASSERT_NE(found, lines.end()) << i;
        EXPECT_NEAR(found->width, weights[i].second / kPt * 0.96, 0.01) << i;
    }
    // Medium, the forms' outer line, is 0.59 mm at zoom 96.
    EXPECT_NEAR(weights[2].second / kPt * 0.96, 0.59, 0.005);
}

TEST_F(PagePainterTest, MergedAreaOutlineIsTheUnionOfItsOuterCellsEdges) {
    grid(*sheet, 6, 8);
    sheet->Range(QStringLiteral("B2:D4")).Merge();
    sheet->Range(QStringLiteral("B2:D2")).Borders(xlEdgeTop).setLine(xlContinuous, xlMedium);
    sheet->Range(QStringLiteral("B4:D4")).Borders(xlEdgeBottom).setLine(xlContinuous, xlMedium);
    sheet->Range(QStringLiteral("B2:B4")).Borders(xlEdgeLeft).setLine(xlContinuous, xlMedium);
    // The right edge kept only by the cells beyond it, as a frame written on both sides may be.
    sheet->Range(QStringLiteral("E2:E4")).Borders(xlEdgeLeft).setLine(xlContinuous, xlMedium);
    // A cell inside the area keeps lines of its own that the merged area hides.
    StyleTable& styles = sheet->styles();
    Cell& inner = sheet->grid().cellRecord({3, 3});
    for (Side side : {Left, Top, Bottom, Right})
        inner.style = styles.withBorder(inner.style, side, BorderLine{xlContinuous, xlThick});
    // One edge two ways: the stronger line prints, once.
    sheet->Range(QStringLiteral("B6")).Borders(xlEdgeBottom).setLine(xlContinuous, xlThin);
    Cell& below = sheet->grid().cellRecord({7, 2});
    below.style = styles.withBorder(below.style, Top, BorderLine{xlContinuous, xlThick});

    const auto pages = formmeasure::pdfStrokes(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    const double medium = 1.75 / kPt;
    EXPECT_TRUE(formmeasure::hasHorizontalLine(page, yOf(2), xOf(2), xOf(5), medium - 0.01, 0.1));
    EXPECT_TRUE(formmeasure::hasHorizontalLine(page, yOf(5), xOf(2), xOf(5), medium - 0.01, 0.1));
    EXPECT_TRUE(formmeasure::hasVerticalLine(page, xOf(2), yOf(2), yOf(5), medium - 0.01, 0.1));
    EXPECT_TRUE(formmeasure::hasVerticalLine(page, xOf(5), yOf(2), yOf(5), medium - 0.01, 0.1));
    for (double inside : {xOf(3), xOf(4)})
        EXPECT_TRUE(near(page, true, inside).empty()) << inside;
    for (double inside : {yOf(3), yOf(4)})
        EXPECT_TRUE(near(page, false, inside).empty()) << inside;
    const auto edge = near(page, false, yOf(7));
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_NEAR(edge[0].width, 2.5 / kPt, 0.01);
}

TEST_F(PagePainterTest, APagesEdgeTakesOnlyTheLinesOfItsOwnCells) {
    // Two pages one under the other, as the forms' sheets lie: the line over the second page's first
    // row (its frame) is not drawn under the first page, nor the first page's last line over the
    // second.
    grid(*sheet, 3, 8);
    sheet->HPageBreaks().Add(sheet->Range(QStringLiteral("A5")));
    sheet->Range(QStringLiteral("B5")).Borders(xlEdgeTop).setLine(xlContinuous, xlMedium);
    sheet->Range(QStringLiteral("C4")).Borders(xlEdgeBottom).setLine(xlContinuous, xlMedium);
    const auto pages = formmeasure::pdfStrokes(pdf());
    ASSERT_EQ(pages.size(), 2u);
    const auto lastLine = near(pages[0], false, yOf(5));
    ASSERT_EQ(lastLine.size(), 1u);
    EXPECT_NEAR(lastLine[0].x1, xOf(3), 0.5);
    const auto firstLine = near(pages[1], false, yOf(1));
    ASSERT_EQ(firstLine.size(), 1u);
    EXPECT_NEAR(firstLine[0].x1, xOf(2), 0.5);
}

TEST_F(PagePainterTest, TextsLieInTheirCellsAsTheirFormatsPlaceThem) {
    grid(*sheet, 3, 16);
    sheet->Columns(2).setColumnWidthMm(widthFor(40), 40);
    const double left = xOf(2), right = left + 40;
    const auto put = [&](const char* cell, const QString& text) {
        Range r = sheet->Range(QString::fromLatin1(cell));
        r.setValue(text);
        return r;
    };
    put("B2", QStringLiteral("Слева"));
    put("B3", QStringLiteral("Справа")).setHorizontalAlignment(xlRight);
    put("B4", QStringLiteral("Посередине")).setHorizontalAlignment(xlCenter);
    sheet->Range(QStringLiteral("B5")).setValue(12.0);
    put("B6", QStringLiteral("Отступ")).setIndentLevel(1);
    Range turned = sheet->Range(QStringLiteral("B7:B10"));
    turned.Merge();
    put("B7", QStringLiteral("Вверх")).setOrientation(90);
    put("B16", QStringLiteral("первое второе третье четвёртое пятое шестое")).setWrapText(true);
    sheet->Rows(16).setRowHeight(3 * kCellMm * kPt);
    put("B12", QStringLiteral("сжатый текст, который иначе не уместился бы в ячейке")).setShrinkToFit(true);
    put("B13", QStringLiteral("О1")).Characters(2, 1).Font().setSubscript(true);
    // A line as long as a list's name: its glyphs add up to their printed widths, not short of them.
    sheet->Columns(3).setColumnWidthMm(widthFor(150), 150);
    const QString longLine = QStringLiteral("Резистор Р1-12-0,125 0 Ом ± 5 % ШКАБ.434110.002 ТУ");
    Range line = put("C15", longLine);
    line.Font().setName(QStringLiteral("Arial"));
    line.Font().setSize(13);
    line.Font().setItalic(true);
    put("B14", QStringLiteral("О1"));
    sheet->Range(QStringLiteral("B13:B14")).setVerticalAlignment(xlTop);

    const auto words = pdfwords::words(pdf());
    const auto word = [&](const QString& text) {
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const pdfwords::Word& w) { return w.text == text; });
        EXPECT_NE(found, words.end()) << text.toStdString();
        return found == words.end() ? pdfwords::Word{} : *found;
    };
    const auto within = [&](const pdfwords::Word& w, int row) {
        return w.left >= left && w.right <= right && w.top >= yOf(row) - 0.5;
    };
    EXPECT_NEAR(word(QStringLiteral("Слева")).left, left, kTextMarginMm);
    EXPECT_NEAR(word(QStringLiteral("Справа")).right, right, kTextMarginMm);
    const pdfwords::Word middle = word(QStringLiteral("Посередине"));
    EXPECT_NEAR((middle.left + middle.right) / 2, (left + right) / 2, 0.3);
    EXPECT_NEAR(word(QStringLiteral("12")).right, right, kTextMarginMm) << "a number stands right";
    EXPECT_GT(word(QStringLiteral("Отступ")).left, left + 3);
    const pdfwords::Word up = word(QStringLiteral("Вверх"));
    EXPECT_GT(up.bottom - up.top, 2 * (up.right - up.left)) << "turned text runs up the cell";
    EXPECT_TRUE(within(up, 7) && up.bottom <= yOf(11));
    EXPECT_LT(word(QStringLiteral("первое")).top + 3, word(QStringLiteral("шестое")).top) << "wrapped onto lines";
    for (const pdfwords::Word& w : words)
        if (w.text == u"сжатый" || w.text == u"ячейке") {
            EXPECT_TRUE(within(w, 12)) << w.text.toStdString();
        }
    // "О₁": the subscript smaller and lower than its letter; the same text without it one word.
    const pdfwords::Word letter = word(QStringLiteral("О")), index = word(QStringLiteral("1"));
    EXPECT_LT(index.bottom - index.top, 0.8 * (letter.bottom - letter.top));
    EXPECT_GT(index.top, letter.top + 1);
    EXPECT_GT(index.bottom, letter.bottom) << "the subscript's baseline below its letter's";
    EXPECT_EQ(word(QStringLiteral("О1")).left, letter.left);
    const double lineMm = word(QStringLiteral("ТУ")).right - word(QStringLiteral("Резистор")).left;
    EXPECT_NEAR(lineMm, programFonts().widthPoints(sheet->styleAt({15, 3}).font, longLine) / kPt, 0.3);
}

// What a form hides by drawing it in the colour beneath it (a part not installed, a blank of the
// side strip, a count of one) is not in the file: a search or a copy finds only what prints.
TEST_F(PagePainterTest, TextInTheColourBeneathItIsNotWritten) {
    grid(*sheet, 3, 4);
    const struct {
        const char* cell;
        const char* text;
        Color font;
        std::optional<Color> fill;
        bool printed;
    } cases[] = {
        {"A1", "Видимый", 0x000000, std::nullopt, true},
        {"A2", "Белый", 0xFFFFFF, std::nullopt, false},
        {"A3", "Серый", 0xC0C0C0, 0xC0C0C0, false},
        {"A4", "Белыйнасером", 0xFFFFFF, 0xC0C0C0, true},
    };
    for (const auto& c : cases) {
        Range r = sheet->Range(QString::fromLatin1(c.cell));
        r.setValue(QString::fromUtf8(c.text));
        r.Font().setColor(c.font);
        if (c.fill) r.Interior().setColor(*c.fill);
    }
    // A cell of two runs keeps its visible run alone.
    Range mixed = sheet->Range(QStringLiteral("B1"));
    mixed.setValue(QStringLiteral("R9 Резистор"));
    mixed.Characters(4, 8).Font().setColor(0xFFFFFF);

    QStringList printed;
    for (const pdfwords::Word& w : pdfwords::words(pdf()))
        printed << w.text;
    for (const auto& c : cases)
        EXPECT_EQ(printed.contains(QString::fromUtf8(c.text)), c.printed) << c.text;
    EXPECT_TRUE(printed.contains(QStringLiteral("R9")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Резистор")));
}

// One text in one format shown by cells of other widths: each wraps in its own width, on every
// page that shows it.
TEST_F(PagePainterTest, ARepeatedTextWrapsInTheWidthOfEachCellThatShowsIt) {
    grid(*sheet, 2, 2);
    sheet->Columns(1).setColumnWidthMm(widthFor(25), 25);
    sheet->Columns(2).setColumnWidthMm(widthFor(80), 80);
    for (int r = 1; r <= 2; ++r)
        sheet->Rows(r).setRowHeight(3 * kCellMm * kPt);
    sheet->HPageBreaks().Add(sheet->Range(QStringLiteral("A2")));
    Range cells = sheet->Range(QStringLiteral("A1:B2"));
    cells.setValue(QStringLiteral("первое второе третье"));
    cells.setWrapText(true);

    const QString path = pdf();
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        std::map<std::pair<QString, bool>, double> tops; // by word and column (the wide one?): its top
        for (const pdfwords::Word& w : pdfwords::words(path))
            if (w.page == page) tops[std::pair(w.text, w.left > xOf(1) + 25)] = w.top;
        ASSERT_EQ(tops.size(), 6u);
        const auto top = [&](const char* word, bool wide) { return tops[std::pair(QString::fromUtf8(word), wide)]; };
        EXPECT_GT(top("третье", false), top("первое", false) + 3) << "wrapped in the narrow column";
        EXPECT_NEAR(top("третье", true), top("первое", true), 0.3) << "one line in the wide column";
    }
}

TEST_F(PagePainterTest, ColumnMillimetresTravelInTheFileAndGoWhenTheWidthChanges) {
    grid(*sheet, 4, 3, 10.4);
    sheet->Range(QStringLiteral("B2:D2")).Borders().setLine(xlContinuous, xlThin);
    const QString path = dir.filePath(QStringLiteral("formed.xlsx"));
    book->SaveAs(path);
    Application reader;
    Worksheet& read = *reader.Workbooks().Open(path, true).sheets().front();

    const auto columns = [&](const Worksheet& s) {
        std::vector<double> xs;
        const auto pages = formmeasure::pdfStrokes(pdf({&s}));
        for (const auto& stroke : pages.front().strokes)
            if (stroke.vertical()) xs.push_back(stroke.x1);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    const std::vector<double> formed = columns(*sheet);
    ASSERT_EQ(formed.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(formed[size_t(i)], kLeftMm + (i + 1) * 10.4, 0.05);
    EXPECT_EQ(columns(read), formed);

    read.Columns(QStringLiteral("B:D")).setColumnWidth(kColumnWidth);
    EXPECT_GT(std::abs(columns(read).back() - formed.back()), 0.5) << "the width as it is, once changed";
}

TEST_F(PagePainterTest, PdfPagesTakeTheirSheetsPaperAndTheSourceDateEpoch) {
    sheet->Range(QStringLiteral("A1")).setValue(QStringLiteral("первый"));
    Worksheet& wide = book->Worksheets().Add(nullptr, sheet);
    wide.PageSetup().PaperSize = xlPaperA3;
    wide.PageSetup().Orientation = xlLandscape;
    wide.Range(QStringLiteral("A1")).setValue(QStringLiteral("второй"));
    Worksheet& empty = book->Worksheets().Add(nullptr, &wide);
    const std::vector<const Worksheet*> sheets{sheet, &wide, &empty};

    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const PdfPages first = pdfOf(sheets, QStringLiteral("книга"));
    const PdfPages again = pdfOf(sheets, QStringLiteral("книга"));
    qunsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(first.pages, 2);
    EXPECT_EQ(first.bytes, again.bytes);
    EXPECT_TRUE(first.bytes.contains("/CreationDate (D:20231114221320")) << "the epoch's time, UTC";

    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(writePdf(first, path, false));
    const QList<calc::PdfPage> pages = calc::pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(pages[0].width / kPt, 210, 0.5);
    EXPECT_NEAR(pages[0].height / kPt, 297, 0.5);
    EXPECT_NEAR(pages[1].width / kPt, 420, 0.5);
    EXPECT_NEAR(pages[1].height / kPt, 297, 0.5);
    const auto words = pdfwords::words(path);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("первый"));
    EXPECT_EQ(words[1].page, 2);

    // A name taken is left as it was unless the caller replaces it.
    EXPECT_FALSE(writePdf(again, path, false));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first.bytes);
}

// Sheets that would print thousands of pages, or make the drawing visit billions of cells, are
// refused before anything is drawn, by the painter and by the PDF it makes, at once.
TEST_F(PagePainterTest, ASheetBeyondAnyDocumentIsRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Worksheet&)> fill;
        const char* pages;
    };
    const Case cases[] = {
        {"one far value", [](Worksheet& s) { s.Range(QStringLiteral("XFD1048576")).setValue(1.0); }, "даёт "},
        {"a merge of the whole sheet",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A1")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("A1:XFD1048576")).Merge();
         },
         "даёт "},
        {"the same fit on one page",
         [](Worksheet& s) {
             s.Range(QStringLiteral("A1")).setValue(QStringLiteral("x"));
             s.Range(QStringLiteral("A1:XFD1048576")).Merge();
             s.PageSetup().Zoom = 0;
         },
         "даёт 1 страниц из 17179869184 ячеек"},
        {"a thousand breaks each way",
         [](Worksheet& s) {
             s.Range(QStringLiteral("ALM1001")).setValue(QStringLiteral("x"));
             for (int i = 2; i <= 1001; ++i) {
                 s.HPageBreaks().Add(s.Cells(i, 1));
                 s.VPageBreaks().Add(s.Cells(1, i));
             }
         },
         "даёт 1002001 страниц:"},
        {"a print area of whole columns",
         [](Worksheet& s) {
             s.Range(QStringLiteral("XFD2000")).setValue(QStringLiteral("x"));
             s.PageSetup().PrintArea = QStringLiteral("$A:$XFD");
         },
         "даёт "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet& s = book->Worksheets().Add();
        c.fill(s);
        QElapsedTimer timer;
        timer.start();
        for (const bool asPdf : {false, true}) {
            try {
                if (asPdf) {
                    pdfOf({&s}, QStringLiteral("книга"));
                } else {
                    const PagePainter pages(s);
                }
                ADD_FAILURE() << "printed";
            } catch (const vb::Error& e) {
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("Лист «%1» ").arg(s.Name()) + c.pages))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().endsWith(QStringLiteral(": печать не выполнена.")))
                    << e.description().toStdString();
            }
        }
        // A hang guard: each case is refused in tens of milliseconds, where it once drew for minutes.
        EXPECT_LT(timer.elapsed(), test::msBound(2000));
    }
}

} // namespace
