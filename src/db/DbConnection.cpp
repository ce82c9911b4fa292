#include "db/DbConnection.h"

#include "db/JetFunctions.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbNumber.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <sqlite3.h>

namespace db {

namespace {

[[noreturn]] void fail(const QSqlError& error) {
    throw vb::Error(vb::errApplicationDefined, error.text().trimmed());
}

// Empty texts are stored as empty texts, never as NULL, as the old engine did.
QVariant bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return QString::fromLatin1("");
    return value;
}

} // namespace

DbConnection::~DbConnection() {
    close();
}

void DbConnection::open(const QString& path) {
    close();
    name_ = QStringLiteral("zelt-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    try {
        if (!db_.open()) fail(db_.lastError());
        auto* handle = *static_cast<sqlite3* const*>(db_.driver()->handle().constData());
        jet::registerFunctions(handle);
        // Opening is lazy: a file that is no database fails only at its first read.
        query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master;")).next();
    } catch (...) {
        close();
        throw;
    }
}

void DbConnection::close() {
    if (!db_.isValid()) return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery DbConnection::query(const QString& sql, const QVariantList& values) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(q.lastError());
    for (const QVariant& value : values)
        q.addBindValue(bindable(value));
    if (!q.exec()) fail(q.lastError());
    return q;
}

int DbConnection::execute(const QString& sql, const QVariantList& values) {
    return query(sql, values).numRowsAffected();
}

void DbConnection::beginTransaction() {
    if (!db_.transaction()) fail(db_.lastError());
}

void DbConnection::commit() {
    if (!db_.commit()) fail(db_.lastError());
}

void DbConnection::rollback() {
    db_.rollback();
}

int fieldIndex(const QSqlQuery& query, const QString& column) {
    const int index = query.record().indexOf(column);
    if (index < 0) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нет столбца %1").arg(column));
    return index;
}

QString FieldValueText(const QSqlQuery& query, int index) {
    const QVariant value = query.value(index);
    if (value.isNull()) return QString();
    return value.typeId() == QMetaType::Double ? vb::CStr(value.toDouble()) : value.toString();
}

} // namespace db
