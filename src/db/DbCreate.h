#pragma once
// Makes a new database file from data/schema.sql and the dictionaries of data/seed/*.sql (run
// in name order). The build makes the program's own "BAZA.db" this way.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {

// Creates `path` (replacing an existing file only when the whole creation succeeded) from the
// folder `dataFolder` that holds schema.sql and seed/; throws vb::Error when a file cannot be read
// or a statement fails. The `extraScripts` run last, in order: a team's or an example's own records.
// Runs the statements of a script; throws vb::Error naming `source` when one fails.
void runSql(sqlite3* db, const QByteArray& sql, const QString& source);

void createDatabase(const QString& path, const QString& dataFolder, const QStringList& extraScripts = {});

} // namespace db
