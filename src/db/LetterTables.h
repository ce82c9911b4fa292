#pragma once
// The letter tables as the program carries them (PCBCHARS, the letter codes of the standard, and
// FOREIGNCHARS, those of other standards and CAD libraries) and the bringing of a database made
// before them up to date: it gains the table and the letter codes it lacks, and a row the loads
// added (a code without a title) gains the seeded title; every other row stays as the user left it.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class DbConnection;

// One seeded table: its CREATE statement, its columns and its rows (a NULL field is a null text).
struct SeedTable {
    QString name{};
    QString createSql{};
    QStringList columns{};
    QList<QStringList> rows{};
};

// PCBCHARS, then FOREIGNCHARS, made once from the texts the program carries.
const QList<SeedTable>& seedTables();
// The schema's level the program carries; a database below it is brought up to date.
int seedLevel();
// The seeded titles of PCBCHARS by letter code in capitals: a title that differs is the user's.
const QHash<QString, QString>& seededTitles();

// Brings the open, writable database up to the program's level in one unit, unless it is there.
// Throws vb::Error when a statement fails; nothing is then changed.
void UpgradeLetterTables(DbConnection& conn);

} // namespace db
