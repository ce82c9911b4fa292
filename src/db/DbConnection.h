#pragma once
// One open connection to the database file, as the two database objects hold it. Values always
// go in as bound parameters; a failing statement throws vb::Error with the engine's text.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace db {

class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing file and registers the engine behaviours on it; throws vb::Error when the
    // file is not a database SQLite can read.
    void open(const QString& path);
    void close();
    bool isOpen() const { return db_.isValid(); }

    // A forward-only result of one statement, positioned before its first row.
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    // Runs one writing statement and answers the number of rows it changed.
    int execute(const QString& sql, const QVariantList& values = {});

    // Several statements that must succeed together.
    void beginTransaction();
    void commit();
    void rollback();

private:
    QString name_;
    QSqlDatabase db_;
};

// The index of a column of a result; throws vb::Error when the result has no such column.
int fieldIndex(const QSqlQuery& query, const QString& column);
// A field as text: NULL gives the empty text.
QString FieldValueText(const QSqlQuery& query, int index);

} // namespace db
