// Recalculation after a change that many formula cells depend on: each formula reads the changed
// cell and the formula above it, so the change reaches every formula through the dependency
// index, and each is evaluated from its parsed form.
#include "platform/excel/xl.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Recalculate(benchmark::State& state) {
    const int count = int(state.range(0));
    xl::Application app;
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    sheet.Range(QStringLiteral("A1")).setValue(1.0);
    sheet.Range(QStringLiteral("B1")).setValue(0.0);
    sheet.Range(QStringLiteral("B2:B%1").arg(count + 1)).setFormulaR1C1(QStringLiteral("=R[-1]C+R1C1*2"));
    app.Calculate();
    double changed = 1;
    for (auto _ : state) {
        sheet.Range(QStringLiteral("A1")).setValue(++changed);
        app.Calculate();
    }
    const xl::Value last = sheet.Cells(count + 1, 2).Value();
    if (last != xl::Value(changed * 2 * count)) state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Recalculate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
