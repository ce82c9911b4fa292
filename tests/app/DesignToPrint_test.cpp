// The road of a user from the design to printed documents: the example loaded at start-up, its
// list of elements, specification and list of purchased items generated for print and saved, the
// saved workbooks against their golden dumps, and the same files printed and re-saved by the
// desktop spreadsheet program.
#include "Calc.h"
#include "StartSupport.h"
#include "common/FormMeasure.h"
#include "common/PdfCompare.h"
#include "common/TitleBlocks.h"
#include "gen_altium.h"

#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/excel/Application.h"
#include "platform/excel/Dump.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Document {
    const char* key; // the toolbar button
    const char* golden;
    double width; // the paper in points
    double height;
    double frameWidth; // mm
    int lastColumn;    // the frame's last column of the grid
};

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr Document kDocuments[] = {
    {"pe", "example-pe3.dump", kA4Width, kA4Height, 185, 26},
    {"sp", "example-sp.dump", kA4Width, kA4Height, 185, 26},
    {"vp", "example-vp.dump", 2 * kA4Width, kA4Height, 395, 46},
};

// The standard's form on paper, in mm: the frame 20/5/5 from the left, top and bottom edges, the
// title block at its bottom right, form 2 on a first sheet and form 2a on the others.
constexpr double kFrameLeft = 20;
constexpr double kFrameTop = 5;
constexpr double kFrameBottom = 292;
constexpr double kBlockWidth = titleblocks::kBlockWidth;
constexpr double kTolerance = 0.5;
// The spreadsheet program prints an A3 sheet about 0.13 % wider than its columns make it: the
// far right lines of its print stand up to 0.53 mm right of the standard's, where the program's
// own pages put them.
constexpr double kA3PrintTolerance = 0.6;
// The frame's lines are drawn in the weight the settings choose for outer lines, thicker than the
// title block's inner lines, which may be thin.
constexpr double kThickMm = 0.4;

using titleblocks::kForm2;
using titleblocks::kForm2a;
using titleblocks::Line;
using titleblocks::TitleBlock;

// A printed page of a form: the frame's four lines and the title block's where the standard puts
// them, and no thick long line outside them.
void expectStandardPage(const formmeasure::PdfPage& page, double frameWidth, const TitleBlock& block,
                        double tolerance = kTolerance) {
    using formmeasure::hasHorizontalLine;
    using formmeasure::hasVerticalLine;
    const double right = kFrameLeft + frameWidth, bottom = kFrameBottom;
    EXPECT_TRUE(hasVerticalLine(page, kFrameLeft, kFrameTop, bottom, kThickMm, tolerance)) << "left";
    EXPECT_TRUE(hasVerticalLine(page, right, kFrameTop, bottom, kThickMm, tolerance)) << "right";
    EXPECT_TRUE(hasHorizontalLine(page, kFrameTop, kFrameLeft, right, kThickMm, tolerance)) << "top";
    EXPECT_TRUE(hasHorizontalLine(page, bottom, kFrameLeft, right, kThickMm, tolerance)) << "bottom";
    const std::optional<formmeasure::Frame> frame = formmeasure::frameOf(page, kThickMm);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->left, kFrameLeft, tolerance);
    EXPECT_NEAR(frame->right, right, tolerance);
    EXPECT_NEAR(frame->top, kFrameTop, tolerance);
    EXPECT_NEAR(frame->bottom, bottom, tolerance);
    const double left = right - kBlockWidth, top = bottom - block.height;
    EXPECT_TRUE(hasHorizontalLine(page, top, left, right, kThickMm, tolerance)) << "title block";
    EXPECT_TRUE(hasVerticalLine(page, left, top, bottom, kThickMm, tolerance)) << "title block's left";
    for (const Line& v : block.vertical)
        EXPECT_TRUE(hasVerticalLine(page, left + v.at, top + v.from, top + v.to, 0, tolerance)) << "column " << v.at;
    for (const Line& h : block.horizontal)
        EXPECT_TRUE(hasHorizontalLine(page, top + h.at, left + h.from, left + h.to, 0, tolerance)) << "row " << h.at;
}

// Whether one of the positions lies within the tolerance of `at`.
bool near(const std::vector<double>& positions, double at) {
    return std::any_of(positions.begin(), positions.end(), [&](double p) { return std::abs(p - at) <= kTolerance; });
}

// The same page as Excel lays it out from the file: the frame's columns C to `lastColumn` and the
// page's rows down to the title block's last (`blockLast`), the row boundaries of the block and the
// column boundaries under its lines.
void expectStandardExcelPage(const formmeasure::SheetGeometry& g, int pageFirst, int blockLast, int lastColumn,
                             double frameWidth, const TitleBlock& block) {
    const double right = kFrameLeft + frameWidth;
    EXPECT_NEAR(g.columnX(3), kFrameLeft, kTolerance);
    EXPECT_NEAR(g.columnX(lastColumn + 1), right, kTolerance);
    EXPECT_NEAR(g.rowY(pageFirst, pageFirst), kFrameTop, kTolerance);
    EXPECT_NEAR(g.rowY(blockLast + 1, pageFirst), kFrameBottom, kTolerance);
    std::vector<double> columns, rows;
    for (int c = 3; c <= lastColumn + 1; ++c)
        columns.push_back(g.columnX(c));
    for (int r = pageFirst; r <= blockLast + 1; ++r)
        rows.push_back(g.rowY(r, pageFirst));
    const double left = right - kBlockWidth, top = kFrameBottom - block.height;
    EXPECT_TRUE(near(columns, left)) << "title block's left";
    EXPECT_TRUE(near(rows, top)) << "title block's top";
    for (const Line& v : block.vertical)
        EXPECT_TRUE(near(columns, left + v.at)) << "column " << v.at;
    for (const Line& h : block.horizontal)
        EXPECT_TRUE(near(rows, top + h.at)) << "row " << h.at;
}

class DesignToPrint : public StartTest {
protected:
    DesignToPrint() {
        for (const char* key : {"OutPeFor", "OutSpFor", "OutVpFor"})
            vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QString::fromLatin1(key),
                            QStringLiteral("0"));
    }
    ~DesignToPrint() override { Spreadsheet::xlRunning.Quit(); }

    // One document generated from the toolbar: the path of the workbook the program saved.
    static QString generate(frmMain* main, const char* key) {
        main->tbMain_ButtonClick(QString::fromLatin1(key));
        const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        return book ? book->FullName() : QString();
    }

    // Every non-empty cell text of a sheet, as "sheet!A1=text" lines.
    static QStringList cellTexts(const xl::Worksheet& sheet) {
        QStringList out;
        sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
            const xl::Range cell = sheet.Cells(p.row, p.col);
            if (!cell.Text().isEmpty()) out << sheet.Name() + '!' + cell.Address(false, false) + '=' + cell.Text();
        });
        return out;
    }
    static QStringList cellTexts(const xl::Workbook& book) {
        QStringList out;
        for (const auto& sheet : book.sheets())
            out << cellTexts(*sheet);
        return out;
    }
    // The pages a saved workbook prints: every sheet with something in it, split at its breaks.
    static int formedPages(const xl::Workbook& book) {
        int pages = 0;
        for (const auto& sheet : book.sheets())
            if (!cellTexts(*sheet).isEmpty()) pages += sheet->HPageBreaks().Count() + 1;
        return pages;
    }

    // Whether the page from `firstRow` is the registration sheet of changes.
    static bool registrationSheet(const xl::Worksheet& sheet, int firstRow) {
        for (int c = 3; c <= 26; ++c)
            if (sheet.Cells(firstRow, c).Text() == u"Лист регистрации изменений") return true;
        return false;
    }

    // A cell's number, -1 for anything else.
    static int number(const xl::Range& cell) {
        const xl::Value value = cell.Value2();
        const double* d = std::get_if<double>(&value);
        return d ? int(*d) : -1;
    }

    static void expectGolden(const QString& dump, const char* name) {
        QFile file(QStringLiteral(ZELT_FIXTURES_DIR "/road/") + QString::fromLatin1(name));
        if (qEnvironmentVariableIsSet("ZELT_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(dump.toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(dump, QString::fromUtf8(file.readAll())) << name;
    }
};

TEST_F(DesignToPrint, ExampleDocumentsPrintOnTheirPaperAndComeBackFromTheSpreadsheetProgram) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QStringList saved;
    for (const Document& d : kDocuments) {
        saved << generate(main, d.key);
        ASSERT_TRUE(QFile::exists(saved.last())) << d.key;
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();

    xl::Application reader;
    std::vector<xl::Workbook*> books;
    for (int i = 0; i < 3; ++i) {
        books.push_back(&reader.Workbooks().Open(saved[i], true));
        expectGolden(xl::dump(*books.back()), kDocuments[i].golden);
    }

    const QStringList missing = calc::missingTools();
    ASSERT_TRUE(missing.isEmpty()) << "not installed (scripts/install-deps.sh --test): "
                                   << missing.join(' ').toStdString();
    const QString profile = root.path() + QStringLiteral("/calc-profile");
    const QStringList pdfs = calc::convert(saved, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"), profile);
    ASSERT_EQ(pdfs.size(), 3);
    const QString artifacts = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
    QDir().mkpath(artifacts);
    for (int i = 0; i < 3; ++i) {
        const Document& d = kDocuments[i];
        SCOPED_TRACE(d.key);
        const QList<calc::PdfPage> pages = calc::pdfPages(pdfs[i]);
        EXPECT_EQ(pages.size(), formedPages(*books[size_t(i)]));
        for (const calc::PdfPage& page : pages) {
            EXPECT_NEAR(page.width, d.width, 1);
            EXPECT_NEAR(page.height, d.height, 1);
        }
        EXPECT_TRUE(calc::firstPage(pdfs[i], artifacts + QStringLiteral("/example-%1-1.pdf").arg(d.key)));
        for (const QString& file : {pdfs[i], saved[i]}) {
            const QString kept = artifacts + QStringLiteral("/example-%1.").arg(d.key) + QFileInfo(file).suffix();
            QFile::remove(kept);
            QFile::copy(file, kept);
        }

        // Every page at the standard's millimetres, printed and as Excel lays it out from the file.
        const std::vector<formmeasure::PdfPage> printed = formmeasure::pdfStrokes(pdfs[i]);
        const std::optional<formmeasure::SheetGeometry> excel = formmeasure::excelGeometry(saved[i]);
        ASSERT_TRUE(excel);
        EXPECT_EQ(excel->digitPx, 8) << excel->normalFont.toStdString() << ' ' << excel->normalSize;
        EXPECT_FALSE(excel->fitToPage);
        EXPECT_FALSE(excel->centredHorizontally || excel->centredVertically);
        const std::vector<int> firsts = excel->pageFirstRows();
        ASSERT_EQ(printed.size(), size_t(pages.size()));
        ASSERT_EQ(firsts.size(), size_t(pages.size()));
        const xl::Worksheet& sheet = *books[size_t(i)]->sheets().front();
        // The program's own pages of the workbook read back: the standard's form, every frame line
        // the spreadsheet program prints within 0.5 mm and none it lacks, its words within 1.5 mm.
        std::vector<const xl::Worksheet*> sheets;
        for (const auto& s : books[size_t(i)]->sheets())
            sheets.push_back(s.get());
        const QString own = root.path() + QStringLiteral("/own-%1.pdf").arg(d.key);
        ASSERT_TRUE(xl::writePdf(xl::pdfOf(sheets, QString::fromLatin1(d.key)), own, true));
        const std::vector<formmeasure::PdfPage> drawn = formmeasure::pdfStrokes(own);
        ASSERT_EQ(drawn.size(), printed.size());
        for (size_t p = 0; p < firsts.size(); ++p) {
            SCOPED_TRACE(QStringLiteral("page %1").arg(p + 1).toStdString());
            // A page ends on its "Копировал" line under the frame: 36 rows on the first sheet, 35 after.
            const int last = p + 1 < firsts.size() ? firsts[p + 1] - 1 : firsts[p] + (p == 0 ? 35 : 34);
            const TitleBlock& block = p == 0 ? kForm2 : kForm2a;
            const double printTolerance = d.width > kA4Width + 1 ? kA3PrintTolerance : kTolerance;
            EXPECT_EQ(pdfcompare::unmatchedThickLines(printed[p], drawn[p], kThickMm, printTolerance), 0);
            EXPECT_EQ(pdfcompare::unmatchedThickLines(drawn[p], printed[p], kThickMm, printTolerance), 0) << "own";
            // The registration sheet of changes is an A4 form on any paper, its rows its own.
            const bool registration = registrationSheet(sheet, firsts[p]);
            const double frameWidth = registration ? kBlockWidth : d.frameWidth;
            expectStandardPage(printed[p], frameWidth, block, printTolerance);
            expectStandardPage(drawn[p], frameWidth, block);
            expectStandardExcelPage(*excel, firsts[p], last - 1, registration ? 26 : d.lastColumn, frameWidth, block);
        }

        const QStringList moved =
            pdfcompare::movedWords(pdfwords::inked(pdfwords::words(pdfs[i]), pdfs[i]), pdfwords::words(own), 1.5);
        EXPECT_TRUE(moved.isEmpty()) << moved.size() << " words, the first:\n"
                                     << moved.mid(0, 10).join('\n').toStdString();
    }
    // The specification's group headings, wider than their column, print whole over two lines.
    const QString specification = calc::pdfText(pdfs[1]);
    for (const char* words :
         {"Конденсаторы К10-17в", "АЖЯР.673511.006 ТУ", "Резисторы Р1-12-0,125", "ШКАБ.434110.002 ТУ"})
        EXPECT_TRUE(specification.contains(QString::fromUtf8(words))) << words;

    const QStringList resaved =
        calc::convert(saved, QStringLiteral("xlsx"), root.path() + QStringLiteral("/resaved"), profile);
    ASSERT_EQ(resaved.size(), 3);
    // The re-saves carry the same names, so they open in an application of their own.
    xl::Application resaveReader;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kDocuments[i].key);
        const xl::Workbook& book = *books[size_t(i)];
        const QStringList texts = cellTexts(book);
        EXPECT_GT(texts.size(), 100);
        const xl::Workbook& resave = resaveReader.Workbooks().Open(resaved[i], true);
        EXPECT_EQ(cellTexts(resave), texts);
        // The formed sheet opens as it was formed: in page-break preview, its stamp's name hidden.
        EXPECT_EQ(book.sheets().front()->view().view, xl::xlPageBreakPreview);
        const auto docName = std::find_if(book.names().begin(), book.names().end(),
                                          [](const xl::DefinedName& n) { return n.name == u"DocName"; });
        ASSERT_NE(docName, book.names().end());
        EXPECT_FALSE(docName->visible);
    }
}

TEST_F(DesignToPrint, TwoThousandComponentsAllReachTheListOfElementsAndPrintPageByPage) {
    const QString folder = root.path() + QStringLiteral("/Large");
    QDir().mkpath(folder);
    const QString project = gen::writeAltiumProject(folder, 2000, 20);
    frmMain* main = loadDesign(project);
    ASSERT_TRUE(main);
    ASSERT_EQ(main->lvComp->topLevelItemCount(), 2000);
    const QString saved = generate(main, "pe");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();

    xl::Application reader;
    xl::Workbook& book = reader.Workbooks().Open(saved, true);
    ASSERT_EQ(book.sheets().size(), 1U);
    const xl::Worksheet& sheet = *book.sheets().front();
    const xl::Range used = sheet.UsedRange();
    const int lastRow = used.Row() + used.Rows().Count() - 1;
    // Every component on some row: the rows' designators expand back to the design's.
    QStringList listed;
    for (int r = 1; r <= lastRow; ++r) {
        const QString text = sheet.Cells(r, 3).Text();
        if (!text.isEmpty() && text.at(0).isLetter() && text.contains(QRegularExpression(QStringLiteral("\\d"))))
            listed << Start::oRefDes.GroupToSingle(text).split(u',', Qt::SkipEmptyParts);
    }
    QStringList design;
    for (const auto& comp : Common::arrComponents)
        if (comp) design << comp->RefDes;
    listed.sort();
    design.sort();
    EXPECT_EQ(listed.size(), 2000);
    EXPECT_EQ(listed, design);
    // Page numbers: the first sheet's and one per later sheet, running 1 to n without gaps.
    QList<int> numbers{number(sheet.Cells(32, 22))};
    for (int r = 33; r <= lastRow; ++r)
        if (sheet.Cells(r, 26).Formula().startsWith(QStringLiteral("=SUM(V32,"))) numbers << number(sheet.Cells(r, 26));
    const int pages = formedPages(book);
    ASSERT_GT(pages, 20);
    ASSERT_EQ(numbers.size(), pages);
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(number(sheet.Cells(32, 25)), pages);

    const QStringList pdfs = calc::convert({saved}, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"),
                                           root.path() + QStringLiteral("/calc-profile"));
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(calc::pdfPages(pdfs[0]).size(), pages);
}

} // namespace
