// The example's card set generated from the toolbar and measured on paper: printed through
// LibreOffice to PDF, and laid out by Excel's rules from the saved file; its texts readable.
#include "StartSupport.h"
#include "common/FormMeasure.h"
#include "common/PdfCompare.h"
#include "common/PdfTextSizes.h"
#include "common/ResistorCards.h"

#include "cards/WorkWithKR.h"
#include "import/WorkWithEX.h"
#include "platform/excel/PdfFile.h"
#include "platform/vb/VbClock.h"
#include "ui/DropDownCombo.h"
#include "ui/frmExec.h"
#include "writer/FormGeometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

namespace {

using namespace formgeometry;

constexpr double kTol = 0.5;
constexpr double kPaperHeightMm = 210;

// What the standard puts on a page of the set, from the paper's top-left corner. A portrait blank
// lies turned on the landscape page: its title block along the left edge, its binding margin on
// top. All pages share the sheet's columns, so a portrait frame's left line is where the landscape
// side strip's field column begins.
struct Page {
    bool portrait = false;
    bool firstBlock = false; // form 2 rather than 2a
    double left() const { return portrait ? kFrameLeftMm - kSideStripMm + kCardColumnsMm[0] : kFrameLeftMm; }
    double top() const { return portrait ? kFrameLeftMm : kFrameTopMm; }
    double right() const { return kFrameLeftMm + kCardFrameWidthMm; }
    double bottom() const { return kPaperHeightMm - kFrameTopMm; }
    // A portrait page's side strip lies in its binding margin as on an upright sheet.
    static double stripTop() { return kFrameLeftMm - kSideStripMm; }
};

// The title block's column lines across its height (landscape, x) or its length (portrait, y).
std::vector<double> blockColumns(const Page& page) {
    std::vector<double> at;
    double x = page.portrait ? page.top() : page.right() - kTitleBlockWidthMm;
    at.push_back(x);
    if (page.firstBlock)
        for (double mm : kFirstBlockColumnsMm)
            at.push_back(x += mm);
    else
        for (double mm : kShortBlockColumnsMm)
            at.push_back(x += mm);
    return at;
}

double blockHeight(const Page& page) {
    return page.firstBlock ? kTitleBlockMm : kShortBlockMm;
}

QString soffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

class ExampleCardSet : public StartTest {
protected:
    ~ExampleCardSet() override { Spreadsheet::xlRunning.Quit(); }

    // The frame found on a printed page against the standard, its lines at least 0.6 mm thick.
    // The side strip, drawn as thick, stands left of a landscape frame and above a portrait one:
    // the frame's line on that side is looked for where it belongs.
    static void expectFrame(const formmeasure::PdfPage& sheet, const formmeasure::Frame& frame, const Page& page,
                            const std::string& where) {
        constexpr double thick = kThickLineMinMm;
        if (page.portrait) {
            EXPECT_NEAR(frame.left, page.left(), kTol) << where;
            EXPECT_TRUE(formmeasure::hasHorizontalLine(sheet, page.top(), page.left(), page.right(), thick, kTol))
                << where;
        } else {
            EXPECT_TRUE(formmeasure::hasVerticalLine(sheet, page.left(), page.top(), page.bottom(), thick, kTol))
                << where;
            EXPECT_NEAR(frame.top, page.top(), kTol) << where;
        }
        EXPECT_NEAR(frame.right, page.right(), kTol) << where;
        EXPECT_NEAR(frame.bottom, page.bottom(), kTol) << where;
    }

    // The title block: its top edge across the frame, its column lines across its height; on the
    // portrait page also the side strip along the top to `stripEnd`.
    static void expectTitleBlock(const formmeasure::PdfPage& sheet, const Page& page, const std::string& where,
                                 double stripEnd) {
        const std::vector<double> columns = blockColumns(page);
        const double height = blockHeight(page);
        if (page.portrait) {
            // Its last row, next to the frame, is the strip's field column: that much wider.
            const double edge = page.left() + height - kTitleRowMm + kCardColumnsMm[1];
            EXPECT_TRUE(formmeasure::hasVerticalLine(sheet, edge, page.top(), page.bottom(), kThickLineMinMm, kTol))
                << where;
            for (double y : {columns[2], columns[3], columns[4], columns[5]})
                EXPECT_TRUE(formmeasure::hasHorizontalLine(sheet, y, page.left(), edge, 0, kTol))
                    << where << " y " << y;
            // The side strip along the top, from the frame's left line past its last field: its
            // outer line, the line between captions and fields, and the frame's line under it.
            for (double y : {Page::stripTop(), Page::stripTop() + kCardColumnsMm[0], page.top()})
                EXPECT_TRUE(formmeasure::hasHorizontalLine(sheet, y, page.left(), stripEnd, kThickLineMinMm, kTol))
                    << where << " strip y " << y;
        } else {
            EXPECT_TRUE(formmeasure::hasHorizontalLine(sheet, page.bottom() - height, columns.front(), page.right(),
                                                       kThickLineMinMm, kTol))
                << where;
            for (double x : {columns[2], columns[3], columns[4], columns[5]})
                EXPECT_TRUE(formmeasure::hasVerticalLine(sheet, x, page.bottom() - height, page.bottom(), 0, kTol))
                    << where << " x " << x;
            EXPECT_TRUE(formmeasure::hasVerticalLine(sheet, columns[page.firstBlock ? 9 : 6],
                                                     page.bottom() - (page.firstBlock ? 25 : height),
                                                     page.bottom() - (page.firstBlock ? 15 : 0), 0, kTol))
                << where;
        }
    }
};

TEST_F(ExampleCardSet, FramesAndTitleBlocksLieWhereTheStandardPutsThem) {
    if (soffice().isEmpty()) GTEST_SKIP() << "no LibreOffice to print with";
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    // Printed output, and the set's own forms 4 and 5 as well, so that every kind of landscape
    // page is there besides the cards.
    Start::OutCrFor = QStringLiteral("0");
    Start::KrrForm4Count = QStringLiteral("1");
    Start::KrrForm5Count = QStringLiteral("1");
    Start::KrrContForm2 = QStringLiteral("2");
    // The set of the design as a whole: no execution chosen.
    main->lvVars->clearSelection();
    main->tbMain_ButtonClick("kr");
    ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    // A page every 44 rows.
    const int pages = book->ActiveSheet()->HPageBreaks().Count() + 1;
    ASSERT_GE(pages, 5);
    const QString xlsx = root.path() + QStringLiteral("/set.xlsx");
    book->SaveAs(xlsx);

    QProcess print;
    // Its certificate store lands in the folder it starts in.
    print.setWorkingDirectory(root.path());
    print.start(soffice(), {QStringLiteral("-env:UserInstallation=file://") + root.path() + QStringLiteral("/lo"),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                            QStringLiteral("--outdir"), root.path(), xlsx});
    ASSERT_TRUE(print.waitForFinished(180000));
    const std::vector<formmeasure::PdfPage> printed = formmeasure::pdfStrokes(root.path() + QStringLiteral("/set.pdf"));
    ASSERT_EQ(int(printed.size()), pages);
    const std::optional<formmeasure::SheetGeometry> excel = formmeasure::excelGeometry(xlsx);
    ASSERT_TRUE(excel);
    ASSERT_EQ(excel->digitPx, 8);
    const std::vector<int> firstRows = excel->pageFirstRows();
    ASSERT_EQ(int(firstRows.size()), pages);

    // The program's own pages of the set beside the spreadsheet program's: every frame line it
    // prints within 0.5 mm and none it lacks, its words within 1.5 mm; below, both measured against
    // the standard.
    const QString own = root.path() + QStringLiteral("/own.pdf");
    ASSERT_TRUE(xl::writePdf(xl::pdfOf({book->ActiveSheet()}, QStringLiteral("set")), own, true));
    // Every caption and value with capitals of 1.8 mm at least, the least a drawing may print.
    const QStringList small = pdftextsizes::smallerThan(own, 1.8);
    EXPECT_TRUE(small.isEmpty()) << small.size() << " texts, the first:\n" << small.mid(0, 10).join('\n').toStdString();
    const std::vector<formmeasure::PdfPage> drawn = formmeasure::pdfStrokes(own);
    ASSERT_EQ(drawn.size(), printed.size());
    // The spreadsheet program sets the turned page's rows about a quarter per cent shorter than the
    // file holds them: its frame's far line stands 0.53 mm from the file's.
    constexpr double kTurnedRowsTol = 0.6;
    for (size_t p = 0; p < drawn.size(); ++p) {
        const double tol = p + 1 == drawn.size() ? kTurnedRowsTol : kTol;
        EXPECT_EQ(pdfcompare::unmatchedThickLines(printed[p], drawn[p], kThickLineMinMm, tol), 0) << "page " << p + 1;
        EXPECT_EQ(pdfcompare::unmatchedThickLines(drawn[p], printed[p], kThickLineMinMm, tol), 0)
            << "own page " << p + 1;
    }
    const QStringList moved =
        pdfcompare::movedWords(pdfwords::inked(pdfwords::words(root.path() + QStringLiteral("/set.pdf")),
                                               root.path() + QStringLiteral("/set.pdf")),
                               pdfwords::words(own), 1.5);
    EXPECT_TRUE(moved.isEmpty()) << moved.size() << " words, the first:\n" << moved.mid(0, 10).join('\n').toStdString();

    // The title page has no frame; the contents come next, and the sheet of changes, the only
    // portrait page of the set as the settings stand, last.
    for (int k = 1; k < pages; ++k) {
        const std::string where = "page " + std::to_string(k + 1);
        Page page;
        page.portrait = k == pages - 1;
        page.firstBlock = k == 1;
        for (const auto& [pdf, whose] : {std::pair{&printed, " printed"}, std::pair{&drawn, " drawn"}}) {
            const formmeasure::PdfPage& sheet = (*pdf)[size_t(k)];
            const std::optional<formmeasure::Frame> frame = formmeasure::frameOf(sheet, kThickLineMinMm);
            ASSERT_TRUE(frame) << where << whose;
            expectFrame(sheet, *frame, page, where + whose);
            expectTitleBlock(sheet, page, where + whose, excel->columnX(31));
        }

        const double height = blockHeight(page);
        const std::vector<double> columns = blockColumns(page);

        // The same page by Excel's rules: the frame's columns and rows from the file.
        const int first = firstRows[size_t(k)];
        const double rightEdge = excel->columnX(55) + excel->columnMm(55);
        EXPECT_NEAR(rightEdge, page.right(), kTol) << where << " Excel";
        if (page.portrait) {
            EXPECT_NEAR(excel->columnX(2), page.left(), kTol) << where << " Excel";
            EXPECT_NEAR(excel->rowY(first + 1, first), Page::stripTop(), kTol) << where << " Excel";
            EXPECT_NEAR(excel->rowY(first + 3, first), page.top(), kTol) << where << " Excel";
            EXPECT_NEAR(excel->rowY(first + WorkWithKR::kPageRows - 1, first) +
                            excel->rowMm(first + WorkWithKR::kPageRows - 1),
                        page.bottom(), kTol)
                << where << " Excel";
        } else {
            EXPECT_NEAR(excel->columnX(3), page.left(), kTol) << where << " Excel";
            EXPECT_NEAR(excel->rowY(first, first), page.top(), kTol) << where << " Excel";
            EXPECT_NEAR(excel->rowY(first + WorkWithKR::kPageRows - 1, first), page.bottom(), kTol)
                << where << " Excel";
            // Form 2a's top edge (row 40) and its columns T, W, AF and BB; form 2's top (row 35).
            const int blockRow = first + (page.firstBlock ? 34 : 39);
            EXPECT_NEAR(excel->rowY(blockRow, first), page.bottom() - height, kTol) << where << " Excel";
            const std::pair<int, double> lines[] = {{20, columns[0]},
                                                    {23, columns[2]},
                                                    {32, columns[5]},
                                                    {page.firstBlock ? 49 : 54, columns[page.firstBlock ? 9 : 6]}};
            for (const auto& [column, x] : lines)
                EXPECT_NEAR(excel->columnX(column), x, kTol) << where << " Excel column " << column;
        }
    }
}

// A set made from the toolbar leaves the card mode showing the designation it was made with, a
// variant suffix the user typed dropped as the set drops it, and the signature date it renewed.
TEST_F(ExampleCardSet, TheCardModeShowsTheDesignationTheSetWasMadeWith) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(testing_support::storeResistorsCardFormInWindow());
    Start::RenewDateDesi = true;
    const auto designation = [&] { return main->lvStamp->topLevelItem(12)->text(0); };
    const auto cardMode = [&] { QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier); };
    main->lvVars->topLevelItem(1)->setSelected(true);
    cardMode();
    ASSERT_TRUE(main->bKrrMode);
    ASSERT_EQ(designation(), "АБВГ.468179.001 Д4");
    // The designation typed over in the stamp list, as the user edits it.
    main->lvStamp->setFocus();
    main->lvStamp->setCurrentItem(main->lvStamp->topLevelItem(12));
    QTest::keyClick(main->lvStamp, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    editor->insert(QStringLiteral("АБВГ.468179.001-05 Д4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(Start::oAttDocKrr.get(clsAttDoc::aOboz), "АБВГ.468179.001-05 Д4");
    ASSERT_EQ(Start::oAttDocKrr.get(clsAttDoc::aDesd), "");

    // The set of the design as a whole: no execution chosen.
    main->lvVars->clearSelection();
    main->tbMain_ButtonClick("kr");
    ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->ActiveSheet()->Name(), "АБВГ.468179.001 Д4");
    // The mode shown again reads what the set kept.
    cardMode();
    main->lvVars->topLevelItem(1)->setSelected(true);
    cardMode();
    ASSERT_TRUE(main->bKrrMode);
    EXPECT_EQ(designation(), "АБВГ.468179.001 Д4");
    EXPECT_EQ(Start::oAttDocKrr.get(clsAttDoc::aOboz), "АБВГ.468179.001 Д4");
    EXPECT_EQ(Start::oAttDocKrr.get(clsAttDoc::aDesd), vb::Date().toString(QStringLiteral("dd.MM.yy")));
}

// The README's road to the card set: a program folder of the program, its database and the card-set
// template; a component's card form picked in the editor's "КРР:" box; then File > "Генерировать
// документ...", the kind "Комплект КРР" and "Оформление: Для печати".
TEST_F(ExampleCardSet, TheReadmesRoadGivesPrintedLandscapeCards) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QTreeWidgetItem* r1 = main->lvComp->findItems(QStringLiteral("R1"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(r1);
    main->lvComp->scrollToItem(r1);
    const QRect place = main->lvComp->visualItemRect(r1);
    const int name = main->lvComp->header()->sectionViewportPosition(2) + 10;
    QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(name, place.center().y()));
    ASSERT_EQ(main->lblRefDes->text(), "R1");
    QTest::mouseClick(main->cboCard, Qt::LeftButton);
    ASSERT_TRUE(QApplication::activePopupWidget());
    QAbstractItemView* forms = main->cboCard->view();
    const int wanted =
        main->cboCard->findText(QStringLiteral("резисторов постоянных непроволочных"), Qt::MatchContains);
    ASSERT_GT(wanted, 0);
    for (int i = forms->currentIndex().row(); i < wanted; ++i)
        QTest::keyClick(forms, Qt::Key_Down);
    QTest::keyClick(forms, Qt::Key_Return);
    ASSERT_EQ(main->cboCard->currentIndex(), wanted);

    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* dialog = frmExec::Loaded();
    ASSERT_TRUE(dialog);
    dialog->optDocOut[3]->click();
    dialog->optOutFor[0]->click();
    // The set is made for one execution, the only one ticked in the dialog's list.
    for (int i = 0; i < dialog->lbVars->count(); ++i) {
        QListWidgetItem* line = dialog->lbVars->item(i);
        line->setCheckState(line->text().startsWith(QStringLiteral("01\t")) ? Qt::Checked : Qt::Unchecked);
    }
    dialog->cmdExecute->click();
    ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(setting(QStringLiteral("OutCrFor")), "0");

    // Written beside the project and laid out as landscape pages of cards.
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(QFileInfo(book->FullName()).path(), root.path() + QStringLiteral("/Example"));
    xl::Application reader;
    xl::Worksheet& saved = *reader.Workbooks().Open(book->FullName(), true).ActiveSheet();
    EXPECT_EQ(saved.PageSetup().Orientation, xl::xlLandscape);
    EXPECT_EQ(saved.PageSetup().PaperSize, xl::xlPaperA4);
    EXPECT_GE(saved.HPageBreaks().Count(), 2);
}

} // namespace
