#include "model/clsAttDoc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");
const QString kBlank = QStringLiteral(" ");

// Cuts `text` at `mark` into at most three pieces, the third holding the whole rest.
QStringList cutInThree(const QString& text, const QString& mark) {
    QStringList pieces;
    QString rest = text;
    while (pieces.size() < 2) {
        const int at = vb::InStr(rest, mark);
        if (at == 0) break;
        pieces << vb::Left(rest, at - 1);
        rest = vb::Mid(rest, at + vb::Len(mark));
    }
    pieces << rest;
    return pieces;
}
} // namespace

void clsAttDoc::OneSpace(QString& text) {
    while (vb::InStr(text, QStringLiteral("  ")) > 0)
        text = vb::Replace(text, QStringLiteral("  "), kBlank);
    if (vb::InStr(text, kCrLf + kBlank) > 0) text = vb::Replace(text, kCrLf + kBlank, kCrLf);
    if (vb::InStr(text, kBlank + kCrLf) > 0) text = vb::Replace(text, kBlank + kCrLf, kCrLf);
    text = vb::Trim(text);
}

QString clsAttDoc::SingleLine(const QString& sMultiLine) {
    QString text = vb::Replace(sMultiLine, QStringLiteral("\r"), kBlank);
    text = vb::Replace(text, kLf, kBlank);
    OneSpace(text);
    return text;
}

QString clsAttDoc::JoinWithSpaces(const QString& text1, const QString& text2, const QString& text3) {
    QString result;
    if (!text1.isEmpty()) result = vb::Trim(text1);
    if (!text2.isEmpty()) result = vb::Trim(result + kBlank + text2);
    if (!text3.isEmpty()) result = vb::Trim(result + kBlank + text3);
    return result;
}

void clsAttDoc::SplitLines3(QString& text, QString& line1, QString& line2, QString& line3) {
    line1.clear();
    line2.clear();
    line3.clear();
    if (text.isEmpty()) return;
    QStringList pieces;
    if (vb::InStr(text, kCrLf) > 0 || vb::InStr(text, kLf) == 0) {
        pieces = cutInThree(text, kCrLf);
    } else {
        pieces = cutInThree(text, kLf);
        text = pieces.join(kCrLf);
    }
    line1 = pieces.at(0);
    OneSpace(line1);
    if (pieces.size() > 1) {
        line2 = pieces.at(1);
        OneSpace(line2);
    }
    if (pieces.size() > 2) line3 = SingleLine(pieces.at(2));
}

QString clsAttDoc::JoinLines3(const QString& line1, const QString& line2, const QString& line3) {
    QString result = line1;
    if (!line2.isEmpty()) result += kCrLf + line2;
    if (!line3.isEmpty()) result += kCrLf + line3;
    return result;
}

QString clsAttDoc::CrLfPositions(const QString& text) {
    const int first = vb::InStr(text, kCrLf);
    if (first == 0) return {};
    QString result = vb::CStr(first);
    const int second = vb::InStr(first + 1, text, kCrLf);
    if (second > 0) result += QStringLiteral(",") + vb::CStr(second);
    return result;
}
