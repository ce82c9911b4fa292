/*
 * Translates between the model's constants and the file's values in both directions: borders,
 * alignments, reading order, column widths, property names and colours. The functions keep no
 * state and work from constant tables or arithmetic. The two directions of a pair must change
 * together for a file to read back as it was written.
 */
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/Grid.h"
#include <cmath>

namespace xl::xlsx {

// Indexed by border code, in the same order as kPairs: entry 8 is mediumDashed here and a medium
// dash there.
const char* const kBorderStyleNames[14] = {
    "none",         "thin",    "medium",        "dashed",     "dotted",           "thick",       "double", "hair",
    "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};

namespace {
struct BorderPair {
    int lineStyle;
    int weight;
};
// The model's line style and weight for each file code.
constexpr BorderPair kPairs[14] = {
    {xlLineStyleNone, xlThin}, {xlContinuous, xlThin},    {xlContinuous, xlMedium}, {xlDash, xlThin},
    {xlDot, xlThin},           {xlContinuous, xlThick},   {xlDouble, xlThick},      {xlContinuous, xlHairline},
    {xlDash, xlMedium},        {xlDashDot, xlThin},       {xlDashDot, xlMedium},    {xlDashDotDot, xlThin},
    {xlDashDotDot, xlMedium},  {xlSlantDashDot, xlMedium}};
} // namespace

// Weights share a code where the file has no closer one: a thick dash becomes 8 and reads back as
// a medium dash, and a dotted line is 4 at any weight.
int borderCode(const BorderLine& line) {
    if (line.isNone()) return 0;
    const bool heavy = line.weight == xlMedium || line.weight == xlThick;
    switch (line.lineStyle) {
    case xlDash:
        return heavy ? 8 : 3;
    case xlDot:
        return 4;
    case xlDouble:
        return 6;
    case xlDashDot:
        return heavy ? 10 : 9;
    case xlDashDotDot:
        return heavy ? 12 : 11;
    case xlSlantDashDot:
        return 13;
    default:
        return line.weight == xlHairline ? 7 : line.weight == xlMedium ? 2 : line.weight == xlThick ? 5 : 1;
    }
}

// Codes outside 1 to 13 give a default line, so an unknown code does not index past the table.
BorderLine borderFromCode(int code, Color color) {
    if (code <= 0 || code >= 14) return BorderLine{};
    return BorderLine{kPairs[code].lineStyle, kPairs[code].weight, color, xlAutomatic};
}

namespace {
struct AlignName {
    int value;
    const char* name;
};
constexpr AlignName kHorizontal[] = {{xlLeft, "left"},
                                     {xlCenter, "center"},
                                     {xlRight, "right"},
                                     {xlFill, "fill"},
                                     {xlJustify, "justify"},
                                     {xlCenterAcrossSelection, "centerContinuous"},
                                     {xlDistributed, "distributed"}};
constexpr AlignName kVertical[] = {
    {xlTop, "top"}, {xlCenter, "center"}, {xlJustify, "justify"}, {xlDistributed, "distributed"}};
} // namespace

// A name outside the table gives general alignment, the value for which horizontalName returns
// null.
int horizontalFromName(const QString& name) {
    for (const AlignName& a : kHorizontal)
        if (name == QLatin1String(a.name)) return a.value;
    return xlGeneral;
}
int verticalFromName(const QString& name) {
    for (const AlignName& a : kVertical)
        if (name == QLatin1String(a.name)) return a.value;
    return xlBottom;
}

const char* horizontalName(int alignment) {
    for (const AlignName& a : kHorizontal)
        if (a.value == alignment) return a.name;
    return nullptr;
}
const char* verticalName(int alignment) {
    for (const AlignName& a : kVertical)
        if (a.value == alignment) return a.name;
    return nullptr;
}

int readingOrderCode(int readingOrder) {
    return readingOrder == xlLTR ? 1 : readingOrder == xlRTL ? 2 : 0;
}

int readingOrderFromCode(int code) {
    return code == 1 ? xlLTR : code == 2 ? xlRTL : xlContext;
}

// Cuts down to 256ths of a unit of 7 pixels: 64 pixels is 9.1428 units, stored as 2340/256 =
// 9.140625.
double fileWidth(double width) {
    return std::floor(columnWidthPixels(width) / 7.0 * 256) / 256;
}

// Rounding undoes that cut, which loses far less than half a pixel: 9.140625 * 7 = 63.98 gives 64
// again.
double widthFromFile(double fileWidth) {
    return widthReadBack(int(std::round(fileWidth * 7)));
}

// Parts count from 0, but the suffix starts at 2: part 0 has the bare name, part 1 ends in " 2".
QString listPropertyName(const char* name, int part) {
    return part == 0 ? QString::fromLatin1(name) : QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(part + 1);
}

// The name is rebuilt from the parsed number and compared whole, so endings such as " 1" and " 02"
// are refused.
bool isListProperty(const QString& property, const char* name) {
    if (property == QLatin1String(name)) return true;
    bool number = false;
    const int part = property.section(u' ', -1).toInt(&number);
    return number && part >= 2 && property == listPropertyName(name, part - 1);
}

// The model keeps red in the low byte and the file in the high one, so 0x0000FF becomes 0xFF0000.
unsigned rgbOf(Color c) {
    return unsigned(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}
// Bits above the low 24 are masked off, so a leading alpha byte has no effect.
Color colorOfRgb(unsigned rgb) {
    return Color(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

} // namespace xl::xlsx
