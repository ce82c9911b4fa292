#pragma once
// Pieces of the XML text the workbook's parts are made of.
#include <QByteArray>
#include <QStringView>

namespace xl::xlsx {

// `text` as UTF-8 escaped for an element's text, or with `attribute` for an attribute's value.
// Control characters XML cannot hold are written as the spreadsheet's "_xHHHH_".
void appendXml(QByteArray& out, QStringView text, bool attribute = false);
// The shortest decimal text that reads back as `value`.
void appendNumber(QByteArray& out, double value);
void appendInt(QByteArray& out, long long value);
// A cell's reference ("B12").
void appendCellName(QByteArray& out, int row, int col);
// The same written at `at`, which has room for 11 characters; returns the end.
char* writeCellName(char* at, int row, int col);
// A block's reference: one cell's alone ("B12", "B12:C14").
void appendArea(QByteArray& out, int top, int left, int bottom, int right);
// ` name="value"` with the value escaped.
void appendAttribute(QByteArray& out, const char* name, QStringView value);
void appendAttribute(QByteArray& out, const char* name, long long value);

} // namespace xl::xlsx
