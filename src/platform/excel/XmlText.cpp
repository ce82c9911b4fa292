#include "platform/excel/XmlText.h"
#include <charconv>

namespace xl::xlsx {

namespace {

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

void appendXml(QByteArray& out, QStringView text, bool attribute) {
    static const char hex[] = "0123456789ABCDEF";
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        switch (u) {
        case u'&':
            out += "&amp;";
            continue;
        case u'<':
            out += "&lt;";
            continue;
        case u'>':
            out += "&gt;";
            continue;
        case u'"':
            if (attribute) {
                out += "&quot;";
                continue;
            }
            break;
        case u'\n':
            // A line break in an attribute would read back as a blank.
            if (attribute) {
                out += "&#10;";
                continue;
            }
            break;
        case u'\t':
            if (attribute) {
                out += "&#9;";
                continue;
            }
            break;
        default:
            break;
        }
        if (u < 0x20 && u != u'\n' && u != u'\t') {
            out += "_x00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
            out += '_';
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
}

void appendNumber(QByteArray& out, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void appendInt(QByteArray& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

char* writeCellName(char* at, int row, int col) {
    char letters[4];
    int n = 0;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        *at++ = letters[--n];
    return std::to_chars(at, at + 8, row).ptr;
}

void appendCellName(QByteArray& out, int row, int col) {
    char name[16];
    out.append(name, writeCellName(name, row, col) - name);
}

void appendArea(QByteArray& out, int top, int left, int bottom, int right) {
    appendCellName(out, top, left);
    if (top == bottom && left == right) return;
    out += ':';
    appendCellName(out, bottom, right);
}

void appendAttribute(QByteArray& out, const char* name, QStringView value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendXml(out, value, true);
    out += '"';
}

void appendAttribute(QByteArray& out, const char* name, long long value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendInt(out, value);
    out += '"';
}

} // namespace xl::xlsx
