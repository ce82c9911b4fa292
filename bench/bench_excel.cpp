// The spreadsheet layer against the file writer it saves through: saving and loading 100,000
// styled cells, the memory they take, writing cells and inserting rows (with and without formulas).
#include "platform/excel/xl.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <xlsxwriter.h>

namespace {

constexpr int kColumns = 10;
constexpr int kMerges = 200;

int rowsFor(int cells) {
    return cells / kColumns;
}

QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_excel";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Ten styles, one per column: fonts, borders, alignment and number formats in combinations.
void styleColumn(xl::Range cells, int col) {
    cells.Font().setBold(col % 2 == 0);
    cells.Font().setSize(9 + col % 3);
    cells.Borders(xl::xlEdgeBottom).setLineStyle(col % 4 == 0 ? xl::xlLineStyleNone : xl::xlContinuous);
    cells.setHorizontalAlignment(col % 3 == 0 ? xl::xlCenter : xl::xlLeft);
    if (col % 5 == 0) cells.setNumberFormat("0.00");
}

QString textOf(int r, int c) {
    return QStringLiteral("Р%1-%2").arg(r).arg(c);
}

// The sheet of the benchmarks, built through the object model.
void buildSheet(xl::Worksheet& sheet, int cells) {
    const int rows = rowsFor(cells);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            if (c % 2)
                sheet.Cells(r, c).setValue(double(r * c));
            else
                sheet.setCellValue({r, c}, textOf(r, c));
        }
    for (int c = 1; c <= kColumns; ++c)
        styleColumn(sheet.Range(sheet.Cells(1, c), sheet.Cells(rows, c)), c);
    for (int m = 0; m < kMerges; ++m) {
        const int r = 1 + m * (rows / kMerges);
        sheet.Range(sheet.Cells(r, 11), sheet.Cells(r, 12)).Merge();
    }
}

void BM_SaveStyledCells(benchmark::State& state) {
    qtApp();
    QTemporaryDir folder;
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    buildSheet(*book.ActiveSheet(), int(state.range(0)));
    const QString file = folder.filePath("styled.xlsx");
    for (auto _ : state)
        book.SaveAs(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveStyledCells)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveStyledCells_WriterOnly(benchmark::State& state) {
    qtApp();
    QTemporaryDir folder;
    const QByteArray file = folder.filePath("direct.xlsx").toUtf8();
    const int rows = rowsFor(int(state.range(0)));
    // The texts are made once, as the model holds them ready.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(rows) * kColumns / 2);
    for (int r = 1; r <= rows; ++r)
        for (int c = 2; c <= kColumns; c += 2)
            texts.push_back(textOf(r, c).toUtf8());
    for (auto _ : state) {
        lxw_workbook_options options{};
        lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Лист1");
        std::vector<lxw_format*> formats;
        for (int c = 1; c <= kColumns; ++c) {
            lxw_format* f = workbook_add_format(wb);
            if (c % 2 == 0) format_set_bold(f);
            format_set_font_size(f, 9 + c % 3);
            if (c % 4 != 0) format_set_bottom(f, LXW_BORDER_THIN);
            format_set_align(f, c % 3 == 0 ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
            if (c % 5 == 0) format_set_num_format(f, "0.00");
            formats.push_back(f);
        }
        for (int m = 0; m < kMerges; ++m)
            worksheet_merge_range(ws, lxw_row_t(m * (rows / kMerges)), 10, lxw_row_t(m * (rows / kMerges)), 11, "",
                                  nullptr);
        size_t t = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                if (c % 2)
                    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), double(r * c), formats[c - 1]);
                else
                    worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), texts[t++].constData(),
                                           formats[c - 1]);
            }
        workbook_close(wb);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveStyledCells_WriterOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenStyledCells(benchmark::State& state) {
    qtApp();
    QTemporaryDir folder;
    const QString file = folder.filePath("styled.xlsx");
    {
        xl::Application maker;
        xl::Workbook& book = maker.Workbooks().Add();
        buildSheet(*book.ActiveSheet(), int(state.range(0)));
        book.SaveAs(file);
    }
    for (auto _ : state) {
        xl::Application app;
        benchmark::DoNotOptimize(&app.Workbooks().Open(file));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenStyledCells)->Arg(100000)->Unit(benchmark::kMillisecond);

// The heap the model takes for the styled cells, reported as the counter "MB".
void BM_HoldStyledCells(benchmark::State& state) {
    qtApp();
    double megabytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        xl::Application app;
        buildSheet(*app.Workbooks().Add().ActiveSheet(), int(state.range(0)));
        megabytes = double(mallinfo2().uordblks - before) / (1024 * 1024);
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_HoldStyledCells)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteCells(benchmark::State& state) {
    qtApp();
    const int rows = rowsFor(int(state.range(0)));
    for (auto _ : state) {
        xl::Application app;
        xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                sheet.Cells(r, c).setValue(double(r + c));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteCells)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rows inserted one by one near the top of a filled sheet, as documents grow while formed.
void BM_InsertRows(benchmark::State& state) {
    qtApp();
    xl::Application app;
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    buildSheet(sheet, 100000);
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i)
            sheet.Rows(5).Insert();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertRows)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same insertions into a sheet that also holds formulas, one every tenth row, each reading
// cells of its own row: every insertion moves them and what they read. The second
// argument 1 also writes a value into each new row, as a document writer does, so the formulas'
// dependencies are looked up after every insertion.
void BM_InsertRowsWithFormulas(benchmark::State& state) {
    qtApp();
    xl::Application app;
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    buildSheet(sheet, 100000);
    const int formulas = 1000;
    for (int i = 1; i <= formulas; ++i)
        sheet.Cells(i * rowsFor(100000) / formulas, 13).setFormulaR1C1(QStringLiteral("=RC1+RC3*2"));
    const bool write = state.range(1) != 0;
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i) {
            sheet.Rows(5).Insert();
            if (write) sheet.Cells(5, 1).setValue(double(i));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertRowsWithFormulas)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

// One format over a block of 2 × N rows, as forms format their grids; BM_MergeMany does the
// same over a block that holds N two-row merged areas, which the format must find.
void formatBlock(benchmark::State& state, bool merged) {
    qtApp();
    xl::Application app;
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    const int merges = int(state.range(0));
    for (int r = 1; r <= 2 * merges; ++r)
        sheet.Cells(r, 1).setValue(double(r));
    if (merged)
        for (int m = 0; m < merges; ++m)
            sheet.Range(sheet.Cells(2 * m + 1, 2), sheet.Cells(2 * m + 2, 3)).Merge();
    xl::Range block = sheet.Range(sheet.Cells(1, 1), sheet.Cells(2 * merges, 4));
    bool centre = true;
    for (auto _ : state) {
        block.setHorizontalAlignment(centre ? xl::xlCenter : xl::xlLeft);
        centre = !centre;
    }
}

void BM_FormatBlock(benchmark::State& state) {
    formatBlock(state, false);
}
BENCHMARK(BM_FormatBlock)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MergeMany(benchmark::State& state) {
    formatBlock(state, true);
}
BENCHMARK(BM_MergeMany)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
