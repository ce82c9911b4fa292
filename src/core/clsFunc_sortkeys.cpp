// clsFunc: sort keys of names and standards.
#include "core/clsFunc.h"

#include "platform/system/MsgBox.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

const QString kNoNumberKey(16, u'я');

// The text left-filled with "0" to the width; error 5 when it does not fit.
QString zeroPadLeft(const QString& s, int width) {
    if (s.size() > width)
        throw vb::Error(vb::errInvalidCall, QStringLiteral("Число длиннее поля из %1 знаков").arg(width));
    return QString(width - s.size(), u'0') + s;
}

QString zeroPadRight(const QString& s, int width) {
    if (s.size() > width)
        throw vb::Error(vb::errInvalidCall, QStringLiteral("Число длиннее поля из %1 знаков").arg(width));
    return s + QString(width - s.size(), u'0');
}

// A number field: the whole part and the fraction, each in its own width, joined by ",".
QString numberField(const QString& sNumber, int width) {
    const qsizetype p = sNumber.indexOf(u',');
    if (p < 0) return zeroPadLeft(sNumber, width) + u',' + QString(width, u'0');
    return zeroPadLeft(sNumber.left(p), width) + u',' + zeroPadRight(sNumber.mid(p + 1), width);
}

// The number brought to the base unit that the text after it begins with.
QString scaledToBaseUnit(const QString& sNumber, const QString& sAfter) {
    struct Unit {
        const char16_t* name;
        double factor;
    };
    static const Unit units[] = {
        {u"кОм", 1e3},  {u"МОм", 1e6}, {u"ГОм", 1e9}, {u"пФ", 1e-12}, {u"мкФ", 1e-6}, {u"мкГн", 1e-6},
        {u"мГн", 1e-3}, {u"кГц", 1e3}, {u"МГц", 1e6}, {u"ГГц", 1e9},  {u"мкА", 1e-6}, {u"мА", 1e-3},
    };
    for (const Unit& unit : units)
        if (sAfter.startsWith(QString::fromUtf16(unit.name))) return vb::CStr(vb::CDbl(sNumber) * unit.factor);
    return sNumber;
}

// The text with every blank removed.
QString withoutBlanks(QString s) {
    return s.remove(u' ');
}

} // namespace

clsFunc::KeyBoxOnce::KeyBoxOnce(const clsFunc& func) : func_(func), outer_(func.keyBoxScopes_++ == 0) {
    if (outer_) func_.keyBoxShown_ = false;
}

clsFunc::KeyBoxOnce::~KeyBoxOnce() {
    --func_.keyBoxScopes_;
}

bool clsFunc::StandardProduct(const QString& sNaim, const QStringList& arrStd, QString& sStan) const {
    for (const QString& sAbbr : arrStd) {
        sStan = sAbbr;
        if (vb::Like(sNaim, u'*' + sAbbr + QStringLiteral("*#*")) || vb::Like(sNaim, QStringLiteral("*-ОСТ*")))
            return true;
    }
    sStan.clear();
    return false;
}

QString clsFunc::StringForNumericSort(const QString& sStr) const {
    QString sKey;
    try {
        QString s = sStr;
        s.replace(QStringLiteral(" М"), QStringLiteral(" M")).replace(u'х', u'x');
        if (s.isEmpty()) return kNoNumberKey;
        QString sUnit, sPrefix, sSuffix;
        QString sNumber = ExtractRealNumber(s, sUnit, sPrefix, sSuffix);
        if (sNumber.isEmpty()) return kNoNumberKey;
        if (s == sNumber) return withoutBlanks(zeroPadLeft(sNumber, 16));
        while (!sNumber.isEmpty()) {
            sSuffix = vb::Trim(sSuffix);
            sNumber = scaledToBaseUnit(sNumber, sSuffix);
            const QString sField = numberField(sNumber, 16);
            sKey += sPrefix + sField;
            if (sSuffix.isEmpty()) break;
            const QString sRest = sSuffix;
            sNumber = ExtractRealNumber(sRest, sUnit, sPrefix, sSuffix);
        }
        if (sNumber.isEmpty()) sKey += sSuffix;
        return withoutBlanks(sKey);
    } catch (const vb::Error& e) {
        if (keyBoxScopes_ == 0 || !keyBoxShown_)
            vb::MsgBox(QStringLiteral("StringForNumericSort:") + e.description(), vb::vbExclamation);
        if (keyBoxScopes_ > 0) keyBoxShown_ = true;
        return sKey;
    }
}

QString clsFunc::StanForSort(const QString& sNaim, const QStringList& arrStd, QString& sStanWithNumb,
                             QString& sNameBeforeStan, QString& sStanNumb, QString& sStdWithoutYear,
                             QString& sStdFromNaim) const {
    sStanWithNumb.clear();
    sNameBeforeStan.clear();
    sStanNumb.clear();
    sStdWithoutYear.clear();
    sStdFromNaim.clear();
    QString sAbbrStdIndex;
    const QString sAbbr = AbbrStdCountry(sNaim, arrStd, sAbbrStdIndex);
    const int p = vb::InStr(sNaim, sAbbr);

    QString sStd = sAbbr;
    if (p > 0) {
        sNameBeforeStan = vb::Trim(vb::Left(sNaim, p - 1));
        sStanNumb = vb::Trim(vb::Mid(sNaim, p));
        QString sSep;
        int q = 0;
        for (const QString& sep : {QStringLiteral("-"), QStringLiteral("—"), QStringLiteral(":")}) {
            q = vb::InStr(p + 1, sNaim, sep);
            if (q > 0) {
                sSep = sep;
                break;
            }
        }
        if (q > 0) {
            sStd = vb::Trim(vb::Mid(sNaim, p, q - p + 1));
            sStd.replace(u' ' + sSep, sSep).replace(sSep + u' ', sSep);
            if (sStd.endsWith(sSep)) sStd.chop(sSep.size());
            sStdWithoutYear = sStd;
            if (vb::Like(sStanNumb, sStd + sSep + QStringLiteral("####*")))
                sStdFromNaim = vb::Left(sStanNumb, sStd.size() + 5);
            else if (vb::Like(sStanNumb, sStd + sSep + QStringLiteral("##**")))
                sStdFromNaim = vb::Left(sStanNumb, sStd.size() + 3);
            else
                sStdFromNaim = sStdWithoutYear;
        } else {
            sStd = vb::Trim(vb::Mid(sNaim, p));
        }
    }

    QString sNumber;
    for (const QString& sStdAbbr : arrStd) {
        if (vb::InStr(sStd, sStdAbbr) == 0) continue;
        QString sPrefix, sSuffix;
        sNumber = ExtractNaturalNumber(sStd, sPrefix, sSuffix);
        sStd = sStdAbbr;
        break;
    }
    sStanWithNumb = vb::Trim(sStd + u' ' + sNumber);
    if (sNumber.isEmpty()) return {};
    QString sKey(25, u' ');
    const QString sRight = vb::Left(sNumber, 25);
    sKey.replace(25 - sRight.size(), sRight.size(), sRight);
    const QString sLeft = vb::Left(sStd, 25);
    sKey.replace(0, sLeft.size(), sLeft);
    return sKey;
}

QString clsFunc::NaimWithoutStdForSort(const QString& sNaim, const QStringList& arrStd) const {
    QString sStanWithNumb, sNameBeforeStan, sStanNumb, sStdWithoutYear, sStdFromNaim;
    StanForSort(sNaim, arrStd, sStanWithNumb, sNameBeforeStan, sStanNumb, sStdWithoutYear, sStdFromNaim);
    QString sName = sNaim;
    if (!sStdFromNaim.isEmpty()) sName.remove(sStdFromNaim);
    const QString sCompare = StringForCompare2(vb::Trim(sName), true);

    QString sUnit, sPrefix, sSuffix;
    // The key starts with the text before the first number (all of it when there is none); a
    // name that begins with a number must not start its key with its whole text.
    QString sNumber = ExtractRealNumber(sCompare, sUnit, sPrefix, sSuffix);
    QString sKey = sPrefix;
    while (!sNumber.isEmpty()) {
        sKey += numberField(sNumber, 20);
        if (sSuffix.isEmpty()) break;
        const QString sRest = sSuffix;
        sNumber = ExtractRealNumber(sRest, sUnit, sPrefix, sSuffix);
        if (!sPrefix.isEmpty()) sKey += sPrefix;
    }
    return sKey;
}

QString clsFunc::NaimBeforeDocumForSort(const QString& sNaim) const {
    QString sName = sNaim;
    if (desiDocDB_) {
        QString sSubtitle, sZagot;
        desiDocDB_(sName, sSubtitle, sZagot);
    }
    return StringWithNumericForSort(sName);
}

QString clsFunc::StringWithNumericForSort(const QString& sStr) const {
    QString sPrefix, sSuffix;
    QString sDigits = ExtractNaturalNumber(sStr, sPrefix, sSuffix);
    QString sKey = sPrefix; // as in NaimWithoutStdForSort
    while (!sDigits.isEmpty()) {
        sKey += zeroPadLeft(sDigits, 10);
        if (!sSuffix.startsWith(u',')) sKey += QStringLiteral(",0000000000");
        if (sSuffix.isEmpty()) break;
        const QString sRest = sSuffix;
        sDigits = ExtractNaturalNumber(sRest, sPrefix, sSuffix);
        if (!sPrefix.isEmpty()) sKey += sPrefix;
    }
    return sKey;
}

QString clsFunc::StdWithNumber(const QString& sNaim, const QStringList& arrStd) const {
    QString sAbbrStdIndex;
    const QString sAbbr = AbbrStdCountry(sNaim, arrStd, sAbbrStdIndex);
    if (sAbbr.isEmpty()) return {};
    const int p = vb::InStr(sNaim, sAbbr + u' ');
    // From the abbreviation itself, so that the result reads as the standard with its number.
    return p > 0 ? vb::Mid(sNaim, p) : QString();
}

QString clsFunc::AbbrStdCountry(const QString& sNaim, const QStringList& arrStd, QString& sAbbrStdIndex) const {
    sAbbrStdIndex.clear();
    const QString sName = withoutBlanks(sNaim);
    for (qsizetype k = 0; k < arrStd.size(); ++k)
        if (vb::Like(sName, StdPattern(arrStd.at(k)))) {
            sAbbrStdIndex = QStringLiteral("%1").arg(k, 2, 10, QChar(u'0'));
            return arrStd.at(k);
        }
    return {};
}

QString clsFunc::StdPattern(const QString& sAbbr) const {
    QString sPattern;
    if (sAbbr == QStringLiteral("ГОСТ"))
        sPattern = QStringLiteral("*?ГОСТ[!Р]*");
    else if (sAbbr == QStringLiteral("ОСТ"))
        sPattern = QStringLiteral("*[!Г]ОСТ#*");
    else
        sPattern = QStringLiteral("*?") + sAbbr + QStringLiteral("?*");
    return withoutBlanks(sPattern);
}
