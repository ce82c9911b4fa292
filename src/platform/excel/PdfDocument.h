#pragma once
// A PDF file written page by page from what a page canvas draws: one deflated content stream per
// page, the TrueType fonts embedded once with the glyphs the pages show, pictures once each.
#include "platform/excel/PageCanvas.h"
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <memory>

namespace xl {

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts a page of the paper's millimetres; its canvas draws until the next page or the end.
    PageCanvas& newPage(const QSizeF& paperMm);
    // The whole file, its information the title, the program and the creation date (with
    // SOURCE_DATE_EPOCH set, that time).
    QByteArray finish(const QString& title);

private:
    class Canvas;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace xl
