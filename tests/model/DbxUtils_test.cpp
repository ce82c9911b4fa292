#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/ValueTolerTexts.h"
#include "model/clsComponentSCH.h"

#include <gtest/gtest.h>

#include <array>

using namespace DbxUtils;

namespace {

class Notation : public ::testing::Test {
protected:
    void SetUp() override { Start::ResetSettings(); }
    void TearDown() override { Start::ResetSettings(); }
    static ValueNotation spacing(bool on) {
        ValueNotation notation;
        notation.spaceBeforeProc = notation.spaceBeforePlusMinus = notation.spaceBeforeToler = on;
        return notation;
    }
};

} // namespace

TEST_F(Notation, ValueWithUnitsByDesignatorClass) {
    struct Case {
        QString refdes, value, expected, unit;
    };
    const Case cases[] = {
        {"R1", "4,7k", "4,7 кОм", "кОм"},
        {"R1", "4,7K", "4,7 кОм", "кОм"},
        {"R1", "4,7кОм", "4,7 кОм", "кОм"},
        {"R1", "100", "100 Ом", "Ом"},
        {"R1", " 100", "100 Ом", "Ом"},
        {"R1", "1M", "1 МОм", "МОм"},
        {"R1", "1МОм", "1 МОм", "МОм"},
        {"R1", "1KOm", "1 кОм", "кОм"},
        {"R1", "1kOM", "1 кОм", "кОм"},
        {"C1", "100", "100 пФ", "пФ"},
        {"C1", "0,1u", "0,1 мкФ", "мкФ"},
        {"C1", "47n", "0,047 мкФ", "мкФ"},
        {"C1", "4,7n", "4700 пФ", "пФ"},
        {"C1", "10uF 16V", "10 мкФ 16 В", "мкФ"},
        {"C1", "100 16В", "100 пФ 16 В", "пФ"},
        {"C1", "10n 50V", "0,01 мкФ 50 В", "мкФ"}, // the voltage stays
        {"C1", "100nF", "0,1 мкФ", "мкФ"},
        {"C1", "1000nF", "1 мкФ", "мкФ"},
        // A unit letter between digits is the decimal point, in every class.
        {"R1", "4k7", "4,7 кОм", "кОм"},
        {"R1", "4K7", "4,7 кОм", "кОм"},
        {"R1", "2R2", "2,2 Ом", "Ом"},
        {"R1", "1M5", "1,5 МОм", "МОм"},
        {"R1", "4к7", "4,7 кОм", "кОм"},
        {"R1", "100k5%", "100 кОм 5%", "кОм"},
        {"C1", "4n7", "4700 пФ", "пФ"},
        {"C1", "2u2", "2,2 мкФ", "мкФ"},
        {"C1", "2p2", "2,2 пФ", "пФ"},
        {"L1", "4u7", "4,7 мкГн", "мкГн"},
        {"C1", "16V", "16 В", "В"},
        {"C1", ".47u", ".47u", "(none)"},
        {"L1", "10", "10 мкГн", "мкГн"},
        {"L1", "10uH", "10 мкГн", "мкГн"},
        {"F1", "0,5", "0,5 А", "А"},
        {"F1", "100мк", "100 мкА", "мкА"},
        {"G1", "16MHz", "16 МГц", "(none)"},
        {"G1", "16", "16", "(none)"},
        {"r1", "4,7k", "4,7k", "(none)"},
        // Units written out in Latin letters or signs, before the single letters they begin with.
        {"R1", "4,7 kOhm", "4,7 кОм", "кОм"},
        {"R1", "4,7kΩ", "4,7 кОм", "кОм"},
        {"R1", "1MOhm", "1 МОм", "МОм"},
        {"R1", "1 MΩ", "1 МОм", "МОм"},
        {"R1", "100Ohm", "100 Ом", "Ом"},
        {"R1", "100 ohm", "100 Ом", "Ом"},
        {"R1", "100Ω", "100 Ом", "Ом"},
        {"R1", "100\u2126", "100 Ом", "Ом"},
        // Both micro signs.
        {"C1", "4,7\u00B5F", "4,7 мкФ", "мкФ"},
        {"C1", "100\u03BCF", "100 мкФ", "мкФ"},
        {"L1", "10\u00B5H", "10 мкГн", "мкГн"},
        {"F1", "500\u00B5A", "500 мкА", "мкА"},
        // A capacitor's bare number: microfarads with decimals, picofarads without.
        {"C1", "0,01", "0,01 мкФ", "мкФ"},
        {"C1", "0,015", "0,015 мкФ", "мкФ"},
        {"C1", "8,0", "8,0 мкФ", "мкФ"},
        {"C1", "0,1 16В", "0,1 мкФ 16 В", "мкФ"},
        // A multiplier beginning a unit of another quantity: kept as typed.
        {"L6", "470ns", "470ns", "(none)"},
        {"C1", "100us", "100us", "(none)"},
        {"R1", "10kHz", "10kHz", "(none)"},
    };
    for (const Case& c : cases) {
        QString unit = "(none)";
        EXPECT_EQ(ValueWithUnits(c.refdes, c.value, unit), c.expected)
            << c.refdes.toStdString() << " " << c.value.toStdString();
        EXPECT_EQ(unit, c.unit) << c.refdes.toStdString() << " " << c.value.toStdString();
    }
    EXPECT_EQ(ValueNormalize("R1", "4.7k"), "4,7 кОм");
    EXPECT_EQ(ValueNormalize("C1", "0.01"), "0,01 мкФ");
    EXPECT_EQ(ValueNormalize("R1", "4.7 kOhm"), "4,7 кОм");
    EXPECT_EQ(ValueNormalize("G1", "1-2"), "1 - 2");
    EXPECT_EQ(ValueNormalize("G1", ""), "");
}

// Every notation designers type, read whole: a unit letter before a multiplier ("pF" is never "N"),
// a multiplier first ("u1"), and what follows the value kept whole in its ESKD form.
TEST_F(Notation, DesignerNotations) {
    const std::array<std::array<const char*, 3>, 43> cases{{
        {"R1", "4k7", "4,7 кОм"},
        {"R1", "2k2", "2,2 кОм"},
        {"R1", "0R15", "0,15 Ом"},
        {"R1", "R15", "0,15 Ом"},
        {"R1", "10kR", "10 кОм"},
        {"R1", "1M", "1 МОм"},
        {"R1", "1.3k", "1,3 кОм"},
        {"R1", "4.7kΩ", "4,7 кОм"},
        {"R1", "100R", "100 Ом"},
        {"R1", "47 Ohm", "47 Ом"},
        {"R1", "10k 0.125W", "10 кОм 0,125 Вт"},
        {"R1", "0R 1/16W", "0 Ом 1/16 Вт"},
        {"R1", "10k*", "10 кОм*"},
        {"R1", "4,7 кОм", "4,7 кОм"},
        {"C1", "u1", "0,1 мкФ"},
        {"C1", "4u7", "4,7 мкФ"},
        {"C1", "n47", "470 пФ"},
        {"C1", "100n", "0,1 мкФ"},
        {"C1", "0.1uF", "0,1 мкФ"},
        {"C1", "0.1 uF", "0,1 мкФ"},
        {"C1", "100nF", "0,1 мкФ"},
        {"C1", "22pF", "22 пФ"},
        {"C1", "1.5pf", "1,5 пФ"},
        {"C1", "47 uF 50V", "47 мкФ 50 В"},
        {"C1", "10uF/25V", "10 мкФ 25 В"},
        {"C1", "100n 16V X7R", "0,1 мкФ 16 В X7R"},
        {"C1", "22pF NP0", "22 пФ NP0"},
        {"C1", "100pF NPO", "100 пФ NPO"},
        {"C1", "1n 50V C0G", "1000 пФ 50 В C0G"},
        {"C1", "10u 6.3V x5r", "10 мкФ 6,3 В X5R"},
        {"C1", "47n", "0,047 мкФ"},
        {"C1", "4,7n", "4700 пФ"},
        {"C1", "0,047 мкФ", "0,047 мкФ"},
        {"C1", "100 50 V", "100 пФ 50 В"},
        {"L1", "4u7", "4,7 мкГн"},
        {"L1", "100nH", "100 нГн"},
        {"L1", "10mH", "10 мГн"},
        {"L1", "2.2uH 3A", "2,2 мкГн 3 А"},
        {"R1", "10k 50ppm", "10 кОм 50ppm"},
        {"R1", "10k 75V 100mW", "10 кОм 75 В 100 мВт"},
        {"R1", "5k1Ω", "5,1 кОм"},
        {"R1", "10m", "10 мОм"},
        {"R1", "300µ", "300 мкОм"},
    }};
    for (const auto& [refdes, typed, expected] : cases) {
        QString unit;
        EXPECT_EQ(ValueNormalize(refdes, typed), QString::fromUtf8(expected)) << refdes << " " << typed;
    }
}

TEST_F(Notation, ToleranceSplit) {
    struct Case {
        QString value, rest, toler;
    };
    const Case cases[] = {
        {"", "", ""},
        {"10 кОм ±5%", "10 кОм", "5%"},
        {"10к 5%", "10к", "5%"},
        {"10к5%", "10к5%", ""},
        {"47 5", "47", "5"},
        {"10pF ±0,5pF", "10pF", "0,5pF"},
        {"10 кОм", "10 кОм", ""},
        {"10 кОм ±5 пФ", "10 кОм ±5 пФ", ""}, // a Cyrillic unit after the number is not split off
        // A dielectric's or a rating's digits are no tolerance.
        {"100n 16V X7R", "100n 16V X7R", ""},
        {"22pF NP0", "22pF NP0", ""},
        {"10uF 16V", "10uF 16V", ""},
    };
    for (const Case& c : cases) {
        QString value = c.value;
        EXPECT_EQ(ToleranceSplit(value), c.toler) << c.value.toStdString();
        EXPECT_EQ(value, c.rest) << c.value.toStdString();
    }
}

TEST_F(Notation, ToleranceNormalize) {
    struct Case {
        bool spaced;
        QString refdes, toler, expected;
    };
    const Case cases[] = {
        {false, "R1", "5%", "±5%"},
        {false, "R1", "±5%", "±5%"},
        {false, "R1", "+50-20%", "+50-20%"},
        {false, "R1", "J", ""},
        {false, "C1", "0,25", "±0,25 пФ"},
        {false, "R1", "0.5", "±0,5 Ом"},
        {false, "C1", "±0.5pF", "±0,5pF"}, // unit tests need a leading digit
        {true, "R1", "5%", " ± 5 %"},
        {true, "R1", "+50-20%", " + 50 - 20 %"},
        {true, "R1", "J", " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToleranceNormalize(c.refdes, c.toler, spacing(c.spaced)), c.expected)
            << c.toler.toStdString() << " " << c.spaced;
    }
}

TEST_F(Notation, NumbersAndKeys) {
    const std::pair<QString, QString> firstNumbers[] = {
        {"", ""}, {"а1", "1"}, {".5", "0,5"}, {"1,2,3", "1,2"}, {"5,", "5"}, {"abc", "0"}, {"x 4.7 нФ", "4,7"},
    };
    for (const auto& [text, number] : firstNumbers)
        EXPECT_EQ(FirstNumber(text), number) << text.toStdString();

    const std::pair<QString, QString> keys[] = {
        {"", ""}, {"R12A3", "R00000012A00000003"}, {"R05", "R000000005"}, {"A B", "AB"}, {"R 2", "R00000002"},
    };
    for (const auto& [text, key] : keys)
        EXPECT_EQ(NumericSortKey(text), key) << text.toStdString();
    EXPECT_LT(NumericSortKey("R2"), NumericSortKey("R10"));

    const std::pair<QString, QString> nano[] = {
        {"47 нФ", "0,047 мкФ"}, {"4,7 нФ", "4700 пФ"}, {"15 нФ 50 В", "0,015 мкФ 50 В"}, {"x", "0"}, {" нФ", "0"},
    };
    for (const auto& [text, converted] : nano) {
        QString t = text;
        NanoFaradToPreferred(t);
        EXPECT_EQ(t, converted) << text.toStdString();
    }
}

TEST_F(Notation, TextHelpers) {
    EXPECT_EQ(CollapseSpaces("  a   b  "), "a b");
    EXPECT_EQ(TidyLineBreaks("a \r\nb", "\r\n"), "a\r\nb");
    EXPECT_EQ(TidyLineBreaks("a\r\n b", "\r\n"), "a\r\nb");
    EXPECT_EQ(TidyLineBreaks("\r\na\r\n\r\n\r\nb\r\n", "\r\n"), "a\r\nb");

    QString before = "kept", text = "К73-17@X@Y";
    EXPECT_TRUE(SplitAtSign(before, text));
    EXPECT_EQ(before, "К73-17");
    EXPECT_EQ(text, "X@Y");
    before = "kept";
    text = "abc";
    EXPECT_FALSE(SplitAtSign(before, text));
    EXPECT_EQ(before, "kept");

    QString after;
    EXPECT_EQ(FirstDigitRun("R05x", before, after), "5");
    EXPECT_EQ(before, "R0");
    EXPECT_EQ(after, "x");
    EXPECT_EQ(FirstDigitRun("abc", before, after), "");
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "abc");
}

TEST_F(Notation, ValueTolerTextsOfAVariant) {
    clsComponentSCH c;
    c.aValue("<00>4.7k</00><01>10k 5%</01>");
    c.aToler("<00>5%</00>");
    c.aNote("<00>a</00><01>b</01>");
    QString value, toler, combined, key;

    ValueNotation converted;
    converted.convertValue = true;
    Start::ValueTolerTexts(converted, c, "00", "R1", value, toler, combined, key);
    EXPECT_EQ(value, "4,7 кОм");
    EXPECT_EQ(toler, "±5%");
    EXPECT_EQ(combined, "4,7 кОм±5%");
    EXPECT_EQ(key, "3_000000000004700000000000000000000005000");

    Start::ValueTolerTexts({}, c, "01", "R1", value, toler, combined, key);
    EXPECT_EQ(value, "10k");
    EXPECT_EQ(toler, "5%");
    EXPECT_EQ(combined, "10k 5%");
    EXPECT_EQ(key, "3_000000000010000000000000005000");

    clsComponentSCH empty;
    empty.aAddit("10 кОм");
    Start::ValueTolerTexts({}, empty, "", "R1", value, toler, combined, key);
    EXPECT_EQ(value, "");
    EXPECT_EQ(combined, "");
    EXPECT_EQ(key, "3_000000000010000");
}
