// clsFunc: sort keys of names and standards.
#include "core/clsFunc.h"

#include "core/RealNumberSpan.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

// The key of a text without any number: it sorts after every key that starts with a number.
const QString& noNumberKey() {
    static const QString key(16, u'я');
    return key;
}

[[noreturn]] void throwFieldTooShort(int width) {
    throw vb::Error(vb::errInvalidCall, QStringLiteral("Число длиннее поля из %1 знаков").arg(width));
}

// Appends n characters "0" (n at most 32, more than any field is wide).
void appendZeros(QString& key, qsizetype n) {
    static const QString zeros(32, u'0');
    key.append(QStringView(zeros).left(n));
}

// Appends the prefix and a number field: the whole part left-filled with "0" to the width, ",",
// the fraction right-filled with "0" to the width. Error 5, with nothing appended, when a part
// does not fit.
void appendNumberField(QString& key, QStringView prefix, QStringView whole, QStringView fraction, int width) {
    if (whole.size() > width || fraction.size() > width) throwFieldTooShort(width);
    key.append(prefix);
    appendZeros(key, width - whole.size());
    key.append(whole).append(u',').append(fraction);
    appendZeros(key, width - fraction.size());
}

// A number field of a number with a decimal comma.
QString numberField(const QString& sNumber, int width) {
    QString field;
    const qsizetype p = sNumber.indexOf(u',');
    if (p < 0)
        appendNumberField(field, {}, sNumber, {}, width);
    else
        appendNumberField(field, {}, QStringView(sNumber).left(p), QStringView(sNumber).mid(p + 1), width);
    return field;
}

// The text left-filled with "0" to the width; error 5 when it does not fit.
QString zeroPadLeft(QStringView s, int width) {
    if (s.size() > width) throwFieldTooShort(width);
    return QString(width - s.size(), u'0').append(s);
}

// The factor that brings a number to its base unit when the text after it begins with a unit
// with a prefix; 0 for none.
double baseUnitFactor(QStringView sAfter) {
    struct Unit {
        QStringView name;
        double factor;
    };
    static constexpr Unit units[] = {
        {u"кОм", 1e3},  {u"МОм", 1e6}, {u"ГОм", 1e9}, {u"пФ", 1e-12}, {u"мкФ", 1e-6}, {u"мкГн", 1e-6},
        {u"мГн", 1e-3}, {u"кГц", 1e3}, {u"МГц", 1e6}, {u"ГГц", 1e9},  {u"мкА", 1e-6}, {u"мА", 1e-3},
    };
    // Most texts after a number (the rest of a designator) begin with no unit's first letter.
    if (sAfter.isEmpty() || !QStringView(u"кМГпм").contains(sAfter.front())) return 0;
    for (const Unit& unit : units)
        if (sAfter.startsWith(unit.name)) return unit.factor;
    return 0;
}

// A scaled value written with at most 15 significant digits, a decimal comma and never in the
// exponent form, so that the keys of values from 1E-15 to 1E15 order as the numbers do; a
// fraction longer than its 16-character field is rounded to it. The extracted numbers carry no sign.
QString fixedNotation(double value) {
    if (value == 0) return QStringLiteral("0");
    const QString e = QString::number(value, 'e', 14); // "d.dddddddddddddde±XX"
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString whole, fraction;
    if (exponent >= 0) {
        whole = digits.left(exponent + 1).leftJustified(exponent + 1, u'0');
        fraction = digits.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        fraction = QString(-exponent - 1, u'0') + digits;
    }
    if (fraction.size() > 16) {
        const QString rounded = QString::number(value, 'f', 16);
        const qsizetype point = rounded.indexOf(u'.');
        whole = rounded.left(point);
        fraction = rounded.mid(point + 1);
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    return fraction.isEmpty() ? whole : whole + u',' + fraction;
}

// The text without its leading and trailing blanks (other white space stays).
QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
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
    // Sort keys are built for every row of a sort, so the text is walked in place: pieces are
    // views into it, and only a scaled number is converted.
    QString s = sStr;
    if (s.contains(QStringView(u" М"))) s.replace(QStringLiteral(" М"), QStringLiteral(" M"));
    if (s.contains(u'х')) s.replace(u'х', u'x');
    if (s.isEmpty()) return noNumberKey();
    RealNumberSpan number = RealNumberSpan::find(s);
    if (!number.found()) return noNumberKey();
    QString sKey;
    try {
        if (number.isTidiedText(s)) return zeroPadLeft(s, 16);
        sKey.reserve(s.size() + 48);
        QStringView text = s;
        for (;;) {
            const QStringView sSuffix = trimBlanks(text.mid(number.end));
            QStringView whole = number.whole(text);
            QStringView fraction = number.fraction(text);
            QString sScaled;
            if (const double factor = baseUnitFactor(sSuffix)) {
                sScaled = fixedNotation(vb::CDbl(number.tidied(text)) * factor);
                const qsizetype p = sScaled.indexOf(u',');
                whole = QStringView(sScaled).left(p < 0 ? sScaled.size() : p);
                fraction = p < 0 ? QStringView() : QStringView(sScaled).mid(p + 1);
            }
            appendNumberField(sKey, text.left(number.start), whole, fraction, 16);
            if (sSuffix.isEmpty()) break;
            text = sSuffix;
            number = RealNumberSpan::find(text);
            if (!number.found()) {
                sKey.append(text);
                break;
            }
        }
        sKey.remove(u' ');
        return sKey;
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
