#include "writer/RecordLines.h"
#include <gtest/gtest.h>

namespace {

// One point a character, so that the cases read as character counts.
double characters(const QString& line) {
    return double(line.size());
}

TEST(RecordLines, TextsBreakAtBlanksKeepingValuesUnitsAndDocumentsTogether) {
    const struct {
        const char* what;
        const char* text;
        double width;
        double lead;
        QStringList lines;
        double leastScale = 1;
    } cases[] = {
        {"a text that fits stays as it is, blanks and all", "Вилка  PLS-4", 12, 0, {"Вилка  PLS-4"}},
        {"a tolerance keeps its sign and its percent",
         "Конденсатор 1000 пФ ± 5 %",
         21,
         0,
         {"Конденсатор 1000 пФ", "± 5 %"}},
        {"the value goes down with its unit rather than stay on the line",
         "Конденсатор К10-79 1000 пФ",
         24,
         0,
         {"Конденсатор К10-79", "1000 пФ"}},
        {"a designation keeps its document code",
         "Резисторы Р1-12-0,125 ШКАБ.434110.002 ТУ",
         38,
         0,
         {"Резисторы Р1-12-0,125", "ШКАБ.434110.002 ТУ"}},
        {"a standard keeps its number", "Вилка ГОСТ 28884-90 розетка", 15, 0, {"Вилка", "ГОСТ 28884-90", "розетка"}},
        {"a hyphen breaks only a word wider than the line",
         "Резистор С2-33Н-0,125-10кОм",
         12,
         0,
         {"Резистор", "С2-33Н-", "0,125-10кОм"}},
        {"a designation wider than the line stands whole on its own line",
         "Микросхема 1554ЛА3бК0.34 корпус",
         10,
         0,
         {"Микросхема", "1554ЛА3бК0.34", "корпус"}},
        {"a word without hyphens wider than the line breaks between letters, a hyphen added",
         "Тип ПереключательМногопозиционный",
         12,
         0,
         {"Тип", "Переключате-", "льМногопози-", "ционный"}},
        {"a part after a hyphen still too wide breaks between letters",
         "АБВ-ГДЕЖЗИКЛМНОП",
         8,
         0,
         {"АБВ-", "ГДЕЖЗИК-", "ЛМНОП"}},
        {"what prints before the first line narrows it",
         "Блок питания усилителя",
         22,
         3,
         {"Блок питания", "усилителя"}},
        {"compound designators break between whole designators, never after #",
         "A1#A1#A1#A1#A1-C1,A1#A1#A1#A1#A1-C2",
         20,
         0,
         {"A1#A1#A1#A1#A1-C1,", "A1#A1#A1#A1#A1-C2"}},
        {"a compound designator wider than the line stays whole", "A1#A1#A1#A1#A1-C1", 10, 0, {"A1#A1#A1#A1#A1-C1"}},
        {"a shrinking field breaks after a hyphen whose head shrinks readably, not between letters",
         "Допускается-замена-на-конденсатор",
         10,
         0,
         {"Допускается-", "замена-на-", "конденсатор"},
         0.8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordlines::brokenToWidth(QString::fromUtf8(c.text), c.width, characters, c.lead, c.leastScale),
                  c.lines)
            << c.what;
    // A field that shrinks its texts keeps a word whole while it shrinks readably into the line.
    const QString note = QStringLiteral("При регулировании");
    EXPECT_EQ(recordlines::brokenToWidth(note, 12, characters, 0, 0.9), QStringList({"При", "регулировании"}));
    EXPECT_EQ(recordlines::brokenToWidth(note, 12, characters, 0, 0.95), QStringList({"При", "регулирован-", "ии"}));
}

// A name of tens of thousands of characters, one word or many, is broken with a few measures of a
// line's length for each line: the characters measured grow with the text, not with its square.
TEST(RecordLines, LongTextsBreakWithWorkLinearInTheirLength) {
    for (const qsizetype length : {4000, 20000, 40000}) {
        for (const bool words : {false, true}) {
            QString text;
            for (qsizetype i = 0; text.size() < length; ++i)
                text += words && i % 9 == 8 ? QChar(u' ') : QChar(char16_t(u'а' + i % 32));
            qsizetype measured = 0;
            const auto counted = [&](const QString& line) {
                measured += line.size();
                return double(line.size());
            };
            const QStringList lines = recordlines::brokenToWidth(text, 60, counted);
            QString joined;
            for (const QString& line : lines) {
                EXPECT_LE(line.size(), 60);
                joined += words ? line + u' ' : line.chopped(line.endsWith(u'-') ? 1 : 0);
            }
            EXPECT_EQ(joined.simplified(), text.simplified()) << length;
            EXPECT_LT(measured, 200 * length) << length << (words ? " words" : " one word");
        }
    }
}

// Every line of a long text fits the field in the printing font, and no word is lost or changed.
TEST(RecordLines, LinesFitTheFieldInItsFont) {
    xl::FontResolver fonts;
    xl::TextWidths widths(fonts);
    xl::FontFormat font;
    font.name = QStringLiteral("Arial");
    font.size = 14;
    const QString text = QStringLiteral("Конденсатор К10-79-МП0 1000 пФ ± 5 % АЖЯР.673511.006 ТУ Не устанавливается");
    const double mm = recordlines::fieldMm(GenerationSettings::FromRecord(), QStringLiteral("SP"));
    ASSERT_GT(mm, 50);
    const QStringList lines =
        recordlines::withBreaks(text, QStringLiteral("SP"), mm, font, widths).split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(fonts.widthPoints(font, line), mm * 72 / 25.4) << line.toStdString();
    EXPECT_EQ(lines.join(u' '), text);
    EXPECT_EQ(recordlines::withBreaks(QStringLiteral("Вилка PLS-4"), QStringLiteral("SP"), mm, font, widths),
              QStringLiteral("Вилка PLS-4"));
}

// A design's tab or other control character prints as the blank the cell shows; the lines of a
// text that has them stay lines.
TEST(RecordLines, ControlCharactersOfADesignBecomeBlanks) {
    const struct {
        QString design, printed;
    } cases[] = {
        {QStringLiteral("Резистор\tпрецизионный"), QStringLiteral("Резистор прецизионный")},
        {QStringLiteral("С2-33Н\x01\x1f"), QStringLiteral("С2-33Н  ")},
        {QStringLiteral("Примечание\nрегулировка\r\n"), QStringLiteral("Примечание\nрегулировка\r\n")},
        {QStringLiteral("1 кОм ± 5 %"), QStringLiteral("1 кОм ± 5 %")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordlines::printableText(c.design), c.printed) << c.design.toStdString();
}

} // namespace
