// The Excel component-list reader on a workbook built from the input: lines are rows, tabs
// separate cells, each cell typed in as a user types it. The first line usually is a heading row
// of a list of elements or a specification, so the seeds start with one.
#include "FuzzSupport.h"
#include "ListReading.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

namespace {

// Enough to reach every branch of the reader; more only slows the run.
constexpr int MaxRows = 400;
constexpr int MaxColumns = 16;

void fill(xl::Worksheet& sheet, const QString& text) {
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size() && r < MaxRows; ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size() && c < MaxColumns; ++c)
            if (!cells[c].isEmpty()) sheet.Cells(r + 1, c + 1).setValue(cells[c]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    fuzz::initializeListReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vb::MsgBoxRecorder boxes;
    fuzz::emptyListReading();
    try {
        fill(*Spreadsheet::xlRunning.Workbooks().Add().ActiveSheet(), QString::fromUtf8(fuzz::bytes(data, size)));
        fuzz::readActiveList();
    } catch (const vb::Error&) {
    }
    fuzz::emptyListReading();
    return 0;
}
