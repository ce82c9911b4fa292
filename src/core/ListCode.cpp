#include "core/ListCode.h"

#include "platform/vb/VbString.h"

ListCodeSplit SplitListCode(const QString& sOboz) {
    const QString s = vb::Trim(sOboz);
    if (vb::Like(s, QStringLiteral("*?* ПЭ[0-7]"))) {
        const int blank = vb::InStrRev(s, QStringLiteral(" "));
        return {vb::RTrim(vb::Left(s, blank - 1)), vb::Mid(s, blank + 1)};
    }
    if (vb::Like(s, QStringLiteral("*[! ]ПЭ[0-7]"))) return {vb::Left(s, vb::Len(s) - 3), vb::Right(s, 3)};
    return {s, QString()};
}

QString ProductOboz(const QString& sOboz) {
    const int blank = vb::InStr(sOboz, QStringLiteral(" "));
    if (blank > 1) return SplitListCode(vb::Left(sOboz, blank - 1)).base;
    const ListCodeSplit split = SplitListCode(sOboz);
    return split.code.isEmpty() ? QString() : split.base;
}
