/*
 * Builds the styles part while cells are being written: a model style becomes a cell format at its
 * first use, and its font, fill, border and number format are stored once and referred to by
 * index. Fonts, fills and borders are compared by their finished XML, so those that serialize
 * alike share an entry. The constructor claims the first indexes, cellFormat adds to the growing
 * lists, and part() wraps them in the document, so it must come after the last new style is asked
 * for.
 */
#include "platform/excel/XlsxStyleSheet.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/XmlText.h"

namespace xl::xlsx {

namespace {

// The first number format id of a workbook's own; those below are built in.
constexpr int kFirstOwnFormat = 164;

// Eight hex digits, opaque alpha first. The padding matters for colours with little or no red:
// pure blue prints as "ff" and must become "FF0000FF".
void appendColor(QByteArray& out, const char* element, Color c) {
    out += '<';
    out += element;
    out += " rgb=\"FF";
    out += QByteArray::number(rgbOf(c), 16).rightJustified(6, '0').toUpper();
    out += "\"/>";
}

void appendBorderSide(QByteArray& out, const char* element, const BorderLine& line) {
    out += '<';
    out += element;
    if (line.isNone()) {
        out += "/>";
        return;
    }
    out += " style=\"";
    out += kBorderStyleNames[borderCode(line)];
    out += "\">";
    appendColor(out, "color", line.color);
    out += "</";
    out += element;
    out += '>';
}

// Both diagonals can be flagged, but style and colour come from one element: the downward line
// supplies them when it is set, the upward one otherwise.
QByteArray borderXml(const Style& s) {
    // The file has one line for both diagonals.
    const BorderLine& down = s.borders[DiagonalDown];
    const BorderLine& up = s.borders[DiagonalUp];
    QByteArray out = "<border";
    if (!up.isNone()) out += " diagonalUp=\"1\"";
    if (!down.isNone()) out += " diagonalDown=\"1\"";
    out += '>';
    appendBorderSide(out, "left", s.borders[Left]);
    appendBorderSide(out, "right", s.borders[Right]);
    appendBorderSide(out, "top", s.borders[Top]);
    appendBorderSide(out, "bottom", s.borders[Bottom]);
    appendBorderSide(out, "diagonal", down.isNone() ? up : down);
    out += "</border>";
    return out;
}

// In a solid pattern the visible colour is the foreground one. A pattern other than none comes out
// as solid in the fill's colour.
QByteArray fillXml(const InteriorFormat& fill) {
    if (fill.pattern == xlPatternNone) return "<fill><patternFill patternType=\"none\"/></fill>";
    QByteArray out = "<fill><patternFill patternType=\"solid\">";
    appendColor(out, "fgColor", fill.color);
    out += "<bgColor indexed=\"64\"/></patternFill></fill>";
    return out;
}

// Returns nothing when no attribute is needed, which tells cellFormat to write the format without
// a child element. General and bottom alignment have no name in the tables, so they add no
// attribute. An orientation of 45 stays 45, and -30 becomes 120.
QByteArray alignmentXml(const Style& s) {
    QByteArray out;
    if (const char* h = horizontalName(s.horizontalAlignment)) out += QByteArray(" horizontal=\"") + h + '"';
    if (const char* v = verticalName(s.verticalAlignment)) out += QByteArray(" vertical=\"") + v + '"';
    // Turned down by so many degrees is 90 plus them in the file.
    if (s.orientation != 0)
        appendAttribute(out, "textRotation", s.orientation > 0 ? s.orientation : 90 - s.orientation);
    if (s.wrapText) out += " wrapText=\"1\"";
    if (s.indentLevel != 0) appendAttribute(out, "indent", s.indentLevel);
    // Kept by the file for distributed text only, as the spreadsheet applies it.
    if (s.addIndent) out += " justifyLastLine=\"1\"";
    // A cell either wraps its text or shrinks it, as spreadsheet programs take it: wrapping wins.
    if (s.shrinkToFit && !s.wrapText) out += " shrinkToFit=\"1\"";
    if (s.readingOrder != xlContext) appendAttribute(out, "readingOrder", readingOrderCode(s.readingOrder));
    return out.isEmpty() ? out : "<alignment" + out + "/>";
}

} // namespace

// The bytes made here are part of the key a font is interned under, so equal fonts must give equal
// text. `run` changes only the element that holds the font's name.
void StyleSheet::appendFont(QByteArray& out, const FontFormat& font, bool run) {
    if (font.bold) out += "<b/>";
    if (font.italic) out += "<i/>";
    if (font.strikethrough) out += "<strike/>";
    switch (font.underline) {
    case xlUnderlineStyleSingle:
        out += "<u/>";
        break;
    case xlUnderlineStyleDouble:
        out += "<u val=\"double\"/>";
        break;
    case xlUnderlineStyleSingleAccounting:
        out += "<u val=\"singleAccounting\"/>";
        break;
    case xlUnderlineStyleDoubleAccounting:
        out += "<u val=\"doubleAccounting\"/>";
        break;
    default:
        break;
    }
    if (font.superscript) out += "<vertAlign val=\"superscript\"/>";
    if (font.subscript) out += "<vertAlign val=\"subscript\"/>";
    out += "<sz val=\"";
    appendNumber(out, font.size);
    out += "\"/>";
    // Black is the theme's text colour, as spreadsheet programs write it.
    if (font.color == kBlack)
        out += "<color theme=\"1\"/>";
    else
        appendColor(out, "color", font.color);
    out += run ? "<rFont" : "<name";
    appendAttribute(out, "val", font.name);
    out += "/><family val=\"2\"/>";
}

// The order of these calls fixes the indexes: Normal font 0, empty fill 0, gray125 1, empty border
// 0, so the first solid fill gets 2. xfs_ starts with format 0, matching the initial xfCount_ of
// 1. The style table is held by reference and must outlive this object.
StyleSheet::StyleSheet(const StyleTable& styles, const FontFormat& normalFont)
    : styles_(styles), cellFormats_(styles.size(), -1) {
    QByteArray normal = "<font>";
    appendFont(normal, normalFont, false);
    normal += "</font>";
    intern(fontIds_, fonts_, normal);
    intern(fillIds_, fills_, fillXml(InteriorFormat{}));
    // The file's second fill is always this one, which the spreadsheet program expects.
    intern(fillIds_, fills_, "<fill><patternFill patternType=\"gray125\"/></fill>");
    intern(borderIds_, borders_, borderXml(Style{}));
    xfs_ = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
}

// The id is the number of entries so far, which is also the fragment's position in `list`. Map and
// list must grow together, as part() takes its counts from the maps.
int StyleSheet::intern(QHash<QByteArray, int>& ids, QByteArray& list, const QByteArray& xml) {
    const auto found = ids.constFind(xml);
    if (found != ids.cend()) return *found;
    const int id = int(ids.size());
    ids.insert(xml, id);
    list += xml;
    return id;
}

// Only General maps to a built-in id; other formats are matched by exact text and numbered by
// first use, 164, then 165.
int StyleSheet::numberFormat(const QString& format) {
    if (format == QLatin1String("General")) return 0;
    const auto found = numberFormatIds_.constFind(format);
    if (found != numberFormatIds_.cend()) return *found;
    const int id = kFirstOwnFormat + int(numberFormatIds_.size());
    numberFormatIds_.insert(format, id);
    numberFormats_ += "<numFmt";
    appendAttribute(numberFormats_, "numFmtId", id);
    appendAttribute(numberFormats_, "formatCode", format);
    numberFormats_ += "/>";
    return id;
}

int StyleSheet::cellFormat(StyleId id) {
    // The default style is the Normal style's format, whose font is the workbook's Normal font.
    if (id == 0) return 0;
    // The slots were sized at construction, so `id` must belong to the table as it was then. The
    // reference stays valid because nothing resizes the vector.
    int& index = cellFormats_[id];
    if (index >= 0) return index;
    const Style& s = styles_[id];
    QByteArray font = "<font>";
    appendFont(font, s.font, false);
    font += "</font>";
    const int numFmt = numberFormat(s.numberFormat);
    const int fontId = intern(fontIds_, fonts_, font);
    const int fillId = intern(fillIds_, fills_, fillXml(s.interior));
    const int borderId = intern(borderIds_, borders_, borderXml(s));
    const QByteArray alignment = alignmentXml(s);
    xfs_ += "<xf";
    appendAttribute(xfs_, "numFmtId", numFmt);
    appendAttribute(xfs_, "fontId", fontId);
    appendAttribute(xfs_, "fillId", fillId);
    appendAttribute(xfs_, "borderId", borderId);
    xfs_ += " xfId=\"0\"";
    // The apply flags mark what differs from the Normal style's index 0; a style whose font
    // serializes like the Normal font finds 0 and gets no applyFont.
    if (numFmt != 0) xfs_ += " applyNumberFormat=\"1\"";
    if (fontId != 0) xfs_ += " applyFont=\"1\"";
    if (fillId != 0) xfs_ += " applyFill=\"1\"";
    if (borderId != 0) xfs_ += " applyBorder=\"1\"";
    if (alignment.isEmpty()) {
        xfs_ += "/>";
    } else {
        xfs_ += " applyAlignment=\"1\">" + alignment + "</xf>";
    }
    // The first style other than the default gets 1. Whole formats are not compared, so two style
    // ids with equal XML get two entries.
    return index = xfCount_++;
}

// The schema fixes the order of these sections. numFmts is left out when no format of the
// workbook's own was needed.
QByteArray StyleSheet::part() const {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!numberFormatIds_.isEmpty()) {
        out += "<numFmts";
        appendAttribute(out, "count", numberFormatIds_.size());
        out += '>' + numberFormats_ + "</numFmts>";
    }
    const auto list = [&](const char* name, qsizetype count, const QByteArray& items) {
        out += '<';
        out += name;
        appendAttribute(out, "count", count);
        out += '>' + items + "</" + name + '>';
    };
    list("fonts", fontIds_.size(), fonts_);
    list("fills", fillIds_.size(), fills_);
    list("borders", borderIds_.size(), borders_);
    // The one base format, which the xfId 0 of the cell formats and of the Normal cell style
    // points to.
    list("cellStyleXfs", 1, "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>");
    list("cellXfs", xfCount_, xfs_);
    list("cellStyles", 1, "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>");
    out += "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
    return out;
}

} // namespace xl::xlsx
