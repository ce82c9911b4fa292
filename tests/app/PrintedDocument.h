#pragma once
// A generated document read the way its reader reads the page: the columns found by their
// headings, the rows common to all executions, then one block under each execution's heading;
// in each block the groups (heading lines, then entries: a row with a quantity and the rows that
// carry on its name), and the lines that stand outside any entry (the notes among them).
#include "platform/excel/xl.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace designs {

struct Entry {
    QStringList refDes; // one designator each, ranges expanded
    QString name;       // the group heading and the entry's own lines
    QString note;
    int quantity = 0;
    int adjustment = 0; // a list of purchased items: the quantity for adjustment
    int row = 0;
};

struct Block {
    QString heading; // empty for the rows common to all executions
    QList<Entry> entries;
    QStringList loose; // its lines outside any entry
};

struct PrintedDocument {
    QString sheetName;
    QList<Block> blocks;
    QStringList loose; // lines outside any entry
    QString allText;   // every line of the name column, joined
};

// Lines broken by the writer joined back: a line ending in a hyphen goes on without a blank.
inline QString joinLines(const QString& text, const QString& more) {
    if (text.isEmpty()) return more;
    if (more.isEmpty()) return text;
    if (text.endsWith(u'-') && !text.endsWith(QStringLiteral(" -"))) return text.chopped(1) + more;
    return text + QLatin1Char(' ') + more;
}

// "R1-R3,R5,R6*" as single designators.
inline QStringList expandRefDes(const QString& text) {
    static const QRegularExpression one(QStringLiteral("^([A-Z]+)(\\d+)(\\*?)$"));
    QStringList out;
    QString t = text;
    t.replace(QStringLiteral("…"), QStringLiteral("-")).replace(QStringLiteral("..."), QStringLiteral("-"));
    t.replace(QStringLiteral("–"), QStringLiteral("-")).replace(QStringLiteral("—"), QStringLiteral("-"));
    for (QString item : t.split(u',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        const QStringList ends = item.split(u'-');
        const QRegularExpressionMatch a = one.match(ends.first()), b = one.match(ends.last());
        if (ends.size() == 2 && a.hasMatch() && b.hasMatch() && a.captured(1) == b.captured(1)) {
            for (int n = a.captured(2).toInt(); n <= b.captured(2).toInt(); ++n)
                out << a.captured(1) + QString::number(n);
        } else {
            out << item;
        }
    }
    return out;
}

struct Columns {
    int refDes = 0; // 0: the document lists no designators
    int name = 0;
    int quantity = 0;
    int note = 0;
    int adjustment = 0;
};

// The column under the first heading cell (rows 1 to 2) that matches.
inline int columnHeaded(const xl::Worksheet& sheet, const QRegularExpression& heading, int lastColumn) {
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= lastColumn; ++c)
            if (heading.match(sheet.Cells(r, c).Text()).hasMatch()) return c;
    return 0;
}

inline PrintedDocument readDocument(const xl::Worksheet& sheet, const QStringList& executionNumbers) {
    PrintedDocument doc;
    doc.sheetName = sheet.Name();
    const xl::Range used = sheet.UsedRange();
    const int lastRow = used.Row() + used.RowsCount() - 1, lastColumn = used.Column() + used.ColumnsCount() - 1;
    Columns col;
    col.name = columnHeaded(sheet, QRegularExpression(QStringLiteral("^Наименование$")), lastColumn);
    col.quantity = columnHeaded(sheet, QRegularExpression(QStringLiteral("^Кол\\.$|^Количество$")), lastColumn);
    const bool spec = columnHeaded(sheet, QRegularExpression(QStringLiteral("^Формат$")), lastColumn) > 0;
    const int notes = columnHeaded(sheet, QRegularExpression(QStringLiteral("^Приме")), lastColumn);
    // A specification lists the designators in its note column.
    col.refDes =
        spec ? notes : columnHeaded(sheet, QRegularExpression(QStringLiteral("^Поз\\.\\s*обозна")), lastColumn);
    col.note = spec ? 0 : notes;
    col.adjustment = columnHeaded(sheet, QRegularExpression(QStringLiteral("^на ре")), lastColumn);
    const int designation = columnHeaded(sheet, QRegularExpression(QStringLiteral("^Обозначение$")), lastColumn);

    // The rows common to all executions, then one block per execution, in their order.
    doc.blocks.resize(executionNumbers.size() + 1);
    qsizetype current = 0;
    static const QRegularExpression headingLike(QStringLiteral("^\\S+-(\\d\\d)$"));
    QString heading; // the group heading being read
    bool inEntry = false, afterBreak = true;
    for (int r = 3; r <= lastRow; ++r) {
        const QString name = sheet.Cells(r, col.name).Text().trimmed();
        const QString first = designation ? sheet.Cells(r, designation).Text().trimmed() : QString();
        const QString refDes = col.refDes ? sheet.Cells(r, col.refDes).Text().trimmed() : QString();
        const QString quantity = col.quantity ? sheet.Cells(r, col.quantity).Text().trimmed() : QString();
        const QString note = col.note ? sheet.Cells(r, col.note).Text().trimmed() : QString();
        const QString adjustment = col.adjustment ? sheet.Cells(r, col.adjustment).Text().trimmed() : QString();
        const QString line = joinLines(first, name);
        doc.allText = joinLines(doc.allText, line);
        // An execution's heading: a designation ending in the number of an execution further on,
        // alone in its row (a cipher row naming an earlier execution is not one).
        const qsizetype execution = executionNumbers.indexOf(headingLike.match(line).captured(1));
        if (quantity.isEmpty() && refDes.isEmpty() && execution >= 0 && execution + 1 > current) {
            current = execution + 1;
            doc.blocks[current].heading = line;
            heading.clear();
            inEntry = false;
            afterBreak = true;
            continue;
        }
        if (line.isEmpty() && refDes.isEmpty() && quantity.isEmpty()) {
            heading.clear();
            inEntry = false;
            afterBreak = true;
            continue;
        }
        Block& block = doc.blocks[current];
        if (!quantity.isEmpty()) {
            Entry e;
            e.refDes = expandRefDes(refDes);
            e.name = joinLines(heading, line);
            e.note = note;
            e.quantity = quantity.toInt();
            e.adjustment = adjustment.toInt();
            e.row = r;
            block.entries.append(e);
            inEntry = true;
        } else if (inEntry) {
            Entry& e = block.entries.last();
            if (!refDes.isEmpty()) e.refDes += expandRefDes(refDes);
            e.name = joinLines(e.name, line);
            e.note = joinLines(e.note, note);
        } else {
            heading = afterBreak ? line : joinLines(heading, line);
            doc.loose << line;
            block.loose << line;
        }
        afterBreak = false;
    }
    return doc;
}

} // namespace designs
