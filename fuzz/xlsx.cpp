// The .xlsx reader: a file opened as a workbook, every sheet's used range read, the whole book
// dumped (which reads every cell's value, formula, format and text).
#include "FuzzSupport.h"
#include "platform/error/VbError.h"
#include "platform/excel/Dump.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeFile(QStringLiteral("book.xlsx"), fuzz::bytes(data, size));
    vb::MsgBoxRecorder boxes;
    xl::Application app;
    try {
        xl::Workbook& book = app.Workbooks().Open(path, true);
        // A used range stretched by one far cell is read as the readers read it, cell by cell.
        for (int i = 1; i <= book.Worksheets().Count(); ++i) {
            const xl::Range used = book.Worksheets().Item(i).UsedRange();
            if (used.Count() <= 100000)
                used.Values2();
            else
                used.Cells(used.RowsCount(), used.ColumnsCount()).Text();
        }
        xl::dump(book);
    } catch (const vb::Error&) {
    }
    return 0;
}
