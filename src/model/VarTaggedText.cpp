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

} // namespace

QString SegmentPattern(const QString& sVN) {
    if (sVN.isEmpty()) return QStringLiteral("@");
    return QStringLiteral("*<") + sVN + QStringLiteral(">*</") + sVN + QStringLiteral(">*");
}

QString VarSegment(const QString& s, const QString& sVN) {
    if (s.isEmpty() || !vb::Like(s, SegmentPattern(sVN))) return {};
    const QString open = openTag(sVN);
    const QString close = closeTag(sVN);
    const int p1 = vb::InStr(s, open);
    const int p2 = vb::InStr(p1 + vb::Len(open), s, close);
    if (p1 == 0 || p2 == 0) return {};
    return vb::Mid(s, p1, p2 + vb::Len(close) - p1);
}

QString TextByVarNum(const QString& sAttr, const QString& sVN) {
    if (!sVN.isEmpty()) {
        QString seg = VarSegment(sAttr, sVN);
        seg = vb::Replace(seg, openTag(sVN), QString(), vb::Compare::Text);
        return vb::Replace(seg, closeTag(sVN), QString(), vb::Compare::Text);
    }
    const int p = vb::InStr(sAttr, QStringLiteral("<"));
    return p == 0 ? sAttr : vb::Left(sAttr, p - 1);
}

QStringList VarNumsOfText(const QString& text) {
    if (text.isEmpty()) return {QString()};
    QString q = text;
    QStringList nums;
    while (vb::Like(q, QStringLiteral("*<*##*>*</*##*>*"))) {
        const int p1 = vb::InStr(q, QStringLiteral("<"));
        const int p2 = vb::InStr(p1, q, QStringLiteral(">"));
        const int p3 = vb::InStr(p2, q, QStringLiteral("</"));
        const int p4 = vb::InStr(p3, q, QStringLiteral(">"));
        const QString opening = vb::Mid(q, p1 + 1, p2 - p1 - 1);
        const QString closing = vb::Mid(q, p3 + 2, p4 - p3 - 2);
        if (opening == closing) nums.append(opening);
        q = vb::Left(q, p1 - 1) + vb::Mid(q, p4 + 1);
    }
    if (nums.isEmpty()) return {QString()};
    // SortVarNums: ascending by character code, repeated numbers kept.
    std::sort(nums.begin(), nums.end());
    return nums;
}

QString JoinVarNums(const QString& q) {
    const QStringList nums = VarNumsOfText(q);
    return nums.size() > 1 ? nums.join(QStringLiteral(", ")) : nums.first();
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
    const QStringList nums = VarNumsOfText(sAttr);
    const QString q = TextByVarNum(sAttr, nums.first());
    for (qsizetype i = 1; i < nums.size(); ++i)
        if (TextByVarNum(sAttr, nums.at(i)) != q) return QStringLiteral("<") + caption + QStringLiteral(">");
    return q;
}

} // namespace VarTaggedText
