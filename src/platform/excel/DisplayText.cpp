#include "platform/excel/DisplayText.h"
#include "platform/excel/RangeOps.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbNumber.h"
#include <QRegularExpression>
#include <cmath>

namespace xl {
namespace {

constexpr int kGeneralWidth = 11;

QString withoutTrailingZeros(QString s) {
    if (!s.contains(u',')) return s;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u',')) s.chop(1);
    return s;
}

// Mantissa and exponent in at most 11 characters: "1,23457E+11", "1E-10".
QString scientific(double x) {
    int exponent = int(std::floor(std::log10(std::fabs(x))));
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int decimals = kGeneralWidth - (x < 0 ? 1 : 0) - 2 - 2 - exponentDigits;
    double mantissa = x / std::pow(10.0, exponent);
    mantissa = std::round(mantissa * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (std::fabs(mantissa) >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    QString text = withoutTrailingZeros(QString::number(mantissa, 'f', decimals).replace(u'.', u','));
    return text + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
           QStringLiteral("%1").arg(std::abs(exponent), exponentDigits, 10, QChar(u'0'));
}

QString general(double x) {
    if (x == 0) return QStringLiteral("0");
    const double magnitude = std::fabs(x);
    const int intDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    if (magnitude < 1e-5 || intDigits + (x < 0 ? 1 : 0) > kGeneralWidth) return scientific(x);
    const int decimals = std::max(0, kGeneralWidth - (x < 0 ? 1 : 0) - intDigits - 1);
    QString text = withoutTrailingZeros(QString::number(x, 'f', decimals).replace(u'.', u','));
    if (text == u"0" || text == u"-0") return scientific(x);
    return text;
}

// A serial day as Excel counts it, shown in a date format. Excel keeps a 29 February 1900 that
// never was, so its serials before it are one day later than the runtime's, and that day itself
// is shown as the 28th with the day written in. A serial outside the runtime's dates shows as a
// number.
QString dateText(double serial, const QString& format) {
    const double day = std::floor(serial);
    try {
        if (day == 60) {
            QString pattern = format;
            pattern.replace(QRegularExpression(QStringLiteral("[dD]+")), QStringLiteral("29"));
            return vb::Format(vb::CDate(serial), pattern);
        }
        return vb::Format(vb::CDate(day < 60 ? serial + 1 : serial), format);
    } catch (const vb::Error&) {
        return general(serial);
    }
}

bool isGeneral(const QString& format) {
    return format.isEmpty() || format.compare(u"General", Qt::CaseInsensitive) == 0 || format == u"@";
}

} // namespace

QString displayText(const Value& value, const QString& numberFormat) {
    if (const auto* s = std::get_if<QString>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    if (const auto* e = std::get_if<ErrorValue>(&value)) return errorText(*e);
    if (isEmpty(value)) return QString();
    const auto* date = std::get_if<DateValue>(&value);
    const double x = date ? date->serial : std::get<double>(value);
    if (isGeneral(numberFormat)) return date ? dateText(x, QStringLiteral("dd.mm.yyyy")) : general(x);
    if (isDateFormat(numberFormat)) return dateText(x, numberFormat);
    return vb::Format(x, numberFormat);
}

} // namespace xl
