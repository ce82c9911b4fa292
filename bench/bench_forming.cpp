// Forming a large edit sheet into its finished pages, against one copy of the formed sheet's used
// range onto a fresh workbook: the copy writes each cell of the result once; turning a formed
// sheet back and forming the group specification, against the A4 forming.
#include "core/Start.h"
#include "writer/clsPelmar.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_forming";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

const QString kFont = QStringLiteral("GOST type A");

// A list of elements (state 6) of `rows` rows: designators, 40-character names, quantities and a
// note on every tenth row.
xl::Worksheet& listOfElements(xl::Application& app, clsPelmar& writer, int rows) {
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    writer.DocumentBlank(&sheet, PE_EDIT, kFont, false, 10);
    xl::ValueArray values(rows, 4);
    for (int r = 1; r <= rows; ++r) {
        values(r, 1) = QStringLiteral("R%1").arg(r);
        values(r, 2) = QStringLiteral("Резистор С2-33Н-0,125-%1 кОм ± 5 %").arg(r, 6, 10, QChar('0'));
        values(r, 3) = 1.0;
        if (r % 10 == 0) values(r, 4) = QStringLiteral("Подбирают");
    }
    sheet.Range("A2").Resize(rows, 4).setValues(values);
    sheet.Range(QStringLiteral("2:%1").arg(rows + 1)).setRowHeight(26);
    return sheet;
}

// A list of purchased items (state 14) of `rows` rows: an item's two where-used rows and its total.
xl::Worksheet& purchasedItems(xl::Application& app, clsPelmar& writer, int rows) {
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    writer.DocumentBlank(&sheet, VPA_EDIT, kFont, false, 1);
    xl::ValueArray values(rows, 9);
    for (int r = 1; r <= rows; ++r) {
        switch (r % 3) {
        case 1:
            values(r, 1) = QStringLiteral("Резистор С2-33Н-0,125-%1 кОм ± 5 %").arg(r, 6, 10, QChar('0'));
            values(r, 3) = QStringLiteral("ОЖО.467.093 ТУ");
            values(r, 5) = QStringLiteral("АБВГ.468151.002");
            values(r, 6) = 2.0;
            values(r, 9) = 2.0;
            break;
        case 2:
            values(r, 5) = QStringLiteral("АБВГ.468151.001");
            values(r, 6) = 1.0;
            values(r, 9) = 1.0;
            break;
        default:
            values(r, 9) = 3.0;
        }
    }
    sheet.Range("B3").Resize(rows, 9).setValues(values);
    sheet.Range(QStringLiteral("3:%1").arg(rows + 2)).setRowHeight(26);
    return sheet;
}

// A group specification (state 3) of `rows` rows and ten executions, without groups.
xl::Worksheet& groupSpecification(xl::Application& app, clsPelmar& writer, int rows) {
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    writer.DocumentBlank(&sheet, SPB_EDIT, kFont, false, 10);
    xl::ValueArray numbers(1, 10);
    for (int i = 1; i <= 10; ++i)
        numbers(1, i) = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    sheet.Range("F2").Resize(1, 10).setValues(numbers);
    xl::ValueArray values(rows, 16);
    for (int r = 1; r <= rows; ++r) {
        values(r, 1) = QStringLiteral("А4");
        values(r, 4) = QStringLiteral("АБВГ.301211.%1").arg(r, 6, 10, QChar('0'));
        values(r, 5) = QStringLiteral("Плата %1").arg(r);
        for (int c = 6; c <= 15; ++c)
            values(r, c) = 1.0;
        if (r % 10 == 0) values(r, 16) = QStringLiteral("Подбирают");
    }
    sheet.Range("A7").Resize(rows, 16).setValues(values);
    sheet.Range(QStringLiteral("7:%1").arg(rows + 6)).setRowHeight(26);
    return sheet;
}

using SheetMaker = xl::Worksheet& (*)(xl::Application&, clsPelmar&, int);

void form(clsPelmar& writer, xl::Worksheet& sheet) {
    clsAttDoc ad;
    ad.let(clsAttDoc::TitYes, QStringLiteral("1"));
    clsPelmar::FormingArgs args;
    args.sFontName = kFont;
    args.bForPrint = true;
    args.bAddLR = true;
    args.iLRSheets = 2;
    int nPagesCount = 0;
    bool bDisableEvents = false;
    // As the generation driver calls it: calculation held off until the forming is done.
    ExcelSpeedBracket speed(writer, sheet.Application());
    writer.Forming(&ad, sheet, args, nPagesCount, bDisableEvents);
    speed.close();
    benchmark::DoNotOptimize(nPagesCount);
}

// The workbooks of one timed run: made, and the last run's ones closed, outside the timed region.
struct Workbooks {
    std::unique_ptr<xl::Application> app;
    std::unique_ptr<clsPelmar> writer;
    void renew() {
        writer.reset();
        app.reset();
        app = std::make_unique<xl::Application>();
        writer = std::make_unique<clsPelmar>();
    }
};

void formingRun(benchmark::State& state, SheetMaker make) {
    qtApp();
    Workbooks run;
    for (auto _ : state) {
        state.PauseTiming();
        run.renew();
        xl::Worksheet& sheet = make(*run.app, *run.writer, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        form(*run.writer, sheet);
    }
}

void copyRun(benchmark::State& state, SheetMaker make) {
    qtApp();
    xl::Application app;
    clsPelmar writer;
    xl::Worksheet& sheet = make(app, writer, static_cast<int>(state.range(0)));
    form(writer, sheet);
    const xl::Range used = sheet.UsedRange();
    std::unique_ptr<xl::Application> target;
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = std::make_unique<xl::Application>();
        xl::Worksheet& fresh = *target->Workbooks().Add().ActiveSheet();
        state.ResumeTiming();
        used.Copy(fresh.Range("A1"));
    }
}

// Turning back the formed list of elements; the forming stays outside the timed region.
void BM_Disband(benchmark::State& state) {
    qtApp();
    Workbooks run;
    for (auto _ : state) {
        state.PauseTiming();
        run.renew();
        xl::Worksheet& sheet = listOfElements(*run.app, *run.writer, static_cast<int>(state.range(0)));
        form(*run.writer, sheet);
        xl::SheetRef ref(&sheet);
        state.ResumeTiming();
        run.writer->Disband(run.app.get(), ref, kFont, false);
    }
}

void BM_FormSPB(benchmark::State& state) {
    formingRun(state, groupSpecification);
}
void BM_FormA4(benchmark::State& state) {
    formingRun(state, listOfElements);
}
void BM_FormA4_Copy(benchmark::State& state) {
    copyRun(state, listOfElements);
}
void BM_FormA3(benchmark::State& state) {
    formingRun(state, purchasedItems);
}
void BM_FormA3_Copy(benchmark::State& state) {
    copyRun(state, purchasedItems);
}
BENCHMARK(BM_FormA4)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormA4_Copy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormA3)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormA3_Copy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Disband)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormSPB)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
