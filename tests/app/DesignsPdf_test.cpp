// Designs users bring, their three documents formed for print and drawn by the program itself: the
// pages measure as the standard's frame, and beside the spreadsheet program's print of the same
// workbook they hold the same pages, every frame line it prints within 0.5 mm and its words within
// 1.5 mm, and they draw no frame line its print lacks; every text on them prints with capitals of
// 1.8 mm at least.
#include "Calc.h"
#include "DesignRoad.h"
#include "common/PdfCompare.h"
#include "common/PdfTextSizes.h"

#include "platform/excel/Application.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"

using namespace designs;

namespace {

constexpr double kFrameTolMm = 0.5;
// The spreadsheet program prints an A3 sheet about 0.13 % wider than its columns make it: its far
// right lines stand up to 0.53 mm right of the program's, which stand where the standard puts them.
constexpr double kA3FrameTolMm = 0.6;
constexpr double kWordTolMm = 1.5;
// The frame's and the title blocks' outer lines; the inner ones may print thinner in one PDF.
constexpr double kThickMm = 0.4;
// The least height of capitals a drawing may print.
constexpr double kLeastCapitalMm = 1.8;

class DesignsPdf : public DesignRoad, public testing::WithParamInterface<DesignRow> {};

TEST_P(DesignsPdf, OwnPagesAreTheSpreadsheetProgramsPages) {
    const QStringList missing = calc::missingTools();
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(' ').toStdString();
    const DesignRow& row = GetParam();
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(row, design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    QStringList saved;
    for (Kind kind : {Kind::List, Kind::Specification, Kind::Purchased})
        generate(main, kind, "0", [&](const xl::Worksheet& sheet) { saved << sheet.Parent()->FullName(); });
    ASSERT_EQ(saved.size(), 3);

    const QStringList printed = calc::convert(saved, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"),
                                              root.path() + QStringLiteral("/calc-profile"));
    ASSERT_EQ(printed.size(), 3);
    xl::Application reader;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(QFileInfo(saved[i]).fileName().toStdString());
        const xl::Workbook& book = reader.Workbooks().Open(saved[i], true);
        std::vector<const xl::Worksheet*> sheets;
        for (const auto& s : book.sheets())
            sheets.push_back(s.get());
        const QString own = root.path() + QStringLiteral("/own-%1.pdf").arg(i);
        ASSERT_TRUE(xl::writePdf(xl::pdfOf(sheets, QFileInfo(saved[i]).completeBaseName()), own, true));
        EXPECT_EQ(pdfcompare::frameDeviations(own), QString());
        const QStringList small = pdftextsizes::smallerThan(own, kLeastCapitalMm);
        EXPECT_TRUE(small.isEmpty()) << small.size() << " texts, the first:\n"
                                     << small.mid(0, 10).join('\n').toStdString();

        const std::vector<formmeasure::PdfPage> theirs = formmeasure::pdfStrokes(printed[i]);
        const std::vector<formmeasure::PdfPage> ours = formmeasure::pdfStrokes(own);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t p = 0; p < ours.size(); ++p) {
            const double tol = ours[p].width > 300 ? kA3FrameTolMm : kFrameTolMm;
            EXPECT_EQ(pdfcompare::unmatchedThickLines(theirs[p], ours[p], kThickMm, tol), 0) << "page " << p + 1;
            EXPECT_EQ(pdfcompare::unmatchedThickLines(ours[p], theirs[p], kThickMm, tol), 0) << "own page " << p + 1;
        }
        const QStringList moved = pdfcompare::movedWords(pdfwords::inked(pdfwords::words(printed[i]), printed[i]),
                                                         pdfwords::words(own), kWordTolMm);
        EXPECT_TRUE(moved.isEmpty()) << moved.size() << " words, the first:\n"
                                     << moved.mid(0, 10).join('\n').toStdString();
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, DesignsPdf, testing::ValuesIn(designRows()), designRowName);

} // namespace
