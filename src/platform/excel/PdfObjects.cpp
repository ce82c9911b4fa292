#include "platform/excel/PdfObjects.h"
#include <QString>
#include <array>
#include <climits>
#include <cmath>
#include <new>

namespace xl {

PdfObjects::PdfObjects() {
    // The second line's high bytes tell a reader the file is binary.
    bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // The fastest level: a page's drawing is rarely written twice, and the next levels take
    // several times as long for a few per cent of its size.
    if (deflateInit(&deflater_, 1) != Z_OK) throw std::bad_alloc();
}

PdfObjects::~PdfObjects() {
    deflateEnd(&deflater_);
}

int PdfObjects::reserve() {
    offsets_.push_back(-1);
    return int(offsets_.size());
}

int PdfObjects::begin(int number) {
    if (number == 0) number = reserve();
    offsets_[size_t(number - 1)] = bytes_.size();
    bytes_ += QByteArray::number(number);
    bytes_ += " 0 obj\n";
    return number;
}

int PdfObjects::stream(const QByteArray& data, const QByteArray& dictionary, int number, bool raw) {
    const QByteArray& body = raw ? data : deflated(data);
    number = begin(number);
    bytes_ += "<<";
    bytes_ += dictionary;
    if (!raw) bytes_ += " /Filter /FlateDecode";
    bytes_ += " /Length ";
    bytes_ += QByteArray::number(body.size());
    bytes_ += " >>\nstream\n";
    bytes_ += body;
    bytes_ += "\nendstream";
    end();
    return number;
}

void PdfObjects::finish(int root, int info) {
    const qsizetype table = bytes_.size();
    bytes_ += "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets_)
        bytes_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    bytes_ += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + " /Root " +
              QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" +
              QByteArray::number(table) + "\n%%EOF\n";
}

const QByteArray& PdfObjects::deflated(const QByteArray& data) {
    // A stream is at most one page's drawing, font or picture: far within zlib's 32-bit counts.
    if (deflateReset(&deflater_) != Z_OK || data.size() > qsizetype(UINT_MAX / 2)) throw std::bad_alloc();
    packed_.resize(qsizetype(deflateBound(&deflater_, uLong(data.size()))));
    deflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    deflater_.avail_in = uInt(data.size());
    deflater_.next_out = reinterpret_cast<Bytef*>(packed_.data());
    deflater_.avail_out = uInt(packed_.size());
    if (deflate(&deflater_, Z_FINISH) != Z_STREAM_END) throw std::bad_alloc();
    packed_.truncate(qsizetype(deflater_.total_out));
    return packed_;
}

char* writeNumber(char* out, double value, int decimals) {
    static constexpr std::array<unsigned long long, 7> kScale{1, 10, 100, 1000, 10000, 100000, 1000000};
    const unsigned long long unit = kScale[size_t(decimals)];
    const double x = value * double(unit);
    // Nothing a page draws comes near the integers' end; a number beyond it, or none, is 0.
    if (!(std::abs(x) < 9e18)) {
        *out++ = '0';
        return out;
    }
    // Rounded half away from zero: whole parts and their remainders are exact below 2^52, and
    // beyond it every double is whole.
    long long scaled = static_cast<long long>(x);
    const double rest = x - double(scaled);
    if (rest >= 0.5)
        ++scaled;
    else if (rest <= -0.5)
        --scaled;
    if (scaled == 0) {
        *out++ = '0';
        return out;
    }
    if (scaled < 0) *out++ = '-';
    const unsigned long long magnitude =
        scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    unsigned long long whole = magnitude / unit, fraction = magnitude % unit;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        *out++ = digits[--n];
    if (fraction == 0) return out;
    // Trailing zeros of the fraction are left out, its leading ones kept.
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    *out++ = '.';
    for (int i = places - 1; i >= 0; --i) {
        out[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return out + places;
}

void appendNumber(QByteArray& out, double value, int decimals) {
    char text[32];
    out.append(text, writeNumber(text, value, decimals) - text);
}

QByteArray pdfText(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace xl
