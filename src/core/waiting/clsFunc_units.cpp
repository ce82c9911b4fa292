// Waits here: the utility library's interface, with no caller in the program.
// clsFunc: unit conversions of masses, lengths, areas and volumes, and mass texts.
#include "core/clsFunc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <initializer_list>

namespace {

struct Factor {
    const char16_t* unit;
    float toBase;
    float fromBase;
};

// Brings the value to the base unit and from there to the target; a unit without a factor (the
// base unit among them) leaves the value as it is.
float convertThroughBase(float val, const QString& sUnit, const QString& sTarget, const QString& sBase,
                         std::initializer_list<Factor> factors) {
    for (const Factor& f : factors)
        if (sUnit == QString::fromUtf16(f.unit)) {
            val *= f.toBase;
            break;
        }
    if (sTarget == sBase) return val;
    for (const Factor& f : factors)
        if (sTarget == QString::fromUtf16(f.unit)) return val * f.fromBase;
    return val;
}

// The number at the start of the text, with "," read as the decimal point.
double leadingNumber(const QString& s) {
    return vb::Val(QString(s).replace(u',', u'.'));
}

// The first two words of the trimmed text and the number at the start of the first; false when
// there are fewer than two words or the number is 0.
bool quantityWords(const QString& sQty, double& value, QString& sUnitWord) {
    const QStringList words = vb::Split(vb::Trim(sQty), QStringLiteral(" "));
    if (words.size() < 2) return false;
    value = leadingNumber(words.at(0));
    sUnitWord = vb::LCase(words.at(1));
    return value != 0;
}

// The row of the class table that a mass written as text falls in, "" for none.
QString massClass(const QString& s) {
    struct Row {
        const char* cls;
        std::initializer_list<const char*> patterns;
    };
    static const Row rows[] = {
        {"7", {"#[,.]*E-07", "0[,.]000000[1-9]*"}},
        {"6", {"[1-9][,.]*E-06", "0[,.]00000[1-9]*"}},
        {"5", {"[1-9][,.]*E-05", "0[,.]0000[1-9]*"}},
        {"4", {"[1-9][,.]*E-04", "0[,.]000[1-9]*"}},
        {"3", {"[1-9][,.]*E-03", "0[,.]00[1-9]*"}},
        {"2", {"[1-9][,.]*E-02", "0[,.]0[1-9]*"}},
        {"1", {"0[,.][1-9]*"}},
        {"a", {"[1-9][,.]*"}},
        {"b", {"[1-9]"}},
        {"c", {"[1-9]#[,.]*"}},
        {"d", {"[1-9]##[,.]*"}},
        {"e", {"####[,.]*"}},
        {"f", {"#####[,.]*"}},
        {"g", {"######[,.]*", "#######[,.]*"}},
    };
    for (const Row& row : rows)
        for (const char* pattern : row.patterns)
            if (vb::Like(s, QString::fromLatin1(pattern))) return QString::fromLatin1(row.cls);
    return {};
}

} // namespace

bool clsFunc::QuantityIsEqual(const QString& sQty1, const QString& sQty2) const {
    const QString s1 = QString(sQty1).remove(u' ');
    const QString s2 = QString(sQty2).remove(u' ');
    if (s1.isEmpty()) return false;
    return vb::IsNumeric(s1) && s1 == s2;
}

float clsFunc::NumberWithUnitForCompare(const QString& sNumberWithUnit, QString& sUnit,
                                        const QString& sUnitCompare) const {
    if (sNumberWithUnit.isEmpty()) return 0;
    const float val = float(leadingNumber(sNumberWithUnit));
    bool bMass, bLenght, bArea, bVolume;
    sUnit = UnitFromEndString(sNumberWithUnit, bMass, bLenght, bArea, bVolume);
    const QString sOwnUnit = sUnit;
    float result = 0;
    if (bMass) {
        result = MassForCompare(val, sOwnUnit, sUnitCompare);
        sUnit = QStringLiteral("кг");
    } else if (bLenght) {
        result = LenghtForCompare(val, sOwnUnit, sUnitCompare);
        sUnit = QStringLiteral("м");
    } else if (bArea) {
        result = AreaForCompare(val, sOwnUnit, sUnitCompare);
        sUnit = QStringLiteral("см2");
    } else if (bVolume) {
        result = VolumeForCompare(val, sOwnUnit, sUnitCompare);
        sUnit = QStringLiteral("см3");
    }
    return result;
}

QString clsFunc::DimentionInM(const QString& sQty) const {
    double value;
    QString sWord;
    if (!quantityWords(sQty, value, sWord)) return sQty;
    struct Scale {
        const char16_t* unit;
        double factor;
    };
    static const Scale scales[] = {
        {u"м", 1},      {u"м2", 1},     {u"м3", 1},     {u"мм", 0.001}, {u"см", 0.01},  {u"дм", 0.1},
        {u"мм2", 1e-6}, {u"см2", 1e-4}, {u"дм2", 0.01}, {u"мм3", 1e-9}, {u"см3", 1e-6}, {u"дм3", 0.001},
    };
    for (const Scale& scale : scales)
        if (sWord == QString::fromUtf16(scale.unit)) return vb::CStr(value * scale.factor);
    return sQty;
}

QString clsFunc::MassInKG(const QString& sQty) const {
    double value;
    QString sWord;
    if (!quantityWords(sQty, value, sWord)) return sQty;
    if (sWord == QStringLiteral("мг")) return vb::CStr(value * 1e-6);
    if (sWord == QStringLiteral("г")) return vb::CStr(value * 0.001);
    if (sWord == QStringLiteral("т")) return vb::CStr(value * 1000);
    return sQty;
}

QString clsFunc::MassWithUnit(double dMassKG, bool bInToKG, bool bInToG, bool bWithoutKg, QString& sMassUnit,
                              int& nNumberDecimalPlaces, bool bWithoutUnitMG) const {
    sMassUnit.clear();
    nNumberDecimalPlaces = 0;
    if (dMassKG == 0) return {};
    const bool bKgMode = bInToKG && !bInToG;
    const bool bGMode = bInToG && !bInToKG;
    double m = dMassKG;
    if (bKgMode) {
        m = vb::Round(m, 4);
        if (m <= 0.0001) m = 0.0001;
    } else if (bGMode) {
        m = vb::Round(m, 7);
        if (m <= 1e-7) m = 1e-7;
    }

    const QString sMass = vb::CStr(m);
    QString cls = massClass(sMass);
    // A whole number ("12", "1E-07") is classed as if written with a separator, which the class
    // patterns expect; otherwise whole masses of two or more digits would give no text at all.
    if (cls.isEmpty() && !sMass.contains(u',') && !sMass.contains(u'.')) {
        const qsizetype e = sMass.indexOf(u'E');
        cls = massClass(e < 0 ? sMass + u',' : sMass.left(e) + u',' + sMass.mid(e));
    }
    if (cls.isEmpty()) return {};

    double v = m;
    QString format;
    QString unit;
    int decimals = 0;
    if (bGMode) {
        v = cls == QStringLiteral("2") ? vb::Round(m * 1000, 2) : m * 1000;
        format = QStringLiteral("0.00");
        unit = QStringLiteral("г");
        decimals = 2;
    } else if (bKgMode) {
        format = cls == QStringLiteral("d") ? QStringLiteral("0000") : QStringLiteral("0.0000");
        unit = QStringLiteral("кг");
        decimals = 4;
    } else {
        const QChar c = cls.at(0);
        if (c == u'7' || c == u'6') {
            v = bWithoutUnitMG ? m * 1000 : m * 1e6;
            unit = bWithoutUnitMG ? QStringLiteral("г") : QStringLiteral("мг");
            if (c == u'7') {
                format = bWithoutUnitMG ? QStringLiteral("0.0000") : QStringLiteral("0.00");
                decimals = bWithoutUnitMG ? 4 : 2;
            } else if (!bWithoutUnitMG) {
                format = QStringLiteral("0.0");
                decimals = 1;
            } else {
                const bool three = vb::Like(vb::CStr(v), QStringLiteral("0[.,]00[1-9]"));
                format = three ? QStringLiteral("0.000") : QStringLiteral("0.0000");
                decimals = three ? 3 : 4;
            }
        } else if (c == u'5') {
            v = m * 1000;
            const bool two = vb::Like(vb::CStr(v), QStringLiteral("0[.,]0[1-9]"));
            if (!two) v = vb::Round(v, 3);
            format = two ? QStringLiteral("0.00") : QStringLiteral("0.000");
            unit = QStringLiteral("г");
            decimals = two ? 2 : 3;
        } else if (c == u'4') {
            v = vb::Round(m * 1000, 2);
            format = QStringLiteral("0.00");
            unit = QStringLiteral("г");
            decimals = 2;
        } else if (c == u'3') {
            v = m * 1000;
            const bool whole = vb::Like(vb::CStr(v), QStringLiteral("[1-9]"));
            format = whole ? QStringLiteral("0") : QStringLiteral("0.0");
            unit = QStringLiteral("г");
            decimals = whole ? 0 : 1;
        } else if (c == u'2') {
            v = vb::Round(m * 1000, 0);
            format = QStringLiteral("00");
            unit = QStringLiteral("г");
        } else if (c == u'1') {
            v = vb::Round(m, 2);
            const bool one = vb::Like(vb::CStr(v), QStringLiteral("0[.,][1-9]"));
            format = one ? QStringLiteral("0.0") : QStringLiteral("0.00");
            unit = QStringLiteral("кг");
            decimals = one ? 1 : 2;
        } else if (c == u'a') {
            v = vb::Round(m, 1);
            format = QStringLiteral("0.0");
            unit = QStringLiteral("кг");
            decimals = 1;
        } else if (c == u'b' || c == u'c') {
            v = vb::Round(m, 0);
            format = c == u'b' ? QStringLiteral("0") : QStringLiteral("00");
            unit = QStringLiteral("кг");
        } else if (c == u'd') {
            v = vb::Round(m / 1000, 2);
            format = QStringLiteral("0.00");
            unit = QStringLiteral("т");
            decimals = 2;
        } else if (c == u'e') {
            v = vb::Round(m / 1000, 1);
            format = QStringLiteral("0.0");
            unit = QStringLiteral("т");
            decimals = 1;
        } else if (c == u'f') {
            v = m / 1000;
            format = QStringLiteral("00");
            unit = QStringLiteral("т");
            decimals = 2;
        } else {
            v = m / 1e6;
            format = QStringLiteral("0.00");
            unit = QStringLiteral("кт");
            decimals = 2;
        }
    }

    sMassUnit = unit;
    nNumberDecimalPlaces = decimals;
    QString sResult = vb::Format(v, format) + u' ' + unit;
    if (bWithoutKg) sResult = vb::Trim(vb::Replace(sResult, QStringLiteral("кг"), {}, vb::Compare::Text));
    return sResult;
}

float clsFunc::MassForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const {
    if (!sUnitCompare.endsWith(u'т') && !sUnitCompare.endsWith(u'г')) return -1;
    return convertThroughBase(val, sUnit, sUnitCompare, QStringLiteral("кг"),
                              {{u"мг", 1e-6f, 1e6f}, {u"г", 1e-3f, 1e3f}, {u"т", 1e3f, 1e-3f}, {u"кт", 1e6f, 1e-6f}});
}

float clsFunc::LenghtForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const {
    if (!sUnitCompare.endsWith(u'м')) return -1;
    return convertThroughBase(val, sUnit, sUnitCompare, QStringLiteral("см"),
                              {{u"мкм", 1e-4f, 1e4f},
                               {u"мм", 0.1f, 10.0f},
                               {u"дм", 10.0f, 0.1f},
                               {u"м", 100.0f, 0.01f},
                               {u"км", 1e5f, 1e-5f}});
}

float clsFunc::AreaForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const {
    if (!sUnitCompare.endsWith(QStringLiteral("м2"))) return -1;
    return convertThroughBase(
        val, sUnit, sUnitCompare, QStringLiteral("см2"),
        {{u"мкм2", 1e-8f, 1e8f}, {u"мм2", 0.01f, 100.0f}, {u"дм2", 100.0f, 0.01f}, {u"м2", 1e4f, 1e-4f}});
}

float clsFunc::VolumeForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const {
    if (!sUnitCompare.endsWith(QStringLiteral("м3"))) return -1;
    return convertThroughBase(
        val, sUnit, sUnitCompare, QStringLiteral("см3"),
        {{u"мкм3", 1e-12f, 1e12f}, {u"мм3", 1e-3f, 1e3f}, {u"дм3", 1e3f, 1e-3f}, {u"м3", 1e6f, 1e-6f}});
}
