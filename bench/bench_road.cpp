// From design to printed document: a generated project of 100, 1,000 and 10,000 components loaded
// after the program's start-up with a fresh database, its list of elements generated, formed for
// print and saved, against the floor of reading and splitting the same files into records and
// writing the formed sheet's cells and formats (taken once beforehand) straight through
// libxlsxwriter, and against the command line's whole process on the same project and a fresh
// database, which must print as many rows, and its start alone; and the same road to a PDF of the
// formed pages, with those pages alone drawn into a PDF. The road's ratios to its floor and of the
// PDF to the workbook are taken from alternate runs. The process's peak memory is reported with
// each run.
#include "bench_support.h"
#include "gen_altium.h"

#include "app/Start_Services.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "db/DbFileSearch.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithAD.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Application.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/system/MsgBox.h"
#include "ui/frmMain.h"
#include "writer/WorkWithEX_fill.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

// A fresh component database for one run; its path.
QString freshDatabase() {
    const QString path = bench::root().path() + QStringLiteral("/BAZA.db");
    QFile::remove(path);
    db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    return path;
}

// The program's objects as its start-up leaves them with a fresh component database (the
// settings the run keeps in its own folder), the list of elements formed for print.
void startUp(int components) {
    db::chosenDbFile = freshDatabase();
    int n = 0;
    Start::Identity();
    if (!Start::Services(n)) throw std::runtime_error("the program's start-up failed");
    Start::OutPeFor = QStringLiteral("0");
    Start::ffnAD = bench::projectOf(components);
    Start::bFromAD = true;
    // As the load dialog's Altium tab names the title.
    Start::arrAttrNames[0].fill(DesignSources::TitleAttribute(Start::ffnAD));
}

// The rows of the saved workbook's sheet that hold a value.
int rowsOf(const QString& saved) {
    xl::Application reader;
    const xl::Workbook& book = reader.Workbooks().Open(saved, true);
    std::set<int> rows;
    book.sheets().front()->grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns},
                                              [&](xl::CellPos p, const xl::Cell& c) {
                                                  if (!std::holds_alternative<std::monostate>(c.value()))
                                                      rows.insert(p.row);
                                              });
    return int(rows.size());
}

// Load into the main window's list, generate for print and save, as the program does it: the path
// of the file saved last (the workbook, or the PDF when `files` asks for it alone).
QString designToPrinted(frmMain& main, const WorkWithEX::OutputFiles& files = {}) {
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    Common::arrComponents = {nullptr};
    WorkWithAD::AttributesFromAD(prods, notes, {}, {}, noted);
    main.FillingListView(1, QString(), 0);
    // The notes as the main window's empty notes box gives them.
    Start::arrNotes = QStringList{QString()};
    WorkWithEX::ProdTable variants(1);
    const GenerationResult result = WorkWithEX::DocumentFill({.design = DesignState::Current(),
                                                              .title = QStringLiteral("Перечень элементов"),
                                                              .executions = variants,
                                                              .files = files});
    return result.written.isEmpty() ? QString() : result.written.last();
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// One road from the program's fresh start-up (outside the clock) to the saved file: its seconds.
// The file is removed again; a road that writes nothing or shows a box throws.
double timedRoad(frmMain& main, int components, const WorkWithEX::OutputFiles& files = {}) {
    vb::MsgBoxRecorder boxes;
    Spreadsheet::xlRunning.Quit();
    startUp(components);
    QString written;
    const double seconds = bench::secondsOf([&] { written = designToPrinted(main, files); });
    if (written.isEmpty() || !boxes.shown.isEmpty())
        throw std::runtime_error(("nothing written: " + boxes.prompts().join(QStringLiteral(" | "))).toStdString());
    QFile::remove(written);
    return seconds;
}

void BM_DesignToPrintedPE3(benchmark::State& state) {
    vb::MsgBoxRecorder boxes;
    startUp(int(state.range(0)));
    frmMain main;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Spreadsheet::xlRunning.Quit();
        startUp(int(state.range(0)));
        state.ResumeTiming();
        const QString saved = designToPrinted(main);
        state.PauseTiming();
        if (saved.isEmpty() || !boxes.shown.isEmpty()) {
            state.SkipWithError(boxes.prompts().join(QStringLiteral(" | ")).toUtf8().constData());
            break;
        }
        rows = rowsOf(saved);
        QFile::remove(saved);
        state.ResumeTiming();
    }
    state.counters["components"] = double(
        std::count_if(Common::arrComponents.begin(), Common::arrComponents.end(), [](const auto& c) { return c; }));
    state.counters["rows"] = rows;
    Spreadsheet::xlRunning.Quit();
    Start::oPCADMSEDB.reset();
    peakMemory(state);
}
BENCHMARK(BM_DesignToPrintedPE3)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same road to the formed pages as a PDF in place of the workbook.
void BM_DesignToPdfPE3(benchmark::State& state) {
    vb::MsgBoxRecorder boxes;
    startUp(int(state.range(0)));
    frmMain main;
    for (auto _ : state) {
        state.PauseTiming();
        Spreadsheet::xlRunning.Quit();
        startUp(int(state.range(0)));
        state.ResumeTiming();
        const QString written = designToPrinted(main, {.workbook = false, .pdf = true});
        state.PauseTiming();
        if (!written.endsWith(QStringLiteral(".pdf")) || !boxes.shown.isEmpty()) {
            state.SkipWithError(boxes.prompts().join(QStringLiteral(" | ")).toUtf8().constData());
            break;
        }
        QFile::remove(written);
        state.ResumeTiming();
    }
    Spreadsheet::xlRunning.Quit();
    Start::oPCADMSEDB.reset();
    peakMemory(state);
}
BENCHMARK(BM_DesignToPdfPE3)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The formed list of elements drawn into a PDF alone, on one core: its pages a second.
void BM_PrintedPE3ToPdf(benchmark::State& state) {
    vb::MsgBoxRecorder boxes;
    startUp(int(state.range(0)));
    frmMain main;
    const QString saved = designToPrinted(main);
    const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    if (saved.isEmpty() || !book) {
        state.SkipWithError("the list of elements was not formed");
        return;
    }
    QFile::remove(saved);
    std::vector<const xl::Worksheet*> sheets;
    for (const auto& sheet : book->sheets())
        sheets.push_back(sheet.get());
    int pages = 0;
    for (auto _ : state) {
        const xl::PdfPages pdf = xl::pdfOf(sheets, QStringLiteral("ПЭ3"));
        pages = pdf.pages;
        benchmark::DoNotOptimize(pdf.bytes.size());
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    Spreadsheet::xlRunning.Quit();
    Start::oPCADMSEDB.reset();
    peakMemory(state);
}
BENCHMARK(BM_PrintedPE3ToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One cell of the formed sheet as the floor writes it.
struct PlainCell {
    int row;
    int col;
    xl::Value value;
    QByteArray formula;
    xl::StyleId style;
};

struct FormedSheet {
    std::vector<PlainCell> cells;
    std::map<xl::StyleId, xl::Style> styles;
    std::map<int, double> widths;
    std::map<int, double> heights;
    std::vector<xl::Rect> merges;
};

FormedSheet formedSheet(const xl::Worksheet& sheet) {
    FormedSheet out;
    sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell& c) {
        out.cells.push_back({p.row, p.col, c.value(),
                             c.formula() ? sheet.Cells(p.row, p.col).Formula().toUtf8() : QByteArray(), c.style});
        out.styles.emplace(c.style, sheet.styles()[c.style]);
    });
    for (int c = 1; c < sheet.grid().columnEnd(); ++c)
        if (const xl::ColumnData* column = sheet.grid().column(c); column && column->width >= 0)
            out.widths[c] = column->width;
    for (int r = 1; r < sheet.grid().rowEnd(); ++r)
        if (const xl::RowData* row = sheet.grid().row(r); row && row->height >= 0) out.heights[r] = row->height;
    out.merges = sheet.merges().all();
    return out;
}

lxw_format* lxwFormat(lxw_workbook* book, const xl::Style& s) {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, s.font.name.toUtf8().constData());
    format_set_font_size(f, s.font.size);
    if (s.font.bold) format_set_bold(f);
    if (s.font.italic) format_set_italic(f);
    if (s.numberFormat != QLatin1String("General")) format_set_num_format(f, s.numberFormat.toUtf8().constData());
    const auto side = [&](int index) -> const xl::BorderLine& { return s.borders[size_t(index)]; };
    format_set_left(f, uint8_t(xl::xlsx::borderCode(side(xl::Left))));
    format_set_top(f, uint8_t(xl::xlsx::borderCode(side(xl::Top))));
    format_set_bottom(f, uint8_t(xl::xlsx::borderCode(side(xl::Bottom))));
    format_set_right(f, uint8_t(xl::xlsx::borderCode(side(xl::Right))));
    if (s.horizontalAlignment == xl::xlCenter) format_set_align(f, LXW_ALIGN_CENTER);
    if (s.horizontalAlignment == xl::xlLeft) format_set_align(f, LXW_ALIGN_LEFT);
    if (s.horizontalAlignment == xl::xlRight) format_set_align(f, LXW_ALIGN_RIGHT);
    if (s.verticalAlignment == xl::xlCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.verticalAlignment == xl::xlTop) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (s.wrapText) format_set_text_wrap(f);
    if (s.shrinkToFit) format_set_shrink(f);
    if (s.orientation != 0) format_set_rotation(f, int16_t(s.orientation));
    return f;
}

void writeStraight(const FormedSheet& sheet, const QString& path) {
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    std::map<xl::StyleId, lxw_format*> formats;
    for (const auto& [id, style] : sheet.styles)
        formats[id] = lxwFormat(book, style);
    for (const auto& [c, width] : sheet.widths)
        worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), width, nullptr);
    for (const auto& [r, height] : sheet.heights)
        worksheet_set_row(ws, lxw_row_t(r - 1), height, nullptr);
    for (const PlainCell& c : sheet.cells) {
        lxw_format* f = formats[c.style];
        const auto row = lxw_row_t(c.row - 1);
        const auto col = lxw_col_t(c.col - 1);
        if (!c.formula.isEmpty())
            worksheet_write_formula(ws, row, col, c.formula.constData(), f);
        else if (const double* d = std::get_if<double>(&c.value))
            worksheet_write_number(ws, row, col, *d, f);
        else if (const QString* s = std::get_if<QString>(&c.value))
            worksheet_write_string(ws, row, col, s->toUtf8().constData(), f);
        else
            worksheet_write_blank(ws, row, col, f);
    }
    for (const xl::Rect& m : sheet.merges)
        worksheet_merge_range(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                              lxw_col_t(m.right - 1), "", nullptr);
    workbook_close(book);
}

// The formed sheet of the list of elements as the road leaves it, taken once for the floor.
FormedSheet formedOnce(int components) {
    vb::MsgBoxRecorder boxes;
    startUp(components);
    QString saved;
    {
        frmMain main;
        saved = designToPrinted(main);
    }
    const FormedSheet formed = formedSheet(*Spreadsheet::xlRunning.ActiveSheet());
    Spreadsheet::xlRunning.Quit();
    QFile::remove(saved);
    Start::oPCADMSEDB.reset();
    return formed;
}

void BM_DesignToPrintedPE3Floor(benchmark::State& state) {
    const FormedSheet formed = formedOnce(int(state.range(0)));
    const QString ffn = bench::projectOf(int(state.range(0)));
    const QString target = bench::root().path() + QStringLiteral("/floor.xlsx");
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen::splitAltiumRecords(ffn));
        writeStraight(formed, target);
    }
    state.counters["cells"] = double(formed.cells.size());
    peakMemory(state);
}
BENCHMARK(BM_DesignToPrintedPE3Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The road to the printed list of elements against its floor, pair by pair.
void BM_PrintedPE3BesideFloor(benchmark::State& state) {
    const int components = int(state.range(0));
    const FormedSheet formed = formedOnce(components);
    const QString target = bench::root().path() + QStringLiteral("/floor.xlsx");
    frmMain main;
    bench::roadBesideFloor(
        state, [&] { return timedRoad(main, components); },
        [&] {
            return bench::secondsOf([&] {
                benchmark::DoNotOptimize(gen::splitAltiumRecords(bench::projectOf(components)));
                writeStraight(formed, target);
            });
        });
    Spreadsheet::xlRunning.Quit();
    Start::oPCADMSEDB.reset();
    peakMemory(state);
}
BENCHMARK(BM_PrintedPE3BesideFloor)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The road to the PDF against the road to the workbook, pair by pair.
void BM_PdfBesideWorkbook(benchmark::State& state) {
    const int components = int(state.range(0));
    frmMain main;
    bench::roadBesideFloor(
        state, [&] { return timedRoad(main, components, {.workbook = false, .pdf = true}); },
        [&] { return timedRoad(main, components); });
    Spreadsheet::xlRunning.Quit();
    Start::oPCADMSEDB.reset();
}
BENCHMARK(BM_PdfBesideWorkbook)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same road as a script takes it: the command line started as its own process on the same
// project with a fresh database, its printed list of elements written; start-up, database and
// settings included. Its workbook must use as many rows as the in-process road's.
void BM_CommandLinePrintedPE3(benchmark::State& state) {
    int expected = 0;
    {
        vb::MsgBoxRecorder boxes;
        startUp(int(state.range(0)));
        frmMain main;
        const QString saved = designToPrinted(main);
        Spreadsheet::xlRunning.Quit();
        Start::oPCADMSEDB.reset();
        if (saved.isEmpty() || !boxes.shown.isEmpty()) {
            state.SkipWithError("the in-process road printed no list of elements");
            return;
        }
        expected = rowsOf(saved);
        QFile::remove(saved);
    }
    const QString project = bench::projectOf(int(state.range(0)));
    const QString out = bench::root().path() + QStringLiteral("/cli");
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString database = freshDatabase();
        state.ResumeTiming();
        QProcess zelt;
        zelt.start(QStringLiteral(ZELT_BUILD_DIR "/zelt"),
                   {QStringLiteral("generate"), QStringLiteral("--doc"), QStringLiteral("pe3"),
                    QStringLiteral("--layout"), QStringLiteral("print"), QStringLiteral("--db"), database,
                    QStringLiteral("--out"), out, project});
        const bool done = zelt.waitForFinished(600000);
        state.PauseTiming();
        const QString saved = QString::fromLocal8Bit(zelt.readAllStandardOutput()).trimmed();
        if (!done || zelt.exitCode() != 0 || saved.isEmpty()) {
            state.SkipWithError(zelt.readAllStandardError().constData());
            break;
        }
        rows = rowsOf(saved);
        QFile::remove(saved);
        if (rows != expected) {
            state.SkipWithError(QStringLiteral("the command line printed %1 rows, the in-process road %2")
                                    .arg(rows)
                                    .arg(expected)
                                    .toUtf8()
                                    .constData());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CommandLinePrintedPE3)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every run of the command line costs before its work: the process started, its libraries
// loaded and its application made, as it answers its version.
void BM_CommandLineStart(benchmark::State& state) {
    for (auto _ : state) {
        QProcess zelt;
        zelt.start(QStringLiteral(ZELT_BUILD_DIR "/zelt"), {QStringLiteral("--version")});
        if (!zelt.waitForFinished(60000) || zelt.exitCode() != 0) {
            state.SkipWithError("the command line gave no version");
            break;
        }
    }
}
BENCHMARK(BM_CommandLineStart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(argc, argv);
}
