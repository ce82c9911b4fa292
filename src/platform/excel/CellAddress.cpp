#include "platform/excel/CellAddress.h"
#include "platform/error/VbError.h"
#include <QStringTokenizer>

namespace xl {

namespace {

int columnOf(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < 'A' || c > 'Z') return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

QString a1Row(int row, bool abs) {
    return (abs ? "$" : "") + QString::number(row);
}
QString a1Col(int col, bool abs) {
    return (abs ? "$" : "") + columnName(col);
}
QString r1c1Part(QChar axis, int n, bool abs) {
    if (abs) return axis + QString::number(n);
    return n == 1 ? QString(axis) : QStringLiteral("%1[%2]").arg(axis).arg(n - 1);
}

// One side of an A1 part: "$B$3", "B3", "3", "$B"; false when malformed.
bool parseSide(QStringView text, int& row, int& col) {
    qsizetype i = 0;
    auto skipDollar = [&] {
        if (i < text.size() && text[i] == u'$') ++i;
    };
    skipDollar();
    const qsizetype lettersStart = i;
    while (i < text.size() && text[i].isLetter())
        ++i;
    const QStringView letters = text.sliced(lettersStart, i - lettersStart);
    if (!letters.isEmpty()) skipDollar();
    const QStringView digits = text.sliced(i);
    col = letters.isEmpty() ? 0 : columnOf(letters);
    if (!letters.isEmpty() && col == 0) return false;
    row = 0;
    if (!digits.isEmpty()) {
        bool ok = false;
        row = digits.toInt(&ok);
        if (!ok || row < 1 || row > kMaxRows || !digits[0].isDigit()) return false;
    }
    return row != 0 || col != 0;
}

} // namespace

int columnNumber(const QString& letters) {
    return columnOf(letters);
}

QString columnName(int col) {
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar('A' + (col - 1) % 26));
    return name;
}

QString rectAddress(const Rect& r, bool rowAbsolute, bool colAbsolute, bool r1c1) {
    if (r1c1) {
        if (r.wholeRows()) {
            const QString first = r1c1Part('R', r.top, rowAbsolute);
            return r.top == r.bottom ? first : first + ":" + r1c1Part('R', r.bottom, rowAbsolute);
        }
        if (r.wholeColumns()) {
            const QString first = r1c1Part('C', r.left, colAbsolute);
            return r.left == r.right ? first : first + ":" + r1c1Part('C', r.right, colAbsolute);
        }
        const QString first = r1c1Part('R', r.top, rowAbsolute) + r1c1Part('C', r.left, colAbsolute);
        if (r.rows() == 1 && r.columns() == 1) return first;
        return first + ":" + r1c1Part('R', r.bottom, rowAbsolute) + r1c1Part('C', r.right, colAbsolute);
    }
    if (r.wholeRows()) return a1Row(r.top, rowAbsolute) + ":" + a1Row(r.bottom, rowAbsolute);
    if (r.wholeColumns()) return a1Col(r.left, colAbsolute) + ":" + a1Col(r.right, colAbsolute);
    const QString first = a1Col(r.left, colAbsolute) + a1Row(r.top, rowAbsolute);
    if (r.rows() == 1 && r.columns() == 1) return first;
    return first + ":" + a1Col(r.right, colAbsolute) + a1Row(r.bottom, rowAbsolute);
}

std::vector<Rect> parseAddress(const QString& address) {
    std::vector<Rect> areas;
    const auto fail = [&address]() {
        return vb::Error(vb::errApplicationDefined, QStringLiteral("Неверный адрес диапазона: ") + address);
    };
    // Read in place: a frame's forming parses tens of thousands of short addresses.
    for (const QStringView part : QStringTokenizer(address, u',')) {
        const QStringView text = part.trimmed();
        const qsizetype colon = text.indexOf(u':');
        if (colon >= 0 && text.indexOf(u':', colon + 1) >= 0) throw fail();
        const bool pair = colon >= 0;
        int r1, c1, r2, c2;
        if (!parseSide(pair ? text.first(colon) : text, r1, c1)) throw fail();
        r2 = r1;
        c2 = c1;
        if (pair && !parseSide(text.sliced(colon + 1), r2, c2)) throw fail();
        // Both sides must be of one kind: cells, rows or columns.
        if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) throw fail();
        if (!pair && (r1 == 0 || c1 == 0)) throw fail();
        Rect r;
        r.top = r1 == 0 ? 1 : std::min(r1, r2);
        r.bottom = r1 == 0 ? kMaxRows : std::max(r1, r2);
        r.left = c1 == 0 ? 1 : std::min(c1, c2);
        r.right = c1 == 0 ? kMaxColumns : std::max(c1, c2);
        areas.push_back(r);
    }
    return areas;
}

} // namespace xl
