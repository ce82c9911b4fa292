#pragma once
// Names and patterns that callers hand to the document database. A table or column name goes into
// a statement only when the schema lists it or, for what was made at run time, when the open
// database has it; new tables and columns take plain identifiers and types from a fixed list.
#include "db/DbConnection.h"

#include <QString>

namespace db {

// The name quoted for SQL; throws vb::Error naming it when neither the schema nor the open
// database has it (letter case ignored).
QString tableName(DbConnection& c, const QString& table);
QString columnName(DbConnection& c, const QString& table, const QString& column);

// Letters, digits and underscores, not starting with a digit.
bool isPlainIdentifier(const QString& name);
// A plain identifier quoted for SQL; throws vb::Error naming it otherwise.
QString newName(const QString& name);
// A column type of the fixed list (TEXT, CHAR(n), INTEGER …) in upper case; throws vb::Error
// naming it otherwise.
QString columnType(const QString& type);

// A LIKE pattern that matches exactly the text, whatever pattern characters it holds.
QString likeLiteral(const QString& text);

} // namespace db
