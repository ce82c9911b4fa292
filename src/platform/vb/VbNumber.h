#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace vb {

// Number texts as VB writes them for a Russian user: decimal comma, no grouping, at most 15
// significant digits for doubles and 7 for singles, exponent form "1E-10" / "4,7E-09" outside
// 1E-4 .. 1E15 (singles: 1E7), "-0" written as "0".
QString CStr(double value);
QString CStr(float value);
QString CStr(int value);
QString CStr(long value);
QString CStr(long long value);
QString CStr(bool value); // "True" / "False"

// VB's Val: the leading number of the text, "." as the decimal point, blanks ignored, "&H" and
// "&O" prefixes; 0 when the text does not start with a number.
double Val(const QString& text);

// Conversions of texts with the decimal comma (a "." is accepted as well); error 13 when the text
// is not a number, error 6 when it does not fit. Integer conversions round half to even.
double CDbl(const QString& text);
float CSng(const QString& text);
int CLng(const QString& text);
int CLng(double value);
short CInt(const QString& text);
short CInt(double value);
bool IsNumeric(const QString& text);

// VB's Round (half to even) and the truncations Fix (towards zero) and Int (downwards).
double Round(double value, int digits = 0);
double Fix(double value);
double Int(double value);

// VB's Format for the patterns the program uses: numbers with "0", "0.0", "0.00", "0000", "#"
// and literal characters; the decimal point of a pattern is written as a comma.
QString Format(double value, const QString& pattern);
// Dates: "dd.mm.yy", "dd.mm.yyyy", "hh:nn:ss", "yyyy.mm.dd" and "General Date"
// ("dd.MM.yyyy H:mm:ss"; the time is left out at midnight).
QString Format(const QDateTime& value, const QString& pattern);
QString Hex(long long value);

} // namespace vb
