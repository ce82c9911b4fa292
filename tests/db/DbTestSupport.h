#pragma once
// A program folder with a fresh database made the way the build makes it (its names and documents
// left empty), and the raw SQL access the tests use to arrange and inspect rows behind the
// objects' backs.
#include "core/Start.h"
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "platform/system/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbFolder {
public:
    DbFolder() {
        QDir(root.path()).mkpath(QStringLiteral("App"));
        appPath = root.path() + QStringLiteral("/App");
        dbPath = appPath + QStringLiteral("/BAZA.db");
        db::createDatabase(dbPath, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        // The tests arrange the component names and documents they need themselves.
        exec(QStringLiteral("DELETE FROM NAIMS;"));
        exec(QStringLiteral("DELETE FROM DOCUMS;"));
    }

    // Runs statements on a connection of its own.
    void exec(const QString& sql, const QVariantList& values = {}) {
        db::DbConnection c;
        c.open(dbPath);
        c.execute(sql, values);
    }
    // The first column of every row, as texts.
    QStringList column(const QString& sql, const QVariantList& values = {}) {
        db::DbConnection c;
        c.open(dbPath);
        db::Rows q = c.query(sql, values);
        QStringList texts;
        while (q.next())
            texts << db::FieldValueText(q, 0);
        return texts;
    }

    QTemporaryDir root;
    QString appPath;
    QString dbPath;
};

// Every test starts without customer profile and with a known user, and records its boxes.
class DbTest : public ::testing::Test {
protected:
    DbTest() {
        Start::bKvem045 = Start::bKvem089 = Start::bPelun = false;
        Start::sVersion = QStringLiteral("1.00.0");
    }

    vb::MsgBoxRecorder boxes;
};
