#pragma once
// The body of a PDF file as it is written: numbered objects one after another, each one's offset
// kept for the cross-reference table, and the numbers written as a reader takes them.
#include <QByteArray>
#include <vector>
#include <zlib.h>

namespace xl {

class PdfObjects {
public:
    PdfObjects();
    ~PdfObjects();
    PdfObjects(const PdfObjects&) = delete;
    PdfObjects& operator=(const PdfObjects&) = delete;
    // A number for an object written later.
    int reserve();
    // Starts object `number` (reserved) or a new one; returns its number.
    int begin(int number = 0);
    void end() { bytes_ += "\nendobj\n"; }
    // A whole stream object of `data`, deflated unless `raw`, with `dictionary` entries before its
    // length.
    int stream(const QByteArray& data, const QByteArray& dictionary = {}, int number = 0, bool raw = false);
    // The cross-reference table and the trailer; the file is whole after it.
    void finish(int root, int info);

    QByteArray& bytes() { return bytes_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    // The zlib stream of `data`, as a Flate filter takes it, valid until the next one.
    const QByteArray& deflated(const QByteArray& data);

    QByteArray bytes_;
    std::vector<qsizetype> offsets_; // by number, from 1
    // One compressor for every stream of the file, reset for each: a page of a long document
    // would otherwise pay for making and clearing a new one.
    z_stream deflater_{};
    // Where the streams are deflated, kept from one to the next.
    QByteArray packed_;
};

// `value` as a PDF number: at most `decimals` places, no trailing zeros, no exponent; written at
// `out` (room for 32 characters), the end returned.
char* writeNumber(char* out, double value, int decimals = 4);
void appendNumber(QByteArray& out, double value, int decimals = 4);

// A text string of the document's information: UTF-16 with its byte-order mark, in hex.
QByteArray pdfText(const QString& text);

} // namespace xl
