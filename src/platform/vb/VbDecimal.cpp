#include "platform/vb/VbDecimal.h"

#include <charconv>
#include <cstdlib>

namespace vb::detail {

Error overflow() {
    return Error(errOverflow, QStringLiteral("Переполнение"));
}

Decimal toDecimal(double value, int significant) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
    const std::string text(buffer, result.ptr);
    Decimal d;
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] == '-')
            d.negative = true;
        else if (text[i] >= '0' && text[i] <= '9')
            d.digits.push_back(text[i]);
    }
    d.exponent = std::atoi(text.c_str() + e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits == "0") {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

double roundSignificant(double value, int significant) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

std::optional<double> asciiToDouble(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    if (*first == '+') ++first;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const auto e = text.find_first_of("eE");
        if (e != std::string::npos && text.find('-', e) != std::string::npos) return 0.0;
        return std::nullopt;
    }
    return value;
}

} // namespace vb::detail
