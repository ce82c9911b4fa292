// Waits here: the document registry database: its row and table helpers serve only its waiting members.
#include "core/Start.h"
#include "db/DbAudit.h"
#include "db/DbNames.h"
#include "db/SqliteOwners.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// "NAME TYPE" split at its first blank; the type may be empty.
std::pair<QString, QString> nameAndType(const QString& entry) {
    // Trimming first makes the first blank the real separator, and the second trim drops extra
    // blanks before the type: " NAIM  TEXT " gives "NAIM" and "TEXT". Only a space separates, so a
    // tab stays part of the name.
    const QString trimmed = entry.trimmed();
    const int blank = int(trimmed.indexOf(u' '));
    if (blank < 0) return {trimmed, {}};
    return {trimmed.left(blank), trimmed.mid(blank + 1).trimmed()};
}

// An entry without a type yields the bare name, which SQLite accepts as a column definition. Names
// and types cannot be bound as SQL parameters, so both must pass through the db helpers before
// they are joined into a statement.
QString definition(const QString& entry) {
    const auto [name, type] = nameAndType(entry);
    return type.isEmpty() ? db::newName(name) : db::newName(name) + u' ' + db::columnType(type);
}

// The database file's contents as one consistent snapshot, even while the program holds the
// file open; the copy is then written like every other file.
QByteArray databaseBytes(const QString& source) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle takes ownership before rc is looked at, because SQLite normally hands back a
    // connection even when opening fails, and that one has to be closed too.
    const db::SqliteHandle from(raw);
    QByteArray bytes;
    if (rc == SQLITE_OK) {
        sqlite3_int64 size = 0;
        // With flags 0 SQLite allocates the copy itself, and the caller has to release it with
        // sqlite3_free. QByteArray makes its own copy first, so the buffer can go at once.
        unsigned char* data = sqlite3_serialize(from.get(), "main", &size, 0);
        if (data) {
            bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
            sqlite3_free(data);
        } else {
            // A null result need not leave an error code on the connection. Reporting SQLITE_NOMEM
            // in that case keeps rc from staying SQLITE_OK, which would pass off empty bytes as a
            // good snapshot.
            rc = sqlite3_errcode(from.get()) == SQLITE_OK ? SQLITE_NOMEM : sqlite3_errcode(from.get());
        }
    }
    if (rc != SQLITE_OK) throw vb::Error(vb::errApplicationDefined, QString::fromUtf8(sqlite3_errstr(rc)));
    return bytes;
}

} // namespace

// Tells whether the table holds at least one row. The answer stays false when the query does not
// get through, so false alone does not prove that the table is empty.
bool clsDesiDocDB::RecordsIsExist(const QString& sTbl) {
    bool exists = false;
    run(QStringLiteral("RecordsIsExist: "), Box::Warning, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT COUNT (*) FROM ") + db::tableName(*conn_, sTbl) + u';');
        exists = q.next() && q.integer(0) > 0;
    });
    return exists;
}

// Counts the rows whose field equals the text. -1 means that no count was obtained and 0 that
// nothing matched; the SETTS methods rely on this difference before they insert a row.
int clsDesiDocDB::RecordIsExist(const QString& sTbl, const QString& sFld, const QString& sVlu) {
    int count = -1;
    run(QStringLiteral("RecordIsExist: "), Box::Warning, [&] {
        db::Rows q =
            conn_->query(QStringLiteral("SELECT COUNT (*) FROM ") + db::tableName(*conn_, sTbl) +
                             QStringLiteral(" WHERE ") + db::columnName(*conn_, sTbl, sFld) + QStringLiteral("=?;"),
                         {sVlu});
        if (q.next()) count = int(q.integer(0));
    });
    return count;
}

// Deletes every row whose field equals rid, which is more than one if the field is not unique.
// Returns the number deleted, 0 when none matched and -1 when the statement did not complete.
int clsDesiDocDB::RecordIsDelete(const QString& tbl, const QString& fld, int rid) {
    int count = -1;
    run(QStringLiteral("RecordIsDelete: "), Box::Warning, [&] {
        count = conn_->execute(QStringLiteral("DELETE FROM ") + db::tableName(*conn_, tbl) + QStringLiteral(" WHERE ") +
                                   db::columnName(*conn_, tbl, fld) + QStringLiteral("=?;"),
                               {rid});
    });
    return count;
}

// Works like RecordIsDelete but binds the value as text, with the same meaning of -1 and 0.
int clsDesiDocDB::RecordDeleteByVal(const QString& tbl, const QString& fld, const QString& sVal) {
    int count = -1;
    run(QStringLiteral("RecordDeleteByVal: "), Box::Warning, [&] {
        count = conn_->execute(QStringLiteral("DELETE FROM ") + db::tableName(*conn_, tbl) + QStringLiteral(" WHERE ") +
                                   db::columnName(*conn_, tbl, fld) + QStringLiteral("=?;"),
                               {sVal});
    });
    return count;
}

// Adds the value as a new row unless the field already holds it. Returns the number of rows
// inserted, 0 for an empty or already present value, and -1 when the count could not be made.
int clsDesiDocDB::AttrToDB(const QString& sTbl, const QString& sFld, const QString& sVal) {
    if (sVal.isEmpty()) return 0;
    int result = 0;
    run(QStringLiteral("AttrToDB: "), Box::Warning, [&] {
        // Needed only to fill the parameter list of RecordsCount; its value is not read here.
        int rid = 0;
        const int count = RecordsCount(sTbl, sFld, sVal, {}, {}, {}, {}, rid);
        if (count < 0) {
            result = -1;
            return;
        }
        if (count != 0) return;
        result = conn_->execute(QStringLiteral("INSERT INTO ") + db::tableName(*conn_, sTbl) + QStringLiteral(" (") +
                                    db::columnName(*conn_, sTbl, sFld) + QStringLiteral(") VALUES (?);"),
                                {sVal});
    });
    return result;
}

// Picks the row by number or by text: an empty sValWhere compares colWhere with rid, any other
// value compares it with sValWhere and ignores rid. With rid 5, "" gives colWhere=5 and "A1" gives
// colWhere='A1'. An empty text can therefore not be used as the condition itself.
int clsDesiDocDB::FieldUpdate(const QString& tbl, const QString& fld, const QString& val, const QString& colWhere,
                              int rid, const QString& sValWhere) {
    if (colWhere.isEmpty()) {
        bool bConn = false;
        QString fnMDB;
        QString ffnMDB;
        // The connection is tried before the message, so without one the call returns 0 and does
        // not mention the missing column. ConnEnd takes back the bConn that ConnIsExist filled in.
        if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return 0;
        ConnEnd(bConn);
        Start::ShowError(QStringLiteral("FieldUpdate: Не задан столбец условия"));
        return 0;
    }
    if (sValWhere.isEmpty()) {
        int count = 0;
        run(QStringLiteral("FieldUpdate: "), Box::Program, [&] {
            count = conn_->execute(QStringLiteral("UPDATE ") + db::tableName(*conn_, tbl) + QStringLiteral(" SET ") +
                                       db::columnName(*conn_, tbl, fld) + QStringLiteral("=? WHERE ") +
                                       db::columnName(*conn_, tbl, colWhere) + QStringLiteral("=?;"),
                                   {val, rid});
        });
        return count;
    }
    return FieldUpdate(tbl, fld, val, {{colWhere, sValWhere}});
}

// Stores a text once, together with its companion value and the audit columns. Returns -1 for a
// text that is empty or blank, 0 when the existing rows could not be counted, otherwise the number
// of rows inserted or updated.
int clsDesiDocDB::TextInToDB(const QString& sTbl, const QString& sFld, const QString& sFldCrLf, const QString& sTxt,
                             const QString& sNumCrLf, const QString& sCmpu, const QString& sUser) {
    if (sTxt.isEmpty()) return -1;
    // The one-line form is both the search key and the stored value, so texts that differ only in
    // line breaks or outer blanks meet in one row: "A" CR LF "B" becomes "A B". The second empty
    // test catches a text made of blanks and line breaks alone.
    const QString text = vb::Trim(vb::Replace(sTxt, vb::vbCrLf, QStringLiteral(" ")));
    if (text.isEmpty()) return -1;
    int result = -1;
    run(QStringLiteral("TextInToDB:\r\r"), Box::Program, [&] {
        // The names are resolved before the transaction begins, so a failure here leaves nothing
        // to undo.
        const QString table = db::tableName(*conn_, sTbl);
        const QString field = db::columnName(*conn_, sTbl, sFld);
        const QString companion = db::columnName(*conn_, sTbl, sFldCrLf);
        // Counting, removing duplicates and writing belong to one transaction; otherwise
        // duplicates could be gone while the remaining row still had its old values.
        conn_->transaction([&] {
            int rid = 0;
            const int count = RecordsCount(sTbl, sFld, text, {}, {}, {}, {}, rid);
            if (count < 0) {
                result = 0;
                return;
            }
            const QString stamp = db::auditStamp();
            if (count == 0) {
                result = conn_->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + field +
                                            QStringLiteral(", ") + companion +
                                            QStringLiteral(", CMPU, USR, NOW) VALUES (?,?,?,?,?);"),
                                        {text, sNumCrLf, sCmpu, sUser, stamp});
                return;
            }
            // A text held more than once keeps its first row.
            if (count > 1)
                conn_->execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + field +
                                   QStringLiteral("=? AND rowid<>(SELECT MIN(rowid) FROM ") + table +
                                   QStringLiteral(" WHERE ") + field + QStringLiteral("=?);"),
                               {text, text});
            // By now only one row with this text is left, so the update normally returns 1. The
            // text column is not rewritten.
            result =
                conn_->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + companion +
                                   QStringLiteral("=?, CMPU=?, USR=?, NOW=? WHERE ") + field + QStringLiteral("=?;"),
                               {sNumCrLf, sCmpu, sUser, stamp, text});
        });
    });
    return result;
}

// Reads one column as a list of texts; the last parameter is ignored. Without a connection the
// list is empty, but when nothing was found it holds one empty string, so callers can tell the two
// apart.
QStringList clsDesiDocDB::ExtractFromField(const QString& tbl, const QString& fld, const QString& sFieldOrderBy,
                                           const QString& sWhereFld, const QString& sWhereVal, bool) {
    QStringList list;
    const Run outcome = run(QStringLiteral("ExtractFromField: "), Box::Warning, [&] {
        const QString table = db::tableName(*conn_, tbl);
        const QString field = db::columnName(*conn_, tbl, fld);
        QString condition;
        QVariantList values;
        // The filter needs both a field and a value. An empty value drops the condition and reads
        // the whole table instead of searching for empty text.
        if (!sWhereFld.isEmpty() && !sWhereVal.isEmpty()) {
            condition = QStringLiteral(" WHERE ") + db::columnName(*conn_, tbl, sWhereFld) + QStringLiteral("=?");
            values << sWhereVal;
        }
        // Without a sort field the values come back distinct and in their own order; with one,
        // duplicates stay. Values 2, 1, 2 give 1, 2 in the first case and all three in the second.
        const QString sql = sFieldOrderBy.isEmpty()
                                ? QStringLiteral("SELECT DISTINCT ") + field + QStringLiteral(" FROM ") + table +
                                      condition + QStringLiteral(" ORDER BY ") + field + u';'
                                : QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + condition +
                                      QStringLiteral(" ORDER BY ") + db::columnName(*conn_, tbl, sFieldOrderBy) + u';';
        db::Rows q = conn_->query(sql, values);
        while (q.next())
            if (!q.isNull(0)) list << db::FieldValueText(q, 0);
    });
    if (outcome == Run::NoConnection) return {};
    if (list.isEmpty()) list << QString();
    return list;
}

// Returns the id of a row whose field equals the text, or -1 for empty text, no match or a failed
// query. The query has no ORDER BY, so with duplicates it is not fixed which row's id is returned.
int clsDesiDocDB::IDFromDB(const QString& tbl, const QString& fldID, const QString& fld, const QString& txt) {
    if (txt.isEmpty()) return -1;
    int id = -1;
    run(QStringLiteral("IDFromDB: "), Box::Warning, [&] {
        db::Rows q =
            conn_->query(QStringLiteral("SELECT ") + db::columnName(*conn_, tbl, fldID) + QStringLiteral(" FROM ") +
                             db::tableName(*conn_, tbl) + QStringLiteral(" WHERE ") + db::columnName(*conn_, tbl, fld) +
                             QStringLiteral(" =?;"),
                         {txt});
        if (q.next()) id = int(q.integer(0));
    });
    return id;
}

// A check that can also change the table: with a type given, a missing column is added and the
// answer becomes true. Pass an empty type for a pure check, as ColumnAdd does.
bool clsDesiDocDB::ColumnIsExist(const QString& tbl, const QString& fld, const QString& sTypeData) {
    bool exists = false;
    run(QStringLiteral("ColumnIsExist: "), Box::Program, [&] {
        const QString table = db::tableName(*conn_, tbl);
        db::Rows q = conn_->query(QStringLiteral("SELECT name FROM pragma_table_info(?);"), {table.mid(1).chopped(1)});
        // SQLite ignores case in column names. An exact comparison would miss "naim" beside
        // "NAIM", and the ALTER TABLE below would then fail on a duplicate.
        while (!exists && q.next())
            exists = q.text(0).compare(fld, Qt::CaseInsensitive) == 0;
        if (exists || sTypeData.isEmpty()) return;
        conn_->execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + db::newName(fld) + u' ' +
                       db::columnType(sTypeData) + u';');
        exists = true;
    });
    return exists;
}

// Takes an entry of the form "NAME TYPE" and adds it to an existing table. The result comes from
// reading the columns back; if the table is missing or the statement fails, it stays false.
bool clsDesiDocDB::ColumnAdd(const QString& tbl, const QString& fld) {
    bool added = false;
    run(QStringLiteral("ColumnAdd: "), Box::Warning, [&] {
        if (!TableIsExist(tbl)) return;
        conn_->execute(QStringLiteral("ALTER TABLE ") + db::tableName(*conn_, tbl) + QStringLiteral(" ADD ") +
                       definition(fld) + u';');
        added = ColumnIsExist(tbl, nameAndType(fld).first, {});
    });
    return added;
}

// True means that this call created the table; one that already exists gives false and is left
// untouched.
bool clsDesiDocDB::CreateTable(const QString& tbl, const QString& sFields, const QString& sPrimaryKey) {
    bool created = false;
    run(QStringLiteral("CreateTable: "), Box::Warning, [&] {
        if (TableIsExist(tbl)) return;
        QStringList columns;
        QStringList names;
        // Every comma starts a new column, so a type must not contain one: "SUM DECIMAL(10,2)"
        // would be cut into two entries.
        for (const QString& entry : sFields.split(u',')) {
            columns << definition(entry);
            names << nameAndType(entry).first;
        }
        QStringList key;
        for (const QString& name : sPrimaryKey.split(u',')) {
            // Each key name must be one of the columns just listed, in any case. An empty
            // sPrimaryKey splits into one empty name and fails here too, so a key is required.
            if (!names.contains(name.trimmed(), Qt::CaseInsensitive))
                throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимый ключ: ") + name.trimmed());
            key << db::newName(name.trimmed());
        }
        conn_->execute(QStringLiteral("CREATE TABLE ") + db::newName(tbl) + u'(' + columns.join(QStringLiteral(", ")) +
                       QStringLiteral(", PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QStringLiteral("));"));
        created = TableIsExist(tbl);
    });
    return created;
}

void clsDesiDocDB::BackupDB(const QString& sAction, const QString& fnDB, const QString& sUserLastName,
                            const QString& sCmpu) {
    if (dbFolder().isEmpty()) return;
    // A copy of the folder text is edited because remove works in place. It drops each occurrence
    // of the file name, not only one at the end.
    const QString backupFolder = QString(dbFolder()).remove(fnDB) + QStringLiteral("333");
    if (!QDir().mkpath(backupFolder)) {
        Start::ShowError(QStringLiteral("Папка для создания резервной копии БД недоступна"));
        return;
    }
    const QDateTime now = vb::Now();
    // The parts are base name, date, time and action, as in Base_yyyy.MM.dd_HH.mm.ss_ACTION.db.
    // The time uses dots because Windows allows no colon in file names. Two copies for the same
    // action within one second get the same name.
    QString name = QString(fnDB).remove(QStringLiteral(".db"), Qt::CaseInsensitive) + u'_' +
                   now.toString(QStringLiteral("yyyy.MM.dd")) + u'_' + now.toString(QStringLiteral("HH.mm.ss"));
    // User and computer are added only as a pair; if either is missing, both are left out.
    if (!sUserLastName.isEmpty() && !sCmpu.isEmpty()) name += u'_' + sUserLastName + u'_' + sCmpu.toUpper();
    name += u'_' + sAction + QStringLiteral(".db");
    // A user or computer name is no path: the copy stays in the backup folder.
    name = sys::fileNamePart(name);
    try {
        // The snapshot is taken before writeFile is entered, so a database that cannot be read
        // leaves no backup file behind.
        vb::writeFile(backupFolder + u'/' + name, databaseBytes(dbFolder() + fnDB));
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("BackupDB: ") + e.description());
    }
}
