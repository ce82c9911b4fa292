#include "ui/PrintPreview.h"

#include "core/API.h"
#include "core/Start.h"
#include "import/WorkWithEX.h"
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"
#include "ui/FileTypes.h"
#include "ui/Guarded.h"
#include "ui/ScreenFit.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>
#include <vector>

namespace {

// A workbook file the user chooses, read into `app`; nullptr when none was (the failure said).
xl::Workbook* chooseWorkbook(QWidget* owner, xl::Application& app, const QString& folder, const QString& title) {
    const QString chosen = API::OpenFileDialog(owner, fileFilter(FileTypes::SavedWorkbook), folder, title);
    if (chosen.isEmpty()) return nullptr;
    try {
        return &app.Workbooks().Open(QFileInfo(chosen).absoluteFilePath(), true);
    } catch (const vb::Error& error) {
        Start::ShowError(error.description());
        return nullptr;
    }
}

// Where the workbook's pages go as a PDF: beside it under its name, or in `folder` for a workbook
// that no file holds yet.
QString pdfOfBook(const xl::Workbook& book, const QString& folder) {
    const QFileInfo file(book.FullName());
    if (file.isAbsolute()) return WorkWithEX::PdfPathOf(file.filePath());
    return QDir(folder).filePath(QFileInfo(book.Name()).completeBaseName() + QStringLiteral(".pdf"));
}

// The title of the document an edit table on the workbook's first sheet holds; empty for a formed
// document or any other workbook.
QString editTableTitle(xl::Workbook& book) {
    if (book.sheets().empty()) return {};
    switch (clsPelmar().StateOfDocument(xl::SheetRef(book.sheets().front().get()))) {
    case PE_EDIT:
    case PE_EDIT_Z:
        return WorkWithEX::kPE;
    case SPA_EDIT:
        return WorkWithEX::kSP;
    case VPA_EDIT:
        return WorkWithEX::kVP;
    default:
        return {};
    }
}

void paintPages(QPrinter& printer, const std::vector<std::unique_ptr<xl::PagePainter>>& sheets) {
    QPainter painter;
    for (const auto& sheet : sheets)
        for (int i = 0; i < sheet->pageCount(); ++i) {
            // The preview's printer takes a paper only before its first page; the same paper again
            // is no change.
            const QPageLayout paper(QPageSize(sheet->paperMm(), QPageSize::Millimeter), QPageLayout::Portrait,
                                    QMarginsF());
            if (!printer.pageLayout().isEquivalentTo(paper)) printer.setPageLayout(paper);
            if (!painter.isActive()) {
                if (!painter.begin(&printer)) return;
            } else {
                printer.newPage();
            }
            painter.resetTransform();
            painter.scale(printer.resolution() / 25.4, printer.resolution() / 25.4);
            sheet->paint(painter, i);
        }
    if (painter.isActive()) painter.end();
}

} // namespace

bool ShowPrintPreview(QWidget* owner, const xl::Workbook& book, const QString& pdf, const QString& name) {
    std::vector<std::unique_ptr<xl::PagePainter>> sheets;
    int pages = 0;
    try {
        for (const auto& sheet : book.sheets()) {
            sheets.push_back(std::make_unique<xl::PagePainter>(*sheet));
            pages += sheets.back()->pageCount();
        }
    } catch (const vb::Error& error) {
        // A sheet beyond any document: refused before anything is drawn.
        Start::ShowError(error.description());
        return false;
    }
    if (pages == 0) {
        Start::ShowError(QStringLiteral("В книге ") + book.Name() + QStringLiteral(" нечего печатать."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(name.isEmpty() ? QFileInfo(book.Name()).completeBaseName() : name);
    // The print dialog offers this file when the user prints to one: the document's whole name
    // beside its workbook, not its name cut at the last dot in the home folder. A real printer
    // stays the one chosen where there is one.
    printer.setOutputFileName(pdf);
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("frmPreview"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр — ") + (name.isEmpty() ? book.Name() : name));
    // Its toolbar whole, «Печать» among its actions, and its pages as large as the screen allows.
    ScreenFit::openWhole(&dialog);
    connectGuarded(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, "paintRequested",
                   [&sheets](QPrinter* target) { paintPages(*target, sheets); });
    dialog.exec();
    return true;
}

void PreviewActiveOrChosen(QWidget* owner, const QString& folder, const PrintFormOf& printForm) {
    xl::Application reader;
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    if (!book) book = chooseWorkbook(owner, reader, folder, QStringLiteral("Предварительный просмотр"));
    if (!book) return;
    const QString pdf = pdfOfBook(*book, folder);
    const QString title = editTableTitle(*book);
    if (title.isEmpty()) {
        ShowPrintPreview(owner, *book, pdf);
        return;
    }
    // The table keeps no page of its own: its document's pages come from the design it was made of.
    const xl::Worksheet& table = *book->sheets().front();
    QString why;
    if (xl::Workbook* formed = printForm(title, table, why)) {
        ShowPrintPreview(owner, *formed, pdf, table.Name());
        formed->Close(false);
        return;
    }
    if (!why.isEmpty())
        Start::ShowInfo(QStringLiteral("Книга ") + book->Name() +
                        QStringLiteral(" — таблица для редактирования: показать её оформленной для печати "
                                       "нельзя. ") +
                        why + QStringLiteral(" Показана таблица как есть."));
    ShowPrintPreview(owner, *book, pdf);
}

QString ExportPdf(QWidget* owner, const QString& folder) {
    xl::Application reader;
    const xl::Workbook* book = chooseWorkbook(owner, reader, folder, QStringLiteral("Экспорт в PDF"));
    if (!book) return {};
    const QString path = WorkWithEX::PdfPathOf(book->FullName());
    std::vector<const xl::Worksheet*> sheets;
    for (const auto& sheet : book->sheets())
        sheets.push_back(sheet.get());
    xl::PdfPages pdf;
    try {
        pdf = xl::pdfOf(sheets, QFileInfo(path).completeBaseName());
        if (pdf.pages == 0) {
            Start::ShowError(QStringLiteral("В книге ") + book->Name() + QStringLiteral(" нечего печатать."));
            return {};
        }
        if (!xl::writePdf(pdf, path, false)) {
            if (Start::ShowError(QStringLiteral("Файл ") + QFileInfo(path).fileName() +
                                     QStringLiteral(" уже есть. Заменить его?"),
                                 vb::vbYesNo) != vb::vbYes)
                return {};
            xl::writePdf(pdf, path, true);
        }
    } catch (const vb::Error& error) {
        Start::ShowError(error.description());
        return {};
    }
    if (!pdf.notes.isEmpty()) Start::ShowInfo(pdf.notes.join(vb::vbCrLf));
    return path;
}
