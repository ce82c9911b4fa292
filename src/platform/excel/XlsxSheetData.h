#pragma once
// The cells of a sheet part in the plain form this layer saves, read without the general XML
// reader, which spends most of a sheet's reading on them.
#include "platform/excel/CellAddress.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace xl::xlsx {

// Texts as views into the part read.
struct PlainCell {
    int row = 0;
    int col = 0;
    unsigned style = 0; // the index of its cell format; 0 when absent
    QByteArrayView type;
    QByteArrayView value; // the text of <v>
};

struct PlainRow {
    int row = 0;
    bool customHeight = false;
    bool hidden = false;
    bool customFormat = false;
    QString height;
    QString style;
    std::vector<PlainCell> cells;
};

struct PlainSheetData {
    std::vector<PlainRow> rows;
    // The areas of a plain mergeCells block after it (merged areas alone), in file order.
    std::vector<Rect> merges;
    QByteArray rest; // the part without the blocks read, for the general reader
};

// The rows and cells of `part` (which the views point into) when its sheetData holds only rows with a number, cells
// with a plain reference, a style, a type and a value, in ASCII without entities, prefixes or comments; nullopt for
// anything else (formulas, inline texts, damage …), which the general reader then reads whole. A
// mergeCells block in any other form stays in the rest.
std::optional<PlainSheetData> readPlainSheetData(const QByteArray& part);

} // namespace xl::xlsx
