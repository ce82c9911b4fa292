#pragma once
// The base execution: numbered "00" (or "00.00") inside the program, it is the product's own
// designation, which ESKD writes without a number. A heading of an execution names it by the
// designation alone, the group specification's quantity column under the designation followed by
// "-" by «–»; every other execution goes by its number.
#include <QString>

namespace execution {

inline bool isBase(const QString& number) {
    return number == u"00" || number == u"00.00";
}

// The designation of the execution of the product `base`.
inline QString designation(const QString& base, const QString& number) {
    return isBase(number) ? base : base + u'-' + number;
}

// The head of the execution's quantity column.
inline QString columnHead(const QString& number) {
    return isBase(number) ? QStringLiteral("–") : number;
}

} // namespace execution
