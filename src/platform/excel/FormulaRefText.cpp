#include "platform/excel/FormulaRefText.h"
#include <QRegularExpression>

namespace xl::fx {
namespace {

QRegularExpressionMatch matchAt(const QRegularExpression& re, const QString& s, qsizetype pos) {
    return re.match(s, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
}

// One R1C1 coordinate: empty (this row or column), "[offset]" or a number.
bool r1c1Part(const QString& offset, const QString& number, int limit, RefPart& out) {
    bool ok = true;
    if (!number.isEmpty()) {
        out = {number.toInt(&ok), true};
        return ok && out.value >= 1 && out.value <= limit;
    }
    out = {offset.isEmpty() ? 0 : offset.toInt(&ok), false};
    return ok && out.value > -limit && out.value < limit;
}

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

QString a1CellText(const CellRef& cell, CellPos at) {
    const int row = cell.row.resolve(at.row);
    const int col = cell.col.resolve(at.col);
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) return QStringLiteral("#REF!");
    return (cell.col.absolute ? QStringLiteral("$") : QString()) + columnName(col) +
           (cell.row.absolute ? QStringLiteral("$") : QString()) + QString::number(row);
}

QString r1c1CellText(const CellRef& cell) {
    return r1c1Part(u'R', cell.row) + r1c1Part(u'C', cell.col);
}

QString quotedSheetName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_.]*$)"));
    static const QRegularExpression cellLike(QStringLiteral(R"(^([A-Za-z]{1,3}\d+|[Rr]\d*([Cc]\d*)?|[Cc]\d*)$)"));
    if (plain.match(name).hasMatch() && !cellLike.match(name).hasMatch()) return name;
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace xl::fx
