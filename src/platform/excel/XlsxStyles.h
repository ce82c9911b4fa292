#pragma once
// The mapping between the model's formats and the .xlsx file's, shared by save and load.
#include "platform/excel/Style.h"

namespace xl::xlsx {

// The file's border styles in the order of their codes ("none", "thin", "medium" …).
extern const char* const kBorderStyleNames[14];
int borderCode(const BorderLine& line);
BorderLine borderFromCode(int code, Color color);

// The model's alignment for the file's alignment names, and back (null for the default).
int horizontalFromName(const QString& name);
int verticalFromName(const QString& name);
const char* horizontalName(int alignment);
const char* verticalName(int alignment);

// Reading order: the file's code (0 by context, 1 left to right, 2 right to left) and the model's.
int readingOrderCode(int readingOrder);
int readingOrderFromCode(int code);

// Column widths: the file keeps the width of the column's pixels; the model keeps what was
// written, to hundredths.
double widthFromFile(double fileWidth);
double fileWidth(double width);
// The custom document property that keeps the widths the pixels cannot give back exactly, as
// "sheet:column=width" entries joined with ";".
inline constexpr char kExactWidthsProperty[] = "ColumnWidths";
// The same for page settings and picture places the file's calls cannot give: "sheet:header=0",
// "sheet:footer=0", "sheet:quality=300", "sheet:pictureN=dx,dy" (points; N counts from 0).
inline constexpr char kExactPageProperty[] = "PageValues";
// The millimetres at zoom 100 a form meant its columns to print (ColumnData::printMm), as
// "sheet:column=mm" entries, so that a workbook read back is drawn as it was formed.
inline constexpr char kColumnMmProperty[] = "ColumnMillimetres";
// A property holds at most this many characters; a longer list goes on in "ColumnWidths 2", …
inline constexpr qsizetype kPropertyLimit = 255;
QString listPropertyName(const char* name, int part);
// Whether a property is one of the parts of the list property `name`.
bool isListProperty(const QString& property, const char* name);

// Colours: the file's "RRGGBB" and the model's red + green * 256 + blue * 65536.
unsigned rgbOf(Color c);
Color colorOfRgb(unsigned rgb);

} // namespace xl::xlsx
