#include "db/DbCreate.h"

#include "db/JetFunctions.h"
#include "db/KrrFormsTable.h"
#include "db/SqliteOwners.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace db {

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::errFileNotFound, QStringLiteral("Не удалось прочитать %1").arg(path));
    return file.readAll();
}

void runScript(sqlite3* db, const QString& path) {
    runSql(db, readFile(path), QFileInfo(path).fileName());
}

// The CARDS rows: one per form of the card-forms table, numbered in its order.
void insertCards(sqlite3* db, const QString& path) {
    QString sql = QStringLiteral("INSERT INTO CARDS (CARD_ID, CARD_NUMB, CARD_NAME");
    for (int n = 1; n <= 31; ++n)
        sql += QStringLiteral(", \"%1\"").arg(n);
    sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(33) + u')';
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), -1, &raw, nullptr) != SQLITE_OK)
        throw vb::Error(vb::errApplicationDefined, QString::fromUtf8(sqlite3_errmsg(db)));
    SqliteStatement insert(raw);
    int id = 0;
    for (const KrrForms::Entry& entry : KrrForms::Read(path)) {
        sqlite3_reset(insert.get());
        sqlite3_bind_int(insert.get(), 1, ++id);
        QStringList texts{entry.form, entry.name};
        texts += entry.captions;
        for (int i = 0; i < 33; ++i) {
            if (i < texts.size())
                sqlite3_bind_text16(insert.get(), i + 2, texts[i].utf16(), int(texts[i].size() * 2), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert.get(), i + 2);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            throw vb::Error(vb::errApplicationDefined,
                            QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

} // namespace

void runSql(sqlite3* db, const QByteArray& sql, const QString& source) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("%1: %2").arg(source, text));
    }
}

void createDatabase(const QString& path, const QString& dataFolder, const QStringList& extraScripts) {
    // The engine writes the safe writer's temporary file; a database cut off part-way never takes
    // the place of the old one.
    vb::SafeFile file(path);
    {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(QFile::encodeName(file.temporaryPath()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        SqliteHandle db(raw);
        if (rc != SQLITE_OK) throw vb::Error(vb::errPathNotFound, QStringLiteral("Не удалось создать %1").arg(path));
        jet::registerFunctions(db.get());
        // Texts are kept as UTF-16, the form the program and the collation work in, so reading and
        // comparing them needs no conversion. One transaction: the file is written once.
        runSql(db.get(), "PRAGMA encoding = 'UTF-16'; BEGIN;", path);
        const QDir data(dataFolder);
        runScript(db.get(), data.filePath(QStringLiteral("schema.sql")));
        const QDir seed(data.filePath(QStringLiteral("seed")));
        const QStringList seeds = seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& name : seeds)
            runScript(db.get(), seed.filePath(name));
        const QString cards = data.filePath(QStringLiteral("cards/forms.tsv"));
        if (QFileInfo::exists(cards)) insertCards(db.get(), cards);
        for (const QString& script : extraScripts)
            runScript(db.get(), script);
        runSql(db.get(), "COMMIT;", path);
    }
    file.commit();
}

} // namespace db
