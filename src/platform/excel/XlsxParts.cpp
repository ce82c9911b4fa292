#include "platform/excel/XlsxParts.h"
#include "platform/error/VbError.h"
#include "platform/excel/XlsxStyles.h"
#include <QHash>

namespace xl::xlsx {

bool isTrue(QStringView value) {
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

bool boolAttribute(const QXmlStreamReader& xml, const char* name, bool absent) {
    const QStringView v = xml.attributes().value(QLatin1String(name));
    return v.isEmpty() ? absent : isTrue(v);
}

void damaged(const QString& part) {
    throw vb::Error(vb::errApplicationDefined, QStringLiteral("Книга повреждена: не читается часть ") + part);
}

namespace {

bool isStart(const QXmlStreamReader& xml, const char16_t* name) {
    return xml.isStartElement() && xml.name() == QStringView(name);
}
bool isEnd(const QXmlStreamReader& xml, const char16_t* name) {
    return xml.isEndElement() && xml.name() == QStringView(name);
}
QString attr(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString();
}
// An on/off element such as <b/> or <b val="0"/>.
bool flag(const QXmlStreamReader& xml) {
    const QString v = attr(xml, "val");
    return v.isEmpty() || isTrue(v);
}

// A colour element: rgb, a theme colour with its tint, or a palette index.
Color readColor(const QXmlStreamReader& xml, int* themeIndex = nullptr, double* tint = nullptr) {
    const QString rgb = attr(xml, "rgb");
    if (!rgb.isEmpty()) return colorOfRgb(rgb.right(6).toUInt(nullptr, 16));
    const QString theme = attr(xml, "theme");
    if (!theme.isEmpty()) {
        // The file counts the first four theme colours light, dark, light, dark.
        static const int toConstant[12] = {xlThemeColorLight1,  xlThemeColorDark1,     xlThemeColorLight2,
                                           xlThemeColorDark2,   xlThemeColorAccent1,   xlThemeColorAccent2,
                                           xlThemeColorAccent3, xlThemeColorAccent4,   xlThemeColorAccent5,
                                           xlThemeColorAccent6, xlThemeColorHyperlink, xlThemeColorFollowedHyperlink};
        const int t = theme.toInt();
        const int constant = t >= 0 && t < 12 ? toConstant[t] : xlThemeColorDark1;
        const double shade = attr(xml, "tint").toDouble();
        if (themeIndex) *themeIndex = constant;
        if (tint) *tint = shade;
        return themeColor(constant, shade);
    }
    const QString indexed = attr(xml, "indexed");
    if (!indexed.isEmpty()) {
        const int i = indexed.toInt();
        if (i >= 8 && i < 64) return paletteColor(i - 7);
        if (i >= 0 && i < 8) return paletteColor(i + 1);
        return i == 65 ? kWhite : kBlack;
    }
    return kBlack;
}

// A <font> or <rPr> element up to its end.
FontFormat readFont(QXmlStreamReader& xml, const char16_t* endName) {
    FontFormat f;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isEnd(xml, endName)) break;
        if (!xml.isStartElement()) continue;
        const QStringView n = xml.name();
        if (n == u"b")
            f.bold = flag(xml);
        else if (n == u"i")
            f.italic = flag(xml);
        else if (n == u"strike")
            f.strikethrough = flag(xml);
        else if (n == u"sz")
            f.size = attr(xml, "val").toDouble();
        else if (n == u"name" || n == u"rFont")
            f.name = attr(xml, "val");
        else if (n == u"color")
            f.color = readColor(xml, &f.themeColor, &f.tintAndShade);
        else if (n == u"vertAlign") {
            const QString v = attr(xml, "val");
            f.superscript = v == QLatin1String("superscript");
            f.subscript = v == QLatin1String("subscript");
        } else if (n == u"u") {
            const QString v = attr(xml, "val");
            f.underline = v.isEmpty() || v == QLatin1String("single") ? xlUnderlineStyleSingle
                          : v == QLatin1String("double")              ? xlUnderlineStyleDouble
                          : v == QLatin1String("singleAccounting")    ? xlUnderlineStyleSingleAccounting
                          : v == QLatin1String("doubleAccounting")    ? xlUnderlineStyleDoubleAccounting
                                                                      : xlUnderlineStyleNone;
        }
    }
    return f;
}

InteriorFormat readFill(QXmlStreamReader& xml) {
    InteriorFormat fill;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isEnd(xml, u"fill")) break;
        if (isStart(xml, u"patternFill")) {
            const QString type = attr(xml, "patternType");
            if (!type.isEmpty() && type != QLatin1String("none")) fill.pattern = xlSolid;
        } else if (isStart(xml, u"fgColor") && fill.pattern != xlPatternNone) {
            fill.color = readColor(xml);
        }
    }
    return fill;
}

std::array<BorderLine, SideCount> readBorder(QXmlStreamReader& xml) {
    std::array<BorderLine, SideCount> sides;
    const bool up = boolAttribute(xml, "diagonalUp");
    const bool down = boolAttribute(xml, "diagonalDown");
    static const std::pair<const char16_t*, Side> names[] = {{u"left", Left}, {u"start", Left}, {u"right", Right},
                                                             {u"end", Right}, {u"top", Top},    {u"bottom", Bottom}};
    int code = 0;
    Side side = Left;
    bool diagonal = false;
    auto finish = [&](Color color) {
        const BorderLine line = borderFromCode(code, color);
        if (!diagonal)
            sides[side] = line;
        else {
            if (up) sides[DiagonalUp] = line;
            if (down) sides[DiagonalDown] = line;
        }
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (isEnd(xml, u"border")) break;
        if (!xml.isStartElement()) continue;
        bool known = false;
        for (auto [name, s] : names)
            if (xml.name() == QStringView(name)) known = true, side = s, diagonal = false;
        if (xml.name() == u"diagonal") known = true, diagonal = true;
        if (!known) continue;
        const QString style = attr(xml, "style");
        code = 0;
        for (int i = 0; i < 14; ++i)
            if (style == QLatin1String(kBorderStyleNames[i])) code = i;
        Color color = kBlack;
        const QStringView element = xml.name();
        const QString elementName = element.toString();
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == elementName) break;
            if (isStart(xml, u"color")) color = readColor(xml);
        }
        finish(color);
    }
    return sides;
}

QString builtInFormat(int id) {
    static const QHash<int, QString> formats = {{0, "General"},
                                                {1, "0"},
                                                {2, "0.00"},
                                                {3, "#,##0"},
                                                {4, "#,##0.00"},
                                                {9, "0%"},
                                                {10, "0.00%"},
                                                {11, "0.00E+00"},
                                                {12, "# ?/?"},
                                                {13, "# ?\?/??"},
                                                {14, "dd.mm.yyyy"},
                                                {15, "d-mmm-yy"},
                                                {16, "d-mmm"},
                                                {17, "mmm-yy"},
                                                {18, "h:mm AM/PM"},
                                                {19, "h:mm:ss AM/PM"},
                                                {20, "h:mm"},
                                                {21, "h:mm:ss"},
                                                {22, "dd.mm.yyyy h:mm"},
                                                {45, "mm:ss"},
                                                {46, "[h]:mm:ss"},
                                                {47, "mmss.0"},
                                                {48, "##0.0E+0"},
                                                {49, "@"}};
    return formats.value(id, QStringLiteral("General"));
}

} // namespace

std::vector<StyleId> readStyles(const QByteArray& data, StyleTable& table, FontFormat& normalFont) {
    QXmlStreamReader xml(data);
    QHash<int, QString> numberFormats;
    std::vector<FontFormat> fonts;
    std::vector<InteriorFormat> fills;
    std::vector<std::array<BorderLine, SideCount>> borders;
    std::vector<StyleId> out;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, u"numFmt"))
            numberFormats.insert(attr(xml, "numFmtId").toInt(), attr(xml, "formatCode"));
        else if (isStart(xml, u"font"))
            fonts.push_back(readFont(xml, u"font"));
        else if (isStart(xml, u"fill"))
            fills.push_back(readFill(xml));
        else if (isStart(xml, u"border"))
            borders.push_back(readBorder(xml));
        else if (isStart(xml, u"cellXfs"))
            inCellXfs = true;
        else if (isEnd(xml, u"cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && isStart(xml, u"xf")) {
            Style s;
            const int formatId = attr(xml, "numFmtId").toInt();
            s.numberFormat = numberFormats.contains(formatId) ? numberFormats[formatId] : builtInFormat(formatId);
            const size_t font = attr(xml, "fontId").toUInt(), fill = attr(xml, "fillId").toUInt(),
                         border = attr(xml, "borderId").toUInt();
            if (font < fonts.size()) s.font = fonts[font];
            if (fill < fills.size()) s.interior = fills[fill];
            if (border < borders.size()) s.borders = borders[border];
            while (!xml.atEnd()) {
                xml.readNext();
                if (isEnd(xml, u"xf")) break;
                if (!isStart(xml, u"alignment")) continue;
                s.horizontalAlignment = horizontalFromName(attr(xml, "horizontal"));
                s.verticalAlignment = verticalFromName(attr(xml, "vertical"));
                s.wrapText = boolAttribute(xml, "wrapText");
                s.shrinkToFit = boolAttribute(xml, "shrinkToFit");
                const int rotation = attr(xml, "textRotation").toInt();
                s.orientation = rotation <= 90 ? rotation : rotation <= 180 ? 90 - rotation : 0;
                s.indentLevel = attr(xml, "indent").toInt();
                s.addIndent = boolAttribute(xml, "justifyLastLine");
                s.readingOrder = readingOrderFromCode(attr(xml, "readingOrder").toInt());
            }
            out.push_back(table.intern(s));
        }
    }
    if (xml.hasError()) damaged(QStringLiteral("styles.xml"));
    if (!fonts.empty()) normalFont = fonts.front();
    return out;
}

SharedString readStringItem(QXmlStreamReader& xml) {
    const QString endName = xml.name().toString();
    SharedString item;
    RichText runs;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == endName) break;
        if (isStart(xml, u"rPh"))
            xml.skipCurrentElement();
        else if (isStart(xml, u"r"))
            runs.push_back(TextRun{static_cast<int>(item.text.size()), FontFormat{}});
        else if (isStart(xml, u"rPr") && !runs.empty())
            runs.back().font = readFont(xml, u"rPr");
        else if (isStart(xml, u"t"))
            item.text += xml.readElementText();
    }
    if (runs.size() > 1) item.runs = std::make_shared<const RichText>(std::move(runs));
    return item;
}

std::vector<SharedString> readSharedStrings(const QByteArray& data) {
    QXmlStreamReader xml(data);
    std::vector<SharedString> out;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, u"si")) out.push_back(readStringItem(xml));
    }
    if (xml.hasError()) damaged(QStringLiteral("sharedStrings.xml"));
    return out;
}

} // namespace xl::xlsx
