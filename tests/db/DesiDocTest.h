#pragma once
// A document database object on a fresh database, with the helpers the registry tests share.
#include "DbTestSupport.h"
#include "core/TextArray2D.h"
#include "db/clsDesiDocDB.h"
#include "platform/vb/VbClock.h"

class DesiDocTest : public DbTest {
protected:
    ~DesiDocTest() override { vb::resetNow(); }

    // Runs the start-up loads on the folder's database.
    void start() { docs.ThisAppPath(folder.appPath); }

    // One row of a table indexed (column, row).
    static QStringList row(const TextArray2D& table, int r) {
        QStringList texts;
        for (int c = table.LBound(1); c <= table.UBound(1); ++c)
            texts << table(c, r);
        return texts;
    }
    static int rowCount(const TextArray2D& table) { return table.UBound(2) - table.LBound(2) + 1; }

    DbFolder folder;
    clsDesiDocDB docs;
};
