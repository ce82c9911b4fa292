#pragma once
// The fonts of one PDF file: each TrueType font its texts use, embedded once with the glyphs its
// pages show (the others emptied, every glyph keeping its number), their widths and what text
// each glyph stands for, so that a reader finds the words.
#include <QByteArray>
#include <QRawFont>
#include <memory>
#include <utility>
#include <vector>

namespace xl {

class PdfObjects;

class PdfFonts {
public:
    PdfFonts();
    ~PdfFonts();

    // The number of the font `raw` draws in, or -1 when it has no TrueType outlines to embed.
    int fontOf(const QRawFont& raw);
    // A glyph's advance in thousandths of the font's size, as the file gives it; the glyph is
    // embedded.
    double use(int font, quint32 glyph);
    // The font's object, once written; the fonts are written at the end.
    int objectOf(int font);
    void write(PdfObjects& objects);
    int count() const { return int(fonts_.size()); }

    struct Font;

private:
    // The raw fonts met so far, each with its font: one per size of each font.
    std::vector<std::pair<QRawFont, int>> engines_;
    std::vector<std::unique_ptr<Font>> fonts_;
};

} // namespace xl
