#pragma once
// The font a text of a workbook is drawn in on this machine and its measures. A workbook names the
// office fonts (Arial, Arial Narrow, Calibri); where one is not installed its free twin drawn to the
// same metrics stands in, and where neither is, the font fontconfig matches for the name, which is
// the one the office suite prints with (Arial Narrow → Nimbus Sans Narrow).
#include "platform/excel/Style.h"
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <map>
#include <tuple>

namespace xl {

// What gives the fonts the program's documents are drawn in.
inline constexpr char kFontPackages[] = "установите пакет fonts-liberation / fonts-crosextra-carlito";
// The category of the notes on fonts that stand in for others or are missing, which a run without
// windows says to the user.
Q_DECLARE_LOGGING_CATEGORY(fontsLog)
// Why a text in these families cannot be drawn on this machine, and what to install.
QString MissingFontText(const QStringList& families);

class FontResolver {
public:
    // The installed family that draws `family`; the name itself where no installed font can.
    QString family(const QString& family);
    // The families asked for that no installed font draws.
    const QStringList& missing() const { return missing_; }
    // The font of the format at its size in points, bold and italic as it says, in that family.
    QFont font(const FontFormat& f);
    // Its metrics in pixels at 96 dots per inch, as the sheet measures; made once per font.
    const QFontMetricsF& metrics(const FontFormat& f);
    // The width of one line of text in points at the font's own size, as it prints: unhinted,
    // without the screen's whole pixels.
    double widthPoints(const FontFormat& f, const QString& line);
    // The height of its capitals in points, as it prints.
    double capHeightPoints(const FontFormat& f);
    // The height of one line of wrapped text in points, ascent to descent, as it prints.
    double lineHeightPoints(const FontFormat& f);

private:
    // The printed measures: the font unhinted at a large size, scaled to the size asked for.
    const QFontMetricsF& printMetrics(const FontFormat& f);

    std::map<QString, QString> families_;
    QStringList missing_;
    std::map<std::tuple<QString, double, bool, bool>, QFontMetricsF> metrics_;
    std::map<std::tuple<QString, bool, bool>, QFontMetricsF> printMetrics_;
};

// The program's resolver: the installed fonts are the process's, so their measures are made once.
FontResolver& programFonts();

// The widths of the lines one pass over a document measures, each distinct line of a font shaped
// once: a column repeats its texts (the same document code on every row, a line measured to break
// it and again to shrink it).
class TextWidths {
public:
    explicit TextWidths(FontResolver& fonts) : fonts_(fonts) {}
    // As FontResolver::widthPoints.
    double points(const FontFormat& f, const QString& line);

private:
    FontResolver& fonts_;
    std::map<std::tuple<QString, double, bool, bool>, QHash<QString, double>> widths_;
};

} // namespace xl
