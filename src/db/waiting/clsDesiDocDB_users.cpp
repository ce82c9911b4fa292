// Waits here: the document registry database: no window keeps logins or messages.
#include "core/Start.h"
#include "db/DbAudit.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// One constant serves the table check, the column checks and the column name lookups, while the
// SQL texts below spell the table name out themselves.
const QString kUsers = QStringLiteral("USERS");

// The text with every occurrence of `from` (letter case ignored) replaced by `to`.
QString replacedNoCase(const QString& text, const QString& from, const QString& to) {
    // An empty `from` has to be caught here, because QString::replace would otherwise insert `to`
    // around every character. The replacement works on a copy, since it changes the string in
    // place.
    return from.isEmpty() ? text : QString(text).replace(from, to, Qt::CaseInsensitive);
}

// Empty items never match, so the single empty entry that AdminsFromDB returns for "nobody" cannot
// mark a login as administrator.
bool containsNoCase(const QStringList& list, const QString& text) {
    for (const QString& item : list)
        if (!item.isEmpty() && item.compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The first row of the login table whose column `key` equals the trimmed text, letter case
// ignored; -1 when none does or the table was never read.
int rowOf(const TextArray2D& table, int key, const QString& text) {
    // The first index of the table is the column and the second the row, so this bound tells
    // whether column `key` exists at all.
    if (table.UBound(1) < key) return -1;
    // Only the searched text is trimmed; a stored value with blanks at its ends is not found.
    const QString trimmed = vb::Trim(text);
    for (int r = table.LBound(2); r <= table.UBound(2); ++r)
        if (table(key, r).compare(trimmed, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

} // namespace

QStringList clsDesiDocDB::ExtractWorkers() {
    QStringList workers;
    run(QStringLiteral("ExtractWorkers: "), Box::Warning, [&] {
        // This return leaves only the lambda, so a database without the table or either column
        // still gives the one-entry list built below.
        if (!TableIsExist(kUsers) || !ColumnIsExist(kUsers, QStringLiteral("LAST_NAME"), {}) ||
            !ColumnIsExist(kUsers, QStringLiteral("WORKER"), {}))
            return;
        db::Rows q =
            conn_->query(QStringLiteral("SELECT DISTINCT LAST_NAME FROM USERS WHERE (WORKER<>0) ORDER BY LAST_NAME;"));
        while (q.next()) {
            const QString name = db::FieldValueText(q, 0);
            if (!name.isEmpty()) workers << name;
        }
    });
    // Callers can rely on a first element: "no workers" is a list holding one empty string, not an
    // empty list.
    if (workers.isEmpty()) workers << QString();
    return workers;
}

QStringList clsDesiDocDB::AdminsFromDB(const QString& sAdminField) {
    QStringList admins;
    if (!sAdminField.isEmpty())
        run(QStringLiteral("AdminsFromDB:") + vb::vbCrLf, Box::Program, [&] {
            // A column name cannot be bound as a parameter, so it goes into the text by way of
            // db::columnName.
            db::Rows q =
                conn_->query(QStringLiteral("SELECT LOGIN FROM USERS WHERE ") +
                             db::columnName(*conn_, kUsers, sAdminField) + QStringLiteral("<>0 ORDER BY LOGIN;"));
            while (q.next())
                admins << db::FieldValueText(q, 0);
        });
    if (admins.isEmpty()) admins << QString();
    return admins;
}

// Replaces the whole set of administrators for one flag column. With logins ANNA and BORIS stored
// and {anna, VERA} passed, ANNA gets 1, BORIS gets 0 and VERA is added with 1. An empty list
// clears the flag of every login read.
QStringList clsDesiDocDB::AdminsToDB(const QStringList& arrAdmins, const QString& sAdminField, const QString& sCmpu,
                                     const QString& sUser) {
    QStringList result;
    const Run outcome = run(QStringLiteral("AdminsToDB: "), Box::Warning, [&] {
        const QString flag = db::columnName(*conn_, kUsers, sAdminField);
        // The flags of every login and the new administrators change together.
        conn_->transaction([&] {
            // This list decides both steps: logins in it are updated, and administrators absent
            // from it are inserted.
            const QStringList logins = ExtractFromField(kUsers, QStringLiteral("LOGIN"), {}, {}, {}, false);
            const QString now = db::auditStamp();
            for (const QString& login : logins)
                conn_->execute(QStringLiteral("UPDATE USERS SET ") + flag +
                                   QStringLiteral("=?, CMPU=?, USR=?, NOW=? WHERE LOGIN=?;"),
                               {containsNoCase(arrAdmins, login) ? 1 : 0, sCmpu, sUser, now, login});
            for (const QString& admin : arrAdmins)
                if (!admin.isEmpty() && !containsNoCase(logins, admin))
                    conn_->execute(QStringLiteral("INSERT INTO USERS (LOGIN, ") + flag +
                                       QStringLiteral(", CMPU, USR, NOW) VALUES (?,1,?,?,?);"),
                                   {admin, sCmpu, sUser, now});
        });
        // Read back after the transaction, so the caller gets the stored logins in LOGIN order
        // rather than its own list.
        result = AdminsFromDB(sAdminField);
    });
    // An empty list means the run did not complete, while one empty string means that no
    // administrator is set.
    return outcome == Run::Done ? result : QStringList();
}

int clsDesiDocDB::AppMessageToDB(const QString& sAppName, const QString& sAppMess, const QString& sCmpu,
                                 const QString& sUser) {
    int count = 0;
    run(QStringLiteral("AppMessageToDB: "), Box::Warning, [&] {
        count = conn_->execute(QStringLiteral("INSERT INTO APP_MESS (APP, MESS, CMPU, USR, NOW) VALUES (?,?,?,?,?);"),
                               {sAppName, sAppMess, sCmpu, sUser, db::auditStamp()});
    });
    return count;
}

// The message text is ignored: every message of this application and user is deleted.
int clsDesiDocDB::AppMessageDelDB(const QString& sAppName, const QString&, const QString& sUser) {
    int count = 0;
    run(QStringLiteral("AppMessageDelDB: "), Box::Warning, [&] {
        count = conn_->execute(QStringLiteral("DELETE FROM APP_MESS WHERE APP=? AND USR=?;"), {sAppName, sUser});
    });
    return count;
}

TextArray2D clsDesiDocDB::LoginAndSurname() {
    // Reset before the query, so a failed load leaves one row here instead of the names from an
    // earlier load. LoginToSurname and SurnameToLogin search this table and find names only after
    // a load.
    arrLogins_ = TextArray2D(0, 2, 0, 0);
    QList<QStringList> rows;
    const Run outcome = run(QStringLiteral("LoginAndSurname: "), Box::Program, [&] {
        db::Rows q =
            conn_->query(QStringLiteral("SELECT DISTINCT LOGIN, LAST_NAME, DEPARTMENT FROM USERS WHERE LOGIN IS "
                                        "NOT NULL ORDER BY LOGIN;"));
        while (q.next())
            rows << QStringList{db::FieldValueText(q, 0), db::FieldValueText(q, 1), db::FieldValueText(q, 2)};
    });
    if (!rows.isEmpty()) {
        // Bounds are inclusive: five rows give row indexes 0 to 4. Columns are 0 login, 1 surname,
        // 2 department.
        arrLogins_ = TextArray2D(0, 2, 0, int(rows.size()) - 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                arrLogins_(c, r) = rows[r][c];
    }
    // Rows collected before a run broke off stay in arrLogins_ for the lookups, although the
    // caller gets an empty table.
    if (outcome != Run::Done || rows.isEmpty()) return {};
    return arrLogins_;
}

// For an unknown login the text comes back unchanged and sGroupName keeps the caller's value, so
// set it beforehand.
QString clsDesiDocDB::LoginToSurname(const QString& sLogin, QString& sGroupName) const {
    const int r = rowOf(arrLogins_, 0, sLogin);
    if (r < 0) return sLogin;
    sGroupName = vb::Trim(arrLogins_(2, r));
    // Replacing inside the original text keeps its outer blanks: with login IVANOV and surname
    // Petrov, " ivanov " becomes " Petrov ".
    return replacedNoCase(sLogin, arrLogins_(0, r), arrLogins_(1, r));
}

QString clsDesiDocDB::SurnameToLogin(const QString& sSurname) const {
    // When several logins share a surname, the first in LOGIN order wins, because the table was
    // loaded in that order.
    const int r = rowOf(arrLogins_, 1, sSurname);
    if (r < 0) return sSurname;
    return replacedNoCase(sSurname, arrLogins_(1, r), arrLogins_(0, r));
}
