#pragma once
// A schematic sheet file as the Altium reader takes it: one record per line, whether the sheet was
// saved as text (a line per record) or binary (a compound file whose "FileHeader" stream holds the
// records, each a 4-byte little-endian length whose top byte is a flag, then the "|KEY=VALUE|…"
// text in the Windows code page and a NUL; "Additional" holds records saved after them, harnesses
// for instance, after a header record of its own, whose owner indices count within that stream). The lines of both read
// alike, so every rule of the reader holds for both: a binary record's keys, written in mixed case, are put in
// capitals.
//
// A binary sheet keeps the compound file as read and where each line's record stands, so that a
// write-back can rewrite only the records that changed and keep every other byte of the file.
#include "platform/cfb/CompoundFile.h"
#include "platform/vb/VbTextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace SchSheetFile {

// Where a line's record stands in the compound file: the stream, the offset of its length word and
// the bytes after that word (text and NUL).
struct RecordPlace {
    QString stream;
    qsizetype at = 0;
    qsizetype size = 0;
};

struct Binary {
    cfb::CompoundFile file;
    // Of every line, line 0 the header record; after a write-back that added records the lines'
    // order is no longer the file's, nor a line's index its record's.
    QList<RecordPlace> places;
};

struct Sheet {
    QStringList lines;                    // line 0 the header
    std::shared_ptr<const Binary> binary; // null for a text sheet
};

// The sheet file at the path. vb::Error naming the file when it cannot be read or its compound
// file is damaged; a file of neither kind gives its text's lines for the header test to refuse.
Sheet Read(const QString& ffn);

// A sheet saved as text, one record a line: its records end with CR LF, and a lone line feed or
// carriage return inside one is part of a value's text, kept where it stands when the sheet is
// written back.
vb::TextFile TextSheet(QByteArray bytes);
vb::TextFile TextSheet(const QString& ffn);

// The records of a binary sheet's streams as lines; a record cut by its stream's end is left out
// (the header's weight then tells the sheet is cut).
Sheet Records(cfb::CompoundFile file);

// A binary record's text as the reader takes it: each field's name in capitals, its value kept.
QString KeysInCapitals(QString record);

// The binary sheet with the lines written into it: the record of each line that differs from the
// one read is rewritten in place, lines after the last record read are new records of "FileHeader",
// each put among its owner's records as the CAD program saves them, every owner index there
// renumbered to match and the header record's count grown; every other byte of every stream stays
// as read. The places are those of the lines given, new ones too, so that a later write-back of the
// same lines finds each record whatever its index in the file. vb::Error saying why where the file
// could not keep what it holds: lines taken out, a new record whose owner is no record of
// "FileHeader", a record flagged binary that would have to change.
Binary Written(const Binary& binary, const QStringList& lines);

} // namespace SchSheetFile
