#pragma once
#include <QString>
#include <variant>

namespace xl {

// Excel's error values, numbered as Excel's CVErr codes.
enum class ErrorValue : int {
    Null = 2000,  // "#ПУСТО!"
    Div0 = 2007,  // "#ДЕЛ/0!"
    Value = 2015, // "#ЗНАЧ!"
    Ref = 2023,   // "#ССЫЛКА!"
    Name = 2029,  // "#ИМЯ?"
    Num = 2036,   // "#ЧИСЛО!"
    NA = 2042,    // "#Н/Д"
};

// A date as Excel keeps it: the serial day number (1900 date system) with the time as fraction.
struct DateValue {
    double serial = 0;
    bool operator==(const DateValue&) const = default;
};

// The content of one cell: empty, a number, a text, a Boolean, a date or an error.
using Value = std::variant<std::monostate, double, QString, bool, DateValue, ErrorValue>;

inline bool isEmpty(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// The Russian text Excel shows for an error value.
QString errorText(ErrorValue e);

} // namespace xl
