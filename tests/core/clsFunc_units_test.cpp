// The utility library's unit conversions and mass texts.
#include "core/clsFunc.h"

#include <gtest/gtest.h>

namespace {

const clsFunc func;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

TEST(NumberWithUnitForCompare, ConvertsIntoTheUnitOfTheOtherQuantity) {
    struct Case {
        const char* quantity;
        const char* target;
        float value;
        const char* unit;
    };
    const Case cases[] = {
        {"1,5 т", "кг", 1500, "кг"},
        {"250 мм", "м", 0.25f, "м"},
        {"3 мкм", "мм", 0, ""}, // "мкм" is no unit the table reads
        {"2 м2", "см2", 20000, "см2"},
        {"2 м2", "мм2", 2e6f, "см2"},
        {"1 дм3", "м3", 0.001f, "см3"},
        {"500 г", "т", 0.0005f, "кг"},
        {"5 кг", "мм", -1, "кг"}, // the target is no mass unit
        {"5 шт", "кг", 0, ""},    // pieces are no tonnes
        {"7", "кг", 0, ""},
    };
    for (const Case& c : cases) {
        QString unit = "old";
        EXPECT_FLOAT_EQ(func.NumberWithUnitForCompare(u8(c.quantity), unit, u8(c.target)), c.value) << c.quantity;
        EXPECT_EQ(unit, u8(c.unit)) << c.quantity;
    }
    QString unit = "old";
    EXPECT_EQ(func.NumberWithUnitForCompare("", unit, u8("кг")), 0);
    EXPECT_EQ(unit, "old");
}

TEST(QuantityIsEqual, IsTrueOnlyForEqualNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"1 0", "10", true}, {"2,5", "2,5", true}, {"10 шт", "10 шт", false}, {"", "", false}, {"10", "11", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(func.QuantityIsEqual(u8(c.a), u8(c.b)), c.equal) << c.a << " / " << c.b;
}

TEST(DimentionInMAndMassInKG, ConvertOrGiveTheTextBack) {
    const std::pair<const char*, const char*> metres[] = {
        {"250 мм", "0,25"},  {"2 м", "2"},       {"5", "5"},       {"5  мм", "5  мм"}, // two blanks: no unit word
        {"3 СМ2", "0,0003"}, {"2 дм3", "0,002"}, {"0 мм", "0 мм"}, {"4 шт", "4 шт"},
    };
    for (const auto& [text, expected] : metres)
        EXPECT_EQ(func.DimentionInM(u8(text)), u8(expected)) << text;
    const std::pair<const char*, const char*> masses[] = {
        {"500 г", "0,5"}, {"3 кг", "3 кг"}, {"2 т", "2000"}, {"1,5 мг", "1,5E-06"}, {"4 шт", "4 шт"},
    };
    for (const auto& [text, expected] : masses)
        EXPECT_EQ(func.MassInKG(u8(text)), u8(expected)) << text;
}

TEST(MassWithUnit, WritesTheMassInAUnitByItsMagnitude) {
    struct Case {
        double kg;
        bool toKg, toG, withoutKg, withoutMg;
        const char* text;
        const char* unit;
        int decimals;
    };
    const Case cases[] = {
        {0.25, false, false, false, false, "0,25 кг", "кг", 2},
        {0.5, false, false, false, false, "0,5 кг", "кг", 1},
        {0.0035, false, false, false, false, "3,5 г", "г", 1},
        {0.003, false, false, false, false, "3 г", "г", 0},
        {0.05, false, false, false, false, "50 г", "г", 0},
        {0.00012, false, false, false, false, "0,12 г", "г", 2},
        {0.0000025, false, false, false, false, "2,5 мг", "мг", 1},
        {0.0000025, false, false, false, true, "0,0025 г", "г", 4},
        {1500.5, false, false, false, false, "1,5 т", "т", 1},
        {5, false, false, false, false, "5 кг", "кг", 0},
        {2.34, false, false, false, false, "2,3 кг", "кг", 1},
        {12, false, false, false, false, "12 кг", "кг", 0},  // whole masses of two or more digits
        {1500, false, false, false, false, "1,5 т", "т", 1}, // are classed like 12,0 and 1500,0
        {12, true, true, false, false, "12 кг", "кг", 0},    // both flags: automatic
        {0.00001, true, false, false, false, "0,0001 кг", "кг", 4},
        {0.0035, false, true, false, false, "3,50 г", "г", 2},
        {0.25, false, false, true, false, "0,25", "кг", 2},
        {0, false, false, false, false, "", "", 0},
    };
    for (const Case& c : cases) {
        QString unit = "old";
        int decimals = -1;
        EXPECT_EQ(func.MassWithUnit(c.kg, c.toKg, c.toG, c.withoutKg, unit, decimals, c.withoutMg), u8(c.text)) << c.kg;
        EXPECT_EQ(unit, u8(c.unit)) << c.kg;
        EXPECT_EQ(decimals, c.decimals) << c.kg;
    }
}

} // namespace
