// The content rows of a list of elements for a generated design against the floor of writing the
// same working table into a fresh sheet with one block assignment and one sort.
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "gen_design.h"
#include "import/DesignState.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Qt allows one application object in a process, so the first call makes it and later calls return
// it. QApplication keeps a reference to argc and uses argv for its whole life, hence both are
// static too.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_pe3";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The font name is set after the reset, so it holds whatever the reset puts there.
void setUp() {
    Start::ResetSettings();
    Start::ExcelFontName = "Arial";
    WorkWithEX::PluralEndingsInit();
}

// The sheet returned belongs to a workbook of the application passed in, so the caller must keep
// that application alive while using it.
xl::Worksheet& editSheet(xl::Application& app, clsPelmar& writer) {
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    sheet.setName(QStringLiteral("АБВГ.468179.001 ПЭ3"));
    writer.DocumentBlank(&sheet, PE_EDIT, "Arial", false, 10);
    return sheet;
}

// The rows must agree with the flag given to MakeDesign: one for a single variant, two for a pair.
WorkWithEX::ProdTable variants(bool two) {
    if (two) return {{"00", "", ""}, {"01", "", ""}};
    return {{"00", "", ""}};
}

// Args: components, variant count.
void BM_GeneratePE3(benchmark::State& state) {
    qtApp();
    setUp();
    const bool two = state.range(1) == 2;
    bench::MakeDesign(static_cast<int>(state.range(0)), two);
    for (auto _ : state) {
        // The application, blank sheet, product table and notes are made anew for each pass with
        // the clock stopped. They are destroyed at the end of the loop body, after the clock has
        // resumed; the floor below does the same, so both bear that cost.
        state.PauseTiming();
        xl::Application app;
        clsPelmar writer;
        xl::Worksheet& sheet = editSheet(app, writer);
        WorkWithEX::ProdTable prods = variants(two);
        QStringList notes = Start::arrNotes;
        WorkWithEX::DocBuild build{.design = DesignState::Current()};
        state.ResumeTiming();
        WorkWithEX::PE_Create(build, sheet, prods, notes, {}, 3);
        benchmark::DoNotOptimize(sheet.UsedRange().RowsCount());
    }
}
BENCHMARK(BM_GeneratePE3)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond);

// The working table of the list without the zone column: the document columns, then letters,
// sort key, title, type, subtype, value, spare, additional information, document and variant.
xl::ValueArray workingTable(int nFirstRow) {
    const auto& comps = Common::arrComponents;
    // With nFirstRow 3 and 100 components the table has 103 rows: row 3 carries just the variant
    // mark, and the components fill rows 4 to 103. Columns 5, 10, 12, 13 and 16 stay unset.
    xl::ValueArray table(nFirstRow + int(comps.size()), 16);
    table(nFirstRow, 15) = QStringLiteral("00");
    int r = nFirstRow + 1;
    // Each entry is dereferenced without a check, so the list must hold no null pointer here.
    for (const auto& c : comps) {
        table(r, 1) = c->StringRefDes;
        table(r, 2) = c->aType1() + QStringLiteral(" ") + c->aValue();
        table(r, 3) = 1.0;
        // An empty note leaves the cell unset instead of storing an empty string in it.
        if (!c->aNote().isEmpty()) table(r, 4) = c->aNote();
        table(r, 6) = c->Char();
        table(r, 7) = c->RefDesForSort;
        table(r, 8) = c->aTitle();
        table(r, 9) = c->aType1();
        table(r, 11) = c->aValue();
        table(r, 14) = c->aDocum();
        table(r, 15) = QStringLiteral("00");
        ++r;
    }
    return table;
}

void BM_PE3Floor(benchmark::State& state) {
    qtApp();
    setUp();
    bench::MakeDesign(static_cast<int>(state.range(0)), false);
    // Built once before the loop, so the floor does not pay for gathering the values from the
    // components.
    const xl::ValueArray table = workingTable(3);
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        clsPelmar writer;
        xl::Worksheet& sheet = editSheet(app, writer);
        state.ResumeTiming();
        sheet.Range("A1").Resize(table.rows(), table.columns()).setValues(table);
        // Sorts by variant and then by sort key, from row 3 to the last, which is 3:103 for 100
        // components. xlNo says there is no heading, so row 3 takes part in the sort.
        sheet.Rows(QStringLiteral("3:%1").arg(table.rows()))
            .Sort({{sheet.Cells(3, 15), xl::xlAscending}, {sheet.Cells(3, 7), xl::xlAscending}}, xl::xlNo, false);
        benchmark::DoNotOptimize(sheet.UsedRange().RowsCount());
    }
}
BENCHMARK(BM_PE3Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
