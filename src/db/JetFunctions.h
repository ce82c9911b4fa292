#pragma once
// The behaviours of the old desktop database engine that stored data and queries rely on, given
// to SQLite: text comparison and ordering that ignore letter case for Cyrillic as for Latin (the
// collation "JET", declared on the text columns of the schema), LIKE with the engine's patterns
// ("*", "?", "#", "[...]", and "%" for any run), and ISNUMERIC / ISDATE with the VB meanings.
// Left out: the engine's locale-specific sort weights; texts order by their case-folded code.
#include <QString>

struct sqlite3;

namespace jet {

inline constexpr char kCollation[] = "JET";

// Registers the collation and the functions on a connection; throws vb::Error when SQLite
// refuses one of them.
void registerFunctions(sqlite3* db);

// The engine's LIKE on texts: "%" counts as "*", letter case is ignored.
bool like(const QString& text, const QString& pattern);

// VB's IsDate for the date texts the program stores ("dd.MM.yyyy", "dd.MM.yy", "yyyy.MM.dd",
// with or without a time).
bool isDate(const QString& text);

} // namespace jet
