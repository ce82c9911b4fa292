#include "platform/vb/VbString.h"

#include "platform/error/VbError.h"

namespace vb {

namespace {

Qt::CaseSensitivity sensitivity(Compare compare) {
    return compare == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void requireNonNegative(int value, const char* what) {
    if (value < 0) throw Error(errInvalidCall, QStringLiteral("Недопустимое значение аргумента %1").arg(what));
}

void requireStart(int start) {
    if (start < 1) throw Error(errInvalidCall, QStringLiteral("Недопустимая начальная позиция"));
}

} // namespace

int Len(const QString& s) {
    return static_cast<int>(s.size());
}

QString Left(const QString& s, int length) {
    requireNonNegative(length, "Length");
    return s.left(length);
}

QString Right(const QString& s, int length) {
    requireNonNegative(length, "Length");
    return s.right(length);
}

QString Mid(const QString& s, int start) {
    requireStart(start);
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
    requireStart(start);
    requireNonNegative(length, "Length");
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

int InStr(const QString& s, const QString& find, Compare compare) {
    return InStr(1, s, find, compare);
}

int InStr(int start, const QString& s, const QString& find, Compare compare) {
    requireStart(start);
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    return static_cast<int>(s.indexOf(find, start - 1, sensitivity(compare)) + 1);
}

int InStrRev(const QString& s, const QString& find, int start, Compare compare) {
    if (start == -1) start = Len(s);
    requireStart(start);
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    const qsizetype from = start - find.size();
    if (from < 0) return 0;
    return static_cast<int>(s.lastIndexOf(find, from, sensitivity(compare)) + 1);
}

QString Replace(const QString& s, const QString& find, const QString& with, Compare compare) {
    if (find.isEmpty()) return s;
    QString result = s;
    return result.replace(find, with, sensitivity(compare));
}

QStringList Split(const QString& s, const QString& delimiter) {
    if (s.isEmpty()) return {};
    if (delimiter.isEmpty()) return {s};
    return s.split(delimiter, Qt::KeepEmptyParts);
}

QString Join(const QStringList& parts, const QString& delimiter) {
    return parts.join(delimiter);
}

QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s) {
    return LTrim(RTrim(s));
}

QString UCase(const QString& s) {
    return s.toUpper();
}

QString LCase(const QString& s) {
    return s.toLower();
}

QString Space(int count) {
    return String(count, u' ');
}

QString String(int count, QChar c) {
    requireNonNegative(count, "Number");
    return QString(count, c);
}

QString Chr(int code) {
    if (code < 0 || code > 0xFFFF) throw Error(errInvalidCall, QStringLiteral("Недопустимый код символа"));
    return QString(QChar(static_cast<char16_t>(code)));
}

int Asc(const QString& s) {
    if (s.isEmpty()) throw Error(errInvalidCall, QStringLiteral("Пустая строка"));
    return s[0].unicode();
}

int StrComp(const QString& a, const QString& b, Compare compare) {
    const int c = QString::compare(a, b, sensitivity(compare));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool Equal(const QString& a, const QString& b, Compare compare) {
    return StrComp(a, b, compare) == 0;
}

} // namespace vb
