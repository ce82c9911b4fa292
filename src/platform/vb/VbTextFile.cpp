#include "platform/vb/VbTextFile.h"

#include "platform/safe/FileAccess.h"

#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

namespace vb {

namespace {

const char* codecName(Encoding encoding) {
    return encoding == Encoding::Utf8 ? "UTF-8" : "windows-1251";
}

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// The next CR or LF of a text at or after a place, or its end: each character searched for is
// found by the text's own fast search, and each found place kept until passed.
template <class Text, class Char>
struct NextBreak {
    Text text;
    Char cr;
    Char lf;
    qsizetype atCr = -1;
    qsizetype atLf = -1;

    qsizetype next(qsizetype from) {
        if (atCr < from) atCr = found(text.indexOf(cr, from));
        if (atLf < from) atLf = found(text.indexOf(lf, from));
        return std::min(atCr, atLf);
    }
    qsizetype found(qsizetype at) const { return at < 0 ? text.size() : at; }
};

// Lines of a text given piece by piece, split at CR LF, CR and LF wherever the pieces part: a CR
// at the end of one piece and an LF at the start of the next are one line end. Split by records,
// a text whose first line end is CR LF is split at CR LF only from there on.
class LineSplitter {
public:
    explicit LineSplitter(Breaks breaks = Breaks::Any) : records_(breaks == Breaks::Records) {}

    void add(QStringView piece) {
        qsizetype start = 0;
        qsizetype i = 0;
        NextBreak<QStringView, QChar> breaks{piece, u'\r', u'\n'};
        if (heldCr_ && !piece.isEmpty()) {
            heldCr_ = false;
            if (piece[0] == u'\n') {
                lines_.append(std::exchange(partial_, QString()));
                start = i = 1;
            } else {
                partial_ += u'\r';
            }
        }
        for (; i < piece.size(); ++i) {
            const QChar c = piece[i];
            if (afterCr_) {
                afterCr_ = false;
                if (firstEnd_.isNull()) firstEnd_ = c == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
                if (c == u'\n') {
                    start = i + 1;
                    continue;
                }
            }
            if (c != u'\r' && c != u'\n') {
                i = breaks.next(i + 1) - 1;
                continue;
            }
            if (records_ && firstEnd_ == QLatin1String("\r\n")) {
                // A lone CR or LF is the record's own text; a CR that ends the piece waits for the next.
                if (c == u'\n') continue;
                if (i + 1 == piece.size()) {
                    partial_ += piece.sliced(start, i - start);
                    start = i + 1;
                    heldCr_ = true;
                    break;
                }
                if (piece[i + 1] != u'\n') continue;
                append(piece.sliced(start, i - start));
                start = i + 2;
                ++i;
                continue;
            }
            append(piece.sliced(start, i - start));
            afterCr_ = c == u'\r';
            if (c == u'\n' && firstEnd_.isNull()) firstEnd_ = QStringLiteral("\n");
            start = i + 1;
        }
        partial_ += piece.sliced(std::min(start, piece.size()));
        if (!piece.isEmpty()) {
            previous_ = piece.size() > 1 ? piece[piece.size() - 2] : last_;
            last_ = piece.back();
        }
    }

    // The lines; a final line end does not start another line.
    QStringList lines() {
        if (std::exchange(heldCr_, false)) partial_ += u'\r';
        if (!partial_.isEmpty()) lines_.append(std::exchange(partial_, QString()));
        return std::move(lines_);
    }
    // The first line end met; null when the text has none.
    QString firstLineEnd() const { return afterCr_ && firstEnd_.isNull() ? QStringLiteral("\r") : firstEnd_; }
    bool endsWithLineEnd() const {
        if (records_ && firstEnd_ == QLatin1String("\r\n")) return previous_ == u'\r' && last_ == u'\n';
        return last_ == u'\r' || last_ == u'\n';
    }

private:
    void append(QStringView text) {
        if (partial_.isEmpty()) {
            lines_.append(text.toString());
        } else {
            partial_ += text;
            lines_.append(std::exchange(partial_, QString()));
        }
    }

    const bool records_;
    QStringList lines_;
    QString partial_; // the line the pieces so far leave open
    bool afterCr_ = false;
    bool heldCr_ = false; // split by records, a CR ended the last piece
    QString firstEnd_;
    QChar previous_;
    QChar last_;
};

// For each line of `after`, the line of `before` it stands for (the same text, or the text it was
// changed from), or -1 for a line added; lines of `before` that no line stands for were removed.
QList<qsizetype> pairLines(const QStringList& before, const QStringList& after) {
    const qsizetype n = before.size();
    const qsizetype m = after.size();
    QList<qsizetype> pair(m, -1);
    qsizetype head = 0;
    while (head < n && head < m && before[head] == after[head]) {
        pair[head] = head;
        ++head;
    }
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == after[m - 1 - tail]) {
        pair[m - 1 - tail] = n - 1 - tail;
        ++tail;
    }
    // Between them, where the lines differ: after a changed, added or removed run of lines the two
    // go on alike at the nearest pair of equal lines ahead. No such pair within the window: the
    // line was changed in place.
    constexpr qsizetype window = 16;
    const qsizetype endAfter = m - tail;
    const qsizetype endBefore = n - tail;
    QList<size_t> hashBefore(endBefore - head);
    QList<size_t> hashAfter(endAfter - head);
    for (qsizetype j = head; j < endBefore; ++j)
        hashBefore[j - head] = qHash(before[j]);
    for (qsizetype i = head; i < endAfter; ++i)
        hashAfter[i - head] = qHash(after[i]);
    const auto same = [&](qsizetype i, qsizetype j) {
        return i < endAfter && j < endBefore && hashAfter[i - head] == hashBefore[j - head] && after[i] == before[j];
    };
    qsizetype i = head;
    qsizetype j = head;
    while (i < endAfter && j < endBefore) {
        if (same(i, j)) {
            pair[i++] = j++;
            continue;
        }
        qsizetype skipAfter = 1;
        qsizetype skipBefore = 1;
        bool found = false;
        for (qsizetype distance = 1; distance <= 2 * window && !found; ++distance) {
            for (qsizetype a = std::max<qsizetype>(0, distance - window); a <= std::min(distance, window); ++a) {
                if (!same(i + a, j + distance - a)) continue;
                skipAfter = a;
                skipBefore = distance - a;
                found = true;
                break;
            }
        }
        for (qsizetype k = 0; k < std::min(skipAfter, skipBefore); ++k)
            pair[i + k] = j + k;
        i += skipAfter;
        j += skipBefore;
    }
    return pair;
}

} // namespace

QString decode(QByteArrayView bytes, Encoding encoding) {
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
    LineSplitter splitter;
    splitter.add(text);
    return splitter.lines();
}

TextFile TextFile::read(const QString& path, Encoding encoding, Breaks breaks) {
    return fromBytes(readFile(path, FileKind::Text), encoding, breaks);
}

TextFile TextFile::fromBytes(QByteArray bytes, Encoding encoding, Breaks breaks) {
    TextFile result;
    result.raw_ = std::move(bytes);

    const QByteArray& raw = result.raw_;
    result.byteOrderMark = raw.startsWith(kByteOrderMark);
    result.encoding = result.byteOrderMark ? Encoding::Utf8 : encoding;
    const qsizetype from = result.byteOrderMark ? kByteOrderMark.size() : 0;
    // Decoded a piece at a time into one small buffer, which the lines are copied from, instead of
    // into a second copy of the whole file: the decoder keeps a character that a piece cuts.
    QStringDecoder decoder(codecName(result.encoding));
    LineSplitter splitter(breaks);
    constexpr qsizetype kPiece = 16 * 1024;
    QString piece(decoder.requiredSpace(kPiece), Qt::Uninitialized);
    for (qsizetype at = from; at < raw.size(); at += kPiece) {
        const QChar* end =
            decoder.appendToBuffer(piece.data(), QByteArrayView(raw).sliced(at, std::min(kPiece, raw.size() - at)));
        splitter.add(QStringView(piece.constData(), end));
    }
    result.lines = splitter.lines();
    result.readLines_ = result.lines;
    const QString lineEnd = splitter.firstLineEnd();
    if (!lineEnd.isEmpty()) result.lineEnd = lineEnd;
    result.endsWithLineEnd = splitter.endsWithLineEnd();

    // Where each line lies in the bytes: line ends are the same bytes in both encodings.
    result.starts_.reserve(result.lines.size() + 1);
    result.ends_.reserve(result.lines.size());
    const bool crLfOnly = breaks == Breaks::Records && result.lineEnd == QLatin1String("\r\n");
    qsizetype start = from;
    NextBreak<QByteArrayView, char> ends{raw, '\r', '\n'};
    for (qsizetype i = ends.next(from); i < raw.size(); i = ends.next(i + 1)) {
        // A lone CR or LF inside a record is its text.
        if (crLfOnly && (raw[i] != '\r' || i + 1 == raw.size() || raw[i + 1] != '\n')) continue;
        result.starts_.append(start);
        result.ends_.append(i);
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < raw.size()) {
        result.starts_.append(start);
        result.ends_.append(raw.size());
    }
    result.starts_.append(raw.size());
    if (result.ends_.size() != result.lines.size()) {
        // Bytes the decoder took together with a line end: the file is written from its lines.
        result.raw_.clear();
        result.starts_.clear();
        result.ends_.clear();
        result.readLines_.clear();
    }
    return result;
}

QByteArray TextFile::bytes() const {
    QByteArray out = byteOrderMark ? kByteOrderMark.toByteArray() : QByteArray();
    if (readLines_.isEmpty() && raw_.isEmpty()) {
        QString text = lines.join(lineEnd);
        if (endsWithLineEnd && !lines.isEmpty()) text += lineEnd;
        return out + encode(text, encoding);
    }
    const QByteArray newLineEnd = encode(lineEnd, encoding);
    const QList<qsizetype> pair = pairLines(readLines_, lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype j = pair[i];
        const bool last = i + 1 == lines.size();
        QByteArrayView ending;
        if (j < 0) {
            out += encode(lines[i], encoding);
            if (!last || endsWithLineEnd) ending = newLineEnd;
        } else {
            if (lines[i] == readLines_[j])
                out += QByteArrayView(raw_).sliced(starts_[j], ends_[j] - starts_[j]);
            else
                out += encode(lines[i], encoding);
            ending = QByteArrayView(raw_).sliced(ends_[j], starts_[j + 1] - ends_[j]);
            // The file's last line, no longer last, ends as the others do.
            if (ending.isEmpty() && !last) ending = newLineEnd;
        }
        out += ending;
    }
    return out;
}

void TextFile::write(const QString& path) const {
    writeFile(path, bytes());
}

} // namespace vb
