#pragma once
// One open connection to the database file, as the two database objects hold it. Qt SQL opens
// the file; statements run on its SQLite handle, which reads texts straight into QString. Values
// always go in as bound parameters; a failing statement throws vb::Error with the engine's text.
#include "platform/error/VbError.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failure of the engine itself: its text as the description, and its result code.
class EngineError : public vb::Error {
public:
    EngineError(int code, const QString& text) : vb::Error(vb::errApplicationDefined, text), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The engine's reason for a result code, in the user's words.
QString engineErrorText(int code);

// The result of one statement, read forward from before its first row.
class Rows {
public:
    Rows(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    Rows(Rows&& other) noexcept;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;
    ~Rows();

    // Moves to the next row; false after the last. Throws vb::Error when the engine fails.
    bool next();
    // The index of a column of the result, -1 when there is none.
    int indexOf(const QString& column) const;
    int columnCount() const;
    QString columnName(int index) const;
    bool isNull(int index) const;
    qint64 integer(int index) const;
    // The field as text: NULL gives the null text, numbers their VB text.
    QString text(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing file and registers the engine behaviours on it; throws vb::Error when the
    // file is not a database SQLite can read or holds none of the program's tables. A file
    // without write permission opens read-only.
    void open(const QString& path);
    void close();

    // The rows of one statement.
    Rows query(const QString& sql, const QVariantList& values = {});
    // Runs one writing statement and answers the number of rows it changed.
    int execute(const QString& sql, const QVariantList& values = {});

    // Runs `body` as one unit of statements that must succeed together: when it throws, every
    // change it made is undone and the error passes on. Units nest, so an operation may run its
    // unit inside a caller's.
    void transaction(const std::function<void()>& body);

private:
    bool holdsSchemaTable();

    QString name_;
    QSqlDatabase db_;
    sqlite3* handle_ = nullptr;
};

// The index of a column of a result; throws vb::Error when the result has no such column.
int fieldIndex(const Rows& rows, const QString& column);
// A field as text: NULL gives the empty text.
inline QString FieldValueText(const Rows& rows, int index) {
    return rows.text(index);
}

} // namespace db
