#include "platform/vb/VbTextFile.h"

#include "platform/vb/SafeFile.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vb {

namespace {

const char* codecName(Encoding encoding) {
    return encoding == Encoding::Utf8 ? "UTF-8" : "windows-1251";
}

// The first line end of the text, or nothing when it has none.
QString firstLineEnd(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return {};
}

} // namespace

QString decode(const QByteArray& bytes, Encoding encoding) {
    QStringDecoder decoder(codecName(encoding));
    return decoder(bytes);
}

QByteArray encode(const QString& text, Encoding encoding) {
    QStringEncoder encoder(codecName(encoding));
    QByteArray bytes = encoder(text);
    if (!encoder.hasError()) return bytes;
    // A character the code page lacks is written as "?", as the system's conversion does.
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(codecName(encoding));
        const QByteArray part = one(QStringView(text).mid(i, width));
        bytes += one.hasError() ? QByteArray("?") : part;
        i += width - 1;
    }
    return bytes;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A final line end does not start another line.
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

TextFile TextFile::read(const QString& path, Encoding encoding) {
    QFile file(path);
    if (!file.exists()) throw Error(errFileNotFound, QStringLiteral("Файл не найден: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(errPermissionDenied, QStringLiteral("Нет доступа к файлу: %1").arg(path));
    const QString text = decode(file.readAll(), encoding);
    if (file.error() != QFileDevice::NoError)
        throw Error(errPermissionDenied, QStringLiteral("Ошибка чтения файла: %1").arg(path));

    TextFile result;
    result.encoding = encoding;
    result.lines = splitLines(text);
    const QString lineEnd = firstLineEnd(text);
    if (!lineEnd.isEmpty()) result.lineEnd = lineEnd;
    result.endsWithLineEnd = text.endsWith(u'\r') || text.endsWith(u'\n');
    return result;
}

QByteArray TextFile::bytes() const {
    QString text = lines.join(lineEnd);
    if (endsWithLineEnd && !lines.isEmpty()) text += lineEnd;
    return encode(text, encoding);
}

void TextFile::write(const QString& path) const {
    writeFile(path, bytes());
}

} // namespace vb
