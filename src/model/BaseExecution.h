#pragma once
// The base execution: numbered "00" (or "00.00") inside the program, it is the product's own
// designation, which ESKD writes without a number. A heading of an execution names it by the
// designation alone, the group specification's quantity column under the designation followed by
// "-" by «–», which a reader of the document takes back for the base; every other execution goes
// by its number.
#include <QString>

namespace execution {

inline const QString kBaseNumber = QStringLiteral("00");
inline const QString kBaseHead = QStringLiteral("–");

inline bool isBase(const QString& number) {
    return number == kBaseNumber || number == u"00.00";
}

// The designation of the execution of the product `base`.
inline QString designation(const QString& base, const QString& number) {
    return isBase(number) ? base : base + u'-' + number;
}

// The head of the execution's quantity column.
inline QString columnHead(const QString& number) {
    return isBase(number) ? kBaseHead : number;
}

} // namespace execution
