#include "platform/excel/DisplayText.h"
#include "platform/excel/RangeOps.h"
#include <QDate>
#include <QStringList>
#include <algorithm>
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

// Fixed notation while the number's digits fit the 11 characters; then rounded to them, and
// below 1E-5 or above 11 digits in exponent form.
QString general(double x) {
    if (x == 0) return QStringLiteral("0");
    // A whole number that fits is its digits (doubles below 1E15 hold whole numbers exactly).
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        QString whole = QString::number(static_cast<qint64>(x));
        if (whole.size() <= kGeneralWidth) return whole;
    }
    const QString exact = withoutTrailingZeros(QString::number(x, 'f', 15).replace(u'.', u','));
    if (exact.size() <= kGeneralWidth && exact != u"0" && exact != u"-0") return exact;
    const double magnitude = std::fabs(x);
    const int intDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    if (magnitude < 1e-5 || intDigits + (x < 0 ? 1 : 0) > kGeneralWidth) return scientific(x);
    const int decimals = std::max(0, kGeneralWidth - (x < 0 ? 1 : 0) - intDigits - 1);
    QString text = withoutTrailingZeros(QString::number(x, 'f', decimals).replace(u'.', u','));
    if (text == u"0" || text == u"-0") return scientific(x);
    return text;
}

bool isGeneral(const QString& format) {
    return format.isEmpty() || format.compare(u"General", Qt::CaseInsensitive) == 0 || format == u"@";
}

// One piece of a format section: text shown as it is, or a code (date part or number
// placeholders) to be filled in.
struct Token {
    QString text;
    bool literal = true;
};

// The sections of a format ("positive;negative;zero;text"), split outside quotes.
QStringList sections(const QString& format) {
    QStringList out{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < format.size()) {
            out.back() += c;
            out.back() += format[++i];
            continue;
        }
        if (c == u';' && !quoted)
            out << QString();
        else
            out.back() += c;
    }
    return out;
}

bool isTextSection(const QString& section) {
    bool quoted = false;
    for (const QChar c : section) {
        if (c == u'"') quoted = !quoted;
        if (c == u'@' && !quoted) return true;
    }
    return false;
}

// Splits a section into literals and codes; "[...]" (colours, conditions, the language) goes.
std::vector<Token> tokens(const QString& section, bool date) {
    std::vector<Token> out;
    auto literal = [&](const QString& t) {
        if (!out.empty() && out.back().literal)
            out.back().text += t;
        else
            out.push_back({t, true});
    };
    const QString dateCodes = QStringLiteral("dDmMyYhHsS");
    const QString numberCodes = QStringLiteral("0#?.,%Ee+-");
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            literal(section[++i]);
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i);
            i = end < 0 ? section.size() : end;
        } else if (c == u'_' && i + 1 < section.size()) {
            literal(QStringLiteral(" "));
            ++i;
        } else if (date && section.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            out.push_back({QStringLiteral("AM/PM"), false});
            i += 4;
        } else if (date && dateCodes.contains(c)) {
            qsizetype j = i;
            while (j < section.size() && section[j].toLower() == c.toLower())
                ++j;
            out.push_back({section.mid(i, j - i).toLower(), false});
            i = j - 1;
        } else if (!date && numberCodes.contains(c) &&
                   !((c == u'+' || c == u'-') && (out.empty() || out.back().literal)) &&
                   !((c == u'E' || c == u'e') &&
                     (i + 1 >= section.size() || (section[i + 1] != u'+' && section[i + 1] != u'-')))) {
            if (!out.empty() && !out.back().literal)
                out.back().text += c;
            else
                out.push_back({QString(c), false});
        } else {
            literal(c);
        }
    }
    return out;
}

// Excel's day numbers: day 60 is the 29 February 1900 that never was.
void dateParts(double serial, QDate& date, bool& leapDay, int& seconds) {
    double day = std::floor(serial);
    seconds = int(std::lround((serial - day) * 86400));
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    leapDay = day == 60;
    date = QDate(1899, 12, 31).addDays(qint64(day < 60 ? day : leapDay ? 59 : day - 1));
}

QString monthName(int month, int length, bool withDay) {
    static const char16_t* nominative[] = {u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
                                           u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
    static const char16_t* genitive[] = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                                         u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
    static const char16_t* shortNames[] = {u"янв", u"фев", u"мар", u"апр", u"май", u"июн",
                                           u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
    if (length == 3) return QString::fromUtf16(shortNames[month - 1]);
    if (withDay) return QString::fromUtf16(genitive[month - 1]);
    QString name = QString::fromUtf16(nominative[month - 1]);
    if (length >= 5) return name.left(1).toUpper();
    name[0] = name[0].toUpper();
    return name;
}

QString weekdayName(const QDate& d, int length) {
    static const char16_t* full[] = {u"понедельник", u"вторник", u"среда",      u"четверг",
                                     u"пятница",     u"суббота", u"воскресенье"};
    static const char16_t* shortNames[] = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};
    return QString::fromUtf16((length == 3 ? shortNames : full)[d.dayOfWeek() - 1]);
}

QString dateSection(double serial, const std::vector<Token>& parts) {
    QDate date;
    bool leapDay = false;
    int seconds = 0;
    dateParts(serial, date, leapDay, seconds);
    // Outside the application's dates the number shows.
    if (serial < 0 || !date.isValid() || date.year() > 9999) return general(serial);
    bool twelveHours = false, withDay = false;
    for (const Token& t : parts)
        if (!t.literal) {
            twelveHours = twelveHours || t.text == u"AM/PM";
            withDay = withDay || (t.text.startsWith(u'd') && t.text.size() <= 2);
        }
    const int hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    QString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Token& t = parts[i];
        if (t.literal) {
            out += t.text;
            continue;
        }
        const QChar code = t.text[0];
        const int n = int(t.text.size());
        // "m" after hours or before seconds counts minutes.
        bool minutes = false;
        if (code == u'm' && n <= 2) {
            for (size_t j = i; j-- > 0;)
                if (!parts[j].literal) {
                    minutes = parts[j].text.startsWith(u'h');
                    break;
                }
            for (size_t j = i + 1; j < parts.size() && !minutes; ++j)
                if (!parts[j].literal) {
                    minutes = parts[j].text.startsWith(u's');
                    break;
                }
        }
        const int day = leapDay ? 29 : date.day();
        const int month = leapDay ? 2 : date.month();
        if (code == u'y')
            out += n <= 2 ? two(date.year() % 100) : QString::number(date.year());
        else if (code == u'm' && minutes)
            out += n == 1 ? QString::number(minute) : two(minute);
        else if (code == u'm')
            out += n == 1 ? QString::number(month) : n == 2 ? two(month) : monthName(month, n, withDay);
        else if (code == u'd')
            out += n == 1 ? QString::number(day) : n == 2 ? two(day) : weekdayName(date, n);
        else if (code == u'h') {
            const int h = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += n == 1 ? QString::number(h) : two(h);
        } else if (code == u's')
            out += n == 1 ? QString::number(second) : two(second);
        else if (t.text == u"AM/PM")
            out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    return out;
}

// Digits of a whole number under the placeholders of an integer part: "0" shows a digit always,
// "#" and "?" only where the number has one; "," groups thousands.
QString integerDigits(double whole, const QString& pattern) {
    QString digits = whole >= 1 ? QString::number(whole, 'f', 0) : QString();
    const int required = int(pattern.count(u'0'));
    if (digits.size() < required) digits = QString(required - digits.size(), u'0') + digits;
    if (pattern.contains(u',') && digits.size() > 3)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(0x00A0));
    return digits;
}

// Where a scientific pattern's exponent ("E+", "e-") begins, -1 when it has none; a plain scan, as
// this runs for every number a page shows.
qsizetype exponentAt(const QString& pattern) {
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i)
        if ((pattern[i] == u'E' || pattern[i] == u'e') && (pattern[i + 1] == u'+' || pattern[i + 1] == u'-')) return i;
    return -1;
}

QString numberSection(double x, const std::vector<Token>& parts) {
    QString pattern;
    for (const Token& t : parts)
        if (!t.literal) pattern += t.text;
    const qsizetype percents = pattern.count(u'%');
    for (qsizetype i = percents; i > 0; --i)
        x *= 100;
    pattern.remove(u'%');
    const qsizetype e = exponentAt(pattern);
    const QString mantissa = e < 0 ? pattern : pattern.left(e);
    const qsizetype point = mantissa.indexOf(u'.');
    const QString intPattern = point < 0 ? mantissa : mantissa.left(point);
    const QString fracPattern = point < 0 ? QString() : mantissa.mid(point + 1);
    const int decimals = int(fracPattern.count(u'0') + fracPattern.count(u'#') + fracPattern.count(u'?'));
    const int required = int(fracPattern.count(u'0'));
    double v = std::fabs(x);
    QString exponentText;
    if (e >= 0 && v != 0) {
        const int intPlaces = std::max<int>(1, int(intPattern.count(u'0') + intPattern.count(u'#')));
        int exponent = int(std::floor(std::log10(v))) - (intPlaces - 1);
        double m = std::round(v / std::pow(10.0, exponent) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        if (m >= std::pow(10.0, intPlaces)) {
            m /= 10;
            ++exponent;
        }
        v = m;
        const QString expPattern = pattern.mid(e + 2);
        exponentText = pattern.mid(e, 1).toUpper() +
                       (exponent < 0             ? QStringLiteral("-")
                        : pattern[e + 1] == u'+' ? QStringLiteral("+")
                                                 : QString()) +
                       QStringLiteral("%1").arg(std::abs(exponent), int(expPattern.count(u'0')), 10, QChar(u'0'));
    } else if (e >= 0) {
        exponentText = pattern.mid(e, 2).toUpper().replace(u'-', QString()) +
                       QString(std::max<qsizetype>(1, pattern.mid(e + 2).count(u'0')), u'0');
    }
    const QString fixed = QString::number(v, 'f', decimals);
    const qsizetype dot = fixed.indexOf(u'.');
    QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (fraction.size() > required && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString number = integerDigits(std::floor(dot < 0 ? v : fixed.left(dot).toDouble()), intPattern);
    if (point >= 0) number += u',' + fraction;
    number += exponentText + QString(percents, u'%');
    QString out;
    bool placed = false;
    for (const Token& t : parts) {
        if (t.literal)
            out += t.text;
        else if (!placed)
            out += number, placed = true;
    }
    return out;
}

// A number shown through an Excel number format other than General.
QString formatted(double x, const QString& format) {
    QStringList numeric;
    for (const QString& s : sections(format))
        if (!isTextSection(s)) numeric << s;
    if (numeric.isEmpty()) numeric << QStringLiteral("General");
    QString section = numeric[0];
    bool sign = x < 0;
    if (x < 0 && numeric.size() >= 2) {
        section = numeric[1];
        sign = false;
    } else if (x == 0 && numeric.size() >= 3) {
        section = numeric[2];
    }
    if (isGeneral(section)) return (sign ? QStringLiteral("-") : QString()) + general(std::fabs(x));
    if (isDateFormat(section)) return dateSection(x, tokens(section, true));
    const QString shown = numberSection(x, tokens(section, false));
    return sign ? u'-' + shown : shown;
}

} // namespace

bool mayShow(const Value& value, const QString& numberFormat, QChar c) {
    const double* x = std::get_if<double>(&value);
    // A format of digit places alone ("0", "0.00") shows no more than "General" does.
    const auto digitPlaces = [&] {
        return !numberFormat.isEmpty() &&
               std::all_of(numberFormat.cbegin(), numberFormat.cend(), [](QChar f) { return f == u'0' || f == u'.'; });
    };
    if (!x || !std::isfinite(*x) || !(isGeneral(numberFormat) || digitPlaces())) return true;
    return c.isDigit() || c == u',' || c == u'.' || c == u'-' || c == u'+' || c == u'E';
}

QString displayText(const Value& value, const QString& numberFormat) {
    if (const auto* s = std::get_if<QString>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    if (const auto* e = std::get_if<ErrorValue>(&value)) return errorText(*e);
    if (isEmpty(value)) return QString();
    const auto* date = std::get_if<DateValue>(&value);
    const double x = date ? date->serial : std::get<double>(value);
    if (isGeneral(numberFormat)) return date ? formatted(x, QStringLiteral("dd.mm.yyyy")) : general(x);
    return formatted(x, numberFormat);
}

} // namespace xl
