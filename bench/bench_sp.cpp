// The content rows of the specification and of the list of purchased items, and the Windchill
// part-import sheet, for generated designs, each against its floor: the same table written to a
// sheet in one block and sorted once.
#include "core/WorkWithEX_plural.h"
#include "gen_design.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so both are static like
// the application itself. BENCHMARK_MAIN creates no application, hence each benchmark calls this
// first; the first call builds it and later ones return the same object.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_sp";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

const QString kSP = QStringLiteral("Спецификация");
const QString kVP = QStringLiteral("Ведомость покупных изделий");

// Every benchmark starts from the same options, whatever ran before it: the reset comes first, as
// it would otherwise undo the values set below.
void Settings() {
    Start::ResetSettings();
    Start::ExcelFontName = "Arial";
    Start::SectSp = {true, true, true, true, true, true};
    Start::SpGrouping = true;
    Start::VPGrouping = true;
    Start::VpProductsCount = "1";
    Start::TypeNaimen = "0";
    Start::SpaceBeforeValue = true;
    WorkWithEX::PluralEndingsInit();
}

// A fresh edit sheet of the kind.
xl::Worksheet& EditSheet(xl::Application& app, bool bSP) {
    // The sheet belongs to a workbook of app, so the returned reference is good only while that
    // application lives.
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    sheet.setName(QStringLiteral("АБВГ.468179.001"));
    clsPelmar().DocumentBlank(&sheet, bSP ? clsPelmar::SPA_EDIT : clsPelmar::VPA_EDIT, "Arial", false, 10);
    return sheet;
}

// Filling changes the sheet, so every pass gets a new application and a blank sheet made with the
// clock stopped. The clock is running again when the pass ends, so destroying the application is
// counted, here as in BM_Floor.
void BM_Generate(benchmark::State& state, bool bSP) {
    qtApp();
    Settings();
    bench::MakeDesign(int(state.range(0)), false);
    WorkWithEX::ProdTable prods{{QStringLiteral("00"), QString(), QString()}};
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        xl::Worksheet& sheet = EditSheet(app, bSP);
        // The specification starts two rows lower than the purchased list: with 3 used rows, start
        // is 5 for the first and 3 for the second.
        const int start = WorkWithEX::UsedRows(sheet) + (bSP ? 2 : 0);
        // A copy for each pass, so whatever the call does to its list, the next pass starts from
        // the same notes.
        QStringList notes = Start::arrNotes;
        WorkWithEX::DocBuild build{.design = DesignState::Current()};
        state.ResumeTiming();
        WorkWithEX::SP_VP_Create(build, sheet, prods, notes, 0, start, bSP ? kSP : kVP, {});
    }
}

// One row per component with the texts a record carries, in as many columns as the working table.
xl::ValueArray FloorTable(int columns) {
    // Each entry is dereferenced without a test, so the list must hold no null element when this
    // is called.
    const auto& comps = Common::arrComponents;
    xl::ValueArray table(int(comps.size()), columns);
    for (int i = 0; i < int(comps.size()); ++i) {
        const clsComponentSCH& c = *comps[size_t(i)];
        const QString texts[] = {c.aType1() + c.aValue(),
                                 c.RefDes,
                                 QStringLiteral("5"),
                                 c.Char(),
                                 c.RefDesForSort,
                                 c.aTitle(),
                                 c.aType1(),
                                 c.aValue(),
                                 c.aDocum(),
                                 QStringLiteral("00")};
        // The ten texts repeat across wider tables: column 11 has k = 10 and takes text 0 again,
        // and column 24 has k = 23 and takes text 3. The table counts from 1, the array from 0.
        for (int k = 0; k < columns; ++k)
            table(i + 1, k + 1) = texts[k % std::size(texts)];
    }
    return table;
}

void BM_Floor(benchmark::State& state, bool bSP) {
    qtApp();
    Settings();
    bench::MakeDesign(int(state.range(0)), false);
    const int columns = bSP ? 24 : 29;
    // Built once ahead of the loop, so the floor pays for writing and sorting but not for
    // collecting the texts.
    const xl::ValueArray table = FloorTable(columns);
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        xl::Worksheet& sheet = EditSheet(app, bSP);
        state.ResumeTiming();
        // Three rows stay empty above the block: with 5 used rows it starts at row 9, and 100 rows
        // of data then end at row 108, hence the -1 in the ranges below.
        const int first = WorkWithEX::UsedRows(sheet) + 4;
        sheet.Range(sheet.Cells(first, 1), sheet.Cells(first + table.rows() - 1, columns)).setValues(table);
        // Whole rows are sorted by columns 4, 6 and 5, which FloorTable fills with Char(), the
        // title and RefDesForSort. xlNo says there is no heading row, so the first row is sorted
        // with the rest.
        sheet.Rows(QStringLiteral("%1:%2").arg(first).arg(first + table.rows() - 1))
            .Sort({{sheet.Cells(first, 4), xl::xlAscending},
                   {sheet.Cells(first, 6), xl::xlAscending},
                   {sheet.Cells(first, 5), xl::xlAscending}},
                  xl::xlNo, false);
    }
}

// A registered benchmark takes only the state, so these small functions fix the kind of document
// for the shared bodies.
void BM_GenerateSP(benchmark::State& state) {
    BM_Generate(state, true);
}
void BM_GenerateSPFloor(benchmark::State& state) {
    BM_Floor(state, true);
}
void BM_GenerateVP(benchmark::State& state) {
    BM_Generate(state, false);
}
void BM_GenerateVPFloor(benchmark::State& state) {
    BM_Floor(state, false);
}

void BM_WindchillSheet(benchmark::State& state) {
    qtApp();
    Settings();
    QTemporaryDir folder;
    // Only the path is set; no project file is written here. The folder lasts until the function
    // returns, so it is there for every pass.
    Start::ffnAD = folder.filePath(QStringLiteral("design.PrjPcb"));
    qputenv("ZELT_NO_OPEN", "1");
    bench::MakeDesign(int(state.range(0)), false);
    for (auto _ : state) {
        WorkWithEX::WindchillImportSheet(DesignState::Current(), QStringLiteral("00"),
                                         GenerationSettings::FromRecord());
        state.PauseTiming();
        // Quitting is kept off the clock, so a pass is charged for making the sheet and not for
        // closing it.
        Spreadsheet::xlRunning.Quit();
        state.ResumeTiming();
    }
}

void BM_WindchillSheetFloor(benchmark::State& state) {
    qtApp();
    Settings();
    bench::MakeDesign(int(state.range(0)), false);
    const xl::ValueArray table = FloorTable(17);
    for (auto _ : state) {
        state.PauseTiming();
        xl::Application app;
        xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
        state.ResumeTiming();
        // Data starts at row 7, so the last row is 6 plus the row count: 100 rows fill rows 7 to
        // 106.
        sheet.Range(sheet.Cells(7, 1), sheet.Cells(6 + table.rows(), 17)).setValues(table);
        // By FloorTable's cycle of ten, column 16 holds the title and column 17 aType1. Column 3
        // holds the same "5" in each row, so the third key costs comparisons without changing the
        // order.
        sheet.Rows(QStringLiteral("7:%1").arg(6 + table.rows()))
            .Sort({{sheet.Cells(7, 16), xl::xlAscending},
                   {sheet.Cells(7, 17), xl::xlAscending},
                   {sheet.Cells(7, 3), xl::xlAscending}},
                  xl::xlNo, false);
    }
}

} // namespace

// A benchmark and its floor are registered with the same sizes, so their times can be compared
// size by size. Keep the arguments equal when changing one of them.
BENCHMARK(BM_GenerateSP)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateSPFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateVP)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateVPFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindchillSheet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindchillSheetFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
