// The card set of a generated design: the ordering for the cards alone, and the whole set against
// copying as many 44-row blanks into one sheet.
#include "cards/WorkWithKR.h"
#include "core/Start.h"
#include "gen_design.h"
#include "model/clsAttDoc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Made on the first call and kept until the program ends. QApplication holds on to argc and argv
// by reference, so they are static too and are constructed before it.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_cards";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The card table of the design set up.
WorkWithKR::CardTable setUp(int n) {
    // BENCHMARK_MAIN creates no Qt application, so each benchmark gets it through this call before
    // it touches anything else.
    qtApp();
    qputenv("ZELT_NO_OPEN", "1");
    // The reset comes before the assignments below, which would otherwise be made on top of
    // whatever an earlier benchmark had left.
    Start::ResetSettings();
    Start::sAppDir = QStringLiteral(ZELT_BUILD_DIR "/");
    Start::oAttDocKrr.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.468179.001 Д4"));
    // The forms are initialised before KrrCardForms is read for the design; mid then takes the
    // first 24, or fewer if there are not so many.
    WorkWithKR::KrrSpecialFormsInit();
    return {bench::MakeCardDesign(n, WorkWithKR::KrrCardForms().mid(0, 24), 400), {}};
}

void BM_OrderForCards(benchmark::State& state) {
    const WorkWithKR::CardTable table = setUp(int(state.range(0)));
    for (auto _ : state) {
        GenerationReport report;
        // A fresh run and report for each pass, so every ordering fills an empty result.
        WorkWithKR::KrrRun run;
        WorkWithKR::SortingComponentsForKRR(run, Common::arrComponents, {}, table.properties, QString(), 0,
                                            ValueNotation::FromRecord(), report);
        benchmark::DoNotOptimize(run.arrKrrComponents.data());
    }
}
BENCHMARK(BM_OrderForCards)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Whole pages only: with pages of 44 rows, 88 used rows give 2 and 100 also give 2. A null book
// counts as no pages.
int pagesOf(xl::Workbook* book) {
    return book ? book->ActiveSheet()->UsedRange().RowsCount() / WorkWithKR::kPageRows : 0;
}

void BM_CardSet(benchmark::State& state) {
    const WorkWithKR::CardTable table = setUp(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        // The application is created and destroyed within the pass, so both are timed. The pages
        // are counted while it is still alive.
        xl::Application app;
        GenerationReport report;
        pages = pagesOf(
            WorkWithKR::CardSetBuild(&app, DesignState::Current(), GenerationSettings::FromRecord(), table, {}, report)
                .book);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CardSet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CopyCardPages(benchmark::State& state) {
    const WorkWithKR::CardTable table = setUp(int(state.range(0)));
    xl::Application app;
    GenerationReport report;
    // One untimed card set tells how many pages the design needs; the loop then copies exactly
    // that many blanks, which makes the two benchmarks comparable.
    const int pages = pagesOf(
        WorkWithKR::CardSetBuild(&app, DesignState::Current(), GenerationSettings::FromRecord(), table, {}, report)
            .book);
    xl::Workbook& forms = app.Workbooks().Open(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), true);
    xl::Worksheet& blank = forms.Sheets().Item(QStringLiteral("13"));
    for (auto _ : state) {
        xl::Workbook& book = app.Workbooks().Add();
        xl::Worksheet& sheet = *book.ActiveSheet();
        // Rows count from 1, so with 44-row pages the copies start at rows 1, 45, 89 and so on.
        for (int k = 0; k < pages; ++k)
            blank.Rows(QStringLiteral("1:44")).Copy(sheet.Rows(WorkWithKR::kPageRows * k + 1));
        // Closing the book keeps finished sheets from piling up in the shared application from
        // pass to pass.
        book.Close(false);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CopyCardPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
