// The formula parser and evaluator: the text typed into a cell of a workbook whose other cells
// hold a number, a text, a Boolean and an error, then the cell's value and displayed text read.
#include "FuzzSupport.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool r1c1 = data[0] & 1;
    const QString text = QStringLiteral("=") + QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    vb::MsgBoxRecorder boxes;
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& sheet = *book.ActiveSheet();
    sheet.Range(QStringLiteral("A1")).setValue(2.0);
    sheet.Range(QStringLiteral("A2")).setValue(QStringLiteral("текст"));
    sheet.Range(QStringLiteral("A3")).setValue(QStringLiteral("ИСТИНА"));
    sheet.Range(QStringLiteral("A4")).setValue(QStringLiteral("=1/0"));
    xl::Range cell = sheet.Range(QStringLiteral("C5"));
    try {
        if (r1c1)
            cell.setFormulaR1C1(text);
        else
            cell.setFormula(text);
        cell.Value2();
        cell.Text();
        cell.Formula();
        sheet.Range(QStringLiteral("A1")).setValue(3.0);
        cell.Text();
    } catch (const vb::Error&) {
    }
    return 0;
}
