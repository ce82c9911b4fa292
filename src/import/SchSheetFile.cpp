#include "import/SchSheetFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <QtEndian>

namespace SchSheetFile {

// Binary sheets write their keys in mixed case ("|OwnerIndex=3|Text=R1"), the reader looks them up
// in capitals as text sheets have them: each field's name is put in capitals, its value kept.
QString KeysInCapitals(QString record) {
    qsizetype start = 0;
    while (start < record.size()) {
        qsizetype end = record.indexOf(u'|', start);
        if (end < 0) end = record.size();
        const qsizetype eq = record.indexOf(u'=', start);
        if (eq >= 0 && eq < end)
            for (qsizetype k = start; k < eq; ++k)
                record[k] = record[k].toUpper();
        start = end + 1;
    }
    return record;
}

namespace {

// Appends the stream's records from the first one on; `first` 1 passes over a header record.
void appendRecords(Sheet& sheet, QList<RecordPlace>& places, const QByteArray& stream, const QString& name, int first) {
    int n = 0;
    for (qsizetype at = 0; at + 4 <= stream.size(); ++n) {
        const qsizetype size = qFromLittleEndian<quint32>(stream.constData() + at) & 0x00FFFFFF;
        if (size > stream.size() - at - 4) break;
        if (n >= first) {
            // The text ends at its NUL; a record flagged as binary holds no text the reader reads.
            const bool text = quint8(stream[at + 3]) == 0;
            QByteArrayView body = QByteArrayView(stream).sliced(at + 4, size);
            if (const qsizetype nul = body.indexOf('\0'); nul >= 0) body = body.first(nul);
            sheet.lines << (text ? KeysInCapitals(vb::decode(body, vb::Encoding::Windows1251)) : QString());
            places << RecordPlace{name, at, size};
        }
        at += 4 + size;
    }
}

} // namespace

Sheet Records(cfb::CompoundFile file) {
    Sheet sheet;
    auto binary = std::make_shared<Binary>();
    appendRecords(sheet, binary->places, file.stream(QStringLiteral("FileHeader")), QStringLiteral("FileHeader"), 0);
    appendRecords(sheet, binary->places, file.stream(QStringLiteral("Additional")), QStringLiteral("Additional"), 1);
    binary->file = std::move(file);
    sheet.binary = std::move(binary);
    return sheet;
}

vb::TextFile TextSheet(QByteArray bytes) {
    return vb::TextFile::fromBytes(std::move(bytes), vb::Encoding::Windows1251, vb::Breaks::Records);
}

vb::TextFile TextSheet(const QString& ffn) {
    return TextSheet(vb::readFile(ffn, vb::FileKind::Text));
}

Sheet Read(const QString& ffn) {
    QByteArray bytes = vb::readFile(ffn, vb::FileKind::Text);
    if (!cfb::isCompoundFile(bytes)) return {TextSheet(std::move(bytes)).lines, nullptr};
    QString error;
    std::optional<cfb::CompoundFile> file = cfb::CompoundFile::read(bytes, error);
    if (!file) throw vb::Error(vb::errPermissionDenied, ffn + vb::vbCrLf + error);
    return Records(std::move(*file));
}

} // namespace SchSheetFile
