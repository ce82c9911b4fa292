#pragma once
// Formed sheets as a PDF file drawn by the page painter: one PDF page of its own paper size per
// printed page, in the order of the sheets, the fonts embedded with their text.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace xl {

class Worksheet;

struct PdfPages {
    QByteArray bytes;
    int pages = 0;
    // What the pages could not hold as the sheets ask (see PagePainter::notes).
    QStringList notes;
};

// The PDF of the sheets' pages; a sheet with nothing to print gives none. With SOURCE_DATE_EPOCH
// set, the file's dates are that time, so the same sheets give the same bytes. vb::Error naming the
// fonts and what to install where a font of theirs is drawn by none installed.
PdfPages pdfOf(const std::vector<const Worksheet*>& sheets, const QString& title);

// Writes the bytes through the safe writer: over an existing file when `replace`, else only
// while the name is free (false, nothing written, when a file took it meanwhile).
bool writePdf(const PdfPages& pdf, const QString& fileName, bool replace);

} // namespace xl
