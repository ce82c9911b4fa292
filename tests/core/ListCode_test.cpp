// The list-of-elements code of a designation, with or without its blank.
#include "core/ListCode.h"

#include <gtest/gtest.h>

namespace {

TEST(ListCode, SplitWithOrWithoutTheBlank) {
    struct Case {
        const char* oboz;
        const char* base;
        const char* code;
    };
    const Case cases[] = {
        {"ЖКЛИ.468383.017ПЭ3", "ЖКЛИ.468383.017", "ПЭ3"},
        {"ЖКЛИ.468383.017 ПЭ3", "ЖКЛИ.468383.017", "ПЭ3"},
        {"ЖКЛИ.468383.017-01ПЭ7", "ЖКЛИ.468383.017-01", "ПЭ7"},
        {" ЖКЛИ.468383.017  ПЭ0 ", "ЖКЛИ.468383.017", "ПЭ0"},
        {"ЖКЛИ.468383.017ПЭ8", "ЖКЛИ.468383.017ПЭ8", ""},
        {"ЖКЛИ.468383.017 ПЭ", "ЖКЛИ.468383.017 ПЭ", ""},
        {"ЖКЛИ.468383.017 СБ", "ЖКЛИ.468383.017 СБ", ""},
        {"ЖКЛИ.468383.017пэ3", "ЖКЛИ.468383.017пэ3", ""}, // letter case counts
        {"ПЭ3", "ПЭ3", ""},
        {" ПЭ3", "ПЭ3", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const ListCodeSplit split = SplitListCode(QString::fromUtf8(c.oboz));
        EXPECT_EQ(split.base, QString::fromUtf8(c.base)) << c.oboz;
        EXPECT_EQ(split.code, QString::fromUtf8(c.code)) << c.oboz;
    }
}

TEST(ListCode, ProductDesignationOfTheList) {
    const std::pair<const char*, const char*> cases[] = {
        {"АБВГ.123456.001 ПЭ3", "АБВГ.123456.001"},
        {"АБВГ.123456.001ПЭ3", "АБВГ.123456.001"},
        {"АБВГ.123456.001ПЭ3 (2)", "АБВГ.123456.001"},
        {"АБВГ.123456.001 Э3", "АБВГ.123456.001"},
        {"АБВГ.123456.001", ""}, // neither a blank nor a code: nothing to go by
        {"ПЭ3", ""},
        {"", ""},
    };
    for (const auto& [oboz, product] : cases)
        EXPECT_EQ(ProductOboz(QString::fromUtf8(oboz)), QString::fromUtf8(product)) << oboz;
}

} // namespace
