/*
 * Regular expressions read a reference at a given position, and the writers turn one back into
 * text. In between, a coordinate is a RefPart: an absolute position counted from 1, or an offset
 * from the formula's cell. A1 text shows positions, so its readers subtract `at` and its writers
 * add it again; R1C1 text shows the offsets themselves and needs no cell. The readers return the
 * length matched, and their output counts only when that is not 0.
 */
#include "platform/excel/FormulaRefText.h"
#include <QRegularExpression>

namespace xl::fx {
namespace {

// The match must begin at `pos` itself; without the anchor option the search would run on to a
// later reference.
QRegularExpressionMatch matchAt(const QRegularExpression& re, const QString& s, qsizetype pos) {
    return re.match(s, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
}

// One R1C1 coordinate: empty (this row or column), "[offset]" or a number.
bool r1c1Part(const QString& offset, const QString& number, int limit, RefPart& out) {
    // A number is absolute and must lie in 1 to `limit`. An offset is relative and must be smaller
    // than `limit` either way, as a larger one could not stay on the sheet from any cell. "R"
    // gives offset 0, "R[-3]" offset -3.
    bool ok = true;
    if (!number.isEmpty()) {
        out = {number.toInt(&ok), true};
        return ok && out.value >= 1 && out.value <= limit;
    }
    out = {offset.isEmpty() ? 0 : offset.toInt(&ok), false};
    return ok && out.value > -limit && out.value < limit;
}

// Reverses the reading: absolute 5 gives "R5", offset 0 gives "R", offset -3 gives "R[-3]".
QString r1c1Part(QChar letter, const RefPart& part) {
    if (part.absolute) return letter + QString::number(part.value);
    if (part.value == 0) return QString(letter);
    return letter + u'[' + QString::number(part.value) + u']';
}

} // namespace

qsizetype parseA1Cell(const QString& s, qsizetype pos, CellPos at, CellRef& out) {
    static const QRegularExpression cell(QStringLiteral(R"((\$?)([A-Za-z]{1,3})(\$?)(\d{1,7}))"));
    const auto m = matchAt(cell, s, pos);
    if (!m.hasMatch()) return 0;
    const int col = columnNumber(m.captured(2));
    const int row = m.captured(4).toInt();
    if (col == 0 || row < 1 || row > kMaxRows) return 0;
    // In cell D10, "B7" gives column offset 2-4 = -2 and row offset 7-10 = -3, while "$B$7" keeps
    // 2 and 7.
    out.col = m.capturedLength(1) ? RefPart{col, true} : RefPart{col - at.col, false};
    out.row = m.capturedLength(3) ? RefPart{row, true} : RefPart{row - at.row, false};
    return m.capturedLength(0);
}

qsizetype parseR1C1Cell(const QString& s, qsizetype pos, CellRef& out) {
    static const QRegularExpression cell(
        QStringLiteral(R"([Rr](?:\[([+-]?\d{1,7})\]|(\d{1,7}))?[Cc](?:\[([+-]?\d{1,5})\]|(\d{1,5}))?)"));
    const auto m = matchAt(cell, s, pos);
    if (!m.hasMatch()) return 0;
    if (!r1c1Part(m.captured(1), m.captured(2), kMaxRows, out.row)) return 0;
    if (!r1c1Part(m.captured(3), m.captured(4), kMaxColumns, out.col)) return 0;
    return m.capturedLength(0);
}

qsizetype parseA1Whole(const QString& s, qsizetype pos, CellPos at, Reference& out) {
    static const QRegularExpression columns(QStringLiteral(R"((\$?)([A-Za-z]{1,3}):(\$?)([A-Za-z]{1,3}))"));
    static const QRegularExpression rows(QStringLiteral(R"((\$?)(\d{1,7}):(\$?)(\d{1,7}))"));
    if (const auto m = matchAt(columns, s, pos); m.hasMatch()) {
        const int first = columnNumber(m.captured(2)), last = columnNumber(m.captured(4));
        if (first == 0 || last == 0) return 0;
        // The free axis gets absolute ends, 1 and the last row, so moving the formula does not
        // alter it. In C5, "B:$D" gives column offset -1 and absolute column 4.
        out.first = {{1, true}, m.capturedLength(1) ? RefPart{first, true} : RefPart{first - at.col, false}};
        out.last = {{kMaxRows, true}, m.capturedLength(3) ? RefPart{last, true} : RefPart{last - at.col, false}};
        out.whole = Reference::Whole::Columns;
        out.area = true;
        return m.capturedLength(0);
    }
    if (const auto m = matchAt(rows, s, pos); m.hasMatch()) {
        const int first = m.captured(2).toInt(), last = m.captured(4).toInt();
        if (first < 1 || first > kMaxRows || last < 1 || last > kMaxRows) return 0;
        out.first = {m.capturedLength(1) ? RefPart{first, true} : RefPart{first - at.row, false}, {1, true}};
        out.last = {m.capturedLength(3) ? RefPart{last, true} : RefPart{last - at.row, false}, {kMaxColumns, true}};
        out.whole = Reference::Whole::Rows;
        out.area = true;
        return m.capturedLength(0);
    }
    return 0;
}

qsizetype parseR1C1Whole(const QString& s, qsizetype pos, Reference& out) {
    static const QRegularExpression re(
        QStringLiteral(R"(([RrCc])(?:\[([+-]?\d{1,7})\]|(\d{1,7}))?:([RrCc])(?:\[([+-]?\d{1,7})\]|(\d{1,7}))?)"));
    const auto m = matchAt(re, s, pos);
    // Both ends must be of one kind, so "R1:C2" is no match. The pattern allows columns seven
    // digits too; `r1c1Part` applies the real limit.
    if (!m.hasMatch() || m.captured(1).compare(m.captured(4), Qt::CaseInsensitive) != 0) return 0;
    const bool rows = m.captured(1).compare(u"R", Qt::CaseInsensitive) == 0;
    const int limit = rows ? kMaxRows : kMaxColumns;
    RefPart first, last;
    if (!r1c1Part(m.captured(2), m.captured(3), limit, first) || !r1c1Part(m.captured(5), m.captured(6), limit, last))
        return 0;
    if (rows) {
        out.first = {first, {1, true}};
        out.last = {last, {kMaxColumns, true}};
    } else {
        out.first = {{1, true}, first};
        out.last = {{kMaxRows, true}, last};
    }
    out.whole = rows ? Reference::Whole::Rows : Reference::Whole::Columns;
    out.area = true;
    return m.capturedLength(0);
}

QString a1WholeText(const Reference& ref, CellPos at) {
    const bool rows = ref.whole == Reference::Whole::Rows;
    auto part = [&](const RefPart& p) {
        // One end off the sheet makes the whole text "#REF!": offset -1 written in column A
        // resolves to 0.
        const int i = p.resolve(rows ? at.row : at.col);
        if (i < 1 || i > (rows ? kMaxRows : kMaxColumns)) return QString();
        return (p.absolute ? QStringLiteral("$") : QString()) + (rows ? QString::number(i) : columnName(i));
    };
    const QString first = part(rows ? ref.first.row : ref.first.col);
    const QString last = part(rows ? ref.last.row : ref.last.col);
    if (first.isEmpty() || last.isEmpty()) return QStringLiteral("#REF!");
    return first + u':' + last;
}

QString r1c1WholeText(const Reference& ref) {
    if (ref.whole == Reference::Whole::Rows) return r1c1Part(u'R', ref.first.row) + u':' + r1c1Part(u'R', ref.last.row);
    return r1c1Part(u'C', ref.first.col) + u':' + r1c1Part(u'C', ref.last.col);
}

bool isDefinedNameText(const QString& name) {
    static const QRegularExpression shape(QStringLiteral(R"(^[\p{L}_\\][\p{L}\p{N}_.\\]{0,254}$)"));
    // Judged by shape alone, in both reference styles: "ABC1" is turned down, and so are "R", "C"
    // and "R2C3", without checking that such a cell exists.
    static const QRegularExpression cellLike(QStringLiteral(R"(^([A-Za-z]{1,3}\d+|[RrCc]|[Rr]\d*[Cc]\d*)$)"));
    return shape.match(name).hasMatch() && !cellLike.match(name).hasMatch();
}

QString a1CellText(const CellRef& cell, CellPos at) {
    const int row = cell.row.resolve(at.row);
    const int col = cell.col.resolve(at.col);
    // Offsets -2 (column) and -3 (row) written in D10 give "B7"; in B2 they resolve to 0 and -1,
    // which gives "#REF!".
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) return QStringLiteral("#REF!");
    return (cell.col.absolute ? QStringLiteral("$") : QString()) + columnName(col) +
           (cell.row.absolute ? QStringLiteral("$") : QString()) + QString::number(row);
}

QString r1c1CellText(const CellRef& cell) {
    return r1c1Part(u'R', cell.row) + r1c1Part(u'C', cell.col);
}

QString quotedSheetName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_.]*$)"));
    // Names shaped like a cell, row or column in either style are quoted even if plain. "It's"
    // becomes 'It''s', which the parser's own `quotedSheetName` turns back; a name with a book in
    // brackets is quoted as a whole.
    static const QRegularExpression cellLike(QStringLiteral(R"(^([A-Za-z]{1,3}\d+|[Rr]\d*([Cc]\d*)?|[Cc]\d*)$)"));
    if (plain.match(name).hasMatch() && !cellLike.match(name).hasMatch()) return name;
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace xl::fx
