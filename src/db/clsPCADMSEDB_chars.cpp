#include "db/DbAudit.h"
#include "db/DbSchema.h"
#include "db/clsPCADMSEDB.h"

#include "platform/vb/VbString.h"

QString clsPCADMSEDB::ByChar(const QString& sFld, const QString& sChar) {
    QString values;
    run(false, QStringLiteral("ByChar: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT ") + db::checkedColumn(QStringLiteral("PCBCHARS"), sFld) +
               QStringLiteral(" FROM PCBCHARS WHERE CHR=?;");
        db::Rows q = conn().query(sSQL, {sChar});
        if (q.next()) values = db::FieldValueText(q, 0);
    });
    return values;
}

QString clsPCADMSEDB::KindByChar(const QString& sChar) {
    if (sChar.isEmpty()) return {};
    // The list is one title a line; the first is the kind the letter code stands for.
    const QString titles = ByChar(QStringLiteral("TIT"), sChar);
    return titles.section(u'\n', 0, 0).remove(u'\r').trimmed();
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
