// Start-up loads of both database objects from the seed database and from one of 10,000 names,
// documents and masks; the document registry on 100,000 registered and stored designations.
#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "db/clsDesiDocDB.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsAttDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Serves both as the larger size of the start-up benchmark and as the length of each dictionary in
// RegistryDatabase.
constexpr int kRows = 10000;

// A database file in a temporary folder of its own. The folder is deleted together with the
// object, so an object must outlive everything that opens its path.
class StartupDatabase {
public:
    // `rows` names, documents and masks besides the seed's.
    explicit StartupDatabase(int rows) {
        // The folder is made first, so that the database file has a place to go.
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        appPath = folder.path() + QStringLiteral("/App");
        const QString path = appPath + QStringLiteral("/BAZA.db");
        db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        // Zero leaves the seed data alone. The return is needed, because the recursive query below
        // yields its first row before it tests the limit and would add one row even for zero.
        if (rows == 0) return;
        db::DbConnection c;
        c.open(path);
        // Counts from 1 up to the limit: for 3 rows it yields 1, 2 and 3. This prefix goes in
        // front of each INSERT, which then makes one record per number.
        const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                            "%1) ")
                                 .arg(rows);
        // Number 7 gives the name "Элемент 00007 вида" with the plural "Элементы 00007"; the
        // number keeps the names distinct.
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
    // The benchmark library may call this function several times while it settles on an iteration
    // count. The static map keeps each database, so it is built only once for each size.
    static std::map<int, StartupDatabase> made;
    const int rows = int(state.range(0));
    // try_emplace constructs the database inside the map, and only if the size is not there yet.
    // The first argument is the key and the second goes to the constructor.
    const StartupDatabase& database = made.try_emplace(rows, rows).first->second;
    for (auto _ : state) {
        // New objects in each pass, so that nothing loaded by the previous pass is still held in
        // them.
        clsDesiDocDB documents;
        documents.ThisAppPath(database.appPath);
        clsPCADMSEDB library;
        library.ThisAppPath(database.appPath);
        // ConnIsExist and ConnEnd receive the same flag, and the table reads between them depend
        // on that pairing. Keep new reads between the two calls.
        bool bConn = false;
        QString fnDB;
        QString ffnDB;
        library.ConnIsExist(bConn, fnDB, ffnDB, false);
        library.ArrayMaskUpdate();
        library.ExtractFromNAIMS(false);
        library.ExtractFromDOCUMS(false);
        // The two results go to the shared Start record and are overwritten in each pass.
        Start::arrSectVP = library.ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {},
                                                    QStringLiteral("PRCHGR_ORDER"), false);
        Start::arrAdmins = library.AdminsFromDB();
        library.ConnEnd(bConn, false);
        benchmark::DoNotOptimize(library.NamesFromDB().size());
    }
}
BENCHMARK(BM_StartupCaches)->Arg(0)->Arg(kRows)->Unit(benchmark::kMillisecond);

// A registry and stored documents of `rows` designations, with dictionaries of 10,000 values.
class RegistryDatabase {
public:
    // Builds the large tables from the same kind of counting query as above: two of `rows` records
    // for registered and stored designations, and dictionaries of a fixed 10,000 values.
    explicit RegistryDatabase(int rows) {
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        appPath = folder.path() + QStringLiteral("/App");
        const QString path = appPath + QStringLiteral("/BAZA.db");
        db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        if (rows == 0) return;
        db::DbConnection c;
        c.open(path);
        // The count is filled in before the insert text is appended, so arg never sees the printf
        // formats in that text.
        const auto fill = [&c](int count, const char* insert) {
            c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                          .arg(count) +
                      QString::fromUtf8(insert));
        };
        // Row 12345 becomes code 400123 and number 345, named "Изделие 02345". A code covers a
        // hundred consecutive rows and the number tells those apart, so no designation occurs
        // twice, while the names repeat after 10,000 rows.
        fill(rows, "INSERT INTO REGISTRY (FIRM, CODE, NUMB, NAIM, DESI) SELECT 'АБВГ', printf('%06d', 400000 + i / "
                   "100), printf('%03d', i % 1000), printf('Изделие %05d', i % 10000), '' FROM n;");
        // Stored documents carry the same designations as the registry. Their primary one changes
        // only every thousand rows: row 12345 is АБВГ.400123.345 with the primary АБВГ.400012.001.
        fill(rows, "INSERT INTO DOCUS (OBOZ, PERV, IZME, NAIM, NOW) SELECT printf('АБВГ.%06d.%03d', 400000 + i / 100, "
                   "i % 1000), printf('АБВГ.%06d.001', 400000 + i / 1000), '', 'Изделие', '20240101000000' FROM n;");
        fill(kRows, "INSERT INTO NAIMS (NAIM, SP) SELECT printf('Изделие %05d', i), '8' FROM n;");
        fill(kRows, "INSERT INTO MATES (MATE) SELECT printf('Материал %05d', i) FROM n;");
        fill(kRows, "INSERT INTO FIRMS (FIRM) SELECT printf('Организация %05d', i) FROM n;");
        fill(kRows, "INSERT INTO PROJS (PROJ) SELECT printf('П%05d', i) FROM n;");
        // The same text goes into all four columns, so a value can be looked up in whichever
        // column a field uses. The surnames below are filled in the same way.
        fill(kRows, "INSERT INTO JOBS (JOB4, JOB7, JOB8, JOB9) SELECT printf('Должность %05d', i), printf('Должность "
                    "%05d', i), printf('Должность %05d', i), printf('Должность %05d', i) FROM n;");
        fill(kRows, "INSERT INTO FAMIS (FAM1, FAM2, FAM3, FAM4, FAM5, FAM6, FAM7, FAM8, FAM9) SELECT printf('Ф%05d', "
                    "i), printf('Ф%05d', i), printf('Ф%05d', i), printf('Ф%05d', i), printf('Ф%05d', i), "
                    "printf('Ф%05d', i), printf('Ф%05d', i), printf('Ф%05d', i), printf('Ф%05d', i) FROM n;");
    }

    QTemporaryDir folder;
    QString appPath;
};

// Only the first call decides the size; later calls get the same database whatever they pass. The
// benchmarks that use it must therefore all be registered with one value, now 100,000, and they
// share any change made to it.
RegistryDatabase& registryDatabase(int rows) {
    static RegistryDatabase database(rows);
    return database;
}

void BM_ObozIsRegistered(benchmark::State& state) {
    clsDesiDocDB documents;
    documents.ThisAppPath(registryDatabase(int(state.range(0))).appPath);
    QStringList asked;
    // A mix of known and unknown designations. For i = 123 the text is "АБВГ.400861.123 СБ", whose
    // code and number are those of registry row 86123; i = 124 gives 400868.124, which no row has.
    // The pattern repeats after 1,000, so each designation is asked for ten times.
    for (int i = 0; i < 10000; ++i)
        asked << QStringLiteral("АБВГ.%1.%2 СБ").arg(400000 + i * 7 % 1000).arg(i % 1000, 3, 10, QLatin1Char('0'));
    for (auto _ : state) {
        // Adding up the answers and handing over the sum keeps the compiler from dropping the
        // calls.
        int found = 0;
        for (const QString& oboz : asked) {
            QString naim, proj;
            found += documents.ObozIsRegistered(oboz, QStringLiteral("Изделие"), naim, proj);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ObozIsRegistered)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExtractObozNaim(benchmark::State& state) {
    clsDesiDocDB documents;
    documents.ThisAppPath(registryDatabase(int(state.range(0))).appPath);
    for (auto _ : state) {
        // An empty list and project in each pass, so the extraction never starts from its own
        // earlier result.
        TextArray2D list;
        QString proj;
        documents.ExtractObozNaim(list, QStringLiteral("Сборочные единицы"), proj, false);
        benchmark::DoNotOptimize(list.UBound(2));
    }
}
BENCHMARK(BM_ExtractObozNaim)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AttribsToDB(benchmark::State& state) {
    clsDesiDocDB documents;
    documents.ThisAppPath(registryDatabase(int(state.range(0))).appPath);
    clsAttDoc set;
    // The values are chosen to be in the database already: row 50001 of the registry has this
    // designation, and the dictionaries hold the entries numbered 00500. Every pass hands over the
    // same set.
    set.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.400500.001"));
    set.let(clsAttDoc::aProj, QStringLiteral("П00500"));
    set.let(clsAttDoc::aNaim, QStringLiteral("Изделие 00500"));
    set.let(clsAttDoc::aMate, QStringLiteral("Материал 00500"));
    set.let(clsAttDoc::aFirm, QStringLiteral("Организация 00500"));
    set.let(clsAttDoc::aAddb, QStringLiteral("Должность 00500"));
    set.let(clsAttDoc::aJob7, QStringLiteral("Должность 00500"));
    // These seven fields take surnames, so one text from the surname dictionary serves them all.
    for (clsAttDoc::Field f : {clsAttDoc::aDesi, clsAttDoc::aChec, clsAttDoc::aTcon, clsAttDoc::aAddf, clsAttDoc::aNcon,
                               clsAttDoc::aAppr, clsAttDoc::aFam7})
        set.let(f, QStringLiteral("Ф00500"));
    for (auto _ : state)
        benchmark::DoNotOptimize(documents.AttribsToDB(set, QStringLiteral("PC"), QStringLiteral("u")));
}
BENCHMARK(BM_AttribsToDB)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PrimaryUsed(benchmark::State& state) {
    clsDesiDocDB documents;
    documents.ThisAppPath(registryDatabase(int(state.range(0))).appPath);
    for (auto _ : state)
        benchmark::DoNotOptimize(documents.PrimaryUsed().UBound(2));
}
BENCHMARK(BM_PrimaryUsed)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StringWithBreak2(benchmark::State& state) {
    static QTemporaryDir folder;
    // The lambda runs on the first call only, so the mask count of that call holds for the rest of
    // the run. Its connection goes out of scope before any benchmark object opens the file.
    static const QString appPath = [&state] {
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        const QString app = folder.path() + QStringLiteral("/App");
        db::createDatabase(app + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        db::DbConnection c;
        c.open(app + QStringLiteral("/BAZA.db"));
        // arg replaces the lowest-numbered marker, which is %1, and leaves the %06d of printf as
        // it stands.
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT "
                                 "INTO MASKS (MASK, SP) SELECT printf('Xxxxxxx X0-%06d', i), '8' FROM n;")
                      .arg(state.range(0)));
        return app;
    }();
    clsDesiDocDB documents;
    documents.ThisAppPath(appPath);
    QStringList texts;
    // Steps of 7 spread the texts over the masks: i = 3 ends in 000021, the number of mask 21. The
    // largest product is 69993, so the texts are all different.
    for (int i = 0; i < 10000; ++i)
        texts << QStringLiteral("Колодка Р2-%1").arg(i * 7 % 100000, 6, 10, QLatin1Char('0'));
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(documents.StringWithBreak2(text, QStringLiteral("SP"), QStringLiteral("¶")));
}
BENCHMARK(BM_StringWithBreak2)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DocTypeShift(benchmark::State& state) {
    const int rows = int(state.range(0));
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("App"));
    const QString app = folder.path() + QStringLiteral("/App");
    db::createDatabase(app + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
    {
        // The block ends the life of this connection before the object under test is given the
        // path.
        db::DbConnection c;
        c.open(app + QStringLiteral("/BAZA.db"));
        // The seed's rows go first, since the insert below sets the identifiers itself, starting
        // from 1, and could collide with them.
        c.execute(QStringLiteral("DELETE FROM TDOCS;"));
        // The factor shares no divisor with 1,000, so the sort values are the numbers 0 to 999,
        // each once, in scrambled order: row 1 gets 00919 and row 2 gets 00838. Another row count
        // should also share no divisor with 7919.
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT "
                                 "INTO TDOCS (TDOC_ID, TDOC, WDOC) SELECT i, 'Тип ' || i, printf('%05d', (i * 7919) % "
                                 "%1) FROM n;")
                      .arg(rows));
    }
    clsDesiDocDB documents;
    documents.ThisAppPath(app);
    for (auto _ : state) {
        // The list repeats what the table holds: column 0 has the identifier and column 12 the
        // sort value, so r = 0 gives "1" and "00919". It is rebuilt in each pass, within the timed
        // part.
        TextArray2D list(0, 13, 0, rows - 1);
        for (int r = 0; r < rows; ++r) {
            list(0, r) = QString::number(r + 1);
            list(12, r) = QStringLiteral("%1").arg((r + 1) * 7919 % rows, 5, 10, QLatin1Char('0'));
        }
        benchmark::DoNotOptimize(documents.DocTypeShift({}, {}, list));
    }
}
BENCHMARK(BM_DocTypeShift)->Arg(1000)->Unit(benchmark::kMillisecond);

// Standard products: `rows` purchased items of 20 names and 3 standards, sizes mixed.
class ProductsDatabase {
public:
    explicit ProductsDatabase(int rows) {
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        appPath = folder.path() + QStringLiteral("/App");
        db::createDatabase(appPath + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        db::DbConnection c;
        c.open(appPath + QStringLiteral("/BAZA.db"));
        const QString fill =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows);
        // The query counts to `rows` but keeps only the first 20 numbers, so fewer than 20 rows
        // would leave some products without their name.
        c.execute(fill + QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) SELECT printf('Изделие%02d', i), "
                                        "printf('Изделия%02d', i) FROM n WHERE i <= 20;"));
        // Row 45 becomes "Изделие06 М8-45 ГОСТ 7790-70". The remainder plus one stays within 1 to
        // 20, so each product begins with a name inserted above, and the row number inside the
        // size keeps the products distinct.
        c.execute(fill + QStringLiteral("INSERT INTO PRCHS (PRCH, SP) SELECT printf('Изделие%02d М%d-%d ГОСТ %d-70', "
                                        "i % 20 + 1, i % 37, i, 7790 + i % 3), '' FROM n;"));
        // The same formula as in the table, so names[45] equals the product of row 45. The list
        // starts at 0 and the table at 1, so names[0] has no row of its own.
        for (int i = 0; i < rows; ++i)
            names << QStringLiteral("Изделие%1 М%2-%3 ГОСТ %4-70")
                         .arg(i % 20 + 1, 2, 10, QLatin1Char('0'))
                         .arg(i % 37)
                         .arg(i)
                         .arg(7790 + i % 3);
    }

    QTemporaryDir folder;
    QString appPath;
    QStringList names;
};

// As with registryDatabase, the first call fixes the size for the whole run, so both users must be
// registered with the same value.
ProductsDatabase& productsDatabase(int rows) {
    static ProductsDatabase database(rows);
    return database;
}

const QStringList kStandards = {QStringLiteral("ГОСТ"), QStringLiteral("ОСТ")};

void BM_StdKeys(benchmark::State& state) {
    ProductsDatabase& database = productsDatabase(int(state.range(0)));
    clsDesiDocDB documents;
    documents.ThisAppPath(database.appPath);
    clsFunc func;
    for (auto _ : state)
        for (const QString& name : database.names) {
            // Output variables are new for each name, so no call sees what was found for the
            // previous one.
            QString plural, sect, withNumb, before, numb, withoutYear, fromNaim;
            benchmark::DoNotOptimize(documents.NameFromNaim(name, plural, sect));
            benchmark::DoNotOptimize(func.StanForSort(name, kStandards, withNumb, before, numb, withoutYear, fromNaim));
            benchmark::DoNotOptimize(func.NaimWithoutStdForSort(name, kStandards));
        }
}
BENCHMARK(BM_StdKeys)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StanPrchMateFromDB(benchmark::State& state) {
    clsDesiDocDB documents;
    documents.ThisAppPath(productsDatabase(int(state.range(0))).appPath);
    for (auto _ : state) {
        TextArray2D rec;
        documents.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"), rec,
                                     kStandards, true, {});
        benchmark::DoNotOptimize(rec.UBound(2));
    }
}
BENCHMARK(BM_StanPrchMateFromDB)->Arg(10000)->Unit(benchmark::kMillisecond);

// Unlike the benchmarks above, this one needs a new database for each pass, since products stored
// by one pass would already be there in the next.
void BM_PrchMateToDB(benchmark::State& state) {
    const int rows = int(state.range(0));
    QStringList names;
    for (int i = 0; i < rows; ++i)
        names << QStringLiteral("Реле РЭС-%1\r\nисполнение %2").arg(i).arg(i % 7);
    for (auto _ : state) {
        state.PauseTiming();
        // The folder is declared before the object that uses the database, so that object is
        // destroyed first and the folder is removed last.
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("App"));
        const QString app = folder.path() + QStringLiteral("/App");
        db::createDatabase(app + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        clsDesiDocDB documents;
        documents.ThisAppPath(app);
        state.ResumeTiming();
        benchmark::DoNotOptimize(documents.PrchMateToDB(names, {}));
    }
}
// The count is fixed because the costly preparation lies outside the clock; left to itself, the
// library would repeat the passes until the timed part alone was long enough.
BENCHMARK(BM_PrchMateToDB)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
