#include "platform/vb/VbNumber.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbClock.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace vb {

namespace {

const QDate dayZero(1899, 12, 30);

std::optional<QTime> readTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})([./-])(\\d{1,2})(?:\\2(\\d{1,4}))?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString first = m.captured(1);
    const QString last = m.captured(4);
    QDate date;
    if (first.size() == 4) {
        if (last.isEmpty() || last.size() > 2) return std::nullopt;
        date = QDate(first.toInt(), m.captured(3).toInt(), last.toInt());
    } else {
        if (first.size() > 2) return std::nullopt;
        int year = last.isEmpty() ? Date().year() : last.toInt();
        if (last.size() <= 2 && !last.isEmpty()) year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(3).toInt(), first.toInt());
    }
    return date.isValid() && date.year() >= 100 ? std::optional(date) : std::nullopt;
}

std::optional<QDateTime> readDateTime(const QString& text) {
    const QString s = text.trimmed();
    if (const auto time = readTime(s)) return QDateTime(dayZero, *time);
    const qsizetype blank = s.indexOf(u' ');
    const auto date = readDate(blank < 0 ? s : s.left(blank));
    if (!date) return std::nullopt;
    if (blank < 0) return QDateTime(*date, QTime(0, 0));
    const auto time = readTime(s.mid(blank + 1).trimmed());
    if (!time) return std::nullopt;
    return QDateTime(*date, *time);
}

double serialOf(const QDateTime& value) {
    const double days = static_cast<double>(dayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the fraction still counts forwards in the day, as VB stores it.
    return days < 0 ? days - fraction : days + fraction;
}

bool isDatePattern(const QString& pattern) {
    static const QRegularExpression dateLetters(QStringLiteral("[dmyhnsDMYHNS]"));
    static const QRegularExpression digitPlaces(QStringLiteral("[0#]"));
    const QString named = pattern.toLower();
    return named == u"general date" || named == u"short date" || named == u"long time" ||
           (pattern.contains(dateLetters) && !pattern.contains(digitPlaces));
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Reads VB's date pattern letters: d day, m month (minute right after an hour), y year,
// h hour (24-hour clock), n minute, s second; "/" is the date separator, "." for a Russian user.
QString customDate(const QDateTime& value, const QString& pattern) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const bool pad = run >= 2;
        switch (c.unicode()) {
        case u'd':
            out += pad ? twoDigits(date.day()) : QString::number(date.day());
            break;
        case u'm': {
            const int n = afterHour ? time.minute() : date.month();
            out += pad ? twoDigits(n) : QString::number(n);
            break;
        }
        case u'y':
            out += run >= 3 ? QString::number(date.year()) : twoDigits(date.year() % 100);
            break;
        case u'h':
            out += pad ? twoDigits(time.hour()) : QString::number(time.hour());
            break;
        case u'n':
            out += pad ? twoDigits(time.minute()) : QString::number(time.minute());
            break;
        case u's':
            out += pad ? twoDigits(time.second()) : QString::number(time.second());
            break;
        case u'/':
            out += QString(run, u'.');
            break;
        default:
            out += pattern.mid(i, run);
            break;
        }
        if (c.isLetter()) afterHour = c == u'h';
        i += run;
    }
    return out;
}

} // namespace

QString Format(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    const QString named = pattern.toLower();
    if (named == u"general date") {
        // VB leaves out whichever part is zero: the time at midnight, the date on day 0.
        if (value.date() == dayZero) return customDate(value, QStringLiteral("h:nn:ss"));
        if (value.time() == QTime(0, 0)) return customDate(value, QStringLiteral("dd.mm.yyyy"));
        return customDate(value, QStringLiteral("dd.mm.yyyy h:nn:ss"));
    }
    if (named == u"short date") return customDate(value, QStringLiteral("dd.mm.yyyy"));
    if (named == u"long time") return customDate(value, QStringLiteral("h:nn:ss"));
    return customDate(value, pattern);
}

bool IsDate(const QString& text) {
    return readDateTime(text).has_value();
}

QDateTime CDate(const QString& text) {
    if (const auto value = readDateTime(text)) return *value;
    throw Error(errTypeMismatch, QStringLiteral("Несоответствие типа: \"%1\" не дата").arg(text));
}

QDateTime CDate(double serial) {
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        throw Error(errOverflow, QStringLiteral("Переполнение"));
    const double days = std::trunc(serial);
    const auto seconds = std::llround(std::fabs(serial - days) * 86400.0);
    return QDateTime(dayZero.addDays(static_cast<qint64>(days)), QTime(0, 0)).addSecs(seconds);
}

QString Format(const QString& text, const QString& pattern) {
    const bool datePattern = isDatePattern(pattern);
    // The date reading comes first: "12.03" is a date for a Russian user, not a number.
    if (const auto date = readDateTime(text))
        return datePattern ? Format(*date, pattern) : Format(serialOf(*date), pattern);
    if (IsNumeric(text)) {
        const double number = CDbl(text);
        return datePattern ? Format(CDate(number), pattern) : Format(number, pattern);
    }
    return text;
}

} // namespace vb
