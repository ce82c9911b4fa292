#pragma once
// Decimal digits of doubles, shared by the number texts, Format and Round of the VB runtime.
#include "platform/error/VbError.h"

#include <optional>
#include <string>

namespace vb::detail {

// The decimal form of |value| rounded to `significant` digits: its digits without trailing zeros
// and the power of ten of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool isZero() const { return digits == "0"; }
};

Decimal toDecimal(double value, int significant);
// The double nearest to `value` rounded to `significant` decimal digits.
double roundSignificant(double value, int significant);
// Converts a plain ASCII number ("." point, optional exponent); nothing on overflow, 0 when it
// is too small to hold.
std::optional<double> asciiToDouble(const std::string& text);
// The error VB raises when a value does not fit.
Error overflow();

} // namespace vb::detail
