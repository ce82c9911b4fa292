#include "model/clsAttDoc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {
// Functions, not globals: the global sets are built during static initialisation.
QString crLf() {
    return QStringLiteral("\r\n");
}
QString lf() {
    return QStringLiteral("\n");
}
QString blank() {
    return QStringLiteral(" ");
}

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
        text = vb::Replace(text, QStringLiteral("  "), blank());
    if (vb::InStr(text, crLf() + blank()) > 0) text = vb::Replace(text, crLf() + blank(), crLf());
    if (vb::InStr(text, blank() + crLf()) > 0) text = vb::Replace(text, blank() + crLf(), crLf());
    text = vb::Trim(text);
}

QString clsAttDoc::SingleLine(const QString& sMultiLine) {
    QString text = vb::Replace(sMultiLine, QStringLiteral("\r"), blank());
    text = vb::Replace(text, lf(), blank());
    OneSpace(text);
    return text;
}

QString clsAttDoc::JoinWithSpaces(const QString& text1, const QString& text2, const QString& text3) {
    QString result;
    if (!text1.isEmpty()) result = vb::Trim(text1);
    if (!text2.isEmpty()) result = vb::Trim(result + blank() + text2);
    if (!text3.isEmpty()) result = vb::Trim(result + blank() + text3);
    return result;
}

void clsAttDoc::SplitLines3(QString& text, QString& line1, QString& line2, QString& line3) {
    line1.clear();
    line2.clear();
    line3.clear();
    if (text.isEmpty()) return;
    QStringList pieces;
    if (vb::InStr(text, crLf()) > 0 || vb::InStr(text, lf()) == 0) {
        pieces = cutInThree(text, crLf());
    } else {
        pieces = cutInThree(text, lf());
        text = pieces.join(crLf());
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
    if (!line2.isEmpty()) result += crLf() + line2;
    if (!line3.isEmpty()) result += crLf() + line3;
    return result;
}

QString clsAttDoc::CrLfPositions(const QString& text) {
    const int first = vb::InStr(text, crLf());
    if (first == 0) return {};
    QString result = vb::CStr(first);
    const int second = vb::InStr(first + 1, text, crLf());
    if (second > 0) result += QStringLiteral(",") + vb::CStr(second);
    return result;
}
