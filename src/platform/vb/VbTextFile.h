#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

enum class Encoding { Windows1251, Utf8 };

// Where a file's lines end: at every CR LF, CR and LF; or, for a file of records that end with
// CR LF (the first line end says so), at CR LF only, a lone CR or LF belonging to a record's text.
enum class Breaks { Any, Records };

// A text file as lines. Reading accepts CR LF, CR and LF as line ends and remembers the first one
// met, which lines added later get; `endsWithLineEnd` tells whether the last line was terminated.
// A file that begins with the UTF-8 byte-order mark is UTF-8 whatever encoding it was read with,
// and keeps its mark. A file written back after being read keeps every line whose text did not
// change byte for byte, its own line end included; a changed line keeps its line end and is
// written in the file's encoding.
struct TextFile {
    QStringList lines;
    Encoding encoding = Encoding::Windows1251;
    QString lineEnd = QStringLiteral("\r\n");
    bool endsWithLineEnd = true;
    bool byteOrderMark = false;

    // Error 53 when the file does not exist, 70 when it cannot be read.
    static TextFile read(const QString& path, Encoding encoding = Encoding::Windows1251, Breaks breaks = Breaks::Any);
    // The same for a file's bytes read already.
    static TextFile fromBytes(QByteArray bytes, Encoding encoding = Encoding::Windows1251, Breaks breaks = Breaks::Any);
    // Written whole or not at all (SafeFile): error 76 for a missing folder, 70 when it cannot be
    // written.
    void write(const QString& path) const;
    // The file's contents as written.
    QByteArray bytes() const;

private:
    // The file as read: its bytes, and for each line where its text starts and ends in them (its
    // line end runs to the next line's start).
    QByteArray raw_;
    QList<qsizetype> starts_;
    QList<qsizetype> ends_;
    QStringList readLines_;
};

QString decode(QByteArrayView bytes, Encoding encoding);
QByteArray encode(const QString& text, Encoding encoding);
// Splits at CR LF, CR and LF.
QStringList splitLines(const QString& text);

} // namespace vb
