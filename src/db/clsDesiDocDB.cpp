#include "db/clsDesiDocDB.h"

#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/DbFileSearch.h"
#include "db/DbNames.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

#include <QDir>

namespace {

QString customerFile() {
    if (Start::bKvem045) return QStringLiteral("DATABASE_KVEM_045.db");
    if (Start::bKvem089) return QStringLiteral("DATABASE_KVEM_089.db");
    if (Start::bPelun) return QStringLiteral("DATABASE_PELUN.db");
    return {};
}

// The identifier column of the tables whose single counted row the caller wants to know.
QString identifierColumn(const QString& table) {
    if (table == QLatin1String("DOCUMS")) return QStringLiteral("DOCUM_ID");
    if (table == QLatin1String("MATES")) return QStringLiteral("MATE_ID");
    if (table == QLatin1String("PRCHS")) return QStringLiteral("PRCH_ID");
    if (table == QLatin1String("NAIMS")) return QStringLiteral("NAIM_ID");
    return {};
}

} // namespace

clsDesiDocDB::clsDesiDocDB() = default;
clsDesiDocDB::~clsDesiDocDB() = default;

void clsDesiDocDB::ThisAppPath(const QString& path) {
    appPath_ = path;
    // The four caches are sized by their loads, which read at most the presized rows' worth into
    // them; without a database they hold their empty rows.
    arrMask_ = arrNaims_ = arrDocums_ = arrProducts_ = TextArray2D();
    maskIndex_.clear();
    indexNaims();
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) {
        arrMask_ = presized(kMaskColumns);
        arrNaims_ = presized(kNaimsColumns);
        indexNaims();
        arrDocums_ = presized(kDocumsColumns);
        arrProducts_ = presized(kProductsColumns);
        return;
    }
    func_ = std::make_unique<clsFunc>();
    MaskArray();
    RegistretedOboz();
    ExtractFromNAIMS();
    ExtractFromDOCUMS();
    ExtractFromPRODUCTS();
    arrTDocs_ = std::get<TextArray2D>(DocTypeFromDB(QString(), true, true, false, false));
    ConnEnd(bConn);
}

bool clsDesiDocDB::ADODB_ConnectedODBC(const QString& sAppPath, QString& fnMDB, QString& ffnMDB) {
    fnMDB.clear();
    ffnMDB.clear();
    const db::DbFileFound found = db::searchDbFile(sAppPath, customerFile());
    if (found.path.isEmpty()) return false;
    ffnMDB = QDir::cleanPath(found.path);
    auto connection = std::make_unique<db::DbConnection>();
    try {
        connection->open(ffnMDB);
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("Не удалось открыть базу данных:") + vb::vbCrLf + vb::vbCrLf + e.description());
        return false;
    }
    conn_ = std::move(connection);
    fnMDB = found.name;
    dbFile_ = found.name;
    dbFolder_ = QDir::cleanPath(found.folder) + u'/';
    return true;
}

bool clsDesiDocDB::ConnIsExist(bool& bConn, QString& fnMDB, QString& ffnMDB) {
    bConn = false;
    if (conn_) return true;
    bConn = ADODB_ConnectedODBC(appPath_, fnMDB, ffnMDB);
    return bConn;
}

void clsDesiDocDB::ConnEnd(bool& bConn) {
    if (bConn) conn_.reset();
    bConn = false;
}

int clsDesiDocDB::RecordsCount(const QString& sTbl, const QString& fld1, const QString& vlu1, const QString& fld2,
                               const QString& vlu2, const QString& fld3, const QString& vlu3, int& rid) {
    if (vlu1.isEmpty()) return -1;
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return -1;
    int count = -1;
    try {
        QString where = QStringLiteral(" FROM ") + db::tableName(*conn_, sTbl) + QStringLiteral(" WHERE ");
        QVariantList values;
        QStringList tests;
        for (const auto& [fld, vlu] : {std::pair{fld1, vlu1}, std::pair{fld2, vlu2}, std::pair{fld3, vlu3}}) {
            if (fld.isEmpty()) continue;
            tests << db::columnName(*conn_, sTbl, fld) + QStringLiteral("=?");
            values << vlu;
        }
        where += tests.join(QStringLiteral(" AND ")) + u';';
        db::Rows counted = conn_->query(QStringLiteral("SELECT COUNT (*)") + where, values);
        if (counted.next()) count = int(counted.integer(0));
        const QString idColumn = identifierColumn(sTbl);
        if (count == 1 && !idColumn.isEmpty()) {
            db::Rows row = conn_->query(QStringLiteral("SELECT ") + idColumn + where, values);
            if (row.next()) rid = int(row.integer(0));
        }
    } catch (const vb::Error& e) {
        ConnEnd(bConn);
        vb::MsgBox(QStringLiteral("RecordsCount: ") + e.description() + sTbl + fld1 + vlu1, vb::vbExclamation);
        return count;
    }
    ConnEnd(bConn);
    return count;
}

bool clsDesiDocDB::TableIsExist(const QString& tbl) {
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return false;
    bool exists = false;
    try {
        db::Rows tables = conn_->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"));
        while (!exists && tables.next())
            exists = tables.text(0).compare(tbl, Qt::CaseInsensitive) == 0;
    } catch (const vb::Error& e) {
        ConnEnd(bConn);
        vb::MsgBox(QStringLiteral("TableIsExist: ") + e.description(), vb::vbExclamation);
        return exists;
    }
    ConnEnd(bConn);
    return exists;
}

clsDesiDocDB::Run clsDesiDocDB::run(const QString& prefix, Box box, const std::function<void()>& body) {
    return run([&prefix](const QString& description) { return prefix + description; }, box, body);
}

clsDesiDocDB::Run clsDesiDocDB::run(const std::function<QString(const QString&)>& message, Box box,
                                    const std::function<void()>& body) {
    bool bConn = false;
    QString fnMDB;
    QString ffnMDB;
    if (!ConnIsExist(bConn, fnMDB, ffnMDB)) return Run::NoConnection;
    try {
        body();
    } catch (const vb::Error& e) {
        ConnEnd(bConn);
        if (box == Box::Program)
            Start::ShowError(message(e.description()));
        else
            vb::MsgBox(message(e.description()), vb::vbExclamation);
        return Run::Failed;
    }
    ConnEnd(bConn);
    return Run::Done;
}
