// Reading a generated component list of 100, 1,000 and 10,000 designators (groups under headings,
// ranges, names over two rows; 1,000 known names and 1,000 known documents), against only reading
// and cleaning its rows; and the list of 10,000 again with a stray formatted cell in the sheet's
// last cell, which stretches its used range to a million rows that hold nothing. A bill of
// materials of 10,000 rows saved as CSV read into a workbook, against only splitting its lines
// into fields; the bill, as CSV and as a workbook, read as a component list against reading its
// lines or rows.
#include "bench_support.h"

#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/CsvReader.h"
#include "platform/excel/xl.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

struct Library {
    QStringList names, documents;
};

Library library() {
    Library lib;
    for (int i = 0; i < 999; ++i) {
        lib.names << QStringLiteral("Изделие%1").arg(i, 4, 10, QLatin1Char('0'));
        lib.documents << QStringLiteral("АБВГ.%1.001 ТУ").arg(i, 6, 10, QLatin1Char('0'));
    }
    lib.names << QStringLiteral("Резистор");
    lib.documents << QStringLiteral("ОЖ0.467.093 ТУ");
    lib.names.sort();
    lib.documents.sort();
    return lib;
}

// A list-of-elements sheet with `count` designators in the running application, with or without
// the stray cell.
xl::Worksheet& listOf(int count, bool stray = false) {
    static std::map<std::pair<int, bool>, xl::Worksheet*> made;
    if (const auto it = made.find({count, stray}); it != made.end()) return *it->second;
    xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Add();
    xl::Worksheet& sheet = *book.ActiveSheet();
    int row = 1;
    const auto put = [&](const QString& des, const QString& text, const QString& qty, const QString& note = {}) {
        if (!des.isEmpty()) sheet.Cells(row, 1).setValue(des);
        if (!text.isEmpty()) sheet.Cells(row, 2).setValue(text);
        if (!qty.isEmpty()) sheet.Cells(row, 3).setValue(qty);
        if (!note.isEmpty()) sheet.Cells(row, 4).setValue(note);
        ++row;
    };
    put(QStringLiteral("Поз. обозначение"), QStringLiteral("Наименование"), QStringLiteral("Кол."),
        QStringLiteral("Примечание"));
    // Each letter is numbered on its own, so that no designator of the 10,000 has more than the
    // four digits a designator may have, and every row is read.
    int designators = 0, entry = 0, resistors = 0, chips = 0;
    while (designators < count) {
        const int n = entry % 1000;
        if (entry % 10 == 0) {
            put({}, QStringLiteral("Резисторы С2-33Н ОЖ0.467.093 ТУ"), {});
            for (int k = 0; k < 5 && designators < count; ++k, designators += 2, resistors += 2)
                put(QStringLiteral("R%1-R%2").arg(resistors + 1).arg(resistors + 2),
                    QStringLiteral("С2-33Н-0,125-%1 кОм ± 5 %").arg(k + 1), QStringLiteral("2"));
        } else {
            put(QStringLiteral("D%1, D%2").arg(chips + 1).arg(chips + 2),
                QStringLiteral("Изделие%1 КР142ЕН-").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("2"),
                QStringLiteral("Подбор"));
            put({}, QStringLiteral("5А АБВГ.%1.001 ТУ").arg(n, 6, 10, QLatin1Char('0')), {});
            designators += 2;
            chips += 2;
        }
        put({}, {}, {});
        ++entry;
    }
    if (stray) sheet.Range("XFD1048576").Font().setBold(true);
    made[{count, stray}] = &sheet;
    return sheet;
}

void prepare() {
    Start::sVersion = QStringLiteral("1.00.0");
    WorkWithEX::PluralEndingsInit();
}

// The list's rows read and cleaned, nothing more.
void readExcelRows(xl::Worksheet& sheet) {
    WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName, WorkWithEX::nColQty,
                                  WorkWithEX::nColOboz, WorkWithEX::nColNote);
    const WorkWithEX::CellTable table(sheet);
    QString refDes, name, qty, note, oboz;
    for (int r = 2; r <= table.RowCount(); ++r)
        WorkWithEX::ReadRow(table, r, refDes, name, qty, note, oboz);
    benchmark::DoNotOptimize(name);
}

void BM_ReadExcelRows(benchmark::State& state) {
    prepare();
    xl::Worksheet& sheet = listOf(int(state.range(0)));
    for (auto _ : state)
        readExcelRows(sheet);
}
BENCHMARK(BM_ReadExcelRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The workbook's list read as a component list: its seconds. Emptying the list before is not part
// of the reading.
double readComponentList(const xl::Workbook& workbook, const Library& lib) {
    Common::arrComponents.clear();
    QString book = workbook.Name(), sheetName;
    LoadAccount::Account noted;
    return bench::secondsOf(
        [&] { WorkWithEX::AttributesFromEX_2(lib.names, lib.documents, {}, book, sheetName, noted); });
}

void BM_ReadExcelList(benchmark::State& state) {
    prepare();
    const Library lib = library();
    xl::Worksheet& sheet = listOf(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        state.SetIterationTime(readComponentList(*sheet.Parent(), lib));
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_ReadExcelList)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The list against reading its rows, pair by pair.
void BM_ExcelListBesideRows(benchmark::State& state) {
    prepare();
    const Library lib = library();
    xl::Worksheet& sheet = listOf(int(state.range(0)));
    bench::roadBesideFloor(
        state, [&] { return readComponentList(*sheet.Parent(), lib); },
        [&] { return bench::secondsOf([&] { readExcelRows(sheet); }); });
}
BENCHMARK(BM_ExcelListBesideRows)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A KiCad-style bill of `rows` rows, quoted fields with commas inside, saved once as CSV, or as a
// workbook of the same cells. Its designators keep to four digits, so that every row is read.
const QString& billOf(int rows, bool workbook = false) {
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, QString> made;
    if (const auto it = made.find({rows, workbook}); it != made.end()) return it->second;
    std::vector<QStringList> table{{"Reference", "Value", "Datasheet", "Footprint", "Qty", "DNP"}};
    for (int i = 0; i < rows; ++i)
        table.push_back({gen::designator(0, 2 * i) + u',' + gen::designator(0, 2 * i + 1),
                         QStringLiteral("%1k").arg(i % 100), QStringLiteral("~"),
                         QStringLiteral("Resistor_SMD:R_0603_1608Metric"), QStringLiteral("2"),
                         i % 7 == 0 ? QStringLiteral("DNP") : QString()});
    const QString path = dir.filePath(QStringLiteral("bill%1.%2").arg(rows).arg(workbook ? "xlsx" : "csv"));
    if (workbook) {
        xl::Application app;
        xl::Workbook& book = app.Workbooks().Add();
        xl::Worksheet& sheet = *book.ActiveSheet();
        for (int r = 0; r < int(table.size()); ++r)
            for (int c = 0; c < int(table[r].size()); ++c)
                if (!table[r][c].isEmpty()) sheet.Cells(r + 1, c + 1).setValue(table[r][c]);
        book.SaveAs(path);
        app.Quit();
    } else {
        QByteArray text;
        for (const QStringList& row : table)
            text += (u'"' + row.join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n")).toUtf8();
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
    }
    return made[{rows, workbook}] = path;
}

// The file read, its lines split and each line split into fields at every comma, quotes or not.
void splitCsvLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    qsizetype fields = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        fields += line.split(u',').size();
    benchmark::DoNotOptimize(fields);
}

void BM_SplitCsvLines(benchmark::State& state) {
    const QString& path = billOf(int(state.range(0)));
    for (auto _ : state)
        splitCsvLines(path);
}
BENCHMARK(BM_SplitCsvLines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadCsv(benchmark::State& state) {
    const QString& path = billOf(int(state.range(0)));
    xl::Application app;
    for (auto _ : state) {
        const std::unique_ptr<xl::Workbook> book = xl::readCsv(app, path);
        benchmark::DoNotOptimize(book.get());
    }
}
BENCHMARK(BM_ReadCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

// The saved workbook opened and the text of each of its sheet's rows read, nothing more.
void readWorkbookRows(const QString& path) {
    xl::Application app;
    const WorkWithEX::CellTable table(*app.Workbooks().Open(path, true).ActiveSheet());
    qsizetype characters = 0;
    for (int r = 1; r <= table.RowCount(); ++r)
        for (int c = 1; c <= table.ColumnCount(); ++c)
            characters += table.Text(r, c).size();
    benchmark::DoNotOptimize(characters);
    app.Quit();
}

// The bill opened as the load opens a list and read as a component list, as CSV or as a workbook,
// against splitting its lines or reading its workbook's rows, pair by pair.
void BM_BillBesideItsRows(benchmark::State& state) {
    prepare();
    const Library lib = library();
    const bool workbook = state.range(1) != 0;
    const QString& path = billOf(int(state.range(0)), workbook);
    bench::roadBesideFloor(
        state,
        [&] {
            // The list read before is let go of outside the clock, as for the sheet's list above.
            Common::arrComponents.clear();
            return bench::secondsOf([&] {
                xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Open(path, true);
                readComponentList(book, lib);
                book.Close();
            });
        },
        [&] { return bench::secondsOf([&] { workbook ? readWorkbookRows(path) : splitCsvLines(path); }); });
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_BillBesideItsRows)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"rows", "xlsx"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
