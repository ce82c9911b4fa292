// The utility library's operations on numbers and units.
#include "core/clsFunc.h"

#include <gtest/gtest.h>

namespace {

const clsFunc func;

TEST(ValueWithUnitE, TakesTheNumberBeforeTheFirstUnitFound) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Резистор 4,7 кОм", "4,7 кОм"},
        {"10мкФ", "10 мкФ"},
        {"1.5.6 кОм", "5.6 кОм"}, // a second separator ends the reading
        {"  100 пФ ", "100 пФ"},
        {"Стабилизатор 1 мА", "1 мА"}, // "мА" comes before "А" in the unit table
        {"РАЗЪЕМ 10 А", ""},           // the first "А" stands inside the word, and the search stops there
        {"Ом", ""},
        {"", ""},
        {"без единиц 47", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(func.ValueWithUnitE(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(ExtractNaturalNumber, SplitsAtTheFirstRunOfDigits) {
    struct Case {
        const char* text;
        const char* number;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"R007A", "7", "R", "A"},  {"000", "0", "", ""}, {"12 и 34", "12", "", " и 34"},
        {"abc", "", "abc", "abc"}, {"", "", "", ""},
    };
    for (const Case& c : cases) {
        QString prefix = "old", suffix = "old";
        EXPECT_EQ(func.ExtractNaturalNumber(QString::fromUtf8(c.text), prefix, suffix), QString::fromUtf8(c.number))
            << c.text;
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.text;
    }
}

TEST(ExtractRealNumber, ReadsTheFirstNumberWithItsUnit) {
    struct Case {
        const char* text;
        const char* number;
        const char* unit;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"C1.50мкФ", "1,5", "м", "C", "мкФ"}, // of the unit patterns only "[mм]*" fits "мкФ"
        {",5 мм", "0,5", "мм", "", " мм"},
        {",5мм", "0,5", "мм", "", "мм"},     // read right after the number, not one character further
        {"б, 0,1", "0", "0,1", "б", " 0,1"}, // a lone comma is the number 0
        {"2,3,4", "2,3", ",4", "", ",4"},
        {"4,70 кг", "4,7", "кг", "", " кг"},
        {"3,00", "3", "", "", ""},
        {"5.", "5", "", "", ""},
        {"007", "007", "", "", ""},
        {"12 mm^2", "12", "mm^2", "", " mm^2"},
        {"7 дал", "7", "дал", "", " дал"},
        {"abc", "", "", "abc", "abc"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        QString unit = "old", prefix = "old", suffix = "old";
        EXPECT_EQ(func.ExtractRealNumber(QString::fromUtf8(c.text), unit, prefix, suffix), QString::fromUtf8(c.number))
            << c.text;
        EXPECT_EQ(unit, QString::fromUtf8(c.unit)) << c.text;
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.text;
    }
}

TEST(UnitFromBeginString, RecognisesTheFirstWordAsAUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"мм 5", "мм"}, {"MM2 лист", "мм2"}, {"cm", "см"}, {"кг", "кг"}, {"шт 5", ""}, {"", ""},
    };
    for (const auto& [text, unit] : cases)
        EXPECT_EQ(func.UnitFromBeginString(QString::fromUtf8(text)), QString::fromUtf8(unit)) << text;
}

TEST(UnitFromEndString, GivesTheUnitAndItsKind) {
    struct Case {
        const char* text;
        const char* unit;
        bool mass, length, area, volume;
    };
    const Case cases[] = {
        {"5 кг", "кг", true, false, false, false},   {"2т", "т", true, false, false, false},
        {"10 мм", "мм", false, true, false, false},  {"2 м2", "м2", false, false, true, false},
        {"3 СМ3", "см3", false, false, false, true}, {"5 шт", "", false, false, false, false}, // not tonnes
        {"1 мкм", "", false, false, false, false},                                             // not kilometres
        {"abc", "", false, false, false, false},     {"", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        bool mass = true, length = true, area = true, volume = true;
        EXPECT_EQ(func.UnitFromEndString(QString::fromUtf8(c.text), mass, length, area, volume),
                  QString::fromUtf8(c.unit))
            << c.text;
        EXPECT_EQ(mass, c.mass) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(area, c.area) << c.text;
        EXPECT_EQ(volume, c.volume) << c.text;
    }
}

TEST(StrToLong, ConvertsOrGivesZero) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"abc", 0}, {"99999999999", 0}, {" 42 ", 42}, {"-7", -7}, {"2,5", 2}, {"3,5", 4},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(func.StrToLong(QString::fromUtf8(text)), value) << text;
}

} // namespace
