#include "platform/vb/VbNumber.h"
#include "platform/error/VbError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

template <typename F>
long errorNumber(F&& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(VbNumber, CStrOfDoubles) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e-10, "1E-10"},   {4.7e-9, "4,7E-09"},
        {0.1 + 0.2, "0,3"}, {1.0 / 3.0, "0,333333333333333"},
        {-0.0, "0"},        {123456789012345678.0, "1,23456789012346E+17"},
        {1e15, "1E+15"},    {999999999999999.0, "999999999999999"},
        {0.0001, "0,0001"}, {0.00001, "1E-05"},
        {-2.5, "-2,5"},     {4700, "4700"},
        {-42.0, "-42"},     {-999999999999999.0, "-999999999999999"},
        {1e100, "1E+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(VbNumber, CStrOfSinglesAndOthers) {
    EXPECT_EQ(vb::CStr(4700.0f), QStringLiteral("4700"));
    EXPECT_EQ(vb::CStr(0.1f), QStringLiteral("0,1"));
    EXPECT_EQ(vb::CStr(1.0f / 3.0f), QStringLiteral("0,3333333"));
    EXPECT_EQ(vb::CStr(12345678.0f), QStringLiteral("1,234568E+07"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(-42), QStringLiteral("-42"));
    EXPECT_EQ(errorNumber([] { vb::CStr(std::nan("")); }), vb::errOverflow);
}

TEST(VbNumber, ValAndCDblReadDifferently) {
    const struct {
        const char* text;
        double val;
        double cdbl; // NAN: type mismatch
    } cases[] = {
        {"4,7", 4, 4.7},   {"4.7", 4.7, 4.7}, {" 12 кОм", 12, NAN},      {"&H1F", 31, 31},    {"&HFFFF", -1, -1},
        {"&O17", 15, 15},  {"1 2", 12, NAN},  {" -3,5E-2 ", -3, -0.035}, {"1e3x", 1000, NAN}, {"1e", 1, NAN},
        {"1D2", 100, NAN}, {"", 0, NAN},      {"кОм", 0, NAN},           {"+.5", 0.5, 0.5},   {"1,2.3", 1, NAN},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(text), c.val) << c.text;
        if (std::isnan(c.cdbl)) {
            EXPECT_EQ(errorNumber([&] { vb::CDbl(text); }), vb::errTypeMismatch) << c.text;
            EXPECT_FALSE(vb::IsNumeric(text)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(vb::CDbl(text), c.cdbl) << c.text;
            EXPECT_TRUE(vb::IsNumeric(text)) << c.text;
        }
    }
}

TEST(VbNumber, IntegerConversionsRoundHalfToEven) {
    const struct {
        double value;
        int rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.6, 3}, {-2.4, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(vb::CInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(vb::CLng(c.value), c.rounded) << c.value;
        EXPECT_EQ(vb::Round(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(vb::CInt(QStringLiteral("2,5")), 2);
    EXPECT_EQ(vb::CLng(QStringLiteral("3,5")), 4);
    EXPECT_DOUBLE_EQ(vb::Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(vb::Round(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(vb::Round(-1.2345678, 4), -1.2346);
    EXPECT_EQ(vb::Fix(-2.7), -2);
    EXPECT_EQ(vb::Int(-2.7), -3);
}

TEST(VbNumber, OverflowAndBadArgumentsRaiseErrors) {
    const std::pair<std::function<void()>, long> cases[] = {
        {[] { vb::CInt(32767.5); }, vb::errOverflow},
        {[] { vb::CInt(QStringLiteral("-32769")); }, vb::errOverflow},
        {[] { vb::CLng(3e9); }, vb::errOverflow},
        {[] { vb::CDbl(QStringLiteral("1E400")); }, vb::errOverflow},
        {[] { vb::CSng(QStringLiteral("1E39")); }, vb::errOverflow},
        {[] { vb::Val(QStringLiteral("1E400")); }, vb::errOverflow},
        {[] { vb::Round(1.0, -1); }, vb::errInvalidCall},
    };
    for (const auto& [call, number] : cases)
        EXPECT_EQ(errorNumber(call), number);
    EXPECT_EQ(vb::CInt(-32768.4), -32768);
}

TEST(VbNumber, FormatNumbers) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {0.047, "0.000", "0,047"},
        {2.5, "0", "3"},
        {0.125, "0.00", "0,13"},
        {4.7, "0.0", "4,7"},
        {99.96, "0.0", "100,0"},
        {12, "00000000", "00000012"},
        {7, "0000", "0007"},
        {-1.234, "0.00", "-1,23"},
        {-0.001, "0.00", "0,00"},
        {0.5, "#.##", ",5"},
        {3.25, "0.00 г", "3,25 г"},
        {0, "#", ""},
        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

} // namespace
