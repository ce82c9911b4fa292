#include "platform/excel/Style.h"
#include <QColor>
#include <QHash>
#include <cmath>

namespace xl {

namespace {

// The default 56-colour palette, as 0xRRGGBB.
constexpr unsigned kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                   0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                                   0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                                   0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                                   0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                                   0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                                   0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The default theme's colours in the order of the theme colour constants, as 0xRRGGBB.
constexpr unsigned kTheme[12] = {0x000000, 0xFFFFFF, 0x1F497D, 0xEEECE1, 0x4F81BD, 0xC0504D,
                                 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

Color fromRgb(unsigned rgb) {
    return Color(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

} // namespace

Color paletteColor(int index) {
    if (index < 1 || index > 56) return kBlack;
    return fromRgb(kPalette[index - 1]);
}

int nearestPaletteIndex(Color color) {
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i <= 56; ++i) {
        const Color p = paletteColor(i);
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long delta = ((color >> shift) & 0xFF) - ((p >> shift) & 0xFF);
            d += delta * delta;
        }
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Color themeColor(int themeIndex, double tint) {
    if (themeIndex < 1 || themeIndex > 12) return kBlack;
    const unsigned rgb = kTheme[themeIndex - 1];
    if (tint == 0) return fromRgb(rgb);
    QColor c = QColor::fromRgb(rgb);
    float h, s, l, a;
    c.getHslF(&h, &s, &l, &a);
    l = tint < 0 ? l * float(1 + tint) : l * float(1 - tint) + float(tint);
    c = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f));
    return Color(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void FontFormat::setColor(Color v) {
    color = v;
    colorIndex = xlAutomatic;
    themeColor = 0;
}

void FontFormat::setColorIndex(int v) {
    color = v == xlAutomatic ? kBlack : paletteColor(v);
    colorIndex = v;
    themeColor = 0;
}

void FontFormat::setThemeColor(int v) {
    themeColor = v;
    colorIndex = xlAutomatic;
    color = xl::themeColor(v, tintAndShade);
}

void FontFormat::setTintAndShade(double v) {
    tintAndShade = v;
    if (themeColor) color = xl::themeColor(themeColor, v);
}

size_t hashStyle(const Style& s) {
    size_t h = qHash(s.numberFormat);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(qHash(s.font.name));
    mix(qHash(s.font.size));
    mix(size_t(s.font.bold) | size_t(s.font.italic) << 1 | size_t(s.font.strikethrough) << 2 |
        size_t(s.font.subscript) << 3 | size_t(s.font.superscript) << 4);
    mix(size_t(s.font.underline));
    mix(size_t(s.font.color));
    mix(size_t(s.interior.pattern) ^ size_t(s.interior.color) << 8);
    mix(size_t(s.interior.patternColorIndex) ^ std::hash<double>{}(s.interior.tintAndShade) ^
        std::hash<double>{}(s.interior.patternTintAndShade) << 1);
    for (const BorderLine& b : s.borders)
        mix(size_t(b.lineStyle) * 31 + size_t(b.weight) + (size_t(b.color) << 12));
    mix(size_t(s.horizontalAlignment) * 7 + size_t(s.verticalAlignment));
    mix(size_t(s.wrapText) | size_t(s.shrinkToFit) << 1 | size_t(s.orientation + 90) << 2 |
        size_t(s.indentLevel) << 10 | size_t(s.addIndent) << 18 | size_t(s.readingOrder - xlRTL) << 19);
    return h;
}

StyleTable::StyleTable() {
    intern(Style{});
}

StyleId StyleTable::intern(const Style& style) {
    const size_t h = hashStyle(style);
    auto [first, last] = byHash_.equal_range(h);
    for (auto it = first; it != last; ++it)
        if (*styles_[it->second] == style) return it->second;
    const StyleId id = StyleId(styles_.size());
    styles_.push_back(std::make_unique<Style>(style));
    byHash_.emplace(h, id);
    return id;
}

size_t StyleTable::BorderStepHash::operator()(const BorderStep& k) const {
    size_t h = std::hash<StyleId>()(k.from);
    for (size_t v : {size_t(k.side), size_t(k.line.lineStyle), size_t(k.line.weight), size_t(k.line.color),
                     size_t(k.line.colorIndex)})
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

StyleId StyleTable::withBorder(StyleId id, Side side, const BorderLine& line) {
    const BorderStep step{id, side, line};
    if (auto it = borderSteps_.find(step); it != borderSteps_.end()) return it->second;
    StyleId to = id;
    if (!((*this)[id].borders[side] == line)) {
        Style s = (*this)[id];
        s.borders[side] = line;
        to = intern(s);
    }
    borderSteps_.emplace(step, to);
    return to;
}

} // namespace xl
