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
#include <optional>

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
// quote) is joined in `joined`, which the next field reuses. A quote never closed keeps its field
// to the end of its line, not the rest of the file, and `unclosed` is set.
QStringView readField(QStringView text, qsizetype& at, QChar separator, QString& joined, bool& unclosed) {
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
            if (at == text.size()) {
                unclosed = true;
                at = from;
                while (at < text.size() && !isLineEnd(text[at]))
                    ++at;
                add(text.sliced(from, at - from));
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
// all); the number of records read. A field is a view valid until the next call. The places of
// quotes never closed go to `unclosed`.
template <typename Take>
qsizetype scanCsv(QStringView text, QChar separator, qsizetype limit, Take take,
                  std::vector<qsizetype>* unclosed = nullptr) {
    qsizetype record = 0, at = 0;
    QString joined;
    while (at < text.size() && (limit < 0 || record < limit)) {
        if (!isLineEnd(text[at])) {
            for (qsizetype column = 0;; ++column) {
                const qsizetype from = at;
                bool open = false;
                take(record, column, readField(text, at, separator, joined, open));
                if (open && unclosed) unclosed->push_back(from);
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

namespace {

// UTF-16 by its byte-order mark, which is taken off, or by the zero bytes that the ASCII letters,
// digits and separators of a list written in it have in every other place.
std::optional<QStringConverter::Encoding> utf16Of(QByteArrayView& text) {
    if (text.startsWith("\xFF\xFE")) {
        text = text.sliced(2);
        return QStringConverter::Utf16LE;
    }
    if (text.startsWith("\xFE\xFF")) {
        text = text.sliced(2);
        return QStringConverter::Utf16BE;
    }
    constexpr qsizetype kJudged = 4096;
    const qsizetype judged = std::min(text.size(), kJudged) & ~qsizetype(1);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < judged; i += 2) {
        evenZeros += text[i] == '\0';
        oddZeros += text[i + 1] == '\0';
    }
    const qsizetype pairs = judged / 2;
    if (oddZeros * 4 > pairs && evenZeros * 8 < oddZeros) return QStringConverter::Utf16LE;
    if (evenZeros * 4 > pairs && oddZeros * 8 < evenZeros) return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The number of the line at `at`, counted from 1.
qsizetype lineAt(QStringView text, qsizetype at) {
    qsizetype line = 1;
    for (qsizetype i = 0; i < at && i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++line;
    return line;
}

} // namespace

QString decodeCsv(const QByteArray& bytes, QStringList* faults) {
    QByteArrayView text(bytes);
    if (const auto utf16 = utf16Of(text)) return QStringDecoder(*utf16, QStringDecoder::Flag::Stateless)(text);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    if (!utf8.hasError()) return decoded;
    // Lines pasted together from files of both encodings: a line that is no UTF-8 is read as
    // windows-1251 and named, when other lines are written in UTF-8.
    const QList<QByteArrayView> lines = [&] {
        QList<QByteArrayView> parts;
        for (qsizetype from = 0; from <= text.size();) {
            qsizetype end = text.indexOf('\n', from);
            if (end < 0) end = text.size();
            parts << text.sliced(from, end - from);
            from = end + 1;
        }
        return parts;
    }();
    const auto isUtf8 = [](QByteArrayView line) {
        QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder decodes when its result is taken as a text.
        [[maybe_unused]] const QString decoded = check(line);
        return !check.hasError();
    };
    const bool anyUtf8 = std::any_of(lines.cbegin(), lines.cend(), [&](QByteArrayView line) {
        return std::any_of(line.cbegin(), line.cend(), [](char c) { return c & 0x80; }) && isUtf8(line);
    });
    if (!anyUtf8) return vb::decode(bytes, vb::Encoding::Windows1251);
    decoded.clear();
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0) decoded += u'\n';
        if (isUtf8(lines[n])) {
            decoded += QString::fromUtf8(lines[n]);
            continue;
        }
        decoded += vb::decode(lines[n].toByteArray(), vb::Encoding::Windows1251);
        if (faults)
            *faults << QStringLiteral("строка %1: текст не в кодировке UTF-8, как в остальных строках; прочитан как "
                                      "windows-1251")
                           .arg(n + 1);
    }
    return decoded;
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
    QStringList faults;
    const QString text = decodeCsv(vb::readFile(fileName, vb::FileKind::Workbook), &faults);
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
    std::vector<qsizetype> unclosed;
    scanCsv(
        text, csvSeparator(text), kMaxRows,
        [&](qsizetype record, qsizetype column, QStringView field) {
            if (record != current) {
                setRecord();
                current = record;
            }
            if (column < kMaxColumns) fields.push_back(field.isEmpty() ? QString() : sharedText(column, field));
        },
        &unclosed);
    setRecord();
    for (const qsizetype at : unclosed)
        faults << QStringLiteral("строка %1: кавычка не закрыта, поле прочитано до конца строки").arg(lineAt(text, at));
    book->setReadingFaults(std::move(faults));
    return book;
}

} // namespace xl
