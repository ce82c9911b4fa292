#pragma once
// Makes a new database file from data/schema.sql and the dictionaries of data/seed/*.sql (run
// in name order). The build makes the program's own "BAZA.db" this way.
#include <QString>
#include <QStringList>

namespace db {

// Creates `path` (replacing an existing file only when the whole creation succeeded) from the
// folder `dataFolder` that holds schema.sql and seed/; throws vb::Error when a file cannot be read
// or a statement fails. The `extraScripts` run last, in order: a team's or an example's own records.
void createDatabase(const QString& path, const QString& dataFolder, const QStringList& extraScripts = {});

} // namespace db
