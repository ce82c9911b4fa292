#include "platform/vb/VbString.h"

#include <gtest/gtest.h>

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool exact;
    bool noCase;
};

class LikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTest, MatchesAsVb) {
    const auto& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString pattern = QString::fromUtf8(c.pattern);
    EXPECT_EQ(vb::Like(text, pattern), c.exact) << c.text << " Like " << c.pattern;
    EXPECT_EQ(vb::LikeNoCase(text, pattern), c.noCase) << c.text << " LikeNoCase " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LikeTest,
    ::testing::Values(
        // "#" one digit, "?" one character, the whole text must match
        LikeCase{"R12", "R##", true, true}, LikeCase{"R1A", "R##", false, false}, LikeCase{"R123", "R##", false, false},
        LikeCase{"Ж", "?", true, true}, LikeCase{"", "?", false, false},
        // "*" any run, none included, with backtracking
        LikeCase{"", "*", true, true}, LikeCase{"abc", "a*c", true, true}, LikeCase{"ac", "a*c", true, true},
        LikeCase{"abcbc", "a*bc", true, true}, LikeCase{"abcb", "a*bc", false, false},
        LikeCase{"abc", "**", true, true},
        // sets, ranges by code, negation
        LikeCase{"0,05", "0[.,]0[1-9]", true, true}, LikeCase{"0;05", "0[.,]0[1-9]", false, false},
        LikeCase{"б", "[а-я]", true, true}, LikeCase{"ё", "[а-я]", false, false}, LikeCase{"Ё", "[А-Я]", false, false},
        LikeCase{"Р", "[!Р]", false, false}, LikeCase{"р", "[!Р]", true, false}, LikeCase{"Q", "[!Р]", true, true},
        // "-" first or last stands for itself; between two characters it spans them
        LikeCase{"-", "[-a]", true, true}, LikeCase{"-", "[a-]", true, true}, LikeCase{"b", "[-a]", false, false},
        LikeCase{"5", "[()/+-±]", true, true}, LikeCase{"-", "[()/+-±]", true, true},
        LikeCase{"*", "[()/+-±]", false, false},
        // bracketed wildcards are literal
        LikeCase{"*", "[*]", true, true}, LikeCase{"a", "[*]", false, false},
        // an empty set takes no character
        LikeCase{"ab", "a[]b", true, true},
        // case and script count in the exact form only
        LikeCase{"Abc", "abc", false, true}, LikeCase{"ЁЛКА", "ёлка", false, true}, LikeCase{"b", "[A-Z]", false, true},
        LikeCase{"C", "С", false, false},
        // invalid patterns match nothing
        LikeCase{"[a", "[a", false, false}, LikeCase{"a", "[z-a]", false, false}, LikeCase{"abc", "*[", false, false}));

} // namespace
