#include "writer/RecordLines.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "platform/excel/CellAddress.h"
#include "platform/vb/VbString.h"
#include "writer/DocColumns.h"
#include "writer/FormGeometry.h"
#include "writer/clsPelmar.h"
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace recordlines {

namespace {

using WorkWithEX::ColumnNumbers;

// What Excel and LibreOffice leave between a cell's text and its left and right lines together.
constexpr double kCellPaddingMm = 1.2;
constexpr double kSmallestCapitalMm = 1.8;

// A unit or a sign that prints after its value: пФ, кОм, В, %, °C.
bool IsUnit(const QString& token) {
    static const QRegularExpression unit(QStringLiteral("^[%‰°]?\\p{L}{0,4}[.,;)]?$"));
    return !token.isEmpty() && token.size() <= 5 && unit.match(token).hasMatch();
}

bool EndsWithDigit(const QString& token) {
    return !token.isEmpty() && token.back().isDigit();
}

// The code of a designation's document (ТУ, ТУ1, Д).
bool IsDocumentCode(const QString& token) {
    static const QRegularExpression code(QStringLiteral("^\\p{Lu}{1,4}\\d{0,2}[.,;)]?$"));
    return code.match(token).hasMatch();
}

// Standards print with their numbers: ГОСТ 28884-90, ОСТ 11 0.073.
bool IsStandard(const QString& token) {
    return token == u"ГОСТ" || token == u"ОСТ" || token == u"СТО";
}

// The blank-separated words joined into the pieces that never break inside.
QStringList Pieces(const QString& text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QStringList pieces;
    bool glueNext = false;
    for (const QString& word : words) {
        const QString before = pieces.isEmpty() ? QString() : pieces.back().section(u' ', -1);
        const bool glue = !pieces.isEmpty() && (glueNext || (EndsWithDigit(before) && IsUnit(word)) ||
                                                (isDesignation(before) && IsDocumentCode(word)));
        if (glue)
            pieces.back() += u' ' + word;
        else
            pieces.push_back(word);
        glueNext = word == u"±" || IsStandard(word);
    }
    return pieces;
}

} // namespace

QString printableText(const QString& text) {
    // The control characters are U+0000..U+001F and U+007F..U+009F, for good: ranges, not a table look-up.
    const auto control = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 || (u >= 0x7F && u <= 0x9F)) && u != u'\n' && u != u'\r';
    };
    if (std::none_of(text.begin(), text.end(), control)) return text;
    QString printable = text;
    std::replace_if(printable.begin(), printable.end(), control, QChar(u' '));
    return printable;
}

bool isDesignation(const QString& text) {
    static const QRegularExpression designation(QStringLiteral("\\p{L}{2,}\\.?\\d[\\d.]*\\.\\d{2,}"));
    // Most texts measured hold no point, which a designation cannot be without.
    return text.contains(u'.') && designation.match(text).hasMatch();
}

double columnMm(std::span<const doccolumns::Column> table, int ColumnNumbers::*role, std::span<const double> gridMm) {
    for (const doccolumns::Heading& h : doccolumns::Headings(table)) {
        if (h.role != role) continue;
        const int first = xl::parseAddress(h.formedCell).front().left;
        const auto column = std::find_if(table.begin(), table.end(), [&](const auto& c) { return c.role == role; });
        double mm = 0;
        for (int g = first; g < first + column->formed && g <= int(gridMm.size()); ++g)
            mm += gridMm[size_t(g - 1)];
        return mm;
    }
    return 0;
}

namespace {

// The formed column a record-split kind's texts print in: its table, role and grid.
struct KindField {
    std::vector<doccolumns::Column> table;
    int ColumnNumbers::*role = nullptr;
    std::vector<double> grid;
};

std::optional<KindField> kindField(const GenerationSettings& settings, const QString& kind) {
    const std::vector<doccolumns::Column> pe = doccolumns::Pe(settings.peWithZona);
    const std::span<const doccolumns::Column> sp = doccolumns::Sp(), vp = doccolumns::Vp();
    const std::vector<double> a3 = formgeometry::a3ColumnsMm();
    const std::span<const double> a4 = formgeometry::kA4ColumnsMm;
    const struct {
        const char* kind;
        std::span<const doccolumns::Column> table;
        int ColumnNumbers::*role;
        std::span<const double> grid;
    } fields[] = {
        {"PE", pe, &ColumnNumbers::name, a4},        {"PE_NT", pe, &ColumnNumbers::note, a4},
        {"SP", sp, &ColumnNumbers::name, a4},        {"VP", vp, &ColumnNumbers::name, a3},
        {"VP_CD", vp, &ColumnNumbers::prodCode, a3}, {"VP_SU", vp, &ColumnNumbers::supplier, a3},
        {"VP_DO", vp, &ColumnNumbers::docum, a3},
    };
    for (const auto& f : fields)
        if (kind == QLatin1String(f.kind))
            return KindField{{f.table.begin(), f.table.end()}, f.role, {f.grid.begin(), f.grid.end()}};
    return std::nullopt;
}

} // namespace

double fieldMm(const GenerationSettings& settings, const QString& kind) {
    const std::optional<KindField> f = kindField(settings, kind);
    return f ? columnMm(f->table, f->role, f->grid) : 0;
}

bool fieldShrinks(const GenerationSettings& settings, const QString& kind) {
    const std::optional<KindField> f = kindField(settings, kind);
    if (!f) return false;
    const auto column =
        std::find_if(f->table.begin(), f->table.end(), [&](const auto& c) { return c.role == f->role; });
    return column != f->table.end() && column->look.shrink == 1;
}

xl::FontFormat contentFont(const GenerationSettings& settings) {
    xl::FontFormat font;
    font.name = settings.fontName;
    const auto& s = kContentSizes;
    font.size = clsPelmar().FontSizeByFontName(font.name, s[0], s[1], s[2], s[3], 0);
    font.italic = settings.fontItalic;
    return font;
}

namespace {

// Texts up to this length are measured whole; a longer one only as far as a line could reach.
constexpr qsizetype kWholeMeasure = 256;

// A head's width grows with its length, so a head twice as wide as `limit` ends every search for a
// head that fits: its length bounds the heads worth measuring, which keeps a long text's breaking
// linear in its length.
qsizetype fittingBound(const QString& piece, double limit, const std::function<double(const QString&)>& width) {
    for (qsizetype n = kWholeMeasure;; n *= 2) {
        if (n >= piece.size()) return piece.size();
        if (width(piece.left(n)) > 2 * limit) return n;
    }
}

// The text's width where it may fit `limit`; infinite where its head alone is twice as wide.
double widthUpTo(const QString& text, double limit, const std::function<double(const QString&)>& width) {
    if (text.size() <= kWholeMeasure || fittingBound(text, limit, width) == text.size()) return width(text);
    return std::numeric_limits<double>::infinity();
}

} // namespace

QStringList brokenToWidth(const QString& text, double widthPoints, const std::function<double(const QString&)>& width,
                          double leadPoints, double leastScale) {
    if (leadPoints + widthUpTo(text, widthPoints, width) <= widthPoints) return {text};
    QStringList lines;
    QString line;
    const auto room = [&] { return lines.isEmpty() ? widthPoints - leadPoints : widthPoints; };
    // The end of the longest head of the piece that ends in `mark` and fits the line at `scale`.
    const auto lastCut = [&](const QString& piece, QChar mark, double scale) {
        const qsizetype bound = fittingBound(piece, room() / scale, width);
        qsizetype cut = -1;
        for (qsizetype at = piece.indexOf(mark); at >= 0 && at + 1 < piece.size() && at + 1 <= bound;
             at = piece.indexOf(mark, at + 1))
            if (width(piece.left(at + 1)) * scale <= room()) cut = at + 1;
        return cut;
    };
    // The longest head that fits the line with a hyphen added, found by halving.
    const auto lastLetterCut = [&](const QString& piece) {
        qsizetype fits = 0, wide = std::min(piece.size(), fittingBound(piece, room(), width) + 1);
        while (wide - fits > 1) {
            const qsizetype n = fits + (wide - fits) / 2;
            (width(piece.left(n) + u'-') <= room() ? fits : wide) = n;
        }
        return fits > 0 ? fits : qsizetype(-1);
    };
    for (QString piece : Pieces(text)) {
        const QString longer = line.isEmpty() ? piece : line + u' ' + piece;
        if (widthUpTo(longer, room(), width) <= room()) {
            line = longer;
            continue;
        }
        if (!line.isEmpty()) lines.push_back(line);
        // A piece wider than a whole line breaks after the last hyphen that lets its head fit, else
        // after the last letter that does with a hyphen added; in a field that shrinks its texts,
        // only where shrinking readably is not enough. A designation never breaks, it is shrunk
        // where it prints. Compound designators (A1#A2-C1,A1#A2-C2) break only after a comma,
        // between whole designators.
        while (widthUpTo(piece, room(), width) > room() && !isDesignation(piece)) {
            if (piece.contains(u'#')) {
                const qsizetype cut = lastCut(piece, u',', 1);
                if (cut < 0) break;
                lines.push_back(piece.left(cut));
                piece = piece.mid(cut);
                continue;
            }
            if (widthUpTo(piece, room() / leastScale, width) * leastScale <= room()) break;
            qsizetype cut = lastCut(piece, u'-', leastScale);
            QString head = cut > 0 ? piece.left(cut) : QString();
            if (cut < 0) {
                cut = lastLetterCut(piece);
                if (cut > 0) head = piece.left(cut) + u'-';
            }
            if (cut < 0) break;
            lines.push_back(head);
            piece = piece.mid(cut);
        }
        line = piece;
    }
    if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

QString withBreaks(const QString& text, const QString& kind, double fieldMm, const xl::FontFormat& font,
                   xl::TextWidths& widths, double leadPoints, double leastScale) {
    if (text.isEmpty()) return text;
    if (Start::oPCADMSEDB) {
        const QString remembered = Start::oPCADMSEDB->StringWithBreak(text, kind);
        if (remembered.contains(vb::vbCrLf)) return remembered;
    }
    if (fieldMm <= 0) return text;
    const auto width = [&](const QString& line) { return widths.points(font, line); };
    // A text that comes with breaks of its own keeps them; each of its lines is broken to the field.
    if (!text.contains(u'\r'))
        return brokenToWidth(text, pointsInside(fieldMm), width, leadPoints, leastScale).join(vb::vbCrLf);
    QStringList lines;
    for (const QString& own : text.split(vb::vbCrLf))
        lines += brokenToWidth(own, pointsInside(fieldMm), width, lines.isEmpty() ? leadPoints : 0, leastScale);
    return lines.join(vb::vbCrLf);
}

QStringList fittedLines(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts) {
    const auto width = [&](const QString& line) { return fonts.widthPoints(font, line); };
    QStringList lines;
    for (const QString& own : text.split(u'\n'))
        lines += brokenToWidth(own, pointsInside(fieldMm), width);
    return lines;
}

int wrappedLines(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts) {
    return int(fittedLines(text, fieldMm, font, fonts).size());
}

bool shrunkDesignation(const QString& line, double fieldMm, const xl::FontFormat& font, xl::TextWidths& widths) {
    return fieldMm > 0 && isDesignation(line) && widths.points(font, line) > pointsInside(fieldMm);
}

bool shrinksReadably(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts) {
    double widest = 0;
    for (const QString& own : text.split(u'\n'))
        widest = std::max(widest, fonts.widthPoints(font, own));
    const double scale = std::min(1.0, pointsInside(fieldMm) / std::max(widest, 1e-9));
    return font.size * scale >= readableSize(font, fonts);
}

double leastScale(const GenerationSettings& settings, const QString& kind, const xl::FontFormat& font,
                  xl::FontResolver& fonts) {
    return fieldShrinks(settings, kind) ? std::min(1.0, readableSize(font, fonts) / font.size) : 1;
}

double pointsInside(double fieldMm) {
    return (fieldMm - kCellPaddingMm) * formgeometry::kPointsPerMm;
}

double readableSize(const xl::FontFormat& font, xl::FontResolver& fonts) {
    const double capitalPerPoint = fonts.capHeightPoints(font) / font.size;
    return kSmallestCapitalMm * formgeometry::kPointsPerMm / capitalPerPoint;
}

} // namespace recordlines
