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
// ("dd.MM.yyyy H:mm:ss"; the time is left out at midnight), "Short Date" ("dd.MM.yyyy") and
// "Long Time" ("H:mm:ss"); an invalid date gives the empty text.
QString Format(const QDateTime& value, const QString& pattern);
// VB's Format of a text: a text that reads as a number is formatted as that number (under a date
// pattern as the date of that serial number), one that reads as a date as that date (under a
// number pattern as its serial number); any other text comes back unchanged.
QString Format(const QString& text, const QString& pattern);

// Dates as a Russian user writes them: "d.m.yy", "d.m.yyyy" ("/" or "-" between the parts as
// well; two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999), "d.m" of the current year and
// "yyyy-m-d", each optionally followed by a blank and "h:mm" or "h:mm:ss"; or a time alone, on
// VB's day 0 (30.12.1899). CDate raises error 13 for other texts.
bool IsDate(const QString& text);
QDateTime CDate(const QString& text);
// The date of a VB date serial number (days since 30.12.1899, the fraction the time of day);
// error 6 outside the years 100 to 9999.
QDateTime CDate(double serial);
QString Hex(long long value);

} // namespace vb
