// The program's own pages on a real screen: the generate dialog's tick "PDF" clicked with the mouse
// writes the PDF beside the workbook, and the dialog's "Предварительный просмотр" shows every page of
// the document in the print-preview window, titled with its name, framed by the window manager and
// drawn on the screen.
// The screenshot is left in road/ beside the test program.
#include "Calc.h"
#include "XWindows.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <set>

namespace {

using namespace xwindows;

// The distinct colours of the screen within the rectangle: a drawn page shows its lines and
// texts, a blank or unpainted one a colour or two.
size_t colours(const QImage& shot, const QRect& area) {
    std::set<QRgb> seen;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            seen.insert(shot.pixel(x, y));
    return seen.size();
}

TEST_F(XWindows, TheTickWritesThePdfAndThePreviewShowsEveryPage) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec);
    ASSERT_TRUE(onScreen(exec));
    QTest::mouseClick(exec->optDocOut[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(exec->optOutFor[0], Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_TRUE(exec->chkPdf->isEnabled());
    if (!exec->chkPdf->isChecked()) QTest::mouseClick(exec->chkPdf, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(exec->chkPdf->isChecked());
    QTest::mouseClick(exec->cmdExecute, Qt::LeftButton);
    ASSERT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    const QString pdf = WorkWithEX::PdfPathOf(book->FullName());
    const QString document = QFileInfo(book->Name()).completeBaseName();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const int pages = int(calc::pdfPages(pdf).size());
    ASSERT_GT(pages, 1);

    // The preview from the generate dialog: the same document's pages, on the screen.
    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    exec = frmExec::Loaded();
    ASSERT_TRUE(exec);
    int previewed = -1;
    QStringList wrong;
    // The preview opens once the document is formed: looked for until it is there.
    QTimer watch;
    bool seen = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        watch.stop();
        if (!onScreen(dialog)) wrong << QStringLiteral("the window manager did not frame the preview");
        // Titled with the document it shows, which no file holds yet.
        if (dialog->windowTitle() != QStringLiteral("Предварительный просмотр — ") + document)
            wrong << QStringLiteral("the preview is titled ") + dialog->windowTitle();
        settle();
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        if (view) {
            previewed = view->pageCount();
            const QImage shot = screenshot(QStringLiteral("preview"));
            if (!dialog->screen()->geometry().contains(dialog->frameGeometry()))
                wrong << QStringLiteral("the preview runs past the screen");
            if (colours(shot, QRect(view->mapToGlobal(QPoint()), view->size())) < 8)
                wrong << QStringLiteral("the preview shows no drawn page");
        }
        dialog->reject();
    });
    watch.start(50);
    QTest::mouseClick(exec->cmdPreview, Qt::LeftButton);
    ASSERT_TRUE(seen) << "no preview window";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    EXPECT_EQ(previewed, pages);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

} // namespace
