#include "platform/excel/PdfFile.h"
#include "platform/error/VbError.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/PdfDocument.h"
#include "platform/excel/Worksheet.h"
#include "platform/safe/SafeFile.h"

namespace xl {

PdfPages pdfOf(const std::vector<const Worksheet*>& sheets, const QString& title) {
    PdfPages result;
    PdfDocument document;
    for (const Worksheet* sheet : sheets) {
        const PagePainter pages(*sheet);
        result.notes << pages.notes();
        for (int i = 0; i < pages.pageCount(); ++i) {
            pages.paint(document.newPage(pages.paperMm()), i);
            ++result.pages;
        }
    }
    // A text without its font draws no glyph: such pages are no document.
    if (const QStringList& missing = programFonts().missing(); !missing.isEmpty())
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("PDF %1 не записан. ").arg(title) + MissingFontText(missing));
    if (result.pages > 0) result.bytes = document.finish(title);
    return result;
}

bool writePdf(const PdfPages& pdf, const QString& fileName, bool replace) {
    vb::SafeFile target(fileName);
    target.write(pdf.bytes);
    if (!replace) return target.commitNew();
    target.commit();
    return true;
}

} // namespace xl
