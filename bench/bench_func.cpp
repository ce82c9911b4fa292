// The component sort by designator on generated designs, and the number-aware table sort.
#include "core/Sorting.h"
#include "core/clsFunc.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// Designators of several letter codes in a shuffled order, as a design import leaves them.
QStringList shuffledRefDes(int count) {
    static const char* const codes[] = {"R", "C", "VD", "DA", "L", "XS", "HL", "SB"};
    QStringList refDes;
    for (int k = 0; k < count; ++k)
        refDes << QString::fromLatin1(codes[k % 8]) + QString::number(k / 8 + 1);
    std::mt19937 random(42);
    std::shuffle(refDes.begin(), refDes.end(), random);
    return refDes;
}

void BM_SortComponentsByRefDes(benchmark::State& state) {
    std::vector<std::shared_ptr<clsComponentSCH>> design;
    for (const QString& refDes : shuffledRefDes(int(state.range(0)))) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->RefDes = refDes;
        comp->RefDesForSort = Start::oRefDes.RefDesForSort(refDes);
        design.push_back(comp);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto comps = design;
        state.ResumeTiming();
        Sorting::SortCompsByRefDes(comps, 0, int(comps.size()) - 1);
        benchmark::DoNotOptimize(comps.data());
    }
}
BENCHMARK(BM_SortComponentsByRefDes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The import's sort of a table by the number-aware key of one column.
void BM_SortTwoDimArrayNumeric(benchmark::State& state) {
    const QStringList refDes = shuffledRefDes(int(state.range(0)));
    TextArray2D table(0, 1, 0, int(refDes.size()) - 1);
    for (int row = 0; row < refDes.size(); ++row)
        table(0, row) = refDes[row];
    for (auto _ : state) {
        state.PauseTiming();
        TextArray2D arr = table;
        state.ResumeTiming();
        Start::oFunc.SortTwoDimArray(arr, 0, 0, int(refDes.size()) - 1, true);
        benchmark::DoNotOptimize(&arr);
    }
}
BENCHMARK(BM_SortTwoDimArrayNumeric)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
