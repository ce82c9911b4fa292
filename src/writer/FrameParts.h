#pragma once
// What the A4 and A3 frames and formings share inside the writer: the signer rows of a
// first-sheet title block, the format of the short title block's rows on following sheets, the
// addresses of a row's cells, and the line and merge steps of the table grids.
#include "model/clsAttDoc.h"
#include "platform/excel/Range.h"
#include "writer/SheetRows.h"
#include <QStringList>
#include <iterator>

namespace frames {

// The signers of a first sheet's title block, each on its row from the first signer's.
struct Signer {
    int offset;
    const char* role; // nullptr: the free role of the attribute set
    clsAttDoc::Field surname;
    clsAttDoc::Field date;
};

inline constexpr Signer kSigners[] = {
    {0, "Разраб.", clsAttDoc::aDesi, clsAttDoc::aDesd}, {1, "Пров.", clsAttDoc::aChec, clsAttDoc::aChed},
    {2, nullptr, clsAttDoc::aAddf, clsAttDoc::aAddd},   {3, "Н. контр.", clsAttDoc::aNcon, clsAttDoc::aNcod},
    {4, "Утв.", clsAttDoc::aAppr, clsAttDoc::aAppd},
};
// The sheet-level name of a first sheet's name field, which marks where the form lies.
inline constexpr const char* kNameField = "DocName";

// On A4 and A3 they are form 2's last five rows.
inline constexpr int kFirstSignerRow = sheetrows::kCopiedRow - std::size(kSigners);

// The inserted rows of a first-sheet title block: general format, the document font, black,
// unwrapped, unfilled; the side strip inside them white while the accounting fields are hidden.
void formatFirstBlock(xl::Range block, xl::Range strip, bool showStrip, const QString& fontName, double size);

// Rows of 15 points, centred, unwrapped, unfilled, in the document font.
void formatShortBlockRows(xl::Range rows, const QString& fontName, bool italic, double size);

// Every edge and inner line of the range, continuous, in the weight.
inline void allLines(xl::Range range, int weight) {
    range.Borders().setLine(xl::xlContinuous, weight);
}

inline void innerHorizontal(xl::Range range, int weight) {
    range.Borders(xl::xlInsideHorizontal).setLine(xl::xlContinuous, weight);
}

inline void removeLines(xl::Range range, int index) {
    range.Borders(index).setLineStyle(xl::xlNone);
}

// The columns of one row of a sheet or window as an address: "V32", "M36:Z36".
inline QString cell(const char* column, int row) {
    return QString::fromLatin1(column) + QString::number(row);
}
inline QString cells(const char* first, const char* last, int row) {
    return cell(first, row) + u':' + cell(last, row);
}
// Whole rows, "24:36", and the columns of a run of rows, "A24:Z36".
inline QString rows(int first, int last) {
    return QString::number(first) + u':' + QString::number(last);
}
inline QString area(const char* first, int firstRow, const char* last, int lastRow) {
    return cell(first, firstRow) + u':' + cell(last, lastRow);
}

// Every line drawn between two cells of the sheet stands on both of them: the right side of the
// left cell and the left side of the right one, the bottom of the upper and the top of the lower.
// LibreOffice draws no line of a cell inside a merged area, so a line kept only there is lost.
void linesOnBothSides(xl::Worksheet& sheet);

// The first title block's fields of the form (designation, name, литеры, firm, the customer's
// fields, the signers' surnames) fitted to their boxes: one too wide or too tall takes smaller
// letters, down to capitals of 1.8 mm on paper, and breaks within its box where that makes it fit.
// A designation shrunk to its field anywhere on the sheet only shrinks. The fields that even so do
// not fit, each as "field: text", once.
QStringList fitFields(xl::Worksheet& sheet, sheetrows::Form form);

// Merges each of the column spans ("D:N O:AB …") on every row from firstRow to lastRow of rows.
void mergeSpans(xl::Range rows, const QString& spans, int firstRow, int lastRow);

} // namespace frames
