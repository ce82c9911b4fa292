// clsFunc: construction, the document database link, and the operations on numbers and units.
#include "core/clsFunc.h"

#include "core/RealNumberSpan.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <utility>

namespace {

constexpr auto isDigit = &RealNumberSpan::isDigit;
constexpr auto isSeparator = &RealNumberSpan::isSeparator;

// The unit after a number, by the first row whose patterns fit the text after it.
QString unitAfterNumber(const QString& sRest) {
    struct Row {
        QStringList patterns;
        int length;
    };
    static const Row rows[] = {
        {{QStringLiteral("[mмkкcс][mм]^[23]*")}, 4},
        {{QStringLiteral("[mм]^[23]*"), QStringLiteral("[mмkкcс][mм][23]*"), QStringLiteral("[dд][aа][lл]*"),
          QStringLiteral("[mм][kк][lл]*")},
         3},
        {{QStringLiteral("[mмkкcс][mм]*"), QStringLiteral("[hгdдcсmм][lл]*"), QStringLiteral("[mм][23]*"),
          QStringLiteral("[mмkк][gг]*"), QStringLiteral("tn*")},
         2},
        {{QStringLiteral("[lл]*"), QStringLiteral("[mм]*"), QStringLiteral("[gг]*"), QStringLiteral("т*")}, 1},
    };
    for (const Row& row : rows)
        for (const QString& pattern : row.patterns)
            if (vb::Like(sRest, pattern)) return vb::Left(sRest, row.length);
    return sRest;
}

// True when the ending of the text stands as a word of its own: nothing or a non-letter before it.
bool endsWithWord(const QString& text, const QString& ending) {
    if (!text.endsWith(ending)) return false;
    const qsizetype before = text.size() - ending.size() - 1;
    return before < 0 || !text.at(before).isLetter();
}

} // namespace

clsFunc::clsFunc()
    : sBuffer_(512, u' '), arrUnits_{QStringLiteral("кОм"), QStringLiteral("МОм"),  QStringLiteral("ГОм"),
                                     QStringLiteral("Ом"),  QStringLiteral("пФ"),   QStringLiteral("мкФ"),
                                     QStringLiteral("Ф"),   QStringLiteral("мкГн"), QStringLiteral("мГн"),
                                     QStringLiteral("Гн"),  QStringLiteral("кГц"),  QStringLiteral("МГц"),
                                     QStringLiteral("ГГц"), QStringLiteral("Гц"),   QStringLiteral("мкА"),
                                     QStringLiteral("мА"),  QStringLiteral("А")} {}

void clsFunc::DesiDocDB(DocumFromNaimLink mNewDesiDocDB) {
    desiDocDB_ = std::move(mNewDesiDocDB);
}

QString clsFunc::ValueWithUnitE(const QString& sStr) const {
    const QString s = vb::Trim(sStr);
    if (s.isEmpty()) return {};
    for (const QString& sUnit : arrUnits_) {
        const int p = vb::InStr(s, sUnit);
        if (p == 0) continue;
        const QString sBefore = vb::Trim(vb::Left(s, p - 1));
        QString sNumber;
        bool bSeparator = false;
        for (qsizetype k = sBefore.size() - 1; k >= 0; --k) {
            const QChar c = sBefore.at(k);
            if (isDigit(c)) {
                sNumber.prepend(c);
            } else if (!bSeparator && isSeparator(c)) {
                sNumber.prepend(c);
                bSeparator = true;
            } else {
                break;
            }
        }
        return sNumber.isEmpty() ? QString() : sNumber + u' ' + sUnit;
    }
    return {};
}

QString clsFunc::ExtractNaturalNumber(const QString& sStr, QString& sPrefix, QString& sSuffix) const {
    sPrefix.clear();
    sSuffix.clear();
    if (sStr.isEmpty()) return {};
    qsizetype first = 0;
    while (first < sStr.size() && !isDigit(sStr.at(first)))
        ++first;
    if (first == sStr.size()) {
        sPrefix = sStr;
        sSuffix = sStr;
        return {};
    }
    qsizetype end = first;
    while (end < sStr.size() && isDigit(sStr.at(end)))
        ++end;
    sPrefix = sStr.left(first);
    sSuffix = sStr.mid(end);
    QString sDigits = sStr.mid(first, end - first);
    while (sDigits.size() >= 2 && sDigits.startsWith(u'0'))
        sDigits.remove(0, 1);
    return sDigits;
}

QString clsFunc::ExtractRealNumber(const QString& sStr, QString& sUnit, QString& sPrefix, QString& sSuffix) const {
    sUnit.clear();
    sPrefix.clear();
    sSuffix.clear();
    if (sStr.isEmpty()) return {};
    const RealNumberSpan number = RealNumberSpan::find(sStr);
    if (!number.found()) {
        sPrefix = sStr;
        sSuffix = sStr;
        return {};
    }
    sPrefix = sStr.left(number.start);
    sSuffix = sStr.mid(number.end);
    // The unit is read right after the number as written, also when a leading separator was
    // assembled as "0,", one character longer than the text it came from.
    sUnit = unitAfterNumber(vb::Trim(sSuffix));
    return number.tidied(sStr);
}

QString clsFunc::UnitFromBeginString(const QString& sStr) const {
    static const QStringList units{QStringLiteral("мг"),  QStringLiteral("г"),   QStringLiteral("кг"),
                                   QStringLiteral("т"),   QStringLiteral("кт"),  QStringLiteral("мм"),
                                   QStringLiteral("мм2"), QStringLiteral("мм3"), QStringLiteral("см"),
                                   QStringLiteral("см2"), QStringLiteral("см3"), QStringLiteral("дм"),
                                   QStringLiteral("дм2"), QStringLiteral("дм3"), QStringLiteral("м"),
                                   QStringLiteral("м2"),  QStringLiteral("м3")};
    const QStringList words = vb::Split(sStr, QStringLiteral(" "));
    if (words.isEmpty()) return {};
    QString sWord = vb::LCase(words.first());
    sWord.replace(u'c', u'с').replace(u'm', u'м');
    return units.contains(sWord) ? sWord : QString();
}

QString clsFunc::UnitFromEndString(const QString& sStr, bool& bMass, bool& bLenght, bool& bArea, bool& bVolume) const {
    static const QStringList endings{
        QStringLiteral("мг"),  QStringLiteral("кг"),  QStringLiteral("г"),   QStringLiteral("кт"),
        QStringLiteral("т"),   QStringLiteral("мм"),  QStringLiteral("см"),  QStringLiteral("дм"),
        QStringLiteral("км"),  QStringLiteral("м"),   QStringLiteral("мм2"), QStringLiteral("см2"),
        QStringLiteral("дм2"), QStringLiteral("км2"), QStringLiteral("м2"),  QStringLiteral("мм3"),
        QStringLiteral("см3"), QStringLiteral("дм3"), QStringLiteral("км3"), QStringLiteral("м3")};
    bMass = bLenght = bArea = bVolume = false;
    if (sStr.isEmpty()) return {};
    const QString s = vb::LCase(sStr);
    QString sUnit;
    // A unit must stand as a word of its own, so that "шт" is not read as tonnes nor "мкм" as km.
    for (const QString& ending : endings)
        if (endsWithWord(s, ending)) {
            sUnit = ending;
            break;
        }
    bMass = sUnit.endsWith(u'т') || sUnit.endsWith(u'г');
    bLenght = sUnit.endsWith(u'м');
    bArea = sUnit.endsWith(QStringLiteral("м2"));
    bVolume = sUnit.endsWith(QStringLiteral("м3"));
    return sUnit;
}

int clsFunc::StrToLong(const QString& str) const {
    if (str.isEmpty()) return 0;
    try {
        return vb::CLng(str);
    } catch (const vb::Error&) {
        // A text that is no whole number reads as 0.
        return 0;
    }
}
