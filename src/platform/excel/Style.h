#pragma once
#include "platform/excel/xlConstants.h"
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace xl {

// Colours are kept as the automation interface gives them: red + green * 256 + blue * 65536.
using Color = long;
constexpr Color kBlack = 0;
constexpr Color kWhite = 0xFFFFFF;

// The RGB colour of a palette index (1..56) and the index a colour was set with or is nearest to.
Color paletteColor(int index);
int nearestPaletteIndex(Color color);
// The RGB colour of a theme colour of the default theme, lightened or darkened by `tint`.
Color themeColor(int themeIndex, double tint);

struct FontFormat {
    QString name = QStringLiteral("Calibri");
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool subscript = false;
    bool superscript = false;
    int underline = xlUnderlineStyleNone;
    Color color = kBlack;
    int colorIndex = xlAutomatic; // the palette index the colour was set with, xlAutomatic when not
    int themeColor = 0;           // the theme colour it was set with, 0 when not
    double tintAndShade = 0;
    bool operator==(const FontFormat&) const = default;

    // The colour setters keep colour, palette index and theme colour consistent, as the
    // automation interface does.
    void setColor(Color v);
    void setColorIndex(int v);
    void setThemeColor(int v);
    void setTintAndShade(double v);
};

struct BorderLine {
    int lineStyle = xlLineStyleNone;
    int weight = xlThin;
    Color color = kBlack;
    int colorIndex = xlAutomatic;
    bool isNone() const { return lineStyle == xlLineStyleNone; }
    bool operator==(const BorderLine&) const = default;
};

// The sides a cell's own border record holds, in the order of the border indexes from
// xlDiagonalDown to xlEdgeRight.
enum Side { DiagonalDown, DiagonalUp, Left, Top, Bottom, Right, SideCount };
inline Side sideOf(int borderIndex) {
    return static_cast<Side>(borderIndex - xlDiagonalDown);
}

struct InteriorFormat {
    int pattern = xlPatternNone;
    Color color = kWhite;
    int colorIndex = xlNone;
    double tintAndShade = 0;
    int patternColorIndex = xlAutomatic;
    double patternTintAndShade = 0;
    bool operator==(const InteriorFormat&) const = default;
};

// Every format a cell can carry. Shared by all cells with the same format (see StyleTable).
struct Style {
    QString numberFormat = QStringLiteral("General");
    FontFormat font;
    InteriorFormat interior;
    std::array<BorderLine, SideCount> borders;
    int horizontalAlignment = xlGeneral;
    int verticalAlignment = xlBottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int orientation = 0; // degrees, -90..90
    int indentLevel = 0;
    bool addIndent = false;       // distributed text indented at both ends
    int readingOrder = xlContext; // xlContext, xlLTR or xlRTL
    bool operator==(const Style&) const = default;
};

size_t hashStyle(const Style& s);

// Interned styles of a workbook: equal styles share one id; id 0 is the default style.
using StyleId = std::uint32_t;
constexpr StyleId kNoStyle = 0xFFFFFFFFu; // a cell, row or column without a format of its own

class StyleTable {
public:
    StyleTable();
    StyleId intern(const Style& style);
    // The style `id` with one side's line replaced. Styles never change once interned, so each
    // such step is worked out once; drawing a frame repeats the same few over and over.
    StyleId withBorder(StyleId id, Side side, const BorderLine& line);
    const Style& operator[](StyleId id) const { return *styles_[id]; }
    size_t size() const { return styles_.size(); }

private:
    struct BorderStep {
        StyleId from;
        Side side;
        BorderLine line;
        bool operator==(const BorderStep&) const = default;
    };
    struct BorderStepHash {
        size_t operator()(const BorderStep& k) const;
    };

    std::vector<std::unique_ptr<Style>> styles_;
    std::unordered_multimap<size_t, StyleId> byHash_;
    std::unordered_map<BorderStep, StyleId, BorderStepHash> borderSteps_;
};

// A run of a rich text: the font from `start` (0-based) up to the next run.
struct TextRun {
    int start = 0;
    FontFormat font;
    bool operator==(const TextRun&) const = default;
};
using RichText = std::vector<TextRun>;

} // namespace xl
