// Each printed document of a generated design of 50,000 components, as the program makes it:
// the content generated, formed into pages and saved. The process's peak memory is reported with
// each run; run one kind at a time (--benchmark_filter) for that kind's own peak.
#include "bench_support.h"
#include "gen_design.h"

#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "platform/system/MsgBox.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// The reset comes first and the choices after it, so the document does not depend on settings left
// by an earlier run. The design is made last, when all of them are in place.
void setUp(int components) {
    Start::ResetSettings();
    Start::ExcelFontName = QStringLiteral("Arial");
    Start::SectSp = {true, true, true, true, true, true};
    Start::SpGrouping = true;
    Start::VPGrouping = true;
    Start::VpProductsCount = QStringLiteral("1");
    Start::oAttDoc.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.468179.001"));
    WorkWithEX::PluralEndingsInit();
    bench::MakeDesign(components, false);
}

void BM_Document(benchmark::State& state, const QString& kind) {
    // Created before setUp, so a message box recorded while the design is being prepared also
    // fails the run.
    vb::MsgBoxRecorder boxes;
    setUp(int(state.range(0)));
    for (auto _ : state) {
        WorkWithEX::ProdTable variants{{QStringLiteral("00"), QString(), QString()}};
        WorkWithEX::DocumentFill(
            {.design = DesignState::Current(), .title = kind, .executions = variants, .folder = bench::root().path()});
        // The check and the clean-up below are not part of making a document, so the clock is
        // stopped for them.
        state.PauseTiming();
        const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        // A missing workbook or any recorded box means the document was not made as intended; the
        // run is then reported as an error with the box texts instead of a time.
        if (!book || !boxes.shown.isEmpty()) {
            state.SkipWithError(boxes.prompts().join(QStringLiteral(" | ")).toUtf8().constData());
            break;
        }
        // The file name is read from the workbook, so this must come before Quit, after which the
        // pointer can no longer be relied on.
        QFile::remove(book->FullName());
        Spreadsheet::xlRunning.Quit();
        state.ResumeTiming();
    }
    // Linux gives the peak in kilobytes, so 2,097,152 is reported as 2048 MB. The figure never
    // falls during the life of the process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_DocumentPE3(benchmark::State& state) {
    BM_Document(state, QStringLiteral("Перечень элементов"));
}
void BM_DocumentSP(benchmark::State& state) {
    BM_Document(state, QStringLiteral("Спецификация"));
}
void BM_DocumentVP(benchmark::State& state) {
    BM_Document(state, QStringLiteral("Ведомость покупных изделий"));
}
// A single iteration for each kind, so one run forms one document and the peak is not raised by
// repeated passes.
BENCHMARK(BM_DocumentPE3)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentSP)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentVP)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(argc, argv);
}
