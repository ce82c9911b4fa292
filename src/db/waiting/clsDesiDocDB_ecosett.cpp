// Waits here: the document registry database: no window keeps the change notices' settings.
#include "core/Start.h"
#include "db/DbNames.h"
#include "db/clsDesiDocDB.h"
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

// The setting as VB's CBool reads it: a number is true unless 0; NULL or other text fails.
bool settingFlag(const db::Rows& q) {
    // The caller must have moved to a row first. A missing row is the caller's case and gives
    // false there; a row whose field is NULL is an error here.
    if (q.isNull(0)) throw vb::Error(vb::errTypeMismatch, QStringLiteral("Недопустимое использование Null"));
    const QString text = db::FieldValueText(q, 0);
    // Numbers are tested before words, so "-1" and "1" are true and "0" is false. "true" is
    // accepted in any case, and a text such as "yes" throws.
    if (vb::IsNumeric(text)) return vb::Val(text) != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    throw vb::Error(vb::errTypeMismatch, QStringLiteral("Несоответствие типа: ") + text);
}

// A change-notice code read from its row; a NULL code fails as the conversion to text would.
QString ecoCode(const db::Rows& q) {
    // The column is found by name because the two callers select it at different positions: first
    // in ECO_CodeByProduct, second in ECO_EcoCodeByProd.
    const int column = db::fieldIndex(q, QStringLiteral("ECO_CODE"));
    if (q.isNull(column)) throw vb::Error(vb::errTypeMismatch, QStringLiteral("Недопустимое использование Null"));
    return db::FieldValueText(q, column);
}

// The ECO_SETT field of the user's row, or of the common row for no user; the statement is kept
// for the error box.
db::Rows ecoSettRow(db::DbConnection& conn, const QString& sFld, const QString& sUser, QString& sql) {
    // sql is filled before the query runs, so a failing query can still be shown in the error box.
    // The field name cannot be a bound value and is put into the text through db::columnName,
    // while the user's name is bound.
    sql = QStringLiteral("SELECT ") + db::columnName(conn, QStringLiteral("ECO_SETT"), sFld) +
          QStringLiteral(" FROM ECO_SETT WHERE ") +
          (sUser.isEmpty() ? QStringLiteral("SETT_ID=1;") : QStringLiteral("USR=?;"));
    // The common row's statement has no placeholder, so it must get an empty list of values.
    return conn.query(sql, sUser.isEmpty() ? QVariantList() : QVariantList{sUser});
}

} // namespace

// Returns the setting as text, or an empty string when the row does not exist. A user without a
// row does not fall back to the common row: the choice between the two depends only on sUser being
// empty.
QString clsDesiDocDB::ECO_GetValEcoSett(const QString& sFld, const QString& sUser) {
    QString value;
    QString sql;
    // The first argument builds the error text. It holds sql by reference, because the statement
    // is still empty at this point and is filled only inside the body.
    run(
        [&sql](const QString& description) {
            return QStringLiteral("sSQL = ") + sql + vb::vbCrLf + vb::vbCrLf + QStringLiteral("ECO_GetValEcoSett: ") +
                   description;
        },
        Box::Program,
        [&] {
            db::Rows q = ecoSettRow(*conn_, sFld, sUser, sql);
            if (q.next()) value = db::FieldValueText(q, 0);
        });
    return value;
}

// Reads the same field as ECO_GetValEcoSett, but as a flag. false is returned both for a stored
// false and for a row that does not exist.
bool clsDesiDocDB::ECO_bGetValEcoSett(const QString& sFld, const QString& sUser) {
    bool value = false;
    QString sql;
    run(
        [&sql](const QString& description) {
            return QStringLiteral("ECO_bGetValEcoSett: ") + description + vb::vbCrLf + QStringLiteral("sSQL =") + sql;
        },
        Box::Program,
        [&] {
            db::Rows q = ecoSettRow(*conn_, sFld, sUser, sql);
            // A field that is NULL or not a flag makes settingFlag throw, and value then keeps its
            // false.
            if (q.next()) value = settingFlag(q);
        });
    return value;
}

// Returns the notice code of a product and sets the two numbering flags. An empty product returns
// at once and leaves both flags as the caller had them.
QString clsDesiDocDB::ECO_CodeByProduct(const QString& sProd, bool& bIndeoNumbPI, bool& bIndeoNumbPR) {
    QString code;
    if (sProd.isEmpty()) return code;
    run(QStringLiteral("ECO_CodeByProduct: "), Box::Program, [&] {
        {
            // The block ends this result before the flags are queried.
            db::Rows q = conn_->query(QStringLiteral("SELECT ECO_CODE FROM PRODS WHERE PROD=?;"), {sProd});
            if (q.next()) code = ecoCode(q);
        }
        // The numbering flags belong to the program's document database, whatever object asks.
        if (!Start::oDesiDocDB)
            throw vb::Error(vb::errObjectRequired, QStringLiteral("Не задан объект базы данных документов"));
        // The empty user selects the common row of ECO_SETT. The flags are set even when the
        // product has no row, but not when its code is NULL, because ecoCode throws before this
        // point.
        bIndeoNumbPI = Start::oDesiDocDB->ECO_bGetValEcoSett(QStringLiteral("B_INDEP_NUMB_PI"), {});
        bIndeoNumbPR = Start::oDesiDocDB->ECO_bGetValEcoSett(QStringLiteral("B_INDEP_NUMB_PR"), {});
    });
    return code;
}

// The same lookup as in ECO_CodeByProduct, without the flags. An unknown product gives an empty
// string, while a known one with a NULL code is an error.
QString clsDesiDocDB::ECO_EcoCodeByProd(const QString& sProd) {
    QString code;
    if (sProd.isEmpty()) return code;
    run(QStringLiteral("ECO_EcoCodeByProd: "), Box::Program, [&] {
        db::Rows q = conn_->query(QStringLiteral("SELECT PROD, ECO_CODE FROM PRODS WHERE PROD=?;"), {sProd});
        if (q.next()) code = ecoCode(q);
    });
    return code;
}

QString clsDesiDocDB::ECO_ProductByProject(const QString& sProj) {
    QString product;
    if (sProj.isEmpty()) return product;
    run(QStringLiteral("ECO_ProductByProject: "), Box::Program, [&] {
        // NULL and empty PRODS are filtered out in the query, so a project without products gives
        // no row and the result stays empty.
        db::Rows q = conn_->query(QStringLiteral("SELECT PROJ, PRODS FROM PROJS WHERE PROJ=? AND PRODS IS NOT NULL AND "
                                                 "LENGTH(PRODS)>0;"),
                                  {sProj});
        if (q.next()) product = db::FieldValueText(q, 1);
    });
    return product;
}

void clsDesiDocDB::LiteFromDB(clsAttDoc& oAD, const QString& sPj) {
    run(QStringLiteral("LiteFromDB:\r\r"), Box::Program, [&] {
        // Both fields are cleared before the query, so a project without a matching row does not
        // keep the values of the one read before.
        oAD.LiteProj.clear();
        oAD.AlitProj.clear();
        // The name is put in upper case before it is compared, and only a row with the status
        // 'rev' is used.
        db::Rows q = conn_->query(QStringLiteral("SELECT LITE, ALIT FROM PROJS WHERE PROJ = ? AND STATUS = 'rev';"),
                                  {sPj.toUpper()});
        if (!q.next()) return;
        oAD.LiteProj = db::FieldValueText(q, 0);
        oAD.AlitProj = db::FieldValueText(q, 1);
    });
}
