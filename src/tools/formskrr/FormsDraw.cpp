#include "tools/formskrr/FormsDraw.h"

#include "cards/KrrLayout.h"
#include "writer/FormGeometry.h"

#include <iterator>
#include <vector>

namespace FormsKrr {

namespace {

// LibreOffice draws a frame's medium bottom line inside its row and prints 0.12 % small; the
// frame's last row a pixel longer puts the line between where it and Excel print it.
constexpr double kBottomLineAllowanceMm = 0.25;
// The row below a page's frame, inside the bottom margin.
constexpr double kBelowFramePoints = 1.5;

QString A(const char16_t* address) {
    return QString::fromUtf16(address);
}

// The cell of a field in the turn's layout.
QString At(const KrrLayout::Field& field, Turn turn) {
    return A(turn == Turn::Landscape ? field.landscape : field.portrait);
}

void Outline(xl::Worksheet& sheet, const QString& area, int weight) {
    const xl::Range range = sheet.Range(area);
    for (int edge : {xl::xlEdgeLeft, xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight}) {
        xl::Border border = range.Borders(edge);
        border.setLineStyle(xl::xlContinuous);
        border.setWeight(weight);
    }
}

void Text(xl::Worksheet& sheet, const QString& area, const QString& text, int orientation, const Look& look) {
    xl::Range range = sheet.Range(area);
    if (range.Count() > 1) range.Merge();
    if (!text.isEmpty()) range.Cells(1, 1).setValue(text);
    range.Font().setSize(look.size);
    range.Font().setBold(look.bold);
    range.setWrapText(look.wrap);
    range.setOrientation(orientation);
    // A turned text aligns across the turned axes.
    if (orientation == 0) {
        range.setHorizontalAlignment(look.hAlign);
        range.setVerticalAlignment(look.vAlign);
    } else {
        range.setHorizontalAlignment(look.vAlign);
        range.setVerticalAlignment(look.hAlign == xl::xlLeft ? xl::xlTop : look.hAlign);
    }
}

// A page's rows in millimetres, the row below the frame excepted. A landscape page's frame takes
// rows 1 to 43; form 2 its rows 35 to 43, "Н. контр." two half rows so that the set's extra
// signature row 42 keeps its cells; form 2a its rows 40 to 43.
std::vector<double> LandscapeRowsMm(Block block) {
    using namespace formgeometry;
    std::vector<double> tail;
    if (block == Block::Full)
        tail = {kTitleRowMm, kTitleRowMm,     kTitleRowMm,     kTitleRowMm, kTitleRowMm,
                kTitleRowMm, kTitleRowMm / 2, kTitleRowMm / 2, kTitleRowMm};
    else if (block == Block::Short)
        tail.assign(std::begin(kShortBlockRowsMm), std::end(kShortBlockRowsMm));
    constexpr size_t kFrameRows = 43;
    double rest = kCardFrameHeightMm;
    for (double mm : tail)
        rest -= mm;
    std::vector<double> rows(kFrameRows - tail.size(), rest / double(kFrameRows - tail.size()));
    rows.insert(rows.end(), tail.begin(), tail.end());
    rows.back() += kBottomLineAllowanceMm;
    return rows;
}

// A portrait page turned: row 1 the binding margin outside the side strip, rows 2 and 3 the strip
// (captions, fields) above the frame, rows 4 to 44 the title block's columns (upright widths, now
// heights), each column over as many rows as the blank's boxes give it. The rows are the page's
// own, so the strip stands where the standard puts it on an upright sheet.
std::vector<double> PortraitRowsMm(Block block) {
    using namespace formgeometry;
    constexpr double kStripFieldMm = 7;
    std::vector<double> rows{kFrameLeftMm - kSideStripMm - kFrameTopMm, kSideStripMm - kStripFieldMm, kStripFieldMm};
    const auto spread = [&rows](const double* mm, const int* counts, size_t n) {
        for (size_t i = 0; i < n; ++i)
            rows.insert(rows.end(), size_t(counts[i]), mm[i] / counts[i]);
    };
    if (block == Block::Full) {
        constexpr int counts[] = {2, 3, 4, 4, 3, 14, 1, 1, 1, 3, 5};
        spread(kFirstBlockColumnsMm, counts, std::size(counts));
    } else if (block == Block::Short) {
        constexpr int counts[] = {2, 3, 4, 4, 3, 22, 3};
        spread(kShortBlockColumnsMm, counts, std::size(counts));
    } else {
        rows.insert(rows.end(), 41, kTitleBlockWidthMm / 41);
    }
    rows.back() += kBottomLineAllowanceMm;
    return rows;
}

// A segment of a strip: its caption and its field one column (landscape) or row (portrait) apart.
struct Segment {
    const char16_t* caption;
    int from;
    int to;
};

} // namespace

void Box(xl::Worksheet& sheet, const QString& area, const QString& text, Turn turn, const Look& look) {
    Text(sheet, area, text, turn == Turn::Landscape ? 0 : -90, look);
    Outline(sheet, area, xl::xlThin);
}

void StripBox(xl::Worksheet& sheet, const QString& area, const QString& text, Turn turn, const Look& look) {
    Text(sheet, area, text, turn == Turn::Landscape ? 90 : 0, look);
    Outline(sheet, area, xl::xlMedium);
}

void Frame(xl::Worksheet& sheet, const QString& area) {
    Outline(sheet, area, xl::xlMedium);
}

void FieldBox(xl::Worksheet& sheet, const QString& area, Turn turn, const QString& placeholder) {
    Box(sheet, area, placeholder, turn, kField);
}

void PageSetUp(xl::Worksheet& sheet, Turn turn, Block block) {
    using namespace formgeometry;
    setNormalFont(sheet);
    setColumns(sheet, kCardColumnsMm, narrowColumnWidths(kCardColumnsMm, kCardZoom), kCardZoom);
    const std::vector<double> rows =
        rowHeights(turn == Turn::Landscape ? LandscapeRowsMm(block) : PortraitRowsMm(block), kCardZoom);
    for (int row = 1; row <= int(rows.size()); ++row)
        sheet.Rows(row).setRowHeight(rows[size_t(row) - 1]);
    if (turn == Turn::Landscape) sheet.Rows(int(rows.size()) + 1).setRowHeight(kBelowFramePoints);
    sheet.Cells().Font().setName(QLatin1String(KrrLayout::kFontName));
    sheet.view().displayGridlines = false;
    // Printed as the set prints its pages.
    xl::PageSetup& setup = sheet.PageSetup();
    setup.PrintArea = QStringLiteral("$A$1:$BC$44");
    placeCardFrame(setup);
    setup.Orientation = xl::xlLandscape;
    setup.PaperSize = xl::xlPaperA4;
}

void LandscapeStrip(xl::Worksheet& sheet, bool firstContents) {
    // aInpo, aInvz and aIndu of the inscription the blank gets.
    const KrrLayout::Field* fields = firstContents ? &KrrLayout::kStamp[2] : &KrrLayout::kStamp21[0];
    const int shift = firstContents ? 1 : 0;
    const int inpo = sheet.Range(At(fields[0], Turn::Landscape)).Row();
    const int invz = sheet.Range(At(fields[1], Turn::Landscape)).Row();
    const int indu = sheet.Range(At(fields[2], Turn::Landscape)).Row();
    const Segment segments[] = {{u"Подп. и дата", 14 - shift, indu - 1},
                                {u"Инв. № дубл.", indu, invz - 1},
                                {u"Взам. инв. №", invz, 30 - shift},
                                {u"Подп. и дата", 31 - shift, inpo - 1},
                                {u"Инв. № подл.", inpo, 43}};
    for (const Segment& s : segments) {
        StripBox(sheet, QStringLiteral("A%1:A%2").arg(s.from).arg(s.to), A(s.caption), Turn::Landscape);
        StripBox(sheet, QStringLiteral("B%1:B%2").arg(s.from).arg(s.to), QString(), Turn::Landscape, kField);
    }
}

void LandscapeStripLower(xl::Worksheet& sheet, bool withSignature) {
    if (withSignature) {
        StripBox(sheet, QStringLiteral("A30:A37"), QStringLiteral("Подп. и дата"), Turn::Landscape);
        StripBox(sheet, QStringLiteral("B30:B37"), QString(), Turn::Landscape, kField);
    }
    StripBox(sheet, QStringLiteral("A38:A43"), QStringLiteral("Инв. № подл."), Turn::Landscape);
    StripBox(sheet, QStringLiteral("B38:B43"), QString(), Turn::Landscape, kField);
}

void PortraitStrip(xl::Worksheet& sheet, bool withFirstUse) {
    const Segment segments[] = {{u"Инв. № подл.", 2, 7},
                                {u"Подп. и дата", 8, 13},
                                {u"Взам. инв. №", 14, 18},
                                {u"Инв. № дубл.", 19, 23},
                                {u"Подп. и дата", 24, 30}};
    for (const Segment& s : segments) {
        const QString columns = xl::Range(&sheet, xl::Rect{2, s.from, 2, s.to}).Address(false, false);
        StripBox(sheet, columns, A(s.caption), Turn::Portrait);
        StripBox(sheet, xl::Range(&sheet, xl::Rect{3, s.from, 3, s.to}).Address(false, false), QString(),
                 Turn::Portrait, kField);
    }
    if (!withFirstUse) return;
    StripBox(sheet, QStringLiteral("AH2:AR2"), QStringLiteral("Справ. №"), Turn::Portrait);
    StripBox(sheet, QStringLiteral("AH3:AR3"), QString(), Turn::Portrait, kField);
    StripBox(sheet, QStringLiteral("AS2:BC2"), QStringLiteral("Перв. примен."), Turn::Portrait);
    StripBox(sheet, QStringLiteral("AS3:BC3"), QString(), Turn::Portrait, kField);
}

void LandscapeInscription(xl::Worksheet& sheet) {
    const Turn t = Turn::Landscape;
    const char* parts[] = {"T%1", "U%1:V%1", "W%1:Z%1", "AA%1:AC%1", "AD%1:AE%1"};
    for (int row : {35, 36})
        for (const char* part : parts)
            Box(sheet, QString::fromLatin1(part).arg(row), QString(), t, kField);
    const char16_t* captions[] = {u"Изм.", u"Лист", u"№ докум.", u"Подп.", u"Дата"};
    for (int i = 0; i < 5; ++i)
        Box(sheet, QString::fromLatin1(parts[i]).arg(37), A(captions[i]), t, kSmall);
    // Five signature rows of 5 mm; "Н. контр." takes the two half rows 41 and 42.
    const struct {
        const char16_t* role;
        int from;
        int to;
    } roles[] = {{u"Разраб.", 38, 38}, {u"Пров.", 39, 39}, {u"", 40, 40}, {u"Н. контр.", 41, 42}, {u"Утв.", 43, 43}};
    for (const auto& r : roles) {
        const auto area = [&r](const char* columns) { return QString::fromLatin1(columns).arg(r.from).arg(r.to); };
        Box(sheet, area("T%1:V%2"), A(r.role), t, Look{kSmallSize, false, false, xl::xlLeft});
        Box(sheet, area("W%1:Z%2"), QString(), t, kValue);
        Box(sheet, area("AA%1:AC%2"), QString(), t);
        Box(sheet, area("AD%1:AE%2"), QString(), t, kSmall);
    }
    Box(sheet, QStringLiteral("AF35:BC37"), QString(), t, Look{14, true});
    Box(sheet, QStringLiteral("AF38:AS43"), QString(), t, kHeading);
    Box(sheet, QStringLiteral("AT38:AV38"), QStringLiteral("Лит."), t, kSmall);
    for (const char16_t* lite : KrrLayout::kLitesLandscape)
        Box(sheet, A(lite), QString(), t);
    Box(sheet, QStringLiteral("AW38:AY38"), QStringLiteral("Лист"), t, kSmall);
    Box(sheet, QStringLiteral("AW39:AY39"), QString(), t);
    Box(sheet, QStringLiteral("AZ38:BC38"), QStringLiteral("Листов"), t, kSmall);
    Box(sheet, QStringLiteral("AZ39:BC39"), QString(), t);
    Box(sheet, A(KrrLayout::kLogo.landscape), QString(), t, kField);
    // The customer's block above the inscription, whose frame comes last to keep its top line.
    Box(sheet, QStringLiteral("AF30:AH31"), QStringLiteral("Утв."), t, kSmall);
    Box(sheet, QStringLiteral("AI30:AR31"), QString(), t, kField);
    Box(sheet, QStringLiteral("AS30:BC31"), QString(), t, kField);
    Box(sheet, QStringLiteral("AF32:BC32"), QStringLiteral("Индекс заказчика"), t, kSmall);
    Box(sheet, QStringLiteral("AF33:BC34"), QString(), t, kField);
    Frame(sheet, QStringLiteral("T35:BC43"));
}

void PortraitInscription(xl::Worksheet& sheet) {
    const Turn t = Turn::Portrait;
    const int spans[][2] = {{4, 5}, {6, 8}, {9, 12}, {13, 16}, {17, 19}};
    const char16_t* captions[] = {u"Изм.", u"Лист", u"№ докум.", u"Подп.", u"Дата"};
    auto cell = [&](const char* col, int from, int to) {
        return QStringLiteral("%1%2:%1%3").arg(col).arg(from).arg(to);
    };
    for (int i = 0; i < 5; ++i) {
        Box(sheet, cell("I", spans[i][0], spans[i][1]), QString(), t, kField);
        Box(sheet, cell("H", spans[i][0], spans[i][1]), QString(), t, kField);
        Box(sheet, cell("G", spans[i][0], spans[i][1]), A(captions[i]), t, kSmall);
    }
    const char* lines[] = {"F", "E", "D", "C", "B"};
    const char16_t* roles[] = {u"Разраб.", u"Пров.", u"", u"Н. контр.", u"Утв."};
    for (int i = 0; i < 5; ++i) {
        Box(sheet, cell(lines[i], 4, 8), A(roles[i]), t, Look{kSmallSize, false, false, xl::xlLeft});
        Box(sheet, cell(lines[i], 9, 12), QString(), t, kValue);
        Box(sheet, cell(lines[i], 13, 16), QString(), t);
        Box(sheet, cell(lines[i], 17, 19), QString(), t, kSmall);
    }
    Box(sheet, QStringLiteral("G20:I44"), QString(), t, Look{14, true});
    Box(sheet, QStringLiteral("C20:F33"), QString(), t, kHeading);
    Box(sheet, QStringLiteral("B20:B33"), QString(), t);
    Box(sheet, QStringLiteral("F34:F36"), QStringLiteral("Лит."), t, kSmall);
    for (const char16_t* lite : KrrLayout::kLitesPortrait)
        Box(sheet, A(lite), QString(), t);
    Box(sheet, QStringLiteral("F37:F39"), QStringLiteral("Лист"), t, kSmall);
    Box(sheet, QStringLiteral("E37:E39"), QString(), t);
    Box(sheet, QStringLiteral("F40:F44"), QStringLiteral("Листов"), t, kSmall);
    Box(sheet, QStringLiteral("E40:E44"), QString(), t);
    Box(sheet, A(KrrLayout::kLogo.portrait), QString(), t, kField);
    Box(sheet, QStringLiteral("L20:M22"), QStringLiteral("Утв."), t, kSmall);
    Box(sheet, QStringLiteral("L23:M33"), QString(), t, kField);
    Box(sheet, QStringLiteral("L34:M44"), QString(), t, kField);
    Box(sheet, QStringLiteral("K20:K44"), QStringLiteral("Индекс заказчика"), t, kSmall);
    Box(sheet, QStringLiteral("J20:J44"), QString(), t, kField);
    Frame(sheet, QStringLiteral("B4:I44"));
}

void LandscapeShortInscription(xl::Worksheet& sheet) {
    const Turn t = Turn::Landscape;
    const char* parts[] = {"T%1", "U%1:V%1", "W%1:Z%1", "AA%1:AC%1", "AD%1:AE%1"};
    for (const char* part : parts)
        Box(sheet, QString::fromLatin1(part).arg(40), QString(), t, kField);
    // The second change row is rows 41 and 42, which form 2a's "Лист" splits 7 over 8 mm. Its
    // sheet field is U42: that box is outlined over both rows and holds its text in the lower one.
    for (const char* area : {"T41:T42", "W41:Z42", "AA41:AC42", "AD41:AE42"})
        Box(sheet, QString::fromLatin1(area), QString(), t, kField);
    Outline(sheet, QStringLiteral("U41:V42"), xl::xlThin);
    Text(sheet, QStringLiteral("U42:V42"), QString(), 0, kField);
    const char16_t* captions[] = {u"Изм.", u"Лист", u"№ докум.", u"Подп.", u"Дата"};
    for (int i = 0; i < 5; ++i)
        Box(sheet, QString::fromLatin1(parts[i]).arg(43), A(captions[i]), t, kSmall);
    Box(sheet, QStringLiteral("AF40:BA43"), QString(), t, Look{14, true});
    Box(sheet, QStringLiteral("BB40:BC41"), QStringLiteral("Лист"), t, kSmall);
    Box(sheet, QStringLiteral("BB42:BC43"), QString(), t);
    Frame(sheet, QStringLiteral("T40:BC43"));
}

void PortraitShortInscription(xl::Worksheet& sheet) {
    const Turn t = Turn::Portrait;
    const int spans[][2] = {{4, 5}, {6, 8}, {9, 12}, {13, 16}, {17, 19}};
    const char16_t* captions[] = {u"Изм.", u"Лист", u"№ докум.", u"Подп.", u"Дата"};
    for (int i = 0; i < 5; ++i) {
        Box(sheet, QStringLiteral("D%1:D%2").arg(spans[i][0]).arg(spans[i][1]), QString(), t, kField);
        Box(sheet, QStringLiteral("C%1:C%2").arg(spans[i][0]).arg(spans[i][1]), QString(), t, kField);
        Box(sheet, QStringLiteral("B%1:B%2").arg(spans[i][0]).arg(spans[i][1]), A(captions[i]), t, kSmall);
    }
    Box(sheet, QStringLiteral("B20:D41"), QString(), t, Look{14, true});
    Box(sheet, QStringLiteral("D42:D44"), QStringLiteral("Лист"), t, kSmall);
    Box(sheet, QStringLiteral("B42:C44"), QString(), t);
    Frame(sheet, QStringLiteral("B4:D44"));
}

} // namespace FormsKrr
