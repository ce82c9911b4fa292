// The example's documents as the program draws them itself: the generate dialog's tick "PDF" beside
// "Для печати", the File menu's "Экспорт в PDF…" and "Предварительный просмотр". The pages are
// measured against the standard with the shared frame-measuring tool; their text layer read back.
#include "Calc.h"
#include "StartSupport.h"
#include "common/PdfCompare.h"
#include "common/ResistorCards.h"
#include "common/TimeBound.h"
#include "core/Spreadsheet.h"

#include "import/WorkWithEX.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/xl.h"
#include "platform/system/OpenFileDialog.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Every word the sheets show in their print areas, as the text layer must hold them: not a text in
// the colour beneath it, which a form hides.
QSet<QString> shownWords(const xl::Workbook& book) {
    QSet<QString> words;
    for (const auto& sheet : book.sheets()) {
        const QString area = sheet->PageSetup().PrintArea;
        const xl::Rect printed = area.isEmpty() ? xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}
                                                : xl::parseAddress(area.mid(area.lastIndexOf(u'!') + 1)).front();
        sheet->grid().forEachCell(printed, [&](xl::CellPos p, const xl::Cell&) {
            const xl::Style& style = sheet->styleAt(p);
            const xl::Color beneath = style.interior.pattern == xl::xlPatternNone ? xl::kWhite : style.interior.color;
            if (style.font.color == beneath) return;
            for (const QString& w : sheet->Cells(p.row, p.col)
                                        .Text()
                                        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                words.insert(w);
        });
    }
    return words;
}

// The number the first title block gives under "Листов".
int sheetsInTitleBlock(const xl::Workbook& book) {
    const xl::Worksheet& sheet = *book.sheets().front();
    int found = 0;
    sheet.grid().forEachCell(xl::Rect{1, 1, 200, 60}, [&](xl::CellPos p, const xl::Cell&) {
        if (!found && sheet.Cells(p.row, p.col).Text() == u"Листов")
            found = sheet.Cells(p.row + 1, p.col).Text().toInt();
    });
    return found;
}

class PdfPages : public StartTest {
protected:
    ~PdfPages() override { Spreadsheet::xlRunning.Quit(); }

    // The document of the dialog's kind generated for print, with the tick "PDF" as it is given.
    static xl::Workbook* generate(frmMain* main, int kind, bool pdf) {
        main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
        frmExec* dialog = frmExec::Loaded();
        if (!dialog) return nullptr;
        dialog->optDocOut[size_t(kind)]->click();
        dialog->optOutFor[0]->click();
        if (dialog->chkPdf->isChecked() != pdf) QTest::mouseClick(dialog->chkPdf, Qt::LeftButton);
        dialog->cmdExecute->click();
        return Spreadsheet::xlRunning.ActiveWorkbook();
    }
};

TEST_F(PdfPages, TheTickWritesEachDocumentAsAStandardPdfBesideItsWorkbook) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        xl::Workbook* book = generate(main, kind, true);
        ASSERT_TRUE(book);
        ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
        const QString pdf = WorkWithEX::PdfPathOf(book->FullName());
        ASSERT_TRUE(QFileInfo::exists(book->FullName()));
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(pdfcompare::frameDeviations(pdf), QString());

        const QStringList lines = pdfwords::lineWords(pdf);
        const QSet<QString> printed(lines.begin(), lines.end());
        const QSet<QString> shown = shownWords(*book);
        EXPECT_GT(shown.size(), 50);
        EXPECT_EQ(shown - printed, QSet<QString>());
        EXPECT_EQ(calc::pdfPages(pdf).size(), sheetsInTitleBlock(*book));
    }
    // The dialog keeps the tick for the next time.
    frmExec* dialog = frmExec::Loaded();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->chkPdf->isChecked());
    dialog->optOutFor[1]->click();
    EXPECT_FALSE(dialog->chkPdf->isEnabled()) << "only a document formed for print has pages";
    // Shown off where it cannot be had, the choice kept for the print form.
    EXPECT_FALSE(dialog->chkPdf->isChecked());
    dialog->optOutFor[0]->click();
    EXPECT_TRUE(dialog->chkPdf->isEnabled());
    EXPECT_TRUE(dialog->chkPdf->isChecked());
}

// The card set through the same tick: its framed pages measure as the standard's, the title page has
// none. Two pages lie on the set's shared columns by their blanks, measured by the card set's own
// test: the first contents sheet, the "2+" blank whose frame starts at 13 mm, and the registration
// sheet of changes turned on the page, 8 mm short of the turned form's length. Its text layer holds
// every word the set shows, a word wrapped after its hyphen in two parts.
TEST_F(PdfPages, TheCardSetIsWrittenAsPdfToo) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(testing_support::storeResistorsCardFormInWindow());
    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* dialog = frmExec::Loaded();
    ASSERT_TRUE(dialog);
    dialog->optDocOut[3]->click();
    dialog->optOutFor[0]->click();
    if (!dialog->chkPdf->isChecked()) QTest::mouseClick(dialog->chkPdf, Qt::LeftButton);
    for (int i = 0; i < dialog->lbVars->count(); ++i) {
        QListWidgetItem* line = dialog->lbVars->item(i);
        line->setCheckState(line->text().startsWith(QStringLiteral("01\t")) ? Qt::Checked : Qt::Unchecked);
    }
    dialog->cmdExecute->click();
    ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    const QString pdf = WorkWithEX::PdfPathOf(book->FullName());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const int pages = int(calc::pdfPages(pdf).size());
    EXPECT_EQ(pages, book->ActiveSheet()->HPageBreaks().Count() + 1);
    EXPECT_EQ(pdfcompare::pagesOffTheStandard(pdfcompare::frameDeviations(pdf, {1})), (QList<int>{2, pages}));

    const auto parts = [](const auto& words) {
        QSet<QString> split;
        for (const QString& word : words)
            for (const QString& part :
                 QString(word).replace(u'-', QStringLiteral("- ")).split(u' ', Qt::SkipEmptyParts))
                split.insert(part);
        return split;
    };
    const QSet<QString> printed = parts(pdfwords::lineWords(pdf));
    const QSet<QString> shown = parts(shownWords(*book));
    EXPECT_GT(shown.size(), 50);
    EXPECT_EQ(shown - printed, QSet<QString>());
    boxes.answers = {vb::vbNo, vb::vbNo};
}

TEST_F(PdfPages, TheFileMenuExportsAWorkbookAndPreviewsItsPages) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    xl::Workbook* book = generate(main, 0, false);
    ASSERT_TRUE(book);
    const QString xlsx = book->FullName();
    const QString pdf = WorkWithEX::PdfPathOf(xlsx);
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "no PDF unless ticked";

    sys::OpenFileRecorder files;
    files.answers = {xlsx};
    main->findChild<QAction*>(QStringLiteral("mnuExportPdf"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    // The choice starts where the document last written lies, not in the program's folder, and
    // offers the documents the program writes.
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].folder, QFileInfo(xlsx).absolutePath());
    const QList<sys::FileFilter> documents{{QStringLiteral("Документы (*.xlsx)"), QStringLiteral("*.xlsx")}};
    EXPECT_EQ(files.asked[0].filters, documents);
    const int printedPages = int(calc::pdfPages(pdf).size());

    // The preview shows the workbook last formed, every page of it; printed to a file, it offers
    // the document's whole name beside its workbook.
    int previewed = -1;
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) previewed = view->pageCount();
        QTimer::singleShot(0, [&] {
            auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!print) return;
            if (auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"))) offered = file->text();
            print->reject();
        });
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->text() == QPrintPreviewDialog::tr("Print")) {
                action->trigger();
                break;
            }
        dialog->reject();
    });
    main->findChild<QAction*>(QStringLiteral("mnuPreview"))->trigger();
    EXPECT_EQ(previewed, printedPages);
    EXPECT_GT(previewed, 1);
    EXPECT_EQ(offered, pdf);
}

// The File menu's preview as it opens: its title and pages; no preview, no pages.
struct Previewed {
    QString title;
    int pages = -1;
};
Previewed previewFromMenu(frmMain* main) {
    Previewed seen;
    // The document may be formed first, events running meanwhile: the preview is waited for.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        seen.title = dialog->windowTitle();
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) seen.pages = view->pageCount();
        dialog->reject();
    });
    poll.start(10);
    main->findChild<QAction*>(QStringLiteral("mnuPreview"))->trigger();
    return seen;
}

// The edit table keeps no pages of its own: the menu's preview shows the paper its document is
// printed on, formed from the loaded design when the table is that design's document, and writes
// nothing. A table of another document is shown as it is, one box saying why.
TEST_F(PdfPages, TheMenuPreviewsAnEditTableAsItsDesignPrintsIt) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const xl::Workbook* printed = generate(main, 0, true);
    ASSERT_TRUE(printed);
    const int printedPages = int(calc::pdfPages(WorkWithEX::PdfPathOf(printed->FullName())).size());

    frmExec::Loaded()->optOutFor[2]->click();
    frmExec::Loaded()->cmdExecute->click();
    xl::Workbook* table = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(table);
    ASSERT_NE(table, printed);
    const int tablePages = xl::PagePainter(*table->sheets().front()).pageCount();
    ASSERT_NE(tablePages, printedPages);
    const QDir folder = QFileInfo(table->FullName()).absoluteDir();
    const QStringList files = folder.entryList(QDir::Files);
    boxes.shown.clear();

    const Previewed formed = previewFromMenu(main);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(formed.pages, printedPages);
    EXPECT_TRUE(formed.title.endsWith(QStringLiteral("АБВГ.468179.001 ПЭ3"))) << formed.title.toStdString();
    EXPECT_EQ(Spreadsheet::xlRunning.ActiveWorkbook(), table) << "the formed document is closed";
    EXPECT_EQ(folder.entryList(QDir::Files), files);

    // The designation edited in the stamp: the table is no longer the loaded design's document.
    main->lvStamp_AfterLabelEdit(main->lvStamp->topLevelItem(12), QStringLiteral("АБВГ.999999.001"));
    const Previewed asIs = previewFromMenu(main);
    EXPECT_EQ(asIs.pages, tablePages);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts()[0].contains(QStringLiteral("«АБВГ.468179.001 ПЭ3»")));
    EXPECT_TRUE(boxes.prompts()[0].contains(QStringLiteral("«АБВГ.999999.001 ПЭ3»")));
    EXPECT_EQ(folder.entryList(QDir::Files), files);
}

// A workbook with one value in its last cell would print tens of thousands of pages: Export to PDF
// and the preview each refuse it in one box, at once, and nothing is written.
TEST_F(PdfPages, ASheetBeyondAnyDocumentIsRefusedInOneBox) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const QString path = root.path() + QStringLiteral("/far.xlsx");
    {
        xl::Application app;
        xl::Workbook& far = app.Workbooks().Add();
        far.ActiveSheet()->Range(QStringLiteral("XFD1048576")).setValue(1.0);
        far.SaveAs(path);
    }
    const auto refused = [&](const QStringList& prompts) {
        return prompts.size() == 1 && prompts[0].startsWith(QStringLiteral("Лист «Лист1» даёт ")) &&
               prompts[0].endsWith(QStringLiteral(": печать не выполнена."));
    };
    QElapsedTimer timer;
    timer.start();
    boxes.shown.clear();
    sys::OpenFileRecorder files;
    files.answers = {path};
    main->findChild<QAction*>(QStringLiteral("mnuExportPdf"))->trigger();
    EXPECT_TRUE(refused(boxes.prompts())) << boxes.prompts().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(WorkWithEX::PdfPathOf(path)));

    boxes.shown.clear();
    bool previewShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            previewShown = true;
            dialog->reject();
        }
    });
    files.answers = {path};
    main->findChild<QAction*>(QStringLiteral("mnuPreview"))->trigger();
    EXPECT_FALSE(previewShown);
    EXPECT_TRUE(refused(boxes.prompts())) << boxes.prompts().join('\n').toStdString();
    // A hang guard: such a sheet once drew for minutes; refused, it takes a fraction of this.
    EXPECT_LT(timer.elapsed(), test::msBound(5000));
}

} // namespace
