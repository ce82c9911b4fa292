#include "db/DbCreate.h"

#include "db/JetFunctions.h"
#include "platform/vb/VbError.h"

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

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

void runSql(sqlite3* db, const QByteArray& sql, const QString& source) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("%1: %2").arg(source, text));
    }
}

void runScript(sqlite3* db, const QString& path) {
    runSql(db, readFile(path), QFileInfo(path).fileName());
}

} // namespace

void createDatabase(const QString& path, const QString& dataFolder) {
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<sqlite3, Closer> db(raw);
        if (rc != SQLITE_OK) throw vb::Error(vb::errPathNotFound, QStringLiteral("Не удалось создать %1").arg(partial));
        jet::registerFunctions(db.get());
        // Texts are kept as UTF-16, the form the program and the collation work in, so reading and
        // comparing them needs no conversion. One transaction: the file is written once.
        runSql(db.get(), "PRAGMA encoding = 'UTF-16'; BEGIN;", partial);
        const QDir data(dataFolder);
        runScript(db.get(), data.filePath(QStringLiteral("schema.sql")));
        const QDir seed(data.filePath(QStringLiteral("seed")));
        const QStringList seeds = seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& name : seeds)
            runScript(db.get(), seed.filePath(name));
        runSql(db.get(), "COMMIT;", partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw vb::Error(vb::errPathNotFound, QStringLiteral("Не удалось создать %1").arg(path));
}

} // namespace db
