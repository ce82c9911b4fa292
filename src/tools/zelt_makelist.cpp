// Makes a component list workbook, such as the Excel example, from its text: a line "[name]"
// starts a sheet, every other line is a row with its cells parted by tabs, "\n" is a line break
// within a cell, and lines starting with "#" are comments. Each cell is typed as a designer types
// it, so a count becomes a number.
// Usage: zelt_makelist <rows text> <workbook file>
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

// Each column as wide as its longest line, within reason; a cell with a line break wraps.
void fitColumns(xl::Worksheet& sheet, const QList<int>& widths) {
    for (int c = 0; c < widths.size(); ++c)
        sheet.Columns(c + 1).setColumnWidth(std::clamp(widths[c] + 2, 6, 60));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelt_makelist <rows text> <workbook file>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zelt_makelist: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    try {
        xl::Application excel;
        xl::Workbook& book = excel.Workbooks().Add();
        xl::Worksheet* blank = book.sheets().front().get();
        xl::Worksheet* sheet = nullptr;
        int row = 0;
        QList<int> widths;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.startsWith(u'#') || (i == lines.size() - 1 && line.isEmpty())) continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                if (sheet) fitColumns(*sheet, widths);
                sheet = &book.Sheets().Add(nullptr, book.sheets().back().get());
                sheet->setName(line.mid(1, line.size() - 2));
                row = 0;
                widths.clear();
                continue;
            }
            if (!sheet) {
                std::fprintf(stderr, "zelt_makelist: line %d stands before the first sheet\n", i + 1);
                return 1;
            }
            ++row;
            const QStringList cells = line.split(u'\t');
            for (int c = 0; c < cells.size(); ++c) {
                const QString text = QString(cells[c]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                if (widths.size() <= c) widths.resize(c + 1);
                for (const QString& part : text.split(u'\n'))
                    widths[c] = std::max(widths[c], int(part.size()));
                if (text.isEmpty()) continue;
                xl::Range cell = sheet->Cells(row, c + 1);
                cell.setFormula(text);
                if (text.contains(u'\n')) cell.setWrapText(true);
            }
        }
        if (!sheet) {
            std::fprintf(stderr, "zelt_makelist: %s names no sheet\n", argv[1]);
            return 1;
        }
        fitColumns(*sheet, widths);
        blank->Delete();
        book.Sheets().Item(1).Activate();
        const QString path = QString::fromLocal8Bit(argv[2]);
        book.SaveAs(path);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_makelist: %s\n", e.what());
        return 1;
    }
    return 0;
}
