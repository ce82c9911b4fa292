#pragma once
// Where the first number of a text lies, as clsFunc::ExtractRealNumber reads it: ASCII digits with
// at most one decimal separator ("." or ","), maybe leading. Shared by that extractor and by the
// natural-order sort key, which walks the numbers of a text without copying its pieces.
#include <QString>
#include <QStringView>

struct RealNumberSpan {
    qsizetype start = -1; // the number's first character; -1 when the text holds none
    qsizetype sep = -1;   // the decimal separator taken into it; -1 when none
    qsizetype end = 0;    // the first character after it

    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool isSeparator(QChar c) { return c == u'.' || c == u','; }

    // The first digit, "." or "," starts the number; digits follow, then one separator and the
    // digits after it. A second separator or any other character ends it.
    static RealNumberSpan find(QStringView s) {
        RealNumberSpan span;
        const qsizetype n = s.size();
        qsizetype pos = 0;
        while (pos < n && !isDigit(s[pos]) && !isSeparator(s[pos]))
            ++pos;
        if (pos == n) return span;
        span.start = pos;
        while (pos < n && isDigit(s[pos]))
            ++pos;
        if (pos < n && isSeparator(s[pos])) {
            span.sep = pos++;
            while (pos < n && isDigit(s[pos]))
                ++pos;
        }
        span.end = pos;
        return span;
    }

    bool found() const { return start >= 0; }

    // The whole part; "0" for a number that starts with its separator.
    QStringView whole(QStringView s) const {
        if (sep == start) return u"0";
        return s.mid(start, (sep < 0 ? end : sep) - start);
    }

    // The fraction without its trailing zeros; empty when there is none.
    QStringView fraction(QStringView s) const {
        if (sep < 0) return {};
        qsizetype last = end;
        while (last > sep + 1 && s[last - 1] == u'0')
            --last;
        return s.mid(sep + 1, last - sep - 1);
    }

    // The number with a decimal comma and without trailing fraction zeros ("4.70" gives "4,7",
    // "5." gives "5", ",5" gives "0,5").
    QString tidied(QStringView s) const {
        const QStringView f = fraction(s);
        QString number = whole(s).toString();
        if (!f.isEmpty()) number.append(u',').append(f);
        return number;
    }

    // True when the text as written already is the tidied number.
    bool isTidiedText(QStringView s) const {
        if (start != 0 || end != s.size()) return false;
        if (sep < 0) return true;
        return sep > start && s[sep] == u',' && end > sep + 1 && s[end - 1] != u'0';
    }
};
