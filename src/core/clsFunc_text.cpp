// clsFunc: text normalisation and comparison forms.
#include "core/clsFunc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <initializer_list>

namespace {

// En dash, em dash and soft hyphen; the hyphen-minus is the form they become.
const QString kDashes = QStringLiteral("\u2013\u2014\u00AD");
// Straight double quote and the typographic ones; the apostrophe is the form they become.
const QString kQuotes = QStringLiteral("\"«»“”„");
const QString kSeparators = QStringLiteral(",:;");

// Nothing for SingleString to change: no paragraph mark or line break, no blank at either end,
// none doubled and none beside a hyphen. Most texts of a design are like this.
bool isOneLine(QStringView s) {
    if (s.front() == u' ' || s.back() == u' ') return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'¶' || c == u'\r' || c == u'\n') return false;
        if (c == u' ' && (s[i + 1] == u' ' || s[i + 1] == u'-' || s[i - 1] == u'-')) return false;
    }
    return true;
}

void replaceWhileFound(QString& s, const QString& find, const QString& with) {
    while (s.contains(find))
        s.replace(find, with);
}

QString replaceChars(QString s, const QString& chars, QChar with) {
    for (QChar c : chars)
        s.replace(c, with);
    return s;
}

QString removeChars(QString s, const QString& chars) {
    for (QChar c : chars)
        s.remove(c);
    return s;
}

} // namespace

void clsFunc::StrCon(QString& sRezult, const QString& str0, const QString& str1, const QString& str2,
                     const QString& str3, const QString& str4, const QString& str5, const QString& str6,
                     const QString& str7, const QString& str8, const QString& str9, const QString& str10,
                     const QString& str11, const QString& str12, const QString& str13) const {
    sRezult.replace(0, qMin(sRezult.size(), sBuffer_.size()), sBuffer_.left(sRezult.size()));
    qsizetype pos = 0;
    for (const QString* s :
         {&str0, &str1, &str2, &str3, &str4, &str5, &str6, &str7, &str8, &str9, &str10, &str11, &str12, &str13}) {
        if (s->isEmpty()) return;
        if (pos >= sRezult.size())
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Текст начинается за концом строки"));
        const qsizetype n = qMin(s->size(), sRezult.size() - pos);
        sRezult.replace(pos, n, s->left(n));
        pos += s->size();
    }
}

QString clsFunc::SingleString(const QString& sString, const QString& sWidthoutSign) const {
    if (sString.isEmpty()) return {};
    if (sWidthoutSign.isEmpty() && isOneLine(sString)) return sString;
    QString s = sString;
    s.remove(u'¶');
    if (!sWidthoutSign.isEmpty()) s.replace(sWidthoutSign, QStringLiteral(" "));
    replaceWhileFound(s, vb::vbCrLf + vb::vbCrLf, vb::vbCrLf);
    replaceWhileFound(s, QStringLiteral("\n\n"), QStringLiteral("\n"));
    s.replace(vb::vbCrLf, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    replaceWhileFound(s, QStringLiteral("  "), QStringLiteral(" "));
    s = vb::Trim(s);
    return s.replace(QStringLiteral("- "), QStringLiteral("-")).replace(QStringLiteral(" -"), QStringLiteral("-"));
}

QString clsFunc::StringForCompare(const QString& sStr, bool bStrFromCAD) const {
    QString s = vb::UCase(bStrFromCAD ? StrFromCAD(sStr) : sStr);
    s = removeChars(s, QStringLiteral(" -'") + kDashes + kQuotes);
    return LettersRusToEng(replaceChars(s, kSeparators, u'.'));
}

QString clsFunc::StringForCompare2(const QString& sStr, bool bWithoutSpaces) const {
    QString s = vb::UCase(sStr);
    if (bWithoutSpaces)
        s.remove(u' ');
    else
        replaceWhileFound(s, QStringLiteral("  "), QStringLiteral(" "));
    s = replaceChars(s, kDashes, u'-');
    s = replaceChars(s, kQuotes, u'\'');
    return LettersRusToEng(replaceChars(s, kSeparators, u'.'));
}

QString clsFunc::LettersRusToEng(const QString& sStr) const {
    static const QString cyrillic = QStringLiteral("АВСЕНКМОРТХ");
    static const QString latin = QStringLiteral("ABCEHKMOPTX");
    QString s = sStr;
    for (qsizetype k = 0; k < cyrillic.size(); ++k)
        s.replace(cyrillic.at(k), latin.at(k));
    return s;
}

QString clsFunc::StrFromCAD(const QString& sStr) const {
    const int p = vb::InStr(sStr, QStringLiteral("  "));
    const int q = vb::InStr(sStr, QStringLiteral("-="));
    if (p == 0 || q == 0) return sStr;
    return vb::Left(sStr, q - 1) + QStringLiteral("  ") + vb::Mid(sStr, p + 2);
}
