// Loading generated projects of 100, 1,000 and 10,000 components on 20 sheets, against only reading
// the same files and splitting them into records.
#include "gen_altium.h"

#include "core/Start.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString projectOf(int components) {
    static QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/") + QString::number(components);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        gen::writeAltiumProject(folder, components, 20);
    }
    return folder + QStringLiteral("/Bench.PrjPcb");
}

void BM_ReadAltiumRecords(benchmark::State& state) {
    const QString ffn = projectOf(int(state.range(0)));
    const QString folder = ffn.left(ffn.lastIndexOf(QLatin1Char('/')) + 1);
    for (auto _ : state) {
        qsizetype fields = 0;
        for (const QString& line : vb::TextFile::read(ffn).lines) {
            if (!line.startsWith(QStringLiteral("DocumentPath="))) continue;
            for (const QString& record : vb::TextFile::read(folder + line.mid(13)).lines)
                fields += record.split(QLatin1Char('|')).size();
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_ReadAltiumRecords)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadAltiumProject(benchmark::State& state) {
    Start::ffnAD = projectOf(int(state.range(0)));
    Start::bFromAD = true;
    Start::bRefDesByGOST = true;
    const char* builtIn[9] = {"Title",        "SType", "Addit",    "Docum",   "Note",
                              "НАИМЕНОВАНИЕ", "Type1", "Supplier", "ProdCode"};
    for (int i = 0; i < 9; ++i)
        Start::arrAttrNames[i] = {QString::fromUtf8(builtIn[i]), QString::fromUtf8(builtIn[i])};
    QString prods;
    QStringList notes;
    for (auto _ : state) {
        // The refresh empties the list before it calls the reader; that is not part of the load.
        state.PauseTiming();
        Common::arrComponents = {nullptr};
        state.ResumeTiming();
        WorkWithAD::AttributesFromAD(prods, notes, {}, {});
    }
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadAltiumProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
