#include "common/FormMeasure.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace formmeasure {

namespace {

// A straight line's thickness at most: a filled rectangle thinner than this is drawn as a line.
constexpr double kThinnestSideMm = 1.5;
constexpr double kStraightMm = 0.05;

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Matrix then(const Matrix& outer) const {
        return {outer.a * a + outer.c * b, outer.b * a + outer.d * b,           outer.a * c + outer.c * d,
                outer.b * c + outer.d * d, outer.a * e + outer.c * f + outer.e, outer.b * e + outer.d * f + outer.f};
    }
    double x(double px, double py) const { return a * px + c * py + e; }
    double y(double px, double py) const { return b * px + d * py + f; }
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
};

Matrix matrixOf(QStringView transform) {
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    static const QRegularExpression translate(QStringLiteral("translate\\(([^)]*)\\)"));
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    Matrix m;
    if (const auto found = matrix.match(transform); found.hasMatch()) {
        const QStringList v = found.captured(1).trimmed().split(separators);
        if (v.size() == 6)
            m = {v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble()};
    } else if (const auto moved = translate.match(transform); moved.hasMatch()) {
        const QStringList v = moved.captured(1).trimmed().split(separators);
        m.e = v.value(0).toDouble();
        m.f = v.value(1).toDouble();
    }
    return m;
}

// A property from the style attribute or from the attribute of that name.
QString property(const QXmlStreamAttributes& attributes, const QString& name) {
    const QString style = attributes.value(QStringLiteral("style")).toString();
    for (const QString& item : style.split(u';')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon > 0 && item.left(colon).trimmed() == name) return item.mid(colon + 1).trimmed();
    }
    return attributes.value(name).toString();
}

// The path's polylines in the page's points: one list of points per subpath.
std::vector<std::vector<std::pair<double, double>>> polylines(const QString& d, const Matrix& m) {
    static const QRegularExpression tokens(QStringLiteral("[MLCZHVmlczhv]|-?[0-9]*\\.?[0-9]+(?:e-?[0-9]+)?"));
    std::vector<std::vector<std::pair<double, double>>> out;
    QStringList items;
    for (auto it = tokens.globalMatch(d); it.hasNext();)
        items << it.next().captured(0);
    QChar command;
    double x = 0, y = 0, startX = 0, startY = 0;
    const auto add = [&](double px, double py) { out.back().emplace_back(m.x(px, py), m.y(px, py)); };
    for (qsizetype i = 0; i < items.size();) {
        if (items[i].front().isLetter()) command = items[i++].front();
        const auto number = [&] { return i < items.size() ? items[i++].toDouble() : 0.0; };
        switch (command.unicode()) {
        case 'M':
            x = startX = number();
            y = startY = number();
            out.emplace_back();
            add(x, y);
            command = u'L';
            break;
        case 'L':
            x = number();
            y = number();
            add(x, y);
            break;
        case 'H':
            x = number();
            add(x, y);
            break;
        case 'V':
            y = number();
            add(x, y);
            break;
        case 'C':
            // A curve is no line: it starts a polyline of its own from its end.
            number(), number(), number(), number();
            x = number();
            y = number();
            out.emplace_back();
            add(x, y);
            break;
        case 'Z':
            if (!out.empty()) add(startX, startY);
            x = startX;
            y = startY;
            break;
        default:
            // Relative commands are not written by the converter; skip what follows.
            ++i;
            break;
        }
    }
    return out;
}

void addStroke(std::vector<Stroke>& strokes, double x1, double y1, double x2, double y2, double width) {
    Stroke s{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), width};
    if (s.vertical() || s.horizontal()) strokes.push_back(s);
}

// A filled axis-aligned rectangle thinner than a line's limit, as the line it draws.
void addFilledLine(std::vector<Stroke>& strokes, const std::vector<std::pair<double, double>>& points) {
    if (points.size() < 4 || points.size() > 5) return;
    double left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [px, py] : points) {
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    for (const auto& [px, py] : points)
        if ((std::abs(px - left) > kStraightMm && std::abs(px - right) > kStraightMm) ||
            (std::abs(py - top) > kStraightMm && std::abs(py - bottom) > kStraightMm))
            return;
    const double w = right - left, h = bottom - top;
    if (std::min(w, h) > kThinnestSideMm || std::min(w, h) <= 0) return;
    if (w < h)
        strokes.push_back({(left + right) / 2, top, (left + right) / 2, bottom, w});
    else
        strokes.push_back({left, (top + bottom) / 2, right, (top + bottom) / 2, h});
}

double points(QStringView length) {
    QString text = length.toString();
    text.remove(QStringLiteral("pt"));
    return text.toDouble();
}

void readPath(const QXmlStreamAttributes& attributes, const Matrix& outer, std::vector<Stroke>& strokes) {
    const Matrix m = matrixOf(attributes.value(QStringLiteral("transform"))).then(outer);
    const Matrix toMm = m.then({kMmPerPt, 0, 0, kMmPerPt, 0, 0});
    const auto lines = polylines(attributes.value(QStringLiteral("d")).toString(), toMm);
    const QString stroke = property(attributes, QStringLiteral("stroke"));
    const QString strokeWidth = property(attributes, QStringLiteral("stroke-width"));
    if (stroke != u"none" && (!stroke.isEmpty() || !strokeWidth.isEmpty())) {
        const double width = (strokeWidth.isEmpty() ? 1.0 : strokeWidth.toDouble()) * toMm.scale();
        for (const auto& line : lines)
            for (size_t i = 1; i < line.size(); ++i)
                addStroke(strokes, line[i - 1].first, line[i - 1].second, line[i].first, line[i].second, width);
    }
    const QString fill = property(attributes, QStringLiteral("fill"));
    if (fill != u"none" && stroke.isEmpty() == strokeWidth.isEmpty())
        for (const auto& line : lines)
            addFilledLine(strokes, line);
}

std::vector<PdfPage> readSvg(QXmlStreamReader& svg) {
    std::vector<PdfPage> pages;
    double width = 0, height = 0;
    std::vector<Matrix> groups{Matrix{}};
    int hidden = 0; // depth inside definitions, whose paths are not drawn where they stand
    while (!svg.atEnd()) {
        svg.readNext();
        const QStringView name = svg.name();
        const bool definition =
            name == u"defs" || name == u"clipPath" || name == u"symbol" || name == u"mask" || name == u"pattern";
        if (svg.isStartElement()) {
            const QXmlStreamAttributes attributes = svg.attributes();
            if (definition) ++hidden;
            if (name == u"svg") {
                width = points(attributes.value(QStringLiteral("width"))) * kMmPerPt;
                height = points(attributes.value(QStringLiteral("height"))) * kMmPerPt;
            }
            if (name == u"page" || (name == u"svg" && pages.empty())) pages.push_back({width, height, {}});
            if (name == u"page" && pages.size() == 2 && pages.front().strokes.empty()) pages.erase(pages.begin());
            if (name == u"g")
                groups.push_back(matrixOf(attributes.value(QStringLiteral("transform"))).then(groups.back()));
            if (name == u"path" && !hidden && !pages.empty()) readPath(attributes, groups.back(), pages.back().strokes);
        } else if (svg.isEndElement()) {
            if (definition) --hidden;
            if (name == u"g" && groups.size() > 1) groups.pop_back();
        }
    }
    if (svg.hasError()) return {};
    return pages;
}

// The intervals the collinear strokes at `at` cover, merged, and whether they cover from..to.
bool covered(std::vector<std::pair<double, double>> spans, double from, double to, double tol) {
    std::sort(spans.begin(), spans.end());
    double reach = from + tol;
    for (const auto& [start, end] : spans) {
        if (start > reach + kStraightMm) break;
        reach = std::max(reach, end);
    }
    return reach >= to - tol;
}

bool hasLine(const PdfPage& page, bool vertical, double at, double from, double to, double minWidth, double tol) {
    std::vector<std::pair<double, double>> spans;
    for (const Stroke& s : page.strokes) {
        if (s.width < minWidth || (vertical ? !s.vertical() : !s.horizontal())) continue;
        if (std::abs((vertical ? s.x1 : s.y1) - at) > tol) continue;
        spans.emplace_back(vertical ? s.y1 : s.x1, vertical ? s.y2 : s.x2);
    }
    return covered(std::move(spans), from, to, tol);
}

// A part of the .xlsx package; empty when it is not there.
QByteArray part(const QString& xlsx, const QString& name) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

// The part of the workbook's `sheet`-th sheet, through the workbook's relationships.
QString sheetPart(const QString& xlsx, int sheet) {
    QXmlStreamReader workbook(part(xlsx, QStringLiteral("xl/workbook.xml")));
    QString id;
    for (int n = 0; !workbook.atEnd() && id.isEmpty();)
        if (workbook.readNextStartElement() && workbook.name() == u"sheet" && ++n == sheet)
            for (const QXmlStreamAttribute& a : workbook.attributes())
                if (a.name() == u"id") id = a.value().toString();
    QXmlStreamReader rels(part(xlsx, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNextStartElement() && rels.name() == u"Relationship" &&
            rels.attributes().value(QStringLiteral("Id")) == id) {
            const QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    return {};
}

// Excel's widest digit of a font at 96 dpi, for the fonts a formed workbook may take as Normal.
int digitPixels(const QString& font, double size) {
    struct Known {
        const char* name;
        double size;
        int px;
    };
    static constexpr Known kKnown[] = {{"Courier New", 10, 8}, {"Calibri", 11, 7}, {"Arial", 10, 7}};
    for (const Known& k : kKnown)
        if (font == QLatin1String(k.name) && size == k.size) return k.px;
    return 0;
}

// The height Excel gives a row of a sheet without a default height of its own, worked out from the
// Normal font; 0 for a font this helper does not know.
double fontRowPoints(const QString& font, double size) {
    if (font == u"Calibri" && size == 11) return 15;
    if (font == u"Arial" && size == 10) return 12.75;
    return 0;
}

void readNormalFont(const QString& xlsx, SheetGeometry& g) {
    QXmlStreamReader styles(part(xlsx, QStringLiteral("xl/styles.xml")));
    bool inFonts = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"fonts") inFonts = true;
        if (styles.isEndElement() && styles.name() == u"font" && inFonts) break;
        if (!inFonts || !styles.isStartElement()) continue;
        const QString value = styles.attributes().value(QStringLiteral("val")).toString();
        if (styles.name() == u"name") g.normalFont = value;
        if (styles.name() == u"sz") g.normalSize = value.toDouble();
    }
    g.digitPx = digitPixels(g.normalFont, g.normalSize);
}

double inchesToMm(QStringView inches) {
    return inches.toDouble() * 25.4;
}

void readSheet(const QByteArray& xml, SheetGeometry& g) {
    QXmlStreamReader sheet(xml);
    bool inRowBreaks = false;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isEndElement() && sheet.name() == u"rowBreaks") inRowBreaks = false;
        if (!sheet.isStartElement()) continue;
        const QXmlStreamAttributes a = sheet.attributes();
        const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        const auto flag = [&](const char* name) {
            const QStringView v = a.value(QLatin1String(name));
            return v == u"1" || v == u"true";
        };
        const QStringView name = sheet.name();
        if (name == u"pageSetUpPr") {
            g.fitToPage = flag("fitToPage");
        } else if (name == u"sheetFormatPr") {
            if (flag("customHeight")) g.defaultRowPoints = number("defaultRowHeight");
            if (a.hasAttribute(QStringLiteral("defaultColWidth")))
                g.defaultColumnWidth = number("defaultColWidth");
            else if (g.digitPx > 0) // Excel: the base width in digits and 5 px of padding, to whole 8 px
                g.defaultColumnWidth =
                    std::ceil(
                        ((a.hasAttribute(QStringLiteral("baseColWidth")) ? number("baseColWidth") : 8) * g.digitPx +
                         5) /
                        8) *
                    8 / double(g.digitPx);
        } else if (name == u"col") {
            const double width = flag("hidden") ? 0 : number("width");
            for (int c = int(number("min")); c <= int(number("max")); ++c)
                g.columnWidths[c] = width;
        } else if (name == u"row" && (a.hasAttribute(QStringLiteral("ht")) || flag("hidden"))) {
            g.rowPoints[int(number("r"))] = flag("hidden") ? 0 : number("ht");
        } else if (name == u"pageMargins") {
            g.leftMm = inchesToMm(a.value(QStringLiteral("left")));
            g.rightMm = inchesToMm(a.value(QStringLiteral("right")));
            g.topMm = inchesToMm(a.value(QStringLiteral("top")));
            g.bottomMm = inchesToMm(a.value(QStringLiteral("bottom")));
        } else if (name == u"printOptions") {
            g.centredHorizontally = flag("horizontalCentered");
            g.centredVertically = flag("verticalCentered");
        } else if (name == u"pageSetup") {
            if (a.hasAttribute(QStringLiteral("scale"))) g.zoom = int(number("scale"));
            g.paperSize = int(number("paperSize"));
            g.landscape = a.value(QStringLiteral("orientation")) == u"landscape";
        } else if (name == u"rowBreaks") {
            inRowBreaks = true;
        } else if (name == u"brk" && inRowBreaks) {
            g.rowBreaks.push_back(int(number("id")));
        }
    }
    std::sort(g.rowBreaks.begin(), g.rowBreaks.end());
}

} // namespace

bool Stroke::vertical() const {
    return x2 - x1 < kStraightMm && y2 - y1 > kStraightMm;
}

bool Stroke::horizontal() const {
    return y2 - y1 < kStraightMm && x2 - x1 > kStraightMm;
}

std::vector<std::pair<double, double>> pdfPageSizes(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) return {};
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"),
                                         QRegularExpression::MultilineOption);
    std::vector<std::pair<double, double>> sizes;
    for (auto it = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt);
    }
    return sizes;
}

std::vector<PdfPage> pdfStrokes(const QString& pdf) {
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("pages.svg"));
    // Unasked, the tool shrinks and centres a page that is not a whole number of points on a page
    // that is: every line of an exact A4 page would stand up to 0.4 mm off.
    if (QProcess::execute(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), QStringLiteral("-noshrink"),
                                                         QStringLiteral("-nocenter"), pdf, svg}) != 0)
        return {};
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader reader(&file);
    return readSvg(reader);
}

bool hasVerticalLine(const PdfPage& page, double x, double from, double to, double minWidth, double tol) {
    return hasLine(page, true, x, from, to, minWidth, tol);
}

bool hasHorizontalLine(const PdfPage& page, double y, double from, double to, double minWidth, double tol) {
    return hasLine(page, false, y, from, to, minWidth, tol);
}

std::optional<Frame> frameOf(const PdfPage& page, double minWidth) {
    std::optional<Frame> frame;
    std::vector<double> xs, ys;
    for (const Stroke& s : page.strokes) {
        if (s.width < minWidth) continue;
        if (s.vertical() && s.y2 - s.y1 > page.height * 3 / 4) xs.push_back(s.x1);
        if (s.horizontal() && s.x2 - s.x1 > page.width / 3) ys.push_back(s.y1);
    }
    if (xs.empty() || ys.empty()) return frame;
    const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
    const auto [top, bottom] = std::minmax_element(ys.begin(), ys.end());
    frame = Frame{*left, *top, *right, *bottom};
    return frame;
}

int SheetGeometry::columnPixels(int column) const {
    const auto found = columnWidths.find(column);
    const double w = found == columnWidths.end() ? defaultColumnWidth : found->second;
    if (w <= 0 || digitPx <= 0) return 0;
    return int(std::trunc((256 * w + std::trunc(128.0 / digitPx)) / 256 * digitPx));
}

double SheetGeometry::columnMm(int column) const {
    return columnPixels(column) * kMmPerPx * zoom / 100;
}

double SheetGeometry::rowMm(int row) const {
    const auto found = rowPoints.find(row);
    return (found == rowPoints.end() ? defaultRowPoints : found->second) * kMmPerPt * zoom / 100;
}

double SheetGeometry::columnX(int column) const {
    double x = leftMm;
    for (int c = 1; c < column; ++c)
        x += columnMm(c);
    return x;
}

double SheetGeometry::rowY(int row, int pageFirstRow) const {
    double y = topMm;
    for (int r = pageFirstRow; r < row; ++r)
        y += rowMm(r);
    return y;
}

std::vector<int> SheetGeometry::pageFirstRows() const {
    std::vector<int> rows{1};
    for (int row : rowBreaks)
        rows.push_back(row + 1);
    return rows;
}

std::optional<SheetGeometry> excelGeometry(const QString& xlsx, int sheet) {
    const QString name = sheetPart(xlsx, sheet);
    const QByteArray xml = name.isEmpty() ? QByteArray() : part(xlsx, name);
    if (xml.isEmpty()) return std::nullopt;
    SheetGeometry g;
    readNormalFont(xlsx, g);
    g.defaultRowPoints = fontRowPoints(g.normalFont, g.normalSize);
    readSheet(xml, g);
    return g;
}

} // namespace formmeasure
