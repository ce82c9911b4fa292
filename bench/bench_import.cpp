// Loading generated Altium projects of 100, 1,000 and 10,000 components on 20 sheets, against only
// reading the same files and splitting them into records. KiCad designs are timed in a process of
// their own (bench_kicad): a large load leaves the allocator holding or returning memory in ways
// that change what the next source's load pays for fresh pages.
#include "bench_support.h"
#include "gen_altium.h"

#include "common/LoadState.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ReadAltiumRecords(benchmark::State& state) {
    const QString ffn = bench::projectOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(gen::splitAltiumRecords(ffn));
}
BENCHMARK(BM_ReadAltiumRecords)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same project with its sheets saved binary: the compound files read and their records split.
void BM_ReadAltiumBinaryRecords(benchmark::State& state) {
    const QString ffn = bench::projectOf(int(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(gen::splitAltiumBinaryRecords(ffn));
}
BENCHMARK(BM_ReadAltiumBinaryRecords)->Arg(10000)->Unit(benchmark::kMillisecond);

void setUpAltiumSource(int components, bool binary = false) {
    test::resetLoad();
    Start::bFromAD = true;
    Start::ffnAD = bench::projectOf(components, binary);
    Start::arrAttrNames[0].fill(DesignSources::TitleAttribute(Start::ffnAD));
}

// The project loaded without a database: its seconds. The refresh empties the list before it calls
// the reader; that is not part of the load.
double loadAltium() {
    Common::arrComponents = {nullptr};
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    return bench::secondsOf([&] { WorkWithAD::AttributesFromAD(prods, notes, {}, {}, noted); });
}

// The project's sheets saved as text or binary, loaded without a database.
void loadAltiumProject(benchmark::State& state, bool binary) {
    setUpAltiumSource(int(state.range(0)), binary);
    Start::oPCADMSEDB.reset();
    for (auto _ : state)
        state.SetIterationTime(loadAltium());
    state.counters["components"] = double(Common::arrComponents.size());
}

void BM_LoadAltiumProject(benchmark::State& state) {
    loadAltiumProject(state, false);
}
BENCHMARK(BM_LoadAltiumProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadAltiumBinaryProject(benchmark::State& state) {
    loadAltiumProject(state, true);
}
BENCHMARK(BM_LoadAltiumBinaryProject)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The binary project's load against reading its compound files' streams and splitting their
// records, pair by pair.
void BM_AltiumBinaryLoadBesideStreams(benchmark::State& state) {
    setUpAltiumSource(int(state.range(0)), true);
    Start::oPCADMSEDB.reset();
    bench::roadBesideFloor(state, loadAltium, [] {
        return bench::secondsOf([] { benchmark::DoNotOptimize(gen::splitAltiumBinaryRecords(Start::ffnAD)); });
    });
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_AltiumBinaryLoadBesideStreams)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same load with a fresh component database beside the program, into which the load enters
// the design's types and designator letters.
void BM_LoadAltiumProjectWithDatabase(benchmark::State& state) {
    setUpAltiumSource(int(state.range(0)));
    QTemporaryDir app;
    const QString dbPath = app.path() + QStringLiteral("/BAZA.db");
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(dbPath);
        db::createDatabase(dbPath, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(app.path());
        Common::arrComponents = {nullptr};
        state.ResumeTiming();
        WorkWithAD::AttributesFromAD(prods, notes, {}, {}, noted);
    }
    Start::oPCADMSEDB.reset();
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadAltiumProjectWithDatabase)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 components of the loaded generated project get a new additional-information text each
// round, written into the loaded copy of the sheets (the texts are set outside the clock).
void BM_WriteBackAltium(benchmark::State& state) {
    setUpAltiumSource(int(state.range(0)));
    Start::oPCADMSEDB.reset();
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    Common::arrComponents = {nullptr};
    WorkWithAD::AttributesFromAD(prods, notes, {}, {}, noted);
    int round = 0;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        int changed = 0;
        for (const auto& comp : Common::arrComponents) {
            if (!comp || changed == 1000) continue;
            comp->aAddit(QStringLiteral("Монтаж %1").arg(round));
            ++changed;
        }
        state.ResumeTiming();
        int nDoc = 0;
        int nComps = 0;
        WorkWithAD::AttributesToAD(prods, notes, nDoc, nComps, written);
    }
    state.counters["attributes"] = double(written);
}
BENCHMARK(BM_WriteBackAltium)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
