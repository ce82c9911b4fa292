// Waits here: the component database's table test: no caller; the database layer offers it.
#include "db/clsPCADMSEDB.h"

bool clsPCADMSEDB::TableIsExist(const QString& sTbl) {
    bool exists = false;
    run(
        true, QStringLiteral("TableIsExist: "),
        [&](QString& sSQL) {
            sSQL = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';");
            db::Rows q = conn().query(sSQL);
            while (!exists && q.next())
                exists = q.text(0).compare(sTbl, Qt::CaseInsensitive) == 0;
        },
        [](const QString& member, const QString& description, const QString&) { return member + description; });
    return exists;
}
