#pragma once
// Import utilities shared by the design readers: whole-file text reading in a named character set.
#include <QString>

namespace WorkWithPC {

// The whole text of the file in the character set ("windows-1251" when empty or blank); the empty
// text when the file is missing, unreadable or the character set is unknown.
QString ReadTextFile(const QString& path, const QString& charset);

} // namespace WorkWithPC
