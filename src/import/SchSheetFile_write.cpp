#include "import/SchSheetFile.h"

#include "import/CommonASCII.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbTextFile.h"

#include <QHash>
#include <QMap>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <optional>

namespace SchSheetFile {

namespace {

const QString FileHeader = QStringLiteral("FileHeader");

vb::Error refused(const QString& why) {
    return vb::Error(vb::errPermissionDenied, why);
}

// A record of the text: its length word (flag byte 0), the text in the sheet's code page, a NUL.
QByteArray record(const QString& line) {
    const QByteArray text = vb::encode(line, vb::Encoding::Windows1251) + '\0';
    if (text.size() > 0x00FFFFFF) throw refused(QStringLiteral("запись длиннее, чем вмещает двоичный лист"));
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(text.size()), bytes.data());
    return bytes + text;
}

bool isText(const QByteArray& stream, const RecordPlace& place) {
    return quint8(stream[place.at + 3]) == 0;
}

// The text of a record as it stands in the file; empty for a record flagged binary.
QString textOf(const QByteArray& stream, const RecordPlace& place) {
    if (!isText(stream, place)) return {};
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

// The value of the line's field of that name (in capitals, as the reader keeps names); none when
// the line has no such field.
std::optional<QString> fieldOf(const QString& line, QStringView name) {
    for (const QString& field : line.split(u'|'))
        if (const qsizetype eq = field.indexOf(u'='); eq > 0 && QStringView(field).first(eq) == name)
            return field.mid(eq + 1);
    return std::nullopt;
}

// The line with every field of that name given the value `to(value)`.
QString withFields(const QString& line, QStringView name, const std::function<QString(const QString&)>& to) {
    QStringList fields = line.split(u'|');
    bool changed = false;
    for (QString& field : fields) {
        const qsizetype eq = field.indexOf(u'=');
        if (eq <= 0 || QStringView(field).first(eq) != name) continue;
        const QString value = to(field.mid(eq + 1));
        changed = changed || value != field.mid(eq + 1);
        field = field.left(eq + 1) + value;
    }
    return changed ? fields.join(u'|') : line;
}

// The records of "FileHeader" in the order the file holds them, each by its line, and the tree of
// their owners. A record names its owner by the owner's index among the records after the header
// record; a record naming none belongs to the sheet's own record, index 0.
class HeaderRecords {
public:
    HeaderRecords(const Binary& binary, const QStringList& lines) : lines_(lines) {
        for (qsizetype i = 0; i < binary.places.size(); ++i)
            if (binary.places[i].stream == FileHeader) order_ << i;
        std::sort(order_.begin(), order_.end(),
                  [&](qsizetype a, qsizetype b) { return binary.places[a].at < binary.places[b].at; });
        for (qsizetype p = 0; p < order_.size(); ++p)
            position_.insert(order_[p], p);
    }

    qsizetype size() const { return order_.size(); }
    qsizetype line(qsizetype p) const { return order_[p]; }

    // The position of the record the line names as its owner; -1 for none found.
    qsizetype ownerOf(const QString& line) const {
        const std::optional<QString> owner = fieldOf(line, u"OWNERINDEX");
        bool number = true;
        const int index = owner ? owner->toInt(&number) : 0;
        return number ? position_.value(index + 1, -1) : -1;
    }

    // Where a new record of the owner at position `p` goes: after the owner's own records, before
    // its implementation list (the place a sheet saved by its CAD program gives a parameter added
    // last), or after everything the owner holds.
    qsizetype placeFor(qsizetype p) const {
        qsizetype q = p + 1;
        for (; q < size() && holds(p, q); ++q)
            if (ownerAt(q) == p && CommonASCII::RecordKind(lines_[order_[q]]) == 44) break;
        return q;
    }

private:
    qsizetype ownerAt(qsizetype q) const { return q <= 1 ? -1 : ownerOf(lines_[order_[q]]); }

    // The record at `q` stands within the owner at `p`; owners stand before what they own.
    bool holds(qsizetype p, qsizetype q) const {
        while (q > p) {
            const qsizetype up = ownerAt(q);
            if (up >= q) return false;
            q = up;
        }
        return q == p;
    }

    const QStringList& lines_;
    QList<qsizetype> order_;               // line of each record, the header record first
    QHash<qsizetype, qsizetype> position_; // position of each line in `order_`
};

// The record as the line has it: its bytes as read when the line reads as the record did, else
// the line written anew in the record's spelling.
QByteArray recordOf(const QByteArray& stream, const RecordPlace& place, const QString& line, qsizetype i) {
    const QString read = textOf(stream, place);
    if (KeysInCapitals(read) == line) return stream.mid(place.at, 4 + place.size);
    if (!isText(stream, place)) throw refused(QStringLiteral("запись %1 двоичного листа не текстовая").arg(i));
    return record(namesAsRead(line, read));
}

// "FileHeader" with the new records (the lines after those read) each among its owner's records
// and every owner index renumbered to match; the places of its lines are set in `places`.
QByteArray fileHeader(const Binary& binary, const QStringList& lines, QList<RecordPlace>& places) {
    const QByteArray stream = binary.file.stream(FileHeader);
    const HeaderRecords records(binary, lines);
    if (records.size() == 0 || records.line(0) != 0)
        throw refused(QStringLiteral("запись заголовка не открывает поток FileHeader"));
    QMap<qsizetype, QList<qsizetype>> before; // position of a record read → the new lines before it
    for (qsizetype i = binary.places.size(); i < lines.size(); ++i) {
        const qsizetype owner = records.ownerOf(lines[i]);
        if (owner < 1)
            throw refused(QStringLiteral("новые параметры некуда добавить: владельца новой записи %1 нет среди "
                                         "записей потока FileHeader")
                              .arg(i));
        before[records.placeFor(owner)] << i;
    }
    // The index every line of the stream gets, the header record -1.
    QHash<qsizetype, qsizetype> index;
    qsizetype next = -1;
    for (qsizetype p = 0; p <= records.size(); ++p) {
        for (const qsizetype i : before.value(p))
            index.insert(i, next++);
        if (p < records.size()) index.insert(records.line(p), next++);
    }
    // A record flagged binary keeps its owner index where this writer cannot read it.
    if (!before.isEmpty())
        for (qsizetype p = before.firstKey(); p < records.size(); ++p)
            if (!isText(stream, binary.places[records.line(p)]))
                throw refused(QStringLiteral("новые параметры некуда добавить: запись %1 после места вставки не "
                                             "текстовая, ссылку на владельца в ней не перенумеровать")
                                  .arg(records.line(p)));
    const auto renumbered = [&](const QString& line) {
        return withFields(line, u"OWNERINDEX", [&](const QString& value) {
            bool number = false;
            const int owner = value.toInt(&number);
            const qsizetype to = number ? index.value(owner + 1, -1) : -1;
            return to >= 0 ? QString::number(to) : value;
        });
    };
    // The header record counts the records after it.
    const RecordPlace& head = binary.places[0];
    QString header = lines[0];
    if (const std::optional<QString> weight = fieldOf(KeysInCapitals(textOf(stream, head)), u"WEIGHT"))
        header = withFields(header, u"WEIGHT", [&](const QString&) {
            return QString::number(weight->toLongLong() + lines.size() - binary.places.size());
        });

    QByteArray out;
    qsizetype from = 0; // how far the stream's bytes as read are taken
    for (qsizetype p = 0; p <= records.size(); ++p) {
        // Spelt as the record before the place, the owner's last parameter as a rule.
        for (const qsizetype i : before.value(p)) {
            const QString spelling = textOf(stream, binary.places[records.line(std::max<qsizetype>(p - 1, 0))]);
            const QByteArray bytes = record(namesAsRead(renumbered(lines[i]), spelling));
            places[i] = {FileHeader, out.size(), bytes.size() - 4};
            out += bytes;
        }
        if (p == records.size()) break;
        const qsizetype i = records.line(p);
        const RecordPlace& place = binary.places[i];
        out += stream.mid(from, place.at - from);
        const QByteArray bytes = recordOf(stream, place, p == 0 ? header : renumbered(lines[i]), i);
        places[i] = {FileHeader, out.size(), bytes.size() - 4};
        out += bytes;
        from = place.at + 4 + place.size;
    }
    return out + stream.mid(from);
}

} // namespace

Binary Written(const Binary& binary, const QStringList& lines) {
    if (lines.size() < binary.places.size())
        throw refused(QStringLiteral("записи листа удалены, а двоичный лист хранит их номера в ссылках владельцев"));
    Binary written{binary.file, QList<RecordPlace>(lines.size())};
    QHash<QString, QByteArray> rebuilt{{FileHeader, fileHeader(binary, lines, written.places)}};
    // Every further stream rebuilt from its bytes as read: the records in their places, a changed
    // one anew. Their records name owners within their own stream, so none is renumbered.
    QHash<QString, qsizetype> copied; // how far each stream's bytes as read are taken
    for (qsizetype i = 0; i < binary.places.size(); ++i) {
        const RecordPlace& place = binary.places[i];
        if (place.stream == FileHeader) continue;
        const QByteArray stream = binary.file.stream(place.stream);
        QByteArray& out = rebuilt[place.stream];
        qsizetype& from = copied[place.stream];
        // What stands before the record (the stream's own header record) as it was.
        out += stream.mid(from, place.at - from);
        const QByteArray bytes = recordOf(stream, place, lines[i], i);
        written.places[i] = {place.stream, out.size(), bytes.size() - 4};
        out += bytes;
        from = place.at + 4 + place.size;
    }
    for (auto it = rebuilt.begin(); it != rebuilt.end(); ++it) {
        if (it.key() != FileHeader) it.value() += binary.file.stream(it.key()).mid(copied.value(it.key()));
        if (it.value() != binary.file.stream(it.key())) written.file.replaceStream(it.key(), it.value());
    }
    return written;
}

} // namespace SchSheetFile
