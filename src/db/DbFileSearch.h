#pragma once
// Where the database file lies: the program folder first, else a "DATA" or "_DATA" folder one to
// four levels above it. Both database objects search the same way and differ only in the
// customer file they know.
#include <QString>

namespace db {

struct DbFileFound {
    QString folder; // the folder searched last, ending in "/"
    QString name;   // the file name found; empty when none was found
    QString path;   // folder + name; empty when none was found
};

// The default names of the database file.
inline constexpr char kBaza[] = "BAZA.db";
inline constexpr char kDatabase[] = "DATABASE.db";

// The database a run was given by name (the command line's --db), absolute; empty: the search
// below. The windows keep theirs.
inline QString chosenDbFile;

// The chosen file when there is one (name and path empty when it is missing); else searches from
// the program folder `appPath`, `customerFile` being the customer-profile file name the object
// looks for (empty: none). Never fails: a file not found gives empty name and path.
DbFileFound searchDbFile(const QString& appPath, const QString& customerFile);

} // namespace db
