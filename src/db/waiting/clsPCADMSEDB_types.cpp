// Waits here: component types and card property names to the database: no window calls them.
#include "core/Start.h"
#include "db/DbAudit.h"
#include "db/DbSchema.h"
#include "db/clsPCADMSEDB.h"
#include "platform/error/VbError.h"

namespace {

// Writes one column of a type's row, adding the row when the type has none; both statements are
// one change.
int typeColumnToDB(db::DbConnection& c, QString& sSQL, const QString& column, const QString& sType,
                   const QString& value, const QString& sCmpu, const QString& sUser) {
    // Stays -1 unless a statement completes, which lets callers tell a failure from a count of 0.
    int result = -1;
    c.transaction([&] {
        const QString now = db::auditNow();
        // sSQL is the caller's string and is set before each execute, so it holds the statement
        // being run if that one fails. `column` is spliced in as it stands, so pass only fixed
        // column names.
        sSQL =
            QStringLiteral("UPDATE PCBTYPES SET ") + column + QStringLiteral("=?, CMPU=?, USR=?, NOW=? WHERE TYP=?;");
        result = c.execute(sSQL, {value, sCmpu, sUser, now, sType});
        // A positive count means the type already had a row; returning ends the transaction's work
        // without the insert.
        if (result > 0) return;
        // Drops the 0 left by the update, so that a failing insert does not look like a completed
        // one.
        result = -1;
        sSQL = QStringLiteral("INSERT INTO PCBTYPES (TYP, ") + column +
               QStringLiteral(", CMPU, USR, NOW) VALUES (?, ?, ?, ?, ?);");
        result = c.execute(sSQL, {sType, value, sCmpu, sUser, now});
    });
    return result;
}

} // namespace

int clsPCADMSEDB::Type1ToDB(const QString& sType, const QString& sType1, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    run(true, QStringLiteral("Type1ToDB: "), [&](QString& sSQL) {
        result = typeColumnToDB(conn(), sSQL, QStringLiteral("TYP1"), sType, sType1, sCmpu, sUser);
        // The map is reloaded only after a row was written. The result is already set by then, so
        // the reload does not alter it.
        if (result > 0) ArrayType1ByTypeUpdate();
    });
    return result;
}

int clsPCADMSEDB::TitleToDB(const QString& sType, const QString& sTitle, const QString& sCmpu, const QString& sUser) {
    int result = -1;
    run(true, QStringLiteral("TitleToDB: "), [&](QString& sSQL) {
        result = typeColumnToDB(conn(), sSQL, QStringLiteral("TIT"), sType, sTitle, sCmpu, sUser);
        ArrayTitleByTypeUpdate();
    });
    return result;
}

void clsPCADMSEDB::ArrayType1ByTypeUpdate() {
    run(true, QStringLiteral("ArrayType1ByTypeUpdate: "), [&](QString& sSQL) {
        // Rows whose two values are equal are left out because Type1ByType falls back to the type
        // itself; a NULL TYP1 fails the comparison and is skipped too.
        sSQL = QStringLiteral("SELECT TYP, TYP1 FROM PCBTYPES WHERE TYP<>TYP1;");
        db::Rows q = conn().query(sSQL);
        // Cleared only after the query has been made, so a query that throws leaves the previous
        // map in place.
        arrType1ByType_.clear();
        bool any = false;
        while (q.next()) {
            any = true;
            const QString type = db::FieldValueText(q, 0);
            // The first row of a repeated type wins; a plain insert would let a later row
            // overwrite it.
            if (!arrType1ByType_.contains(type)) arrType1ByType_.insert(type, db::FieldValueText(q, 1));
        }
        // A load without rows leaves the one empty row.
        if (!any) arrType1ByType_.insert(QString(), QString());
    });
}

void clsPCADMSEDB::ArrayTitleByTypeUpdate() {
    run(true, QStringLiteral("ArrayTitleByTypeUpdate: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT TYP, TIT FROM PCBTYPES WHERE LENGTH(TYP)>0 AND LENGTH(TIT)>0 AND TYP IS NOT NULL "
                              "AND TIT IS NOT NULL;");
        db::Rows q = conn().query(sSQL);
        arrTitleByType_.clear();
        // Pairs are stored title first, type second, the reverse of the SELECT order. Types
        // sharing a title each keep their own pair.
        while (q.next())
            arrTitleByType_.append({db::FieldValueText(q, 1), db::FieldValueText(q, 0)});
        if (arrTitleByType_.isEmpty()) arrTitleByType_.append({QString(), QString()});
    });
}

QString clsPCADMSEDB::Type1ByType(const QString& sType) const {
    // With only R1 mapped to RES, "R1" gives "RES" and "C1" gives "C1".
    return arrType1ByType_.value(sType, sType);
}

// Sets one numbered property column of a card. The last two arguments are unused, so no computer
// or user is recorded.
int clsPCADMSEDB::PropNameUpdate(const QString& sCardNumb, const QString& sPropNumb, const QString& sPropName,
                                 const QString&, const QString&) {
    int result = -1;
    run(true, QStringLiteral("PropNameUpdate: "), [&](QString& sSQL) {
        // Only the 31 property columns take a name.
        bool number = false;
        const int property = sPropNumb.toInt(&number);
        // Converting the number back to text admits only its plain spelling: "7" passes, while
        // "07", "+7", " 7" and "32" are refused. The throw comes before any SQL is built, and the
        // result stays -1.
        if (!number || property < 1 || property > 31 || QString::number(property) != sPropNumb)
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимое имя столбца: ") + sPropNumb);
        sSQL = QStringLiteral("UPDATE CARDS SET ") + db::checkedColumn(QStringLiteral("CARDS"), sPropNumb) +
               QStringLiteral("=? WHERE CARD_NUMB=?;");
        result = conn().execute(sSQL, {sPropName, sCardNumb});
    });
    return result;
}

QString clsPCADMSEDB::AttrColumnByName(const QString& name) {
    // These two fixed names are matched before the configurable display names, so they win over an
    // attribute displayed under the same name.
    if (name == QLatin1String("Type")) return QStringLiteral("TYP");
    if (name == QLatin1String("Value")) return QStringLiteral("VLU");
    // Display names in the order that decides between attributes sharing one.
    const std::pair<int, const char*> columns[] = {{0, "TIT"}, {6, "TYP1"}, {1, "STY"}, {2, "ADI"},
                                                   {3, "DCU"}, {4, "NTE"},  {7, "SUP"}, {8, "COD"}};
    // The first match decides: if attributes 6 and 1 had the same display name, the answer would
    // be TYP1, not STY. Reordering the list changes that outcome.
    for (const auto& [attribute, column] : columns)
        if (name == Start::arrAttrNames[attribute][1]) return QString::fromLatin1(column);
    // An empty result means the name has no column, so check for it before building SQL.
    return {};
}
