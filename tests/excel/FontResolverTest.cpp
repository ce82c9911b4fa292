#include "platform/excel/FontResolver.h"
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

using xl::FontFormat;
using xl::FontResolver;

namespace {

QStringList logged;
void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    logged << message;
}

FontFormat format(const char* name, double size, bool bold = false) {
    FontFormat f;
    f.name = QLatin1String(name);
    f.size = size;
    f.bold = bold;
    return f;
}

// Every name the workbooks use, the office fonts and names this machine has no twin for, comes to
// an installed family; the narrow office font stays narrow, as the office suite prints it. A font
// drawn in another family than its own or its twin is named in the log, once.
TEST(FontResolver, EveryNameComesToAnInstalledFamilyOfItsKind) {
    FontResolver fonts;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    const struct {
        const char* name;
        const char* drawnAs; // nullptr: any installed family
    } cases[] = {
        {"Arial", nullptr},
        {"Arial Narrow", nullptr},
        {"Calibri", nullptr},
        {"Courier New", nullptr},
        {"GOST type A", nullptr},
        {"Helvetica Narrow", nullptr},
        {"Шрифт, которого нет", nullptr},
    };
    for (const auto& c : cases) {
        const QString family = fonts.family(QString::fromUtf8(c.name));
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << c.name << " → " << family.toStdString();
        EXPECT_EQ(fonts.family(QString::fromUtf8(c.name)), family) << "the same answer twice";
    }
    qInstallMessageHandler(before);
    const QString missing = QStringLiteral("Шрифт, которого нет");
    EXPECT_EQ(logged.filter(missing).size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.filter(QStringLiteral("«Arial»")).isEmpty()) << "its twin prints at its widths";
    EXPECT_TRUE(logged.filter(QStringLiteral("Courier New")).isEmpty());
    const QString text = QStringLiteral("Конденсатор К10-79-МП0 1000 пФ ± 5 %");
    const double arial = fonts.widthPoints(format("Arial", 12), text);
    for (const char* narrow : {"Arial Narrow", "Helvetica Narrow"}) {
        const double width = fonts.widthPoints(format(narrow, 12), text);
        EXPECT_LT(width, arial * 0.9) << narrow << " is drawn in a narrow font";
        EXPECT_GT(width, arial * 0.7) << narrow;
    }
}

TEST(FontResolver, WidthsFollowSizeAndWeight) {
    FontResolver fonts;
    const QString text = QStringLiteral("Резисторы Р1-12-0,125 ШКАБ.434110.002 ТУ");
    const double twelve = fonts.widthPoints(format("Arial", 12), text);
    EXPECT_NEAR(fonts.widthPoints(format("Arial", 24), text), 2 * twelve, twelve * 0.03);
    EXPECT_GT(fonts.widthPoints(format("Arial", 12, true), text), twelve * 1.03);
    // Liberation Sans has Arial's advance widths: "0" is 0.556 em.
    EXPECT_NEAR(fonts.widthPoints(format("Arial", 10), QStringLiteral("0000000000")), 55.6, 1.0);
    EXPECT_EQ(fonts.widthPoints(format("Arial", 12), QString()), 0);
    // Arial's capitals stand 0.716 em high: 1.8 mm, the smallest the drawings allow, at about 7 pt.
    EXPECT_NEAR(fonts.capHeightPoints(format("Arial", 7)), 7 * 0.716, 0.3);
}

// A pass's remembered widths answer as the resolver does, the same line in each font its own width,
// asked in turn and again.
TEST(FontResolver, RememberedWidthsAreEachFontsOwn) {
    FontResolver fonts;
    xl::TextWidths widths(fonts);
    const QString lines[] = {QStringLiteral("ОЖ0.467.093 ТУ"), QStringLiteral("Резистор С2-33Н-0,125-5 кОм")};
    const FontFormat formats[] = {format("Arial", 12), format("Arial", 14), format("Arial", 12, true),
                                  format("Arial Narrow", 12)};
    for (int round = 0; round < 2; ++round)
        for (const FontFormat& f : formats)
            for (const QString& line : lines)
                EXPECT_EQ(widths.points(f, line), fonts.widthPoints(f, line))
                    << f.name.toStdString() << ' ' << f.size << (f.bold ? " bold " : " ") << line.toStdString();
}

} // namespace
