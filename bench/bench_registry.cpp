// The registry sheet of a project workbook: finding a document's row for its stamp references
// against reading the registry's values once, and rebuilding the product tree.
#include "core/Start.h"
#include "platform/excel/Application.h"
#include "writer/clsPelmar.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Made on the first call and then shared by the three benchmarks, as Qt allows one application
// object in a process; its arguments are static because they must live as long as it does.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_registry";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Column numbers in the registry sheet, counted from 1; the same numbers index the value array
// below.
constexpr int kFile = 1, kShee = 2, kOboz = 3, kNaim = 4, kPerv = 6;

// A registry of `rows` document rows over all its 66 columns, and the sheet of its last row.
xl::Worksheet& registry(xl::Application& app, clsPelmar& writer, int rows) {
    xl::Workbook& book = app.Workbooks().Add();
    bool events = false;
    xl::Worksheet& spis = *writer.FindSPISOK(book, QStringLiteral("Arial"), false, events);
    // Each cell first gets a text of its own, row 2 and column 5 giving Д2.5, so the registry is
    // full over its whole width.
    xl::ValueArray values(rows, clsPelmar::kSpisColumns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= clsPelmar::kSpisColumns; ++c)
            values(r, c) = QStringLiteral("Д%1.%2").arg(r).arg(c);
    // The file and sheet columns are then overwritten with what identifies a document: the
    // workbook's name and a number padded to five digits, so row 7 gets АБВГ.468100007.
    for (int r = 1; r <= rows; ++r) {
        values(r, kFile) = book.Name();
        values(r, kShee) = QStringLiteral("АБВГ.4681%1").arg(r, 5, 10, QChar('0'));
    }
    // The block starts in sheet row 2, so array row r lands in sheet row r + 1.
    spis.Cells(2, 1).Resize(rows, clsPelmar::kSpisColumns).setValues(values);
    xl::Worksheet& doc = book.Worksheets().Add(nullptr, &book.Worksheets().Item(book.Worksheets().Count()));
    // The same text as in the last registry row, so a search from the top passes all the other
    // rows before it matches.
    doc.setName(QStringLiteral("АБВГ.4681%1").arg(rows, 5, 10, QChar('0')));
    return doc;
}

void BM_RegistryLookup(benchmark::State& state) {
    qtApp();
    xl::Application app;
    clsPelmar writer;
    xl::Worksheet& doc = registry(app, writer, int(state.range(0)));
    clsAttDoc ad;
    for (auto _ : state) {
        writer.AttribsRefFromSPIS(&ad, doc);
        benchmark::DoNotOptimize(ad.getRef(clsAttDoc::aOboz));
    }
}
BENCHMARK(BM_RegistryLookup)->Arg(10000)->Unit(benchmark::kMillisecond);

// Uses the same registry as the lookup, so the two times can be compared directly.
void BM_RegistryRead(benchmark::State& state) {
    qtApp();
    xl::Application app;
    clsPelmar writer;
    xl::Worksheet& doc = registry(app, writer, int(state.range(0)));
    // The registry helper returns the document sheet, so the registry itself is reached through
    // the workbook by its name.
    xl::Worksheet& spis = *doc.Parent()->Worksheets().find(QStringLiteral("список"));
    for (auto _ : state) {
        const xl::ValueArray values = spis.UsedRange().Values2();
        benchmark::DoNotOptimize(values.rows());
    }
}
BENCHMARK(BM_RegistryRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// A product of `rows` tree rows on three levels: the top specification lists 49 assemblies, each
// with its own specification sheet listing 9 or 10 parts; all are registered.
void BM_UpdateTree(benchmark::State& state) {
    qtApp();
    xl::Application app;
    clsPelmar writer;
    writer.Pauses(false);
    xl::Workbook& book = app.Workbooks().Add();
    // Taken before further sheets are added, because it is activated again ahead of the measured
    // loop.
    xl::Worksheet& first = *book.ActiveSheet();
    bool events = false;
    xl::Worksheet& spis = *writer.FindSPISOK(book, QStringLiteral("Arial"), false, events);
    // The top product takes one of the rows, so 500 leaves 499 for assemblies and parts.
    const int items = int(state.range(0)) - 1;
    constexpr int kAssemblies = 49;
    int reg = 2;
    // Writes one registry row and moves on to the next. The designation also serves as the sheet
    // name, which ties an assembly to the sheet specSheet makes under that name; perv takes the
    // designation of the parent.
    const auto enrol = [&](const QString& oboz, const QString& naim, const QString& perv) {
        spis.Cells(reg, kFile).setValue(book.Name());
        spis.Cells(reg, kShee).setValue(oboz);
        spis.Cells(reg, kOboz).setValue(oboz);
        spis.Cells(reg, kNaim).setValue(naim);
        spis.Cells(reg, kPerv).setValue(perv);
        ++reg;
    };
    const auto specSheet = [&](const QString& name, const QStringList& obozes) {
        xl::Worksheet& s = book.Worksheets().Add(nullptr, &book.Worksheets().Item(book.Worksheets().Count()));
        s.setName(name);
        xl::ValueArray v(int(obozes.size()) + 1, 3);
        v(1, 1) = QStringLiteral("Обозначение");
        v(1, 2) = QStringLiteral("Наименование");
        v(1, 3) = QStringLiteral("Кол.");
        // Array rows count from 1 and the first holds the headings, so item 0 goes to row 2.
        for (int i = 0; i < obozes.size(); ++i) {
            v(i + 2, 1) = obozes[i];
            v(i + 2, 2) = QStringLiteral("Изделие %1").arg(obozes[i]);
            v(i + 2, 3) = 1.0;
        }
        s.Cells(1, 1).Resize(v.rows(), 3).setValues(v);
    };
    const QString top = QStringLiteral("АБВГ.468000.000");
    // The top product names a parent that is not enrolled itself, so the registered chain ends
    // here.
    enrol(top, QStringLiteral("Изделие"), QStringLiteral("АБВГ.000000.000"));
    QStringList assemblies;
    int part = 0;
    const int parts = items - kAssemblies;
    for (int a = 0; a < kAssemblies; ++a) {
        const QString oboz = QStringLiteral("АБВГ.4681%1.000").arg(a, 2, 10, QChar('0'));
        assemblies << oboz;
        enrol(oboz, QStringLiteral("Сборка %1").arg(a), top);
        QStringList list;
        // Spreads the remainder over the first assemblies: 450 parts over 49 give 9 each with 9
        // left over, so assemblies 0 to 8 get 10 and the other 40 get 9. With the top and the 49
        // assemblies that makes 500.
        const int count = parts / kAssemblies + (a < parts % kAssemblies ? 1 : 0);
        // The part number runs on across assemblies, 0 to 9 in the first and 10 to 19 in the
        // second, so no part is registered twice.
        for (int p = 0; p < count; ++p, ++part) {
            const QString detail = QStringLiteral("АБВГ.7411%1.001").arg(part, 3, 10, QChar('0'));
            list << detail;
            enrol(detail, QStringLiteral("Деталь %1").arg(part), oboz);
        }
        specSheet(oboz, list);
    }
    // Comes after the loop because the list of assemblies is complete only then.
    specSheet(top, assemblies);
    first.Activate();
    // The workbook is kept between passes, so a later pass works on what the one before left in
    // it; the flag is fresh each time.
    for (auto _ : state) {
        bool bDisableEvents = false;
        writer.UpdateTree(bDisableEvents, QStringLiteral("Arial"), nullptr, &first);
    }
    // Looked up after the loop, outside the clock, so that the row count can be reported beside
    // the time.
    xl::Worksheet& tree = *book.Worksheets().find(QStringLiteral("дерево"));
    state.counters["rows"] = tree.UsedRange().RowsCount();
}
BENCHMARK(BM_UpdateTree)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
