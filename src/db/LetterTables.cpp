#include "db/LetterTables.h"

#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "db/EmbeddedScripts.h"
#include "db/JetFunctions.h"
#include "db/SqliteOwners.h"

#include <QRegularExpression>
#include <QVariantList>
#include <optional>

namespace db {

namespace {

QString columnText(sqlite3_stmt* statement, int column) {
    const void* text = sqlite3_column_text16(statement, column);
    if (!text) return {};
    return QString::fromUtf16(static_cast<const char16_t*>(text),
                              sqlite3_column_bytes16(statement, column) / int(sizeof(char16_t)));
}

// The rows of one statement on the seed's own database, each a list of its fields' texts.
QList<QStringList> select(sqlite3* db, const QString& sql, QStringList* columns = nullptr) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), -1, &raw, nullptr) != SQLITE_OK)
        throw vb::Error(vb::errApplicationDefined, QString::fromUtf8(sqlite3_errmsg(db)));
    const SqliteStatement statement(raw);
    const int count = sqlite3_column_count(raw);
    if (columns)
        for (int i = 0; i < count; ++i)
            *columns << QString::fromUtf8(sqlite3_column_name(raw, i));
    QList<QStringList> rows;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < count; ++i)
            row << columnText(raw, i);
        rows << row;
    }
    return rows;
}

// The schema and the letter seeds run into a database in memory, and read back.
QList<SeedTable> readSeed() {
    sqlite3* raw = nullptr;
    if (sqlite3_open(":memory:", &raw) != SQLITE_OK)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Не удалось открыть базу данных в памяти"));
    const SqliteHandle db(raw);
    jet::registerFunctions(raw);
    for (int i = 0; i < embedded::kScriptCount; ++i)
        runSql(raw, QByteArray(embedded::kScripts[i]), QStringLiteral("letter tables"));
    QList<SeedTable> tables;
    for (const QString& table : {QStringLiteral("PCBCHARS"), QStringLiteral("FOREIGNCHARS")}) {
        SeedTable seeded{.name = table};
        seeded.createSql =
            select(raw,
                   QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1';").arg(table))
                .value(0)
                .value(0);
        seeded.rows = select(raw, QStringLiteral("SELECT * FROM %1;").arg(table), &seeded.columns);
        tables << seeded;
    }
    return tables;
}

bool hasTable(DbConnection& conn, const QString& table) {
    Rows q = conn.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE;"),
                        {table});
    return q.next();
}

// The seeded row of a code the database lacks goes in whole; a row the loads added gains its title.
void bringRow(DbConnection& conn, const SeedTable& table, const QStringList& row) {
    const int chr = int(table.columns.indexOf(QStringLiteral("CHR")));
    const int tit = int(table.columns.indexOf(QStringLiteral("TIT")));
    const std::optional<QString> title = [&]() -> std::optional<QString> {
        Rows held = conn.query(QStringLiteral("SELECT TIT FROM %1 WHERE CHR = ?;").arg(table.name), {row[chr]});
        if (!held.next()) return std::nullopt;
        return held.text(0);
    }();
    if (title) {
        if (!title->trimmed().isEmpty() || row[tit].isEmpty()) return;
        conn.execute(
            QStringLiteral("UPDATE %1 SET TIT = ? WHERE CHR = ? AND (TIT IS NULL OR TRIM(TIT) = '');").arg(table.name),
            {row[tit], row[chr]});
        return;
    }
    QStringList names;
    QVariantList values;
    for (int i = 0; i < table.columns.size(); ++i)
        if (!row[i].isNull()) {
            names << table.columns[i];
            values << row[i];
        }
    conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                     .arg(table.name, names.join(QStringLiteral(", ")),
                          QStringList(names.size(), QStringLiteral("?")).join(u',')),
                 values);
}

} // namespace

const QList<SeedTable>& seedTables() {
    static const QList<SeedTable> tables = readSeed();
    return tables;
}

int seedLevel() {
    // Read from the schema's text: a database at the level needs no seed made.
    static const int level = [] {
        static const QRegularExpression pragma(QStringLiteral("PRAGMA user_version = (\\d+);"));
        return pragma.match(QString::fromUtf8(embedded::kScripts[0])).captured(1).toInt();
    }();
    return level;
}

const QHash<QString, QString>& seededTitles() {
    static const QHash<QString, QString> titles = [] {
        QHash<QString, QString> made;
        const SeedTable& chars = seedTables().front();
        const qsizetype chr = chars.columns.indexOf(QStringLiteral("CHR"));
        const qsizetype tit = chars.columns.indexOf(QStringLiteral("TIT"));
        for (const QStringList& row : chars.rows)
            made.insert(row[chr].toUpper(), row[tit]);
        return made;
    }();
    return titles;
}

void UpgradeLetterTables(DbConnection& conn) {
    const int level = [&] {
        Rows version = conn.query(QStringLiteral("PRAGMA user_version;"));
        return version.next() ? int(version.integer(0)) : 0;
    }();
    if (level >= seedLevel()) return;
    conn.transaction([&] {
        for (const SeedTable& table : seedTables()) {
            if (!hasTable(conn, table.name)) conn.execute(table.createSql);
            for (const QStringList& row : table.rows)
                bringRow(conn, table, row);
        }
        conn.execute(QStringLiteral("PRAGMA user_version = %1;").arg(seedLevel()));
    });
}

} // namespace db
