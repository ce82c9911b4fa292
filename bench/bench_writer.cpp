// The page-marker pass over a large specification against reading the displayed text of every
// cell of the same used range once.
#include "core/Start.h"
#include "writer/clsPelmar.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Static, because QApplication needs argc and argv to stay valid as long as it lives and there can
// be only one application per process.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_writer";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A specification of `rows` content rows: runs of executions, section headings (some typed in the
// Latin layout) and designations of 50 document sheets of the workbook.
xl::Worksheet& specification(xl::Application& app, clsPelmar& writer, int rows) {
    xl::Workbook& book = app.Workbooks().Add();
    // Taken before the other sheets are added, so it stays the first sheet whichever one is active
    // afterwards.
    xl::Worksheet& sheet = *book.ActiveSheet();
    // Each sheet goes after the current last one. The number is padded to two digits: i = 7 gives
    // "АБВГ.301107.001 СБ".
    for (int i = 0; i < 50; ++i)
        book.Worksheets()
            .Add(nullptr, &book.Worksheets().Item(book.Worksheets().Count()))
            .setName(QStringLiteral("АБВГ.3011%1.001 СБ").arg(i, 2, 10, QChar('0')));
    writer.DocumentBlank(&sheet, SPA_EDIT, "Arial", false, 10);
    xl::ValueArray values(rows, 7);
    for (int r = 1; r <= rows; ++r) {
        // Rows repeat in blocks of 40: a heading at k = 1, an empty row at k = 0 and 38 content
        // rows. In 100 rows the headings are 1, 41 and 81, and 1 and 81 take the Latin text since
        // r % 80 is 1 there.
        const int k = r % 40;
        if (k == 1) {
            values(r, 5) = QString(r % 80 == 1 ? "Ltnfkb" : "Сборочные единицы");
            continue;
        }
        if (k == 0) continue;
        // Runs from 0 to 59 while the sheets stop at 49, so some designations have no sheet. That
        // begins at row 2000, which only the largest size reaches.
        const int base = (r / 40) % 60;
        const QString oboz = QStringLiteral("АБВГ.3011%1.001").arg(base, 2, 10, QChar('0'));
        values(r, 1) = QString("А4");
        values(r, 3) = double(k);
        // Where k % 4 is 2, the designation has the form of a sheet name; the other rows get the
        // suffixes -00, -01 and -03.
        values(r, 4) = k % 4 == 2 ? oboz + " СБ" : oboz + QStringLiteral("-%1").arg(k % 4, 2, 10, QChar('0'));
        values(r, 5) = QStringLiteral("Плата %1").arg(r);
        values(r, 6) = 1.0;
        if (k % 7 == 0) values(r, 7) = QString("м2");
    }
    // Row 1 of the array lands in sheet row 2, leaving the first row of the blank form as it was.
    sheet.Range("A2").Resize(rows, 7).setValues(values);
    return sheet;
}

void BM_PageMarkers(benchmark::State& state) {
    qtApp();
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        clsPelmar writer;
        // Both calls below work on this sheet, so each pass gets a new one, built off the clock.
        xl::Worksheet& sheet = specification(app, writer, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        int pages = 0, sod = 0, cSpis = 0;
        writer.PageSpliterUpdate(sheet, false, pages, sod);
        writer.PageSpliterDelete(&sheet, cSpis, 0);
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_PageMarkers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SheetText(benchmark::State& state) {
    qtApp();
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        clsPelmar writer;
        xl::Worksheet& sheet = specification(app, writer, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        const xl::Range used = sheet.UsedRange();
        // Summing the lengths gives every read a use, so the loop cannot be optimised away.
        qsizetype shown = 0;
        for (int r = 1; r <= used.RowsCount(); ++r)
            for (int c = 1; c <= used.ColumnsCount(); ++c)
                shown += sheet.Cells(r, c).Text().size();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_SheetText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
