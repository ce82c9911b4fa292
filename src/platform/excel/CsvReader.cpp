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

// The field from `at`, which moves to the separator or line end after it.
QString readField(QStringView text, qsizetype& at, QChar separator) {
    QString field;
    // The pieces of a field mostly come one: the first is the field's own copy.
    const auto add = [&field](QStringView piece) {
        if (field.isEmpty())
            field = piece.toString();
        else if (!piece.isEmpty())
            field += piece;
    };
    if (at < text.size() && text[at] == u'"') {
        qsizetype from = at + 1;
        for (;;) {
            const qsizetype quote = text.indexOf(u'"', from);
            if (quote < 0) {
                add(text.sliced(from));
                at = text.size();
                return field;
            }
            add(text.sliced(from, quote - from));
            if (quote + 1 < text.size() && text[quote + 1] == u'"') {
                field += u'"';
                from = quote + 2;
                continue;
            }
            at = quote + 1;
            break;
        }
    }
    // What follows a closing quote up to the separator stays with the field.
    const qsizetype end = runEnd(text, at, separator);
    add(text.sliced(at, end - at));
    at = end;
    return field;
}

// Calls `take(record, column, field)` for each field of the text's first `limit` records (-1 for
// all); the number of records read. Each field is made once, as the one copy of its text.
template <typename Take>
qsizetype scanCsv(QStringView text, QChar separator, qsizetype limit, Take take) {
    qsizetype record = 0, at = 0;
    while (at < text.size() && (limit < 0 || record < limit)) {
        if (!isLineEnd(text[at])) {
            for (qsizetype column = 0;; ++column) {
                take(record, column, readField(text, at, separator));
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
                [&](qsizetype record, qsizetype, const QString&) { ++fields[size_t(record)]; });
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
    const qsizetype read = scanCsv(text, separator, limit, [&](qsizetype record, qsizetype, QString&& field) {
        if (size_t(record) >= records.size()) records.resize(size_t(record) + 1);
        records[size_t(record)].append(std::move(field));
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
    // A record's fields are set from its last back, so that its row makes room for its cells once.
    std::vector<QString> fields;
    qsizetype current = 0;
    const auto setRecord = [&] {
        for (qsizetype column = qsizetype(fields.size()) - 1; column >= 0; --column)
            if (!fields[size_t(column)].isEmpty())
                sheet.setCellValue({int(current) + 1, int(column) + 1}, fields[size_t(column)]);
        fields.clear();
    };
    scanCsv(text, csvSeparator(text), kMaxRows, [&](qsizetype record, qsizetype column, QString&& field) {
        if (record != current) {
            setRecord();
            current = record;
        }
        if (column < kMaxColumns) fields.push_back(std::move(field));
    });
    setRecord();
    return book;
}

} // namespace xl
