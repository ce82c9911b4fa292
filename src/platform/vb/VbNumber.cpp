#include "platform/vb/VbNumber.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbDecimal.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace vb {

namespace {

using detail::asciiToDouble;
using detail::Decimal;
using detail::overflow;
using detail::toDecimal;

Error typeMismatch(const QString& text) {
    return Error(errTypeMismatch, QStringLiteral("Несоответствие типа: \"%1\" не число").arg(text));
}

// VB's general number text: fixed notation from 1E-4 up to 10^fixedLimit, exponent form outside.
QString generalText(const Decimal& d, int fixedLimit) {
    if (d.isZero()) return QStringLiteral("0");
    std::string out = d.negative ? "-" : "";
    const int e = d.exponent;
    const int count = static_cast<int>(d.digits.size());
    if (e >= -4 && e < fixedLimit) {
        if (e >= 0) {
            out += d.digits.substr(0, std::min(count, e + 1));
            if (count < e + 1) out.append(e + 1 - count, '0');
            if (count > e + 1) out += "," + d.digits.substr(e + 1);
        } else {
            out += "0," + std::string(-e - 1, '0') + d.digits;
        }
    } else {
        out += d.digits.substr(0, 1);
        if (count > 1) out += "," + d.digits.substr(1);
        out += e < 0 ? "E-" : "E+";
        const std::string power = std::to_string(std::abs(e));
        if (power.size() < 2) out += '0';
        out += power;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// "&H" and "&O" numbers are VB Integer when they fit 16 bits, Long when they fit 32.
std::optional<double> radixValue(const QString& digits, int base) {
    if (digits.isEmpty()) return 0.0;
    bool ok = false;
    const qulonglong raw = digits.toULongLong(&ok, base);
    if (!ok || raw > 0xFFFFFFFFull) return std::nullopt;
    if (raw <= 0xFFFF) return static_cast<double>(static_cast<qint16>(raw));
    return static_cast<double>(static_cast<qint32>(raw));
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isOctDigit(QChar c) {
    return c >= u'0' && c <= u'7';
}

enum class Parse { Ok, NotNumber, Overflow };

// The strict reading behind CDbl and IsNumeric: blanks around, a sign, digits with one decimal
// comma or point, an optional exponent; or an "&H" / "&O" number.
Parse parseNumber(const QString& text, double& value) {
    const QString s = text.trimmed();
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const QString digits = s.mid(2);
        const bool hex = kind == u'H';
        if ((!hex && kind != u'O') || digits.isEmpty()) return Parse::NotNumber;
        for (QChar c : digits)
            if (hex ? !isHexDigit(c) : !isOctDigit(c)) return Parse::NotNumber;
        const auto v = radixValue(digits, hex ? 16 : 8);
        if (!v) return Parse::Overflow;
        value = *v;
        return Parse::Ok;
    }
    std::string ascii;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ascii += static_cast<char>(s[i].unicode());
            ++digits;
        } else if ((s[i] == u',' || s[i] == u'.') && !point) {
            ascii += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return Parse::NotNumber;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++].unicode());
        const qsizetype powerStart = i;
        for (; i < s.size() && isDigit(s[i]); ++i)
            ascii += static_cast<char>(s[i].unicode());
        if (i == powerStart) return Parse::NotNumber;
    }
    if (i != s.size()) return Parse::NotNumber;
    const auto v = asciiToDouble(ascii);
    if (!v) return Parse::Overflow;
    value = *v;
    return Parse::Ok;
}

template <typename T>
T roundToInteger(double value) {
    if (std::isnan(value)) throw overflow();
    const double r = std::nearbyint(value); // the default rounding mode takes halves to even
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        throw overflow();
    return static_cast<T>(r);
}

} // namespace

QString CStr(double value) {
    if (!std::isfinite(value)) throw overflow();
    // A whole number of up to 15 digits, as most cells' quantities are, reads as its digits.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) return QString::number(static_cast<qint64>(value));
    return generalText(toDecimal(value, 15), 15);
}

QString CStr(float value) {
    if (!std::isfinite(value)) throw overflow();
    return generalText(toDecimal(static_cast<double>(value), 7), 7);
}

QString CStr(int value) {
    return QString::number(value);
}

QString CStr(long value) {
    return QString::number(value);
}

QString CStr(long long value) {
    return QString::number(value);
}

QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

double Val(const QString& text) {
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) s += c;
    if (s.size() >= 2 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        const bool hex = s[1].toUpper() == u'H';
        qsizetype end = 2;
        while (end < s.size() && (hex ? isHexDigit(s[end]) : isOctDigit(s[end])))
            ++end;
        const auto v = radixValue(s.mid(2, end - 2), hex ? 16 : 8);
        if (!v) throw overflow();
        return *v;
    }
    std::string ascii;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++].unicode());
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ascii += static_cast<char>(s[i].unicode());
            digits = true;
        } else if (s[i] == u'.' && !point) {
            ascii += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // An exponent counts only when digits follow the letter (and its sign).
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        std::string power = "e";
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) power += static_cast<char>(s[j++].unicode());
        const qsizetype powerStart = j;
        for (; j < s.size() && isDigit(s[j]); ++j)
            power += static_cast<char>(s[j].unicode());
        if (j > powerStart) ascii += power;
    }
    const auto v = asciiToDouble(ascii);
    if (!v) throw overflow();
    return *v;
}

double CDbl(const QString& text) {
    double value = 0;
    switch (parseNumber(text, value)) {
    case Parse::Ok:
        return value;
    case Parse::Overflow:
        throw overflow();
    case Parse::NotNumber:
        break;
    }
    throw typeMismatch(text);
}

float CSng(const QString& text) {
    const double value = CDbl(text);
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) throw overflow();
    return static_cast<float>(value);
}

int CLng(const QString& text) {
    return CLng(CDbl(text));
}

int CLng(double value) {
    return roundToInteger<qint32>(value);
}

short CInt(const QString& text) {
    return CInt(CDbl(text));
}

short CInt(double value) {
    return roundToInteger<qint16>(value);
}

bool IsNumeric(const QString& text) {
    double value = 0;
    return parseNumber(text, value) == Parse::Ok;
}

double Round(double value, int digits) {
    if (digits < 0) throw Error(errInvalidCall, QStringLiteral("Недопустимое число знаков"));
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e15) return value;
    // The scaled value is taken at 15 digits first, so a half that is exact in the decimal text
    // (2,675 to two places) counts as a half despite its binary error.
    return std::nearbyint(detail::roundSignificant(scaled, 15)) / scale;
}

double Fix(double value) {
    return std::trunc(value);
}

double Int(double value) {
    return std::floor(value);
}

QString Hex(long long value) {
    // Negative Long values are written in 32 bits, as VB does.
    if (value < 0 && value >= std::numeric_limits<qint32>::min())
        return QString::number(static_cast<quint32>(value), 16).toUpper();
    return QString::number(static_cast<qulonglong>(value), 16).toUpper();
}

} // namespace vb
