// Start-up loads of both database objects from a database of 10,000 names, documents and masks.
#include "core/Start.h"
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "db/clsDesiDocDB.h"
#include "db/clsPCADMSEDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

class StartupDatabase {
public:
    StartupDatabase() {
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        appPath = folder.path() + QStringLiteral("/App");
        const QString path = appPath + QStringLiteral("/BAZA.db");
        db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        db::DbConnection c;
        c.open(path);
        const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                            "%1) ")
                                 .arg(kRows);
        c.execute(fill + QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) SELECT printf('Элемент %05d вида', "
                                        "i), printf('Элементы %05d', i), 'Резисторы' FROM n;"));
        c.execute(fill + QStringLiteral("INSERT INTO DOCUMS (DOCUM, SECT_VP) SELECT printf('ОЖ0.%06d ТУ', i), "
                                        "'Резисторы' FROM n;"));
        c.execute(fill + QStringLiteral("INSERT INTO MASKS (MASK, PE, SP) SELECT printf('Xxxxxwxx X0-%05dX', i), '21', "
                                        "'9' FROM n;"));
    }

    QTemporaryDir folder;
    QString appPath;
};

void BM_StartupCaches(benchmark::State& state) {
    static StartupDatabase database;
    for (auto _ : state) {
        clsDesiDocDB documents;
        documents.ThisAppPath(database.appPath);
        clsPCADMSEDB library;
        library.ThisAppPath(database.appPath);
        bool bConn = false;
        QString fnDB;
        QString ffnDB;
        library.ConnIsExist(bConn, fnDB, ffnDB, false);
        library.ArrayMaskUpdate();
        library.ExtractFromNAIMS(false);
        library.ExtractFromDOCUMS(false);
        Start::arrSectVP = library.ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {},
                                                    QStringLiteral("PRCHGR_ORDER"), false);
        Start::arrAdmins = library.AdminsFromDB();
        library.ConnEnd(bConn, false);
        benchmark::DoNotOptimize(library.NamesFromDB().size());
    }
}
BENCHMARK(BM_StartupCaches)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
