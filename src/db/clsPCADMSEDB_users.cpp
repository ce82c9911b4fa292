/*
 * Reads and writes the administrator flag of the logins in USERS. AdminsToDB sets the flag on the
 * stored logins, adds the unknown ones and then calls AdminsFromDB, so its caller gets what the
 * table holds and not an echo of the request.
 */
#include "db/DbAudit.h"
#include "db/clsPCADMSEDB.h"

#include "platform/vb/VbString.h"

QStringList clsPCADMSEDB::AdminsFromDB() {
    QStringList admins;
    const Run outcome = run(false, QStringLiteral("AdminsFromDB: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT LOGIN FROM USERS WHERE (ZELT_ADMIN<>0) ORDER BY LOGIN;");
        db::Rows q = conn().query(sSQL);
        const int login = db::fieldIndex(q, QStringLiteral("LOGIN"));
        while (q.next())
            admins << db::FieldValueText(q, login);
    });
    // The two empty outcomes differ: a failed read gives an empty list, while a table without
    // administrators gives a list with one empty string.
    if (outcome == Run::Failed) return {};
    if (admins.isEmpty()) admins << QString();
    return admins;
}

QStringList clsPCADMSEDB::AdminsToDB(const QStringList& arrAdmins, const QString& sCmpu, const QString& sUser) {
    QStringList stored;
    run(false, QStringLiteral("AdminsToDB: "), [&](QString& sSQL) {
        const QStringList logins = ExtractFromField(QStringLiteral("USERS"), QStringLiteral("LOGIN"), {}, {}, false);
        // Half a stored list could leave the program without any administrator.
        conn().transaction([&] {
            // Every stored login is written, so leaving someone out of arrAdmins withdraws the
            // flag. With logins a and b stored and {"B", "c"} passed, a gets 0, b gets 1 and c is
            // inserted below.
            for (const QString& login : logins) {
                const bool admin = std::any_of(arrAdmins.cbegin(), arrAdmins.cend(), [&](const QString& a) {
                    // The comparison ignores case, here and in the search below, so another
                    // spelling of a login does not create a second user.
                    return vb::Equal(a, login, vb::Compare::Text);
                });
                sSQL = QStringLiteral("UPDATE USERS SET ZELT_ADMIN=?, CMPU=?, USR=?, NOW=? WHERE LOGIN=?;");
                conn().execute(sSQL, {admin ? 1 : 0, sCmpu, sUser, db::auditNow(), login});
            }
            for (const QString& admin : arrAdmins) {
                const bool known = std::any_of(logins.cbegin(), logins.cend(), [&](const QString& login) {
                    return vb::Equal(admin, login, vb::Compare::Text);
                });
                // The empty entry that AdminsFromDB returns for "no administrators" may come back
                // in arrAdmins and must not become a login.
                if (admin.isEmpty() || known) continue;
                sSQL = QStringLiteral("INSERT INTO USERS (LOGIN, ZELT_ADMIN, CMPU, USR, NOW) VALUES (?,1,?,?,?);");
                conn().execute(sSQL, {admin, sCmpu, sUser, db::auditNow()});
            }
        });
        // Reached once the transaction has gone through; if it throws, stored stays empty, just as
        // after a failed read.
        stored = AdminsFromDB();
    });
    return stored;
}
