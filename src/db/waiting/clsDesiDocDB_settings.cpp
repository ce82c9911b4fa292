// Waits here: the document registry database: no window keeps per-computer settings in it.
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace {

// Used where a helper takes a table name. Several statements below spell SETTS out in their SQL,
// so a rename has to change both.
const QString kSetts = QStringLiteral("SETTS");

// SETTS columns that fill a field of the set when the field reads empty: column, member tested,
// member written.
struct DefaultColumn {
    const char* column;
    // Differs from the member written for NAIM, MATE and FIRM: the ForDB member decides whether
    // the default applies, while the plain member receives it.
    const char* tested;
    const char* written;
};
// LITE and ICUS are absent because AttribsGetByDefault treats them by rules of their own. The
// names are looked up as text at run time, so the compiler will not notice a misspelled member.
const DefaultColumn kDefaults[] = {
    {"PROJ", "aProj", "aProj"},      {"PERV", "aPerv", "aPerv"},      {"OBOZ", "aOboz", "aOboz"},
    {"ADDB", "aAddb", "aAddb"},      {"JOB7", "aJob7", "aJob7"},      {"JOB8", "aJob8", "aJob8"},
    {"JOB9", "aJob9", "aJob9"},      {"DESI", "aDesi", "aDesi"},      {"CHEC", "aChec", "aChec"},
    {"TCON", "aTcon", "aTcon"},      {"ADDF", "aAddf", "aAddf"},      {"NCON", "aNcon", "aNcon"},
    {"APPR", "aAppr", "aAppr"},      {"FAM7", "aFam7", "aFam7"},      {"FAM8", "aFam8", "aFam8"},
    {"FAM9", "aFam9", "aFam9"},      {"NAIM", "aNaimForDB", "aNaim"}, {"MATE", "aMateForDB", "aMate"},
    {"FIRM", "aFirmForDB", "aFirm"}, {"ATOP", "aAtop", "aAtop"},      {"ALIT", "aAlit", "aAlit"},
    {"ADOC", "aAdoc", "aAdoc"},
};

bool readsEmpty(const clsAttDoc& set, const char* member) {
    return set.memberGet(QLatin1String(member)).toString().isEmpty();
}

// LITE holds up to three letter cells joined by ":"; a non-empty part overwrites its cell.
void fillLetters(clsAttDoc& set, const QString& lite) {
    // An empty column leaves all three cells as they are.
    if (lite.isEmpty()) return;
    // Commas are dropped from each part and parts after the third are ignored. "A::B," sets aLit1
    // to "A", leaves aLit2 alone and sets aLit3 to "B". Unlike the other defaults, a letter
    // replaces a cell that is already filled.
    const QStringList parts = lite.split(u':');
    const char* cells[] = {"aLit1", "aLit2", "aLit3"};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const QString part = QString(parts[i]).remove(u',');
        if (!part.isEmpty()) set.memberLet(QLatin1String(cells[i]), part);
    }
}

} // namespace

// Fills the empty fields of the set from the computer's SETTS row. It manages the connection
// itself instead of using run, so an error reaches the caller after the connection has been ended.
void clsDesiDocDB::AttribsGetByDefault(clsAttDoc& oAD, const QString& sCmpu, bool bKvem089) {
    if (sCmpu.isEmpty()) return;
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return;
    try {
        const int count = RecordIsExist(kSetts, QStringLiteral("CMPU"), sCmpu);
        // A computer seen for the first time only gets its row, and the set stays unchanged. A
        // failed count (-1) or several rows for one computer change nothing at all.
        if (count == 0) {
            conn_->execute(QStringLiteral("INSERT INTO SETTS (CMPU) VALUES (?);"), {sCmpu});
        } else if (count == 1) {
            db::Rows q = conn_->query(QStringLiteral("SELECT * FROM SETTS WHERE CMPU=?;"), {sCmpu});
            if (q.next()) {
                // The columns are matched by name and not by position, so their order in SETTS
                // does not matter and those without a rule, such as CMPU, are passed over.
                for (int c = 0; c < q.columnCount(); ++c) {
                    const QString name = q.columnName(c);
                    const QString value = db::FieldValueText(q, c);
                    if (name == QLatin1String("LITE")) {
                        fillLetters(oAD, value);
                    } else if (name == QLatin1String("ICUS")) {
                        // An aIcus that is already filled wins over both sources. When it is
                        // empty, bKvem089 puts the fixed letter in place of the stored value.
                        if (readsEmpty(oAD, "aIcus"))
                            oAD.memberLet(QStringLiteral("aIcus"), bKvem089 ? QStringLiteral("В") : value);
                    } else {
                        for (const DefaultColumn& d : kDefaults)
                            if (name == QLatin1String(d.column) && readsEmpty(oAD, d.tested))
                                oAD.memberLet(QLatin1String(d.written), value);
                    }
                }
            }
        }
    } catch (...) {
        // Ends the connection on the error path as well, whatever the exception type, before
        // passing it on.
        ConnEnd(bConn);
        throw;
    }
    ConnEnd(bConn);
}

// Writes one default for a computer, creating its row if needed. Returns the number of rows
// updated, or -1 when the update was not reached.
int clsDesiDocDB::AttribSetByDefault(const QString& sFld, const QString& sVal, const QString& sCmpu) {
    int result = -1;
    // The message callback holds this by reference, so an error text shows the statement most
    // recently prepared when the failure happened.
    QString sql;
    run(
        [&sql](const QString& description) {
            return QStringLiteral("AttribSetByDefault: ") + description + vb::vbCrLf + QStringLiteral("sSQL = ") + sql;
        },
        Box::Program,
        [&] {
            conn_->transaction([&] {
                // First the number of rows found, then after an insert the number of rows added.
                // Either way 1 means that exactly one row is ready for the update; duplicates or a
                // failed count end the work.
                int n = RecordIsExist(kSetts, QStringLiteral("CMPU"), sCmpu);
                if (n == 0) {
                    sql = QStringLiteral("INSERT INTO SETTS (CMPU) VALUES (?);");
                    n = conn_->execute(sql, {sCmpu});
                }
                if (n != 1) return;
                sql = QStringLiteral("UPDATE SETTS SET ") + sFld + QStringLiteral("=? WHERE CMPU=?;");
                result = conn_->execute(QStringLiteral("UPDATE SETTS SET ") + db::columnName(*conn_, kSetts, sFld) +
                                            QStringLiteral("=? WHERE CMPU=?;"),
                                        {sVal, sCmpu});
            });
        });
    return result;
}

// Updates first and inserts a row only when that did not change exactly one, then repeats the
// update on the new row.
int clsDesiDocDB::SaveSettingDB(const QString& sFld, const QString& sVal, const QString& sCmpu) {
    int result = -1;
    const QString shown = QStringLiteral("UPDATE SETTS SET ") + sFld + QStringLiteral("=? WHERE CMPU=?;");
    run(
        [&shown](const QString& description) {
            return QStringLiteral("SaveSettingDB: ") + description + vb::vbCrLf + QStringLiteral("sSQL1 = ") + shown;
        },
        Box::Program,
        [&] {
            const QString update = QStringLiteral("UPDATE SETTS SET ") + db::columnName(*conn_, kSetts, sFld) +
                                   QStringLiteral("=? WHERE CMPU=?;");
            conn_->transaction([&] {
                // SQLite counts matched rows even if the value stays the same, so saving an
                // unchanged setting still gives 1 and does not lead to the insert.
                result = conn_->execute(update, {sVal, sCmpu});
                if (result == 1) return;
                result = conn_->execute(QStringLiteral("INSERT INTO SETTS (CMPU) VALUES (?);"), {sCmpu});
                if (result == 1) result = conn_->execute(update, {sVal, sCmpu});
            });
        });
    return result;
}

// Returns an empty string when the computer has no row or the query fails, so a caller cannot tell
// these from a setting stored as empty text.
QString clsDesiDocDB::GetSettingDB(const QString& sFld, const QString& sCmpu) {
    QString value;
    const QString shown = QStringLiteral("SELECT ") + sFld + QStringLiteral(" FROM SETTS WHERE CMPU=?;");
    run(
        [&shown](const QString& description) {
            return QStringLiteral("GetSettingDB: ") + description + vb::vbCrLf + QStringLiteral("sSQL = ") + shown;
        },
        Box::Program,
        [&] {
            db::Rows q = conn_->query(QStringLiteral("SELECT ") + db::columnName(*conn_, kSetts, sFld) +
                                          QStringLiteral(" FROM SETTS WHERE CMPU=?;"),
                                      {sCmpu});
            if (q.next()) value = db::FieldValueText(q, 0);
        });
    return value;
}
