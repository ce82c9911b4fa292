#include "platform/excel/CsvReader.h"

#include "platform/excel/SheetName.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/safe/FileAccess.h"
#include "platform/vb/VbTextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace xl {

namespace {

// The records a separator is judged by.
constexpr qsizetype kRecordsJudged = 30;

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Where the unquoted run from `at` ends: at the separator, a line end or the text's end.
qsizetype runEnd(QStringView text, qsizetype at, QChar separator) {
    while (at < text.size() && text[at] != separator && !isLineEnd(text[at]))
        ++at;
    return at;
}

// The field from `at`, which moves to the separator or line end after it. A field written in one
// piece is a slice of the text; one of several pieces (doubled quotes, text after the closing
// quote) is joined in `joined`, which the next field reuses.
QStringView readField(QStringView text, qsizetype& at, QChar separator, QString& joined) {
    QStringView first = text.sliced(at, 0);
    int pieces = 0;
    const auto add = [&](QStringView piece) {
        if (piece.isEmpty()) return;
        if (pieces == 0)
            first = piece;
        else {
            if (pieces == 1) {
                joined.resize(0);
                joined += first;
            }
            joined += piece;
        }
        ++pieces;
    };
    if (at < text.size() && text[at] == u'"') {
        qsizetype from = ++at;
        for (;;) {
            while (at < text.size() && text[at] != u'"')
                ++at;
            // An unclosed quote runs to the text's end.
            if (at == text.size()) {
                add(text.sliced(from));
                break;
            }
            // A doubled quote is one quote of the field: the piece keeps the first.
            const bool doubled = at + 1 < text.size() && text[at + 1] == u'"';
            add(text.sliced(from, at - from + (doubled ? 1 : 0)));
            at += doubled ? 2 : 1;
            if (!doubled) break;
            from = at;
        }
    }
    // What follows a closing quote up to the separator stays with the field.
    const qsizetype end = runEnd(text, at, separator);
    add(text.sliced(at, end - at));
    at = end;
    return pieces > 1 ? QStringView(joined) : first;
}

// Calls `take(record, column, field)` for each field of the text's first `limit` records (-1 for
// all); the number of records read. A field is a view valid until the next call.
template <typename Take>
qsizetype scanCsv(QStringView text, QChar separator, qsizetype limit, Take take) {
    qsizetype record = 0, at = 0;
    QString joined;
    while (at < text.size() && (limit < 0 || record < limit)) {
        if (!isLineEnd(text[at])) {
            for (qsizetype column = 0;; ++column) {
                take(record, column, readField(text, at, separator, joined));
                if (at >= text.size() || text[at] != separator) break;
                ++at;
            }
        }
        if (at < text.size()) at += text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        ++record;
    }
    return record;
}

} // namespace

QString decodeCsv(const QByteArray& bytes) {
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    if (!utf8.hasError()) return decoded;
    return vb::decode(bytes, vb::Encoding::Windows1251);
}

QChar csvSeparator(const QString& text) {
    QChar best = QLatin1Char(',');
    qsizetype bestAgreeing = 0, bestFields = 0;
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')}) {
        std::vector<qsizetype> fields(kRecordsJudged);
        scanCsv(text, separator, kRecordsJudged,
                [&](qsizetype record, qsizetype, QStringView) { ++fields[size_t(record)]; });
        QHash<qsizetype, qsizetype> byCount;
        for (const qsizetype count : fields)
            if (count > 1) ++byCount[count];
        qsizetype agreeing = 0, most = 0;
        for (auto it = byCount.cbegin(); it != byCount.cend(); ++it)
            if (it.value() > agreeing || (it.value() == agreeing && it.key() > most)) {
                agreeing = it.value();
                most = it.key();
            }
        if (agreeing > bestAgreeing || (agreeing == bestAgreeing && most > bestFields)) {
            best = separator;
            bestAgreeing = agreeing;
            bestFields = most;
        }
    }
    return best;
}

std::vector<QStringList> splitCsv(const QString& text, QChar separator, qsizetype limit) {
    std::vector<QStringList> records;
    const qsizetype read = scanCsv(text, separator, limit, [&](qsizetype record, qsizetype, QStringView field) {
        if (size_t(record) >= records.size()) records.resize(size_t(record) + 1);
        records[size_t(record)].append(field.toString());
    });
    records.resize(size_t(read));
    return records;
}

std::unique_ptr<Workbook> readCsv(Application& app, const QString& fileName) {
    const QString text = decodeCsv(vb::readFile(fileName, vb::FileKind::Workbook));
    auto book = std::make_unique<Workbook>(&app, QFileInfo(fileName).fileName());
    Worksheet& sheet = book->insertSheet(0, QStringLiteral("Лист1"));
    sheet.setName(validSheetName(QFileInfo(fileName).completeBaseName(), sheet));
    book->setActiveSheet(&sheet);
    // A field equal to the one above it shares its text: a list repeats its values, footprints and
    // quantities row after row.
    std::vector<QString> above;
    const auto sharedText = [&above](qsizetype column, QStringView field) {
        if (size_t(column) >= above.size()) above.resize(size_t(column) + 1);
        QString& last = above[size_t(column)];
        if (last != field) last = field.toString();
        return last;
    };
    // A record's row is made once with room for its cells up to its last field that holds text.
    // The sheet is new: a cell takes the sheet's format, and has no formula or character formats.
    Grid& grid = sheet.grid();
    std::vector<QString> fields;
    qsizetype current = 0;
    const auto setRecord = [&] {
        size_t filled = fields.size();
        while (filled > 0 && fields[filled - 1].isEmpty())
            --filled;
        if (filled > 0) {
            std::vector<Cell>& cells = grid.rowRecord(int(current) + 1).cells;
            cells.resize(filled);
            for (size_t column = 0; column < filled; ++column)
                if (!fields[column].isEmpty()) {
                    cells[column].style = grid.sheetStyle();
                    cells[column].setValue(std::move(fields[column]));
                }
        }
        fields.clear();
    };
    scanCsv(text, csvSeparator(text), kMaxRows, [&](qsizetype record, qsizetype column, QStringView field) {
        if (record != current) {
            setRecord();
            current = record;
        }
        if (column < kMaxColumns) fields.push_back(field.isEmpty() ? QString() : sharedText(column, field));
    });
    setRecord();
    return book;
}

} // namespace xl
