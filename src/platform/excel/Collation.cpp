#include "platform/excel/Collation.h"

#include <utility>

namespace xl {
namespace {

// The primary letter of a character: capitals folded, "ё" read as "е".
QChar primary(QChar c) {
    // Sorts compare long columns of mostly Latin texts: those fold without the general case tables.
    if (c.unicode() < 128) return c >= u'A' && c <= u'Z' ? QChar(char16_t(c.unicode() + 32)) : c;
    c = c.toLower();
    return c == u'ё' ? QChar(u'е') : c;
}

// Signs and punctuation before digits, digits before letters; within a class by code.
std::pair<int, char16_t> order(QChar c) {
    return {c.isLetter() ? 2 : c.isDigit() ? 1 : 0, c.unicode()};
}

int sortRank(const Value& v) {
    if (std::holds_alternative<double>(v) || std::holds_alternative<DateValue>(v)) return 0;
    if (std::holds_alternative<QString>(v)) return 1;
    if (std::holds_alternative<bool>(v)) return 2;
    if (std::holds_alternative<ErrorValue>(v)) return 3;
    return 4;
}

int sign(double d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

double number(const Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::get<DateValue>(v).serial;
}

// Matches pattern[p..] against text[t..] to the end of the pattern; the length matched, or -1.
qsizetype matchHere(const QString& text, qsizetype t, const QString& pattern, qsizetype p, Qt::CaseSensitivity cs,
                    bool toEnd) {
    for (; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (c == u'*') {
            for (qsizetype k = t; k <= text.size(); ++k) {
                const qsizetype rest = matchHere(text, k, pattern, p + 1, cs, toEnd);
                if (rest >= 0) return k - t + rest;
            }
            return -1;
        }
        if (t >= text.size()) return -1;
        if (c == u'?') {
            ++t;
            continue;
        }
        QChar literal = c;
        if (c == u'~' && p + 1 < pattern.size()) literal = pattern[++p];
        const bool same = cs == Qt::CaseSensitive ? text[t] == literal : text[t].toLower() == literal.toLower();
        if (!same) return -1;
        ++t;
    }
    return toEnd && t != text.size() ? -1 : 0;
}

} // namespace

int compareText(const QString& a, const QString& b) {
    // Sort keys repeat: equal texts are told apart by the fast comparison alone.
    if (a == b) return 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const QChar x = primary(a[i]);
        const QChar y = primary(b[i]);
        if (x != y) return order(x) < order(y) ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal but for "ё" against "е": "е" first.
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const bool x = a[i] == u'ё' || a[i] == u'Ё';
        const bool y = b[i] == u'ё' || b[i] == u'Ё';
        if (x != y) return x ? 1 : -1;
    }
    return 0;
}

int compareSortTexts(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : a.isEmpty() ? 1 : -1;
    return compareText(a, b);
}

int compareForSort(const Value& a, const Value& b) {
    const int ra = sortRank(a);
    const int rb = sortRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return sign(number(a) - number(b));
    case 1:
        return compareText(std::get<QString>(a), std::get<QString>(b));
    case 2:
        return int(std::get<bool>(a)) - int(std::get<bool>(b));
    default:
        return 0;
    }
}

qsizetype wildcardFind(const QString& text, const QString& pattern, qsizetype from, Qt::CaseSensitivity cs,
                       qsizetype* length) {
    for (qsizetype start = from; start <= text.size(); ++start) {
        const qsizetype matched = matchHere(text, start, pattern, 0, cs, false);
        if (matched >= 0) {
            if (length) *length = matched;
            return start;
        }
    }
    return -1;
}

bool wildcardMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs) {
    return matchHere(text, 0, pattern, 0, cs, true) >= 0;
}

} // namespace xl
