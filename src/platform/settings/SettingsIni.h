#pragma once
// The text of a settings file: sections in square brackets, each with key=value lines. Keys keep
// the order they were first saved in; section and key names ignore letter case, as the registry's
// do.
//
// The file is kept as its lines, each with its own line end, so that a change rewrites only the
// lines of the keys it changes: comments, blank lines, lines this reader passes over, a byte-order
// mark and every other line stay byte for byte.
#include <QByteArray>
#include <QList>
#include <QString>

namespace vb::ini {

struct Line {
    QByteArray text; // without its line end
    QByteArray end;  // "\n", "\r\n", or empty on a last line without one
};

struct Entry {
    QString key;
    QString value;
    qsizetype line;      // its index in Ini::lines
    qsizetype keyLength; // the bytes of the line before its "="
};

struct Section {
    QString name;
    QList<Entry> entries;
    qsizetype line; // the index of its heading in Ini::lines
};

struct Ini {
    QByteArray mark; // the UTF-8 byte-order mark the file began with, if it did
    QList<Line> lines;
    QList<Section> sections;
};

// The file's text, or in `failure` why the bytes are no settings text: not UTF-8 text (a UTF-16
// file, a binary one), or something other than blank lines without a single section.
Ini parse(const QByteArray& bytes, QString& failure);
QByteArray format(const Ini& ini);

const Section* findSection(const Ini& ini, const QString& name);
// The entry's index in the section, or -1.
qsizetype findKey(const Section& section, const QString& key);

// Each answers whether it changed the text. A value given its stored text again changes nothing.
bool setValue(Ini& ini, const QString& section, const QString& key, const QString& value);
// Without a key, every key of the section goes; its heading and comments stay.
bool removeKey(Ini& ini, const QString& section, const QString& key);

} // namespace vb::ini
