#include "db/DbConnection.h"

#include "db/DbFileAccess.h"
#include "db/DbSchema.h"
#include "db/JetFunctions.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"

#include <QDir>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <sqlite3.h>

namespace db {

namespace {

[[noreturn]] void fail(const QString& text) {
    throw vb::Error(vb::errApplicationDefined, text.trimmed());
}

[[noreturn]] void failSqlite(sqlite3* db) {
    throw EngineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)).trimmed());
}

void bind(sqlite3* db, sqlite3_stmt* statement, int position, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(statement, position, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(statement, position, value.toDouble());
        break;
    case QMetaType::QString: {
        // Empty texts are stored as empty texts, never as NULL, as the old engine did.
        const QString text = value.toString();
        const void* data = text.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(text.utf16());
        rc = sqlite3_bind_text16(statement, position, data, int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (!value.isNull()) fail(QStringLiteral("Недопустимый тип значения"));
        rc = sqlite3_bind_null(statement, position);
    }
    if (rc != SQLITE_OK) failSqlite(db);
}

// A lock another program holds is waited for this long before the start says so; once open, a
// write waits longer for another's write to end.
constexpr int kBusyMilliseconds = 1000;
constexpr int kWriteBusyMilliseconds = 5000;

bool isBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

QString busyText(int waitedMilliseconds) {
    return QStringLiteral("база данных занята другой программой (ожидание %1 с)")
        .arg(vb::CStr(waitedMilliseconds / 1000.0));
}

} // namespace

QString engineErrorText(int code) {
    if (isBusy(code)) return busyText(kWriteBusyMilliseconds);
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("файл не является базой данных");
    case SQLITE_CORRUPT:
        return QStringLiteral("база данных повреждена");
    case SQLITE_CANTOPEN:
        return QStringLiteral("не открывается файл базы данных или её журнал");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("нет прав на чтение");
    case SQLITE_READONLY:
        return QStringLiteral("база данных только для чтения");
    case SQLITE_IOERR:
        return QStringLiteral("ошибка ввода-вывода");
    case SQLITE_FULL:
        return QStringLiteral("на диске нет места");
    case SQLITE_NOMEM:
        return QStringLiteral("не хватает памяти");
    default:
        return QStringLiteral("ошибка базы данных (код %1)").arg(code);
    }
}

Rows::Rows(Rows&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

Rows::~Rows() {
    sqlite3_finalize(statement_);
}

bool Rows::next() {
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        failSqlite(db_);
    }
}

int Rows::indexOf(const QString& column) const {
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
        const auto* name = static_cast<const char16_t*>(sqlite3_column_name16(statement_, i));
        if (QStringView(name).compare(column, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int Rows::columnCount() const {
    return sqlite3_column_count(statement_);
}

QString Rows::columnName(int index) const {
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(statement_, index)));
}

bool Rows::isNull(int index) const {
    return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

qint64 Rows::integer(int index) const {
    return sqlite3_column_int64(statement_, index);
}

QString Rows::text(int index) const {
    switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(statement_, index));
    case SQLITE_FLOAT:
        return vb::CStr(sqlite3_column_double(statement_, index));
    default: {
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(statement_, index));
        return QString(text, sqlite3_column_bytes16(statement_, index) / qsizetype(sizeof(QChar)));
    }
    }
}

DbConnection::~DbConnection() {
    close();
}

void DbConnection::open(const QString& path) {
    close();
    name_ = QStringLiteral("zelt-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds);
    if (!databaseWritable(path)) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
    try {
        if (!db_.open()) fail(db_.lastError().text());
        // The driver hands its engine handle out as a variant of that type name; anything else
        // is no SQLite connection this layer can run statements on.
        const QVariant handle = db_.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0) fail(QStringLiteral("Драйвер базы данных не SQLite"));
        handle_ = *static_cast<sqlite3* const*>(handle.constData());
        if (!handle_) fail(QStringLiteral("Соединение с базой данных не открыто"));
        jet::registerFunctions(handle_);
        // Opening is lazy: a file that is no database fails only at its first read. An empty file
        // reads as a database without tables, which is no more the program's than another one's.
        if (!holdsSchemaTable()) fail(QStringLiteral("В файле нет таблиц базы данных программы"));
        sqlite3_busy_timeout(handle_, kWriteBusyMilliseconds);
    } catch (const vb::Error& e) {
        const int code = handle_ ? sqlite3_errcode(handle_) : db_.lastError().nativeErrorCode().toInt();
        close();
        const bool engine = code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
        fail(QStringLiteral("Не удалось открыть базу данных %1: %2")
                 .arg(QDir::toNativeSeparators(path), !engine        ? e.description()
                                                      : isBusy(code) ? busyText(kBusyMilliseconds)
                                                                     : engineErrorText(code)));
    } catch (...) {
        close();
        throw;
    }
}

bool DbConnection::holdsSchemaTable() {
    QSet<QString> names;
    for (const auto& [table, columns] : schemaTables())
        names.insert(table.toUpper());
    Rows tables = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table';"));
    while (tables.next())
        if (names.contains(tables.text(0).toUpper())) return true;
    return false;
}

void DbConnection::close() {
    if (!db_.isValid()) return;
    handle_ = nullptr;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

Rows DbConnection::query(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare16_v2(handle_, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, nullptr) != SQLITE_OK)
        failSqlite(handle_);
    Rows rows(handle_, statement);
    for (int i = 0; i < values.size(); ++i)
        bind(handle_, statement, i + 1, values[i]);
    return rows;
}

int DbConnection::execute(const QString& sql, const QVariantList& values) {
    Rows rows = query(sql, values);
    while (rows.next()) {
    }
    return sqlite3_changes(handle_);
}

void DbConnection::transaction(const std::function<void()>& body) {
    // The outermost unit of a writable database takes the write lock at its start, waiting as long
    // as a write may for another program's write to end. A unit that read first and asked for the
    // lock only at its first change would be refused at once while another held it, since two
    // programs each holding a read and waiting for the other could otherwise wait forever.
    // Inner units are savepoints within it.
    const bool outermost = sqlite3_get_autocommit(handle_) && sqlite3_db_readonly(handle_, "main") == 0;
    execute(outermost ? QStringLiteral("BEGIN IMMEDIATE;") : QStringLiteral("SAVEPOINT unit;"));
    try {
        body();
        execute(outermost ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE unit;"));
    } catch (...) {
        // The error that stopped the unit is the one to report, so the undo's own outcome is not
        // checked; an engine that already rolled back leaves nothing to undo.
        if (!sqlite3_get_autocommit(handle_))
            sqlite3_exec(handle_, outermost ? "ROLLBACK;" : "ROLLBACK TO unit; RELEASE unit;", nullptr, nullptr,
                         nullptr);
        throw;
    }
}

int fieldIndex(const Rows& rows, const QString& column) {
    const int index = rows.indexOf(column);
    if (index < 0) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нет столбца %1").arg(column));
    return index;
}

} // namespace db
