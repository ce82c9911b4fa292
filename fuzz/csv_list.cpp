// A list saved as CSV text: the file opened as a workbook (encoding, separator, quotes), then the
// component-list reader on its sheet. Besides not crashing, every record of the text keeps its
// place: the sheet has no more rows than the text has records.
#include "FuzzSupport.h"
#include "ListReading.h"
#include "platform/error/VbError.h"
#include "platform/excel/CsvReader.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    fuzz::initializeListReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString path = fuzz::writeFile(QStringLiteral("list.csv"), bytes);
    vb::MsgBoxRecorder boxes;
    fuzz::emptyListReading();
    try {
        xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Open(path, true);
        const QString text = xl::decodeCsv(bytes);
        const size_t records = xl::splitCsv(text, xl::csvSeparator(text)).size();
        const xl::Range used = book.ActiveSheet()->UsedRange();
        if (size_t(used.Row() + used.RowsCount() - 1) > std::max<size_t>(records, 1))
            fuzz::fail("csv rows", QStringLiteral("%1 rows of %2 records").arg(used.RowsCount()).arg(records));
        fuzz::readActiveList();
    } catch (const vb::Error&) {
    }
    fuzz::emptyListReading();
    return 0;
}
