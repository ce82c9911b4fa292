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
        QHash<qsizetype, qsizetype> byCount;
        for (const QStringList& record : splitCsv(text, separator, kRecordsJudged))
            if (record.size() > 1) ++byCount[record.size()];
        qsizetype agreeing = 0, fields = 0;
        for (auto it = byCount.cbegin(); it != byCount.cend(); ++it)
            if (it.value() > agreeing || (it.value() == agreeing && it.key() > fields)) {
                agreeing = it.value();
                fields = it.key();
            }
        if (agreeing > bestAgreeing || (agreeing == bestAgreeing && fields > bestFields)) {
            best = separator;
            bestAgreeing = agreeing;
            bestFields = fields;
        }
    }
    return best;
}

std::vector<QStringList> splitCsv(const QString& text, QChar separator, qsizetype limit) {
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, inRecord = false;
    const qsizetype n = text.size();
    const auto endRecord = [&] {
        if (inRecord) record.append(std::exchange(field, QString()));
        records.push_back(std::exchange(record, QStringList()));
        inRecord = false;
    };
    for (qsizetype i = 0; i < n && (limit < 0 || qsizetype(records.size()) < limit); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < n && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == separator) {
            record.append(std::exchange(field, QString()));
            inRecord = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRecord();
        } else if (c == u'"' && field.isEmpty()) {
            quoted = inRecord = true;
        } else {
            field += c;
            inRecord = true;
        }
    }
    if (inRecord && (limit < 0 || qsizetype(records.size()) < limit)) endRecord();
    return records;
}

std::unique_ptr<Workbook> readCsv(Application& app, const QString& fileName) {
    const QString text = decodeCsv(vb::readFile(fileName, vb::FileKind::Workbook));
    auto book = std::make_unique<Workbook>(&app, QFileInfo(fileName).fileName());
    Worksheet& sheet = book->insertSheet(0, QStringLiteral("Лист1"));
    sheet.setName(validSheetName(QFileInfo(fileName).completeBaseName(), sheet));
    book->setActiveSheet(&sheet);
    const std::vector<QStringList> records = splitCsv(text, csvSeparator(text));
    const int rows = int(std::min<size_t>(records.size(), size_t(kMaxRows)));
    for (int r = 0; r < rows; ++r) {
        const QStringList& record = records[size_t(r)];
        const int columns = int(std::min<qsizetype>(record.size(), kMaxColumns));
        for (int c = 0; c < columns; ++c)
            if (!record[c].isEmpty()) sheet.setCellValue({r + 1, c + 1}, record[c]);
    }
    return book;
}

} // namespace xl
