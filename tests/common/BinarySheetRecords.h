#pragma once
// The records of a binary sheet's stream as the checks read them, apart from the program's reader:
// each a 4-byte little-endian length (its top byte a flag), the text and a NUL; and the check that
// a write-back which added records kept every record read, renumbering owner indices consistently.
#include "platform/vb/VbTextFile.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace binaryrecords {

// The records' bytes, one character a byte, text and NUL without the length word.
inline QStringList texts(const QByteArray& stream) {
    QStringList out;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const qsizetype size = qFromLittleEndian<quint32>(stream.constData() + at) & 0x00FFFFFF;
        out << QString::fromLatin1(stream.mid(at + 4, size).chopped(1));
        at += 4 + size;
    }
    return out;
}

// A record's text in the sheets' code page.
inline QString decoded(const QString& record) {
    return vb::decode(record.toLatin1(), vb::Encoding::Windows1251);
}

// The record's field, names in any case; nothing when it has none.
inline std::optional<QString> field(const QString& record, const QString& name) {
    const QRegularExpression pattern("\\|" + QRegularExpression::escape(name) + "=([^|]*)",
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(record);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The index of the record's owner: a record naming none belongs to the sheet's record, index 0.
inline qsizetype owner(const QString& record) {
    return field(record, "OwnerIndex").value_or("0").toLongLong();
}

struct Change {
    QList<qsizetype> added; // positions in the new stream of the records `isNew` picked
    QStringList edited;     // the records read whose text changed beyond their owner index
};

// "FileHeader" before and after: without the records `isNew` picks the new stream is the old one
// record by record, the same but the owner indices, each naming the same record as before, and
// the header's count, grown by the records added; each record added stands among its owner's
// records, after the owner or one of its records and before anything the owner does not hold or
// its implementation list.
inline Change compare(const QStringList& old, const QStringList& now,
                      const std::function<bool(const QString&)>& isNew) {
    Change change;
    QList<qsizetype> at; // of each old record in the new stream
    for (qsizetype j = 0; j < now.size(); ++j)
        (j > 0 && isNew(now[j]) ? change.added : at) << j;
    if (at.size() != old.size()) {
        ADD_FAILURE() << old.size() << " records read, " << at.size() << " kept";
        return change;
    }
    static const QRegularExpression indices("\\|(OwnerIndex|Weight)=[^|]*", QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 1; i < old.size(); ++i) {
        if (QString(now[at[i]]).replace(indices, "|\\1=") != QString(old[i]).replace(indices, "|\\1="))
            change.edited << decoded(now[at[i]]);
        if (field(old[i], "OwnerIndex")) {
            EXPECT_EQ(owner(now[at[i]]), at.value(owner(old[i]) + 1) - 1) << decoded(old[i]).toStdString();
        }
    }
    EXPECT_EQ(field(now[0], "Weight").value_or("").toLongLong(),
              field(old[0], "Weight").value_or("").toLongLong() + change.added.size());
    // Whether the record at `q` stands within the owner at `p`.
    const auto within = [&](qsizetype q, qsizetype p) {
        while (q > p && q > 1) {
            const qsizetype up = owner(now[q]) + 1;
            if (up >= q) return false;
            q = up;
        }
        return q == p;
    };
    for (const qsizetype j : change.added) {
        const qsizetype p = owner(now[j]) + 1;
        qsizetype next = j + 1;
        while (change.added.contains(next))
            ++next;
        EXPECT_TRUE(p < j && within(j - 1, p)) << decoded(now[j]).toStdString();
        if (next < now.size() && within(next, p)) {
            EXPECT_TRUE(owner(now[next]) + 1 == p && field(now[next], "RECORD") == "44")
                << decoded(now[next]).toStdString();
        }
    }
    return change;
}

} // namespace binaryrecords
