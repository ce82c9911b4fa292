#include "platform/vb/VbNumber.h"

namespace vb {

namespace {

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
        if (value.time() == QTime(0, 0)) return customDate(value, QStringLiteral("dd.mm.yyyy"));
        return customDate(value, QStringLiteral("dd.mm.yyyy h:nn:ss"));
    }
    if (named == u"short date") return customDate(value, QStringLiteral("dd.mm.yyyy"));
    if (named == u"long time") return customDate(value, QStringLiteral("h:nn:ss"));
    return customDate(value, pattern);
}

} // namespace vb
