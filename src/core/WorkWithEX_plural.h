#pragma once
// Module WorkWithEX: the plural form of a component's group title for group headings.
#include <QList>
#include <QString>
#include <array>

namespace WorkWithEX {

// Rows of a singular ending and the plural ending that replaces it; each ending carries the
// character that must follow it (a blank or a hyphen), so it only matches at the end of a word. The
// singular endings are written case-folded (small letters), as the folded title is searched for them.
inline QList<std::array<QString, 2>> arrPluralEndings;

void PluralEndingsInit();
// Every word with a listed ending becomes plural (letter case ignored); the result is trimmed.
QString ToPlural(const QString& sTitle);

} // namespace WorkWithEX
