#pragma once
#include <QString>

namespace WorkWithEX {

// Whether two cells' texts are equal, letter case aside. Neighbouring rows mostly hold the very
// same text: told at once without folding the case.
inline bool SameText(const QString& a, const QString& b) {
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace WorkWithEX
