// The utility library's text normalisation and comparison forms.
#include "core/clsFunc.h"

#include "platform/error/VbError.h"

#include <gtest/gtest.h>

namespace {

const clsFunc func;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

TEST(SingleString, MakesOneLineWithSingleBlanks) {
    struct Case {
        const char* text;
        const char* sign;
        const char* expected;
    };
    const Case cases[] = {
        {"a¶b", "", "ab"},
        {"Резистор\r\nС2-33Н", "", "Резистор С2-33Н"},
        {"a\r\n\r\n\r\n\r\nb", "", "a b"},
        {"a\n\n\nb\rc", "", "a b c"},
        {"a - b", "", "a-b"},
        {"a -b", "", "a-b"},
        {"a- b", "", "a-b"},
        {"  x   y  ", "", "x y"},
        {"   ", "", ""},
        {"", "", ""},
        {"a;b", ";", "a b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(func.SingleString(u8(c.text), u8(c.sign)), u8(c.expected)) << c.text;
}

TEST(StringForCompare2, NormalisesCaseDashesQuotesSeparatorsAndLookAlikes) {
    struct Case {
        const char* text;
        bool withoutSpaces;
        const char* expected;
    };
    const Case cases[] = {
        {"Конденсатор «К10-17»", true, "KOHДEHCATOP'K10-17'"},
        {"Конденсатор  «К10-17»", false, "KOHДEHCATOP 'K10-17'"},
        {"a–b", true, "A-B"},
        {"a—b\u00ADc", true, "A-B-C"},
        {"a-b", true, "A-B"},
        {"1,5:2;3", true, "1.5.2.3"},
        {"\"x\" “y” „z'", true, "'X''Y''Z'"},
        {"ё", true, "Ё"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(func.StringForCompare2(u8(c.text), c.withoutSpaces), u8(c.expected)) << c.text;
}

TEST(StringForCompare, DropsBlanksDashesAndQuotes) {
    EXPECT_EQ(func.StringForCompare(u8("Конденсатор «К10-17» 'а', б"), false), u8("KOHДEHCATOPK1017A.Б"));
    // The CAD form cuts the piece from "-=" up to the two blanks.
    EXPECT_EQ(func.StringForCompare(u8("R1-=x  10k"), true), u8("R110K"));
    EXPECT_EQ(func.StringForCompare(u8("R1-=x 10k"), true), u8("R1=X10K"));
}

TEST(LettersRusToEng, MapsTheElevenCapitalsOnly) {
    EXPECT_EQ(func.LettersRusToEng(u8("АВСЕНКМОРТХ")), u8("ABCEHKMOPTX"));
    EXPECT_EQ(func.LettersRusToEng(u8("авсё БДЖ")), u8("авсё БДЖ"));
}

TEST(StrCon, WritesTheTextsOverTheBlankedBuffer) {
    QString s(10, u'x');
    func.StrCon(s, "abc", "de", "", "xyz");
    EXPECT_EQ(s, "abcde     "); // the empty third text ends the writing

    QString shortOne(4, u' ');
    func.StrCon(shortOne, "abc", "defg");
    EXPECT_EQ(shortOne, "abcd"); // never longer than it was

    QString longOne(600, u'x');
    func.StrCon(longOne, "a");
    EXPECT_EQ(longOne, "a" + QString(511, u' ') + QString(88, u'x')); // only the first 512 are blanked

    QString tooShort(3, u' ');
    EXPECT_THROW(func.StrCon(tooShort, "abc", "d"), vb::Error);
}

} // namespace
