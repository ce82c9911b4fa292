#include "db/DbAudit.h"
#include "db/DbFileAccess.h"
#include "db/DbSchema.h"
#include "db/LetterTables.h"
#include "db/clsPCADMSEDB.h"

#include "core/Start.h"
#include "platform/vb/VbString.h"

QString clsPCADMSEDB::ByChar(const QString& sFld, const QString& sChar, const QString& sTbl) {
    QString values;
    run(false, QStringLiteral("ByChar: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT ") + db::checkedColumn(sTbl, sFld) + QStringLiteral(" FROM ") +
               db::checkedTable(sTbl) + QStringLiteral(" WHERE ") + db::checkedColumn(sTbl, QStringLiteral("CHR")) +
               QStringLiteral("=?;");
        db::Rows q = conn().query(sSQL, {sChar});
        if (q.next()) values = db::FieldValueText(q, 0);
    });
    return values;
}

namespace {

// A list text of the tables, one entry a line.
QStringList listLines(const QString& text) {
    QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

clsPCADMSEDB::LetterKinds clsPCADMSEDB::KindsByChar(const QString& sChar) {
    LetterKinds kinds;
    if (sChar.isEmpty()) return kinds;
    const QString titles = ByChar(QStringLiteral("TIT"), sChar);
    kinds.eskd = listLines(titles);
    kinds.eskd.removeAll(QString());
    if (!kinds.eskd.isEmpty()) {
        const auto seeded = db::seededTitles().constFind(sChar.toUpper());
        kinds.byUser = seeded == db::seededTitles().cend() || listLines(*seeded) != listLines(titles);
    }
    run(false, QStringLiteral("KindsByChar: "), [&](QString& sSQL) {
        // A database the user may only read keeps the tables it was made with.
        if (!hasForeignChars_) {
            sSQL = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'FOREIGNCHARS';");
            hasForeignChars_ = conn().query(sSQL).next();
        }
        if (!*hasForeignChars_) return;
        sSQL = QStringLiteral("SELECT TIT, ESKD FROM FOREIGNCHARS WHERE CHR=?;");
        db::Rows q = conn().query(sSQL, {sChar});
        if (!q.next()) return;
        kinds.foreign = listLines(db::FieldValueText(q, 0));
        const QStringList eskd = listLines(db::FieldValueText(q, 1));
        for (qsizetype i = 0; i < kinds.foreign.size(); ++i)
            kinds.foreignEskd << eskd.value(i);
    });
    return kinds;
}

QString clsPCADMSEDB::KindByChar(const QString& sChar) {
    const LetterKinds kinds = KindsByChar(sChar);
    const QString foreign =
        !kinds.foreign.isEmpty() && !kinds.foreignEskd.front().isEmpty() ? kinds.foreign.front() : QString();
    const QString eskd = kinds.eskd.value(0);
    if (kinds.byUser || foreign.isEmpty()) return eskd;
    return Start::bRefDesByGOST && !eskd.isEmpty() ? eskd : foreign;
}

void clsPCADMSEDB::LetterTablesUpToDate() {
    bool bConn = false;
    QString fnDB, ffnDB;
    if (!ConnIsExist(bConn, fnDB, ffnDB, false)) return;
    const bool writable = db::databaseWritable(ffnDB.isEmpty() ? Start::ffnDB : ffnDB);
    ConnEnd(bConn, false);
    if (!writable) return;
    run(false, QStringLiteral("LetterTablesUpToDate: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("PRAGMA user_version;");
        db::UpgradeLetterTables(conn());
    });
    hasForeignChars_.reset();
}

int clsPCADMSEDB::AttrListUpdate(const QString& sTbl, const QString& sChar, const QString& sAttrField,
                                 const QString& sAttrValue, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("AttrListUpdate: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("UPDATE ") + db::checkedTable(sTbl) + QStringLiteral(" SET ") +
               db::checkedColumn(sTbl, sAttrField) + QStringLiteral(" = ?, CMPU = ?, USR = ?, NOW = ? WHERE ") +
               db::checkedColumn(sTbl, QStringLiteral("CHR")) + QStringLiteral(" = ?;");
        result = conn().execute(sSQL, {sAttrValue, sCmpu, sUser, db::auditNow(), sChar});
    });
    return result;
}

void clsPCADMSEDB::InOneTransaction(const std::function<void()>& body) {
    if (!conn_) {
        body();
        return;
    }
    // The transaction's own start and end are statements too: a lock another program holds is
    // said as any refused write is, and the connection is closed by the operation that opened it.
    run(false, QStringLiteral("InOneTransaction: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("BEGIN IMMEDIATE;");
        conn().transaction(body);
    });
}

int clsPCADMSEDB::RecordIsInsert(const QString& sTbl, const QString& sFld, const QString& sVal, const QString& sCmpu,
                                 const QString& sUser) {
    int result = -1;
    run(false, QStringLiteral("RecordIsInsert: "), [&](QString& sSQL) {
        if (RecordsCount(sTbl, sFld, sVal) > 0) return;
        sSQL = QStringLiteral("INSERT INTO ") + db::checkedTable(sTbl) + QStringLiteral(" (") +
               db::checkedColumn(sTbl, sFld) + QStringLiteral(", CMPU, USR, NOW) VALUES (?,?,?,?);");
        result = conn().execute(sSQL, {sVal, sCmpu, sUser, db::auditNow()});
    });
    return result;
}

int clsPCADMSEDB::TypeAdd(const QString& sType, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    if (sType.isEmpty()) return result;
    run(false, QStringLiteral("TypeAdd: "), [&](QString& sSQL) {
        if (RecordsCount(QStringLiteral("PCBTYPES"), QStringLiteral("TYP"), sType) > 0) return;
        const int underscore = vb::InStr(sType, QStringLiteral("_"));
        const QString type1 = underscore > 0 ? vb::Left(sType, underscore - 1) : sType;
        sSQL = QStringLiteral("INSERT INTO PCBTYPES (TYP, TYP1, CMPU, USR, NOW) VALUES (?,?,?,?,?);");
        result = conn().execute(sSQL, {sType, type1, sCmpu, sUser, db::auditNow()});
    });
    return result;
}

QString clsPCADMSEDB::TitleByType(const QString& sType) const {
    for (const auto& [title, type] : arrTitleByType_)
        if (type == sType) return title;
    return {};
}
