#include "db/clsPCADMSEDB.h"

#include "core/Start.h"
#include "db/DbFileSearch.h"
#include "db/DbSchema.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString customerFile() {
    if (Start::bKvem045) return QStringLiteral("DATABASE_KVEM_045.db");
    if (Start::bKvem089) return QStringLiteral("DATABASE_KVEM_089.db");
    return {};
}

} // namespace

clsPCADMSEDB::clsPCADMSEDB() {
    FillingArrayForMask();
}

void clsPCADMSEDB::ThisAppPath(const QString& path) {
    appPath_ = path;
}

bool clsPCADMSEDB::ADODB_ConnectedODBC(const QString& sAppPath, QString& fnDB, QString& ffnDB) {
    fnDB.clear();
    ffnDB.clear();
    const db::DbFileFound found = db::searchDbFile(sAppPath, customerFile());
    if (found.path.isEmpty()) return false;
    fnDB = found.name;
    ffnDB = found.path;
    auto connection = std::make_unique<db::DbConnection>();
    try {
        connection->open(ffnDB);
    } catch (const vb::Error&) {
        // The caller reports a database it cannot open.
        return false;
    }
    conn_ = std::move(connection);
    return true;
}

bool clsPCADMSEDB::ConnIsExist(bool& bConn, QString& fnDB, QString& ffnDB, bool bFrmMainShow) {
    bConn = false;
    if (conn_) return true;
    bConn = ADODB_ConnectedODBC(appPath_, fnDB, ffnDB);
    if (bFrmMainShow && dbPanel) {
        dbPanel(bConn, ffnDB);
        QCoreApplication::processEvents();
    }
    return bConn;
}

void clsPCADMSEDB::ConnEnd(bool& bConn, bool bFrmMainShow) {
    if (!bConn) return;
    conn_.reset();
    bConn = false;
    if (bFrmMainShow && dbPanel) {
        dbPanel(false, std::nullopt);
        QCoreApplication::processEvents();
    }
}

QString clsPCADMSEDB::standardMessage(const QString& member, const QString& description, const QString& sql) {
    return member + description + vb::vbCrLf + vb::vbCrLf + QStringLiteral("sSQL = ") + sql;
}

clsPCADMSEDB::Run clsPCADMSEDB::run(bool bFrmMainShow, const QString& member,
                                    const std::function<void(QString& sSQL)>& body, Message message) {
    bool bConn = false;
    QString fnDB;
    QString ffnDB;
    if (!ConnIsExist(bConn, fnDB, ffnDB, bFrmMainShow)) return Run::NoConnection;
    QString sSQL;
    try {
        body(sSQL);
    } catch (const vb::Error& e) {
        ConnEnd(bConn, bFrmMainShow);
        // Said in the user's words too: what was not done, in which file, and the engine's reason.
        const bool writing = !sSQL.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) && !sSQL.isEmpty();
        const auto* engine = dynamic_cast<const db::EngineError*>(&e);
        const QString plain = (writing ? QStringLiteral("Изменения не записаны в базу данных %1: %2.")
                                       : QStringLiteral("Данные не прочитаны из базы данных %1: %2."))
                                  .arg(QDir::toNativeSeparators(Start::ffnDB),
                                       engine ? db::engineErrorText(engine->code()) : e.description());
        Start::ShowDatabaseError(message(member, e.description(), sSQL), plain, writing);
        return Run::Failed;
    }
    ConnEnd(bConn, bFrmMainShow);
    return Run::Done;
}

int clsPCADMSEDB::RecordsCount(const QString& sTbl, const QString& fld1, const QString& vlu1, const QString& fld2,
                               const QString& vlu2, const QString& fld3, const QString& vlu3) {
    int count = -1;
    run(false, QStringLiteral("RcordsCount: "), [&](QString& sSQL) {
        sSQL = QStringLiteral("SELECT COUNT (*) FROM ") + db::checkedTable(sTbl) + QStringLiteral(" WHERE ") +
               db::checkedColumn(sTbl, fld1) + QStringLiteral("=?");
        QVariantList values{vlu1};
        for (const auto& [fld, vlu] : {std::pair{fld2, vlu2}, std::pair{fld3, vlu3}}) {
            if (fld.isEmpty()) continue;
            sSQL += QStringLiteral(" AND ") + db::checkedColumn(sTbl, fld) + QStringLiteral("=?");
            values << vlu;
        }
        sSQL += u';';
        db::Rows q = conn().query(sSQL, values);
        if (q.next()) count = int(q.integer(0));
    });
    return count;
}

QStringList clsPCADMSEDB::ExtractFromField(const QString& sTbl, const QString& sFld, const QString& sCmpu,
                                           const QString& sFieldOrderBy, bool bFrmMainShow) {
    QStringList list;
    const Run outcome = run(bFrmMainShow, QStringLiteral("ExtractFromField: "), [&](QString& sSQL) {
        const QString field = db::checkedColumn(sTbl, sFld);
        const QString order = sFieldOrderBy.isEmpty() ? field : db::checkedColumn(sTbl, sFieldOrderBy);
        sSQL = QStringLiteral("SELECT ") + (sFieldOrderBy.isEmpty() ? QStringLiteral("DISTINCT ") : QString()) + field +
               QStringLiteral(" FROM ") + db::checkedTable(sTbl);
        QVariantList values;
        if (!sCmpu.isEmpty()) {
            sSQL += QStringLiteral(" WHERE CMPU=?");
            values << sCmpu;
        }
        sSQL += QStringLiteral(" ORDER BY ") + order + u';';
        db::Rows q = conn().query(sSQL, values);
        while (q.next())
            if (!q.isNull(0)) list << db::FieldValueText(q, 0);
    });
    if (outcome == Run::Failed) return {};
    if (list.isEmpty()) list << QString();
    return list;
}
