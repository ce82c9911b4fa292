#pragma once
// A worksheet's part, made row by row into the container as it goes, and the parts that hang
// from it (its relationships, its drawing).
#include <QByteArray>
#include <QStringList>

namespace xl {
class Worksheet;
class Workbook;
} // namespace xl

namespace xl::xlsx {

class StyleSheet;
class SharedStrings;
class Media;
class ZipWriter;

// Values the file's own fields cannot hold exactly, kept as the workbook's custom properties.
struct ExactValues {
    // "sheet:column=width" (see kExactWidthsProperty).
    QStringList widths;
    // Page settings and picture places (see kExactPageProperty).
    QStringList page;
    // The columns' printed millimetres (see kColumnMmProperty).
    QStringList columnMm;
};

// The shared tables a workbook's sheets fill as they are written.
struct SheetTables {
    StyleSheet& styles;
    SharedStrings& strings;
    Media& media;
    ExactValues& exact;
};

// Writes the sheet at `position` (from 1) as xl/worksheets/sheetN.xml; true when it has a
// drawing, written as xl/drawings/drawingN.xml.
bool writeSheetPart(const Workbook& book, const Worksheet& sheet, int position, SheetTables tables, ZipWriter& zip);

} // namespace xl::xlsx
