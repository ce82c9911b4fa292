// Loading generated KiCad designs of 100, 1,000 and 10,000 components on 20 sheets, against only
// reading and parsing their files.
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

void BM_ReadKiCadFiles(benchmark::State& state) {
    const QDir folder = QFileInfo(designOf(int(state.range(0)))).dir();
    const QStringList files = folder.entryList({QStringLiteral("*.kicad_sch")});
    for (auto _ : state)
        for (const QString& name : files)
            benchmark::DoNotOptimize(sexpr::Document::parse(cad::readDesignFile(folder.filePath(name))).nodeCount());
}
BENCHMARK(BM_ReadKiCadFiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadKiCadDesign(benchmark::State& state) {
    test::resetLoad();
    WorkWithKC::bFromKC = true;
    WorkWithKC::ffnKC = designOf(int(state.range(0)));
    QString prods;
    QStringList notes;
    for (auto _ : state) {
        // The refresh empties the list before it calls the reader, and the design read before is let
        // go of: neither is part of the load.
        state.PauseTiming();
        Common::arrComponents = {nullptr};
        WorkWithKC::oDesign = WorkWithKC::Design();
        state.ResumeTiming();
        WorkWithKC::AttributesFromKC(prods, notes, {}, {});
    }
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadKiCadDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(argc, argv);
}
