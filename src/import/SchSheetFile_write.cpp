#include "import/SchSheetFile.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbTextFile.h"

#include <QHash>
#include <QtEndian>

namespace SchSheetFile {

namespace {

// A record of the text: its length word (flag byte 0), the text in the sheet's code page, a NUL.
QByteArray record(const QString& line) {
    const QByteArray text = vb::encode(line, vb::Encoding::Windows1251) + '\0';
    if (text.size() > 0x00FFFFFF)
        throw vb::Error(vb::errPermissionDenied, QStringLiteral("запись длиннее, чем вмещает двоичный лист"));
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(text.size()), bytes.data());
    return bytes + text;
}

// The text of a record as it stands in the file; empty for a record flagged binary.
QString textOf(const QByteArray& stream, const RecordPlace& place) {
    if (quint8(stream[place.at + 3]) != 0) return {};
    QByteArrayView body = QByteArrayView(stream).sliced(place.at + 4, place.size);
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0) body = body.first(nul);
    return vb::decode(body, vb::Encoding::Windows1251);
}

// The line with each field's name spelt as the record read spelt it; a field the record had not
// keeps its name in capitals.
QString namesAsRead(const QString& line, const QString& read) {
    QHash<QString, QString> spelt;
    for (const QString& field : read.split(u'|'))
        if (const qsizetype eq = field.indexOf(u'='); eq > 0) spelt.insert(field.left(eq).toUpper(), field.left(eq));
    QStringList fields = line.split(u'|');
    for (QString& field : fields)
        if (const qsizetype eq = field.indexOf(u'='); eq > 0)
            field = spelt.value(field.left(eq), field.left(eq)) + field.mid(eq);
    return fields.join(u'|');
}

} // namespace

cfb::CompoundFile Written(const Binary& binary, const QStringList& lines) {
    if (lines.size() < binary.places.size())
        throw vb::Error(vb::errPermissionDenied, QStringLiteral("записи листа удалены, а двоичный лист хранит их "
                                                                "номера в ссылках владельцев"));
    // Each stream rebuilt from its bytes as read: the records in their places, a changed one anew.
    QHash<QString, QByteArray> rebuilt;
    QHash<QString, qsizetype> copied; // how far each stream's bytes as read are taken
    for (qsizetype i = 0; i < binary.places.size(); ++i) {
        const RecordPlace& place = binary.places[i];
        const QByteArray stream = binary.file.stream(place.stream);
        QByteArray& out = rebuilt[place.stream];
        qsizetype& from = copied[place.stream];
        // What stands before the record (the "Additional" stream's own header record) as it was.
        out += stream.mid(from, place.at - from);
        const QString read = textOf(stream, place);
        if (KeysInCapitals(read) == lines[i]) {
            out += stream.mid(place.at, 4 + place.size);
        } else {
            if (quint8(stream[place.at + 3]) != 0)
                throw vb::Error(vb::errPermissionDenied,
                                QStringLiteral("запись %1 двоичного листа не текстовая").arg(i));
            out += record(namesAsRead(lines[i], read));
        }
        from = place.at + 4 + place.size;
    }
    for (auto it = rebuilt.begin(); it != rebuilt.end(); ++it)
        it.value() += binary.file.stream(it.key()).mid(copied.value(it.key()));
    if (lines.size() > binary.places.size()) {
        const QString header = QStringLiteral("FileHeader");
        const bool recordsEndIt = !binary.places.isEmpty() && binary.places.last().stream == header &&
                                  copied.value(header) == binary.file.stream(header).size();
        if (!recordsEndIt)
            throw vb::Error(vb::errPermissionDenied,
                            QStringLiteral("новые параметры некуда добавить: записи листа не заканчивают поток "
                                           "FileHeader"));
        for (qsizetype i = binary.places.size(); i < lines.size(); ++i)
            rebuilt[header] += record(lines[i]);
    }
    cfb::CompoundFile file = binary.file;
    for (auto it = rebuilt.cbegin(); it != rebuilt.cend(); ++it)
        if (it.value() != binary.file.stream(it.key())) file.replaceStream(it.key(), it.value());
    return file;
}

} // namespace SchSheetFile
