// Loading generated KiCad designs of 100, 1,000 and 10,000 components on 20 sheets, against only
// reading and parsing their files; the ratio of the two taken from alternate runs.
#include "bench_support.h"
#include "gen_kicad.h"

#include "common/LoadState.h"
#include "import/WorkWithKC.h"
#include "model/clsComponentSCH.h"
#include "platform/cad/DesignFile.h"
#include "platform/cad/SExpr.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

QString designOf(int components) {
    const QString folder = bench::root().path() + QStringLiteral("/kicad") + QString::number(components);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        gen::writeKiCadDesign(folder, components, 20);
    }
    return folder + QStringLiteral("/Bench.kicad_pro");
}

// The design's sheets read and parsed, nothing more.
void readKiCadFiles(const QString& project) {
    const QDir folder = QFileInfo(project).dir();
    for (const QString& name : folder.entryList({QStringLiteral("*.kicad_sch")}))
        benchmark::DoNotOptimize(sexpr::Document::parse(cad::readDesignFile(folder.filePath(name))).nodeCount());
}

void BM_ReadKiCadFiles(benchmark::State& state) {
    const QString project = designOf(int(state.range(0)));
    for (auto _ : state)
        readKiCadFiles(project);
}
BENCHMARK(BM_ReadKiCadFiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The design loaded into the component list: its seconds. The refresh empties the list before it
// calls the reader, and the design read before is let go of: neither is part of the load.
double loadKiCadDesign(const QString& project) {
    test::resetLoad();
    WorkWithKC::bFromKC = true;
    WorkWithKC::ffnKC = project;
    Common::arrComponents = {nullptr};
    WorkWithKC::oDesign = WorkWithKC::Design();
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    return bench::secondsOf([&] { WorkWithKC::AttributesFromKC(prods, notes, {}, {}, noted); });
}

void BM_LoadKiCadDesign(benchmark::State& state) {
    const QString project = designOf(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(loadKiCadDesign(project));
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadKiCadDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The load against reading and parsing the same files, pair by pair.
void BM_KiCadLoadBesideParse(benchmark::State& state) {
    const QString project = designOf(int(state.range(0)));
    bench::roadBesideFloor(
        state, [&] { return loadKiCadDesign(project); },
        [&] { return bench::secondsOf([&] { readKiCadFiles(project); }); });
}
BENCHMARK(BM_KiCadLoadBesideParse)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(argc, argv);
}
