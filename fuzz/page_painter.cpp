// The page painter over sheets the input builds: values, fills, merges, breaks, print areas, zooms,
// fits, widths and heights anywhere on the sheet. Every page of a sheet it takes is drawn, on a
// painter and into a PDF; a sheet beyond its bound is refused with one error before anything is
// drawn, never worked through.
#include "FuzzSupport.h"
#include "platform/error/VbError.h"
#include "platform/excel/CellAddress.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRows = 1048576;
constexpr int kColumns = 16384;

// The input read as numbers, zero once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    unsigned next(int bytes) {
        unsigned value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }
    int row() { return int(next(3) % kRows) + 1; }
    int column() { return int(next(2) % kColumns) + 1; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

QString cell(int row, int col) {
    return xl::columnName(col) + QString::number(row);
}

void build(xl::Worksheet& sheet, Input& in) {
    for (int op = 0; op < 64 && !in.done(); ++op) {
        const unsigned kind = in.next(1) % 9;
        const int row = in.row();
        const int col = in.column();
        switch (kind) {
        case 0:
            sheet.Cells(row, col).setValue(QStringLiteral("текст"));
            break;
        case 1:
            sheet.Cells(row, col).Interior().setColor(0xFF);
            break;
        case 2: {
            const int bottom = std::min(kRows, row + int(in.next(3) % kRows));
            const int right = std::min(kColumns, col + int(in.next(2) % kColumns));
            sheet.Range(cell(row, col) + u':' + cell(bottom, right)).Merge();
            break;
        }
        case 3:
            sheet.HPageBreaks().Add(sheet.Cells(row, 1));
            break;
        case 4:
            sheet.VPageBreaks().Add(sheet.Cells(1, col));
            break;
        case 5: {
            const int right = std::min(kColumns, col + int(in.next(2) % kColumns));
            sheet.PageSetup().PrintArea = in.next(1) & 1 ? xl::columnName(col) + u':' + xl::columnName(right)
                                                         : cell(row, col) + u':' + cell(kRows, right);
            break;
        }
        case 6:
            sheet.PageSetup().Zoom = int(in.next(1) % 401);
            break;
        case 7:
            sheet.PageSetup().FitToPagesWide = int(in.next(1) % 4);
            sheet.PageSetup().FitToPagesTall = int(in.next(1) % 4);
            break;
        case 8:
            sheet.Columns(col).setColumnWidth(double(in.next(1) % 256));
            sheet.Rows(row).setRowHeight(double(in.next(2) % 410));
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    vb::MsgBoxRecorder boxes;
    xl::Application app;
    xl::Worksheet& sheet = *app.Workbooks().Add().ActiveSheet();
    try {
        build(sheet, in);
    } catch (const vb::Error&) {
        // A step the sheet refuses (a merge over another) leaves the sheet as it was.
    }
    try {
        const xl::PagePainter pages(sheet);
        QImage paper(210, 297, QImage::Format_RGB32);
        QPainter painter(&paper);
        for (int i = 0; i < pages.pageCount(); ++i)
            pages.paint(painter, i);
        const xl::PdfPages pdf = xl::pdfOf({&sheet}, QStringLiteral("fuzz"));
        if (pdf.pages != pages.pageCount()) fuzz::fail("the PDF has every page", QString::number(pdf.pages));
    } catch (const vb::Error& e) {
        if (!e.description().endsWith(QStringLiteral("печать не выполнена.")))
            fuzz::fail("a refused sheet says why", e.description());
    }
    return 0;
}
