#include "model/ProductVariants.h"

#include "platform/vb/VbString.h"

namespace ProductVariants {

QList<Segment> Read(const QString& sProducts) {
    QList<Segment> segments;
    if (vb::InStr(sProducts, QStringLiteral("</")) == 0) return segments;
    const QStringList pieces = vb::Split(sProducts, QStringLiteral("</"));
    if (pieces.first().isEmpty()) return segments;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (!vb::Like(piece, QStringLiteral("##>*")) && !vb::Like(piece, QStringLiteral("##.##>*"))) continue;
        Segment segment;
        segment.number = vb::Left(piece, vb::InStr(piece, QStringLiteral(">")) - 1);
        const QString& before = pieces.at(i - 1);
        const QString open = u'<' + segment.number + u'>';
        const int at = vb::InStrRev(before, open);
        const QString text = at > 0 ? vb::Mid(before, at + vb::Len(open)) : QString();
        const QStringList parts = vb::Split(text, QStringLiteral(","));
        segment.cipher = parts.value(0);
        if (parts.size() > 1) segment.literal = parts.at(1);
        segments.append(segment);
    }
    return segments;
}

QString SegmentText(const QString& number, const QString& cipher, const QString& literal) {
    return u'<' + number + u'>' + vb::Trim(cipher) + u',' + vb::Trim(literal) + QStringLiteral("</") + number + u'>';
}

bool CipherIsValid(const QString& cipher) {
    return !cipher.contains(u',') && !cipher.contains(u'<') && !cipher.contains(u'>');
}

} // namespace ProductVariants
