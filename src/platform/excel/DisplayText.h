#pragma once
#include "platform/excel/Value.h"

namespace xl {

// The text a cell shows for its value under a number format, as Excel shows it to a Russian
// user: "General" numbers with a decimal comma in at most 11 characters ("0,333333333",
// "1,23457E+11", "1E-10"), digit formats ("0", "0.00"), date formats ("dd.mm.yy"), Booleans and
// error values in Russian. The width of the column is not taken into account ("####" never
// shows).
QString displayText(const Value& value, const QString& numberFormat);

// Whether the text displayText gives may hold `c`: false only where it surely does not, for a
// number under the "General" format or a format of digit places alone such as "0.00" (digits, the
// decimal sign, signs and the exponent's E).
bool mayShow(const Value& value, const QString& numberFormat, QChar c);

} // namespace xl
