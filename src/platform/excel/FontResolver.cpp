#include "platform/excel/FontResolver.h"
#include <QFontDatabase>
#include <QImage>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace xl {
namespace {

// Office fonts and the free fonts drawn to the same metrics.
constexpr std::pair<const char*, const char*> kMetricTwins[] = {
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// What fontconfig chooses for the name, with its aliases and defaults applied; empty when it
// chooses nothing installed.
QString fontconfigMatch(const QString& family) {
    const auto destroy = [](FcPattern* p) { FcPatternDestroy(p); };
    std::unique_ptr<FcPattern, decltype(destroy)> pattern(FcPatternCreate(), destroy);
    if (!pattern) return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(destroy)> match(FcFontMatch(nullptr, pattern.get(), &result), destroy);
    FcChar8* found = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch) return {};
    const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(found));
    return QFontDatabase::hasFamily(matched) ? matched : QString();
}

// The installed family that draws `family`; where none is installed, the name itself, which the
// font is asked for all the same, named in `missing`.
QString resolve(const QString& family, QStringList& missing) {
    if (QFontDatabase::hasFamily(family)) return family;
    for (const auto& [name, twin] : kMetricTwins)
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 &&
            QFontDatabase::hasFamily(QLatin1String(twin)))
            return QLatin1String(twin);
    QString matched = fontconfigMatch(family);
    if (matched.isEmpty() && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        matched = QStringLiteral("Liberation Sans");
    if (matched.isEmpty()) {
        missing << family;
        qCWarning(fontsLog, "%s", qUtf8Printable(MissingFontText({family})));
        return family;
    }
    // Not the font nor its twin: the texts print at other widths than the workbook meant them.
    qCWarning(fontsLog, "Шрифт «%s» не установлен, вместо него — «%s»: документы не совпадут с задуманными (%s).",
              qUtf8Printable(family), qUtf8Printable(matched), kFontPackages);
    return matched;
}

// A paint device of 96 dots per inch, the sheet's pixel.
const QImage& screen() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

constexpr double kPointsPerPixel = 0.75;
// The size the printed measures are taken at, where the pixel grid no longer shows in them.
constexpr double kPrintMeasureSize = 200;

} // namespace

Q_LOGGING_CATEGORY(fontsLog, "zelt.fonts")

QString MissingFontText(const QStringList& families) {
    const QString named = u'«' + families.join(QStringLiteral("», «")) + u'»';
    return (families.size() == 1 ? QStringLiteral("Шрифт %1 не установлен, и заменить его нечем: %2.")
                                 : QStringLiteral("Шрифты %1 не установлены, и заменить их нечем: %2."))
        .arg(named, QString::fromUtf8(kFontPackages));
}

QString FontResolver::family(const QString& name) {
    auto it = families_.find(name);
    if (it == families_.end()) it = families_.emplace(name, resolve(name, missing_)).first;
    return it->second;
}

QFont FontResolver::font(const FontFormat& f) {
    QFont font(family(f.name));
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

const QFontMetricsF& FontResolver::metrics(const FontFormat& f) {
    const auto key = std::make_tuple(f.name, f.size, f.bold, f.italic);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) it = metrics_.emplace(key, QFontMetricsF(font(f), &screen())).first;
    return it->second;
}

const QFontMetricsF& FontResolver::printMetrics(const FontFormat& f) {
    const auto key = std::make_tuple(f.name, f.bold, f.italic);
    auto it = printMetrics_.find(key);
    if (it == printMetrics_.end()) {
        FontFormat large = f;
        large.size = kPrintMeasureSize;
        QFont unhinted = font(large);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        it = printMetrics_.emplace(key, QFontMetricsF(unhinted, &screen())).first;
    }
    return it->second;
}

double FontResolver::widthPoints(const FontFormat& f, const QString& line) {
    return printMetrics(f).horizontalAdvance(line) * kPointsPerPixel * f.size / kPrintMeasureSize;
}

double TextWidths::points(const FontFormat& f, const QString& line) {
    QHash<QString, double>& widths = widths_[std::make_tuple(f.name, f.size, f.bold, f.italic)];
    const auto known = widths.constFind(line);
    if (known != widths.constEnd()) return *known;
    return *widths.insert(line, fonts_.widthPoints(f, line));
}

FontResolver& programFonts() {
    static FontResolver fonts;
    return fonts;
}

double FontResolver::capHeightPoints(const FontFormat& f) {
    return printMetrics(f).capHeight() * kPointsPerPixel * f.size / kPrintMeasureSize;
}

double FontResolver::lineHeightPoints(const FontFormat& f) {
    const QFontMetricsF& m = printMetrics(f);
    return (m.ascent() + m.descent()) * kPointsPerPixel * f.size / kPrintMeasureSize;
}

} // namespace xl
