#pragma once
#include <QString>
#include <QStringList>

namespace vb {

enum class Encoding { Windows1251, Utf8 };

// A text file as lines. Reading accepts CR LF, CR and LF as line ends and remembers the first one
// met, so writing the file back keeps its line ends; `endsWithLineEnd` tells whether the last
// line was terminated.
struct TextFile {
    QStringList lines;
    Encoding encoding = Encoding::Windows1251;
    QString lineEnd = QStringLiteral("\r\n");
    bool endsWithLineEnd = true;

    // Error 53 when the file does not exist, 70 when it cannot be read.
    static TextFile read(const QString& path, Encoding encoding = Encoding::Windows1251);
    // Written whole or not at all (SafeFile): error 76 for a missing folder, 70 when it cannot be
    // written.
    void write(const QString& path) const;
    // The file's contents as written.
    QByteArray bytes() const;
};

QString decode(const QByteArray& bytes, Encoding encoding);
QByteArray encode(const QString& text, Encoding encoding);
// Splits at CR LF, CR and LF.
QStringList splitLines(const QString& text);

} // namespace vb
