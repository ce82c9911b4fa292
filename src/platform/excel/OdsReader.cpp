#include "platform/excel/OdsReader.h"

#include "platform/error/VbError.h"
#include "platform/excel/CellAddress.h"
#include "platform/excel/SheetName.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/ZipPackage.h"
#include "platform/safe/FileAccess.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>

namespace xl {

namespace {

bool isStart(const QXmlStreamReader& xml, QStringView name) {
    return xml.isStartElement() && xml.qualifiedName() == name;
}

bool isEnd(const QXmlStreamReader& xml, QStringView name) {
    return xml.isEndElement() && xml.qualifiedName() == name;
}

// A repeat count as the file gives it, at least 1 and bounded by `most`.
int repeats(const QXmlStreamReader& xml, QLatin1StringView attribute, int most) {
    const int n = xml.attributes().value(attribute).toInt();
    return std::clamp(n, 1, most);
}

// The text of a paragraph, its spaces, tabs and line breaks as written; the reader stands on its
// start and ends on its end.
QString paragraphText(QXmlStreamReader& xml) {
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.qualifiedName() == u"text:s")
                text += QString(repeats(xml, QLatin1StringView("text:c"), 1000), u' ');
            else if (xml.qualifiedName() == u"text:tab")
                text += u'\t';
            else if (xml.qualifiedName() == u"text:line-break")
                text += u'\n';
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// One cell's value: a number for a number, the text it shows for anything else; the reader stands
// on the cell's start and ends on its end.
Value cellValue(QXmlStreamReader& xml, QStringView element) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1StringView("office:value-type"));
    const bool number = type == u"float" || type == u"percentage" || type == u"currency";
    const double value = attributes.value(QLatin1StringView("office:value")).toDouble();
    QStringList paragraphs;
    while (!xml.atEnd() && !isEnd(xml, element)) {
        xml.readNext();
        if (isStart(xml, u"text:p")) paragraphs << paragraphText(xml);
    }
    if (number) return value;
    QString text = paragraphs.join(u'\n');
    if (text.isEmpty()) return {};
    return text;
}

class Reader {
public:
    Reader(Workbook& book, QByteArray content) : book_(book), xml_(content) {}

    void read() {
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (isStart(xml_, u"table:table")) readTable();
        }
        if (xml_.hasError()) xlsx::damaged(QStringLiteral("content.xml"));
    }

private:
    void readTable() {
        Worksheet& sheet = book_.insertSheet(int(book_.sheets().size()), book_.nextSheetName());
        sheet.setName(validSheetName(xml_.attributes().value(QLatin1StringView("table:name")).toString(), sheet));
        if (!book_.ActiveSheet()) book_.setActiveSheet(&sheet);
        int row = 1;
        while (!xml_.atEnd() && !isEnd(xml_, u"table:table")) {
            xml_.readNext();
            if (!isStart(xml_, u"table:table-row")) continue;
            const int times = repeats(xml_, QLatin1StringView("table:number-rows-repeated"), kMaxRows);
            const std::vector<std::pair<int, Value>> cells = readRow();
            // A run of repeated rows is mostly the blank rest of the sheet: only rows that hold
            // something are written.
            for (int k = 0; k < times && row <= kMaxRows; ++k, ++row)
                if (!cells.empty()) setRow(sheet, row, cells);
            if (row > kMaxRows) break;
        }
    }

    // The row's cells that hold a value, by column; the reader ends on the row's end.
    std::vector<std::pair<int, Value>> readRow() {
        std::vector<std::pair<int, Value>> cells;
        int column = 1;
        while (!xml_.atEnd() && !isEnd(xml_, u"table:table-row")) {
            xml_.readNext();
            const bool covered = isStart(xml_, u"table:covered-table-cell");
            if (!covered && !isStart(xml_, u"table:table-cell")) continue;
            const int times = repeats(xml_, QLatin1StringView("table:number-columns-repeated"), kMaxColumns);
            const QString element = xml_.qualifiedName().toString();
            const Value value = cellValue(xml_, element);
            if (!isEmpty(value))
                for (int k = 0; k < times && column + k <= kMaxColumns; ++k)
                    cells.emplace_back(column + k, value);
            column += times;
        }
        return cells;
    }

    void setRow(Worksheet& sheet, int row, const std::vector<std::pair<int, Value>>& cells) {
        Grid& grid = sheet.grid();
        std::vector<Cell>& record = grid.rowRecord(row).cells;
        record.resize(size_t(cells.back().first));
        for (const auto& [column, value] : cells) {
            Cell& cell = record[size_t(column - 1)];
            cell.style = grid.sheetStyle();
            cell.setValue(value);
        }
    }

    Workbook& book_;
    QXmlStreamReader xml_;
};

} // namespace

std::unique_ptr<Workbook> readOds(Application& app, const QString& fileName) {
    const QString shown = QDir::toNativeSeparators(fileName);
    ZipPackage package(vb::readFile(fileName, vb::FileKind::Workbook));
    if (!package.isOpen())
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("Файл %1 повреждён или не является книгой .ods").arg(shown));
    if (const QString why = package.bounds(); !why.isEmpty())
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Книга %1 не открыта: %2").arg(shown, why));
    auto book = std::make_unique<Workbook>(&app, QFileInfo(fileName).fileName());
    try {
        const std::optional<QByteArray> content = package.read(QStringLiteral("content.xml"));
        if (!content) xlsx::damaged(QStringLiteral("content.xml"));
        Reader(*book, *content).read();
    } catch (const vb::Error& e) {
        throw vb::Error(e.number(), shown + QStringLiteral(": ") + e.description());
    }
    if (book->sheets().empty())
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("В книге %1 нет ни одного листа").arg(shown));
    return book;
}

} // namespace xl
