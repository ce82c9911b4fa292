// The utility library's designations, blanks and material quantities.
#include "core/clsFunc.h"

#include <gtest/gtest.h>

namespace {

const clsFunc func;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

TEST(BaseOboz, SplitsBaseExecutionAndDocumentCode) {
    struct Case {
        const char* oboz;
        const char* result;
        const char* base;
        const char* isp;
        const char* docCode;
    };
    const Case cases[] = {
        {"АБВГ.123456.789-01 СБ", "АБВГ.123456.789 СБ", "АБВГ.123456.789", "01", "СБ"},
        {"  АБВГ.123456.789-001.01 ", "АБВГ.123456.789", "АБВГ.123456.789", "001.01", ""},
        {"АБВГ.123456.789—02", "АБВГ.123456.789", "АБВГ.123456.789", "02", ""}, // em dash
        {"АБВГ.123456.789 СБ", "АБВГ.123456.789 СБ", "АБВГ.123456.789", "", "СБ"},
        {"АБВГ.123456.789", "АБВГ.123456.789", "АБВГ.123456.789", "", ""},
        {"АБВГ.123456.789ПЭ3", "АБВГ.123456.789ПЭ3", "АБВГ.123456.789", "", ""}, // first 15 characters
        // The execution pattern fits the code, but no dash stands before the blank.
        {"АБВГ.123456.789 Э3-01", "АБВГ.123456.789 Э3-01", "АБВГ.123456.789", "", "Э3-01"},
        {"RU.АБВГ.12345-01 33 01", "RU.АБВГ.12345-01 33 01", "RU.АБВГ.12345-01 33 01", "", "01"},
        {"   ", "", "", "", ""},
    };
    for (const Case& c : cases) {
        QString base = "old", isp = "old", docCode = "old";
        EXPECT_EQ(func.BaseOboz(u8(c.oboz), base, isp, docCode), u8(c.result)) << c.oboz;
        EXPECT_EQ(base, u8(c.base)) << c.oboz;
        EXPECT_EQ(isp, u8(c.isp)) << c.oboz;
        EXPECT_EQ(docCode, u8(c.docCode)) << c.oboz;
        EXPECT_EQ(func.BaseOboz(u8(c.oboz)), u8(c.result)) << c.oboz; // the writer's one-argument call
    }
}

TEST(NaimFrom_WD_Zagot, SplitsBeforeTheMaterialWord) {
    struct Case {
        const char* naim;
        const char* name;
        const char* after;
    };
    const Case cases[] = {
        {"Лист Б-ПН 1,5 ГОСТ 19903-74 Сталь 3 ГОСТ 14637-89", "Лист Б-ПН 1,5 ГОСТ 19903-74", "Сталь 3 ГОСТ 14637-89"},
        {"Пруток ЛС59 (Заготовка для корпуса)", "Пруток ЛС59", "(Заготовка для корпуса)"},
        {"Лента Мед", "Лента Мед", ""}, // three letters are not enough
        {"Проволока", "Проволока", ""},
    };
    for (const Case& c : cases) {
        QString after = "old";
        EXPECT_EQ(func.NaimFrom_WD_Zagot(u8(c.naim), after), u8(c.name)) << c.naim;
        EXPECT_EQ(after, u8(c.after)) << c.naim;
    }
    EXPECT_EQ(clsFunc::ZAGOTOV_DLYA(), u8(" (Заготовка для "));
}

TEST(FormatedMaterialQuantity, ChoosesAReadableUnit) {
    struct Case {
        float value;
        const char* unit;
        bool inMeters, inKg;
        const char* text;
        const char* unitOut;
    };
    const Case cases[] = {
        {1500, "мм", false, false, "1,5", "м"}, // 1500 mm to 150 cm to 1,5 m
        {0.05f, "kg", false, false, "50", "г"}, // Latin look-alikes read as Cyrillic
        {250, "mm^2", false, false, "2,5", "см2"}, {0.5f, "м2", false, false, "50", "дм2"},
        {2000, "см3", false, false, "2", "дм3"},   {0.05f, "м", false, false, "5", "см"},
        {25, "мм", true, false, "0,025", "м"},     {0.05f, "кг", false, true, "0,05", "кг"},
        {0.05f, "л", false, true, "50", "мл"}, // a volume of liquid is no mass
        {0, "кг", false, false, "0", "кг"},        {3, "", false, false, "0", ""},
    };
    for (const Case& c : cases) {
        QString unit = u8(c.unit);
        EXPECT_EQ(func.FormatedMaterialQuantity(c.value, unit, c.inMeters, c.inKg), u8(c.text)) << c.value << c.unit;
        EXPECT_EQ(unit, u8(c.unitOut)) << c.value << c.unit;
    }
}

TEST(FormatedMaterialValue, ShowsTheDecimalsTheValueHas) {
    const std::pair<float, const char*> cases[] = {
        {0.0004f, "0,001"}, {-5, "0,001"},   {1.25f, "1,25"},   {2, "2"},
        {0.125f, "0,125"},  {12.5f, "12,5"}, {123.5f, "123,5"}, {1.2345f, "1"}, // more digits than any row: no decimals
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(func.FormatedMaterialValue(value), u8(text)) << value;
}

} // namespace
