#include "model/VarTaggedText.h"

#include "platform/vb/VbString.h"

#include <algorithm>

namespace VarTaggedText {

namespace {

QString openTag(const QString& sVN) {
    return QStringLiteral("<") + sVN + QStringLiteral(">");
}
QString closeTag(const QString& sVN) {
    return QStringLiteral("</") + sVN + QStringLiteral(">");
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The test "*<*##*>*</*##*>*" by a left-to-right search: each piece found at its earliest place
// after the previous one leaves the most room for the rest, so the search finds a match whenever
// there is one.
bool holdsSegment(const QString& q) {
    auto twoDigits = [&q](qsizetype from) {
        for (qsizetype i = from; i + 1 < q.size(); ++i)
            if (isDigit(q.at(i)) && isDigit(q.at(i + 1))) return i;
        return qsizetype(-1);
    };
    qsizetype k = q.indexOf(QLatin1Char('<'));
    if (k < 0 || (k = twoDigits(k + 1)) < 0 || (k = q.indexOf(QLatin1Char('>'), k + 2)) < 0 ||
        (k = q.indexOf(QStringLiteral("</"), k + 1)) < 0 || (k = twoDigits(k + 2)) < 0)
        return false;
    return q.indexOf(QLatin1Char('>'), k + 2) >= 0;
}

} // namespace

QString SegmentPattern(const QString& sVN) {
    if (sVN.isEmpty()) return QStringLiteral("@");
    return QStringLiteral("*<") + sVN + QStringLiteral(">*</") + sVN + QStringLiteral(">*");
}

QString VarSegment(const QString& s, const QString& sVN) {
    // The segment pattern of a number asks for its opening tag and a closing tag after it, which
    // the two searches below test directly; the pattern of no number ("@") holds no tag at all.
    if (s.isEmpty() || sVN.isEmpty()) return {};
    const QString open = openTag(sVN);
    const QString close = closeTag(sVN);
    const int p1 = vb::InStr(s, open);
    if (p1 == 0) return {};
    const int p2 = vb::InStr(p1 + vb::Len(open), s, close);
    if (p2 == 0) return {};
    return vb::Mid(s, p1, p2 + vb::Len(close) - p1);
}

QString TextByVarNum(const QString& sAttr, const QString& sVN) {
    // A text without a tag is its own base text in every variant; most texts are such.
    if (!sAttr.contains(QLatin1Char('<'))) return sAttr;
    if (!sVN.isEmpty()) {
        QString seg = VarSegment(sAttr, sVN);
        if (!seg.isEmpty()) {
            seg = vb::Replace(seg, openTag(sVN), QString(), vb::Compare::Text);
            return vb::Replace(seg, closeTag(sVN), QString(), vb::Compare::Text);
        }
    }
    const int p = vb::InStr(sAttr, QStringLiteral("<"));
    return p == 0 ? sAttr : vb::Left(sAttr, p - 1);
}

QStringList VarNumsOfText(const QString& text) {
    if (text.isEmpty()) return {QString()};
    QString q = text;
    QStringList nums;
    while (holdsSegment(q)) {
        const qsizetype p1 = q.indexOf(QLatin1Char('<'));
        const qsizetype p2 = q.indexOf(QLatin1Char('>'), p1);
        const qsizetype p3 = q.indexOf(QStringLiteral("</"), p2);
        const qsizetype p4 = q.indexOf(QLatin1Char('>'), p3);
        const QStringView opening = QStringView(q).mid(p1 + 1, p2 - p1 - 1);
        if (opening == QStringView(q).mid(p3 + 2, p4 - p3 - 2)) nums.append(opening.toString());
        q.remove(p1, p4 - p1 + 1);
    }
    if (nums.isEmpty()) return {QString()};
    // SortVarNums: ascending by character code, repeated numbers kept.
    std::sort(nums.begin(), nums.end());
    return nums;
}

QString SetVarSegment(QString& sAttr, const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    if (sVN.isEmpty()) {
        sAttr = sNewText;
        return sAttr;
    }
    const QString seg = VarSegment(sAttr, sVN);
    if (!bAddInToVar) {
        if (!seg.isEmpty()) sAttr = vb::Replace(sAttr, seg, QString(), vb::Compare::Text);
    } else if (seg.isEmpty()) {
        sAttr += openTag(sVN) + TextByVarNum(sAttr, QString()) + closeTag(sVN);
    } else if (vb::InStr(sNewText, seg) == 0) {
        sAttr = vb::Replace(sAttr, seg, openTag(sVN) + sNewText + closeTag(sVN), vb::Compare::Text);
    }
    return sAttr;
}

QString TextForDisplay(const QString& sAttr, const QString& sVN, const QString& caption) {
    if (!sVN.isEmpty()) return TextByVarNum(sAttr, sVN);
    // Without a tag the text is the same in every variant.
    if (!sAttr.contains(QLatin1Char('<'))) return sAttr;
    const QStringList nums = VarNumsOfText(sAttr);
    const QString q = TextByVarNum(sAttr, nums.first());
    for (qsizetype i = 1; i < nums.size(); ++i)
        if (TextByVarNum(sAttr, nums.at(i)) != q) return QStringLiteral("<") + caption + QStringLiteral(">");
    return q;
}

} // namespace VarTaggedText
