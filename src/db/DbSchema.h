#pragma once
// The fixed lists of the tables and columns of data/schema.sql. Table and column names that a
// caller passes into a statement are checked against them, so no name can change what a
// statement does.
#include <QString>
#include <QStringList>

namespace db {

// Every table of the schema with its columns, in the schema's order.
const QList<std::pair<QString, QStringList>>& schemaTables();

// The name quoted for SQL; throws vb::Error when the schema has no such table or column of that
// table (letter case ignored). Storage columns "ST" and two digits of TTS are accepted as well.
QString checkedTable(const QString& table);
QString checkedColumn(const QString& table, const QString& column);

} // namespace db
