// The utility library's sort keys of names and standards.
#include "core/clsFunc.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const clsFunc func;
const QString zeros16(16, u'0');

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

TEST(StringForNumericSort, LaysNumbersOutInFixedFields) {
    struct Case {
        const char* text;
        QString key;
    };
    const Case cases[] = {
        {"R2", "R0000000000000002," + zeros16},
        {"R10", "R0000000000000010," + zeros16},
        {"4,7 кОм", "0000000000004700," + zeros16 + u8("кОм")},
        {"4.7кОм", "0000000000004700," + zeros16 + u8("кОм")},
        {"470 Ом", "0000000000000470," + zeros16 + u8("Ом")},
        {"1МОм", "0000000001000000," + zeros16 + u8("МОм")},
        {"1 МОм", "0000000000000001," + zeros16 + u8("MОм")}, // the "М" after a blank has become Latin
        {"100пФ", zeros16 + u8(",0000000001000000пФ")},
        {"1,23456789пФ", zeros16 + u8(",0000000000012346пФ")}, // rounded to the field
        {"C12 4,7 кОм", "C0000000000000012," + zeros16 + "0000000000004700," + zeros16 + u8("кОм")},
        {"X1,25", "X0000000000000001,2500000000000000"},
        {"4,7 кОм 5%", "0000000000004700," + zeros16 + u8("кОм") + "0000000000000005," + zeros16 + "%"},
        {"2,3,4", "0000000000000002,3000000000000000"
                  "0000000000000000,4000000000000000"}, // ",4" is 0,4
        {"  R1  C2  ", "R0000000000000001," + zeros16 + "C0000000000000002," + zeros16},
        {"1  МОм", "0000000000000001," + zeros16 + u8("MОм")},
        {"1\tМОм", "0000000000000001," + zeros16 + u8("\tМОм")},      // a tab is no blank: kept, and no unit follows
        {"1,12345678901234560", "0000000000000001,1234567890123456"}, // trailing zeros go before the width test
        // Only a number written exactly as the extractor gives it back is padded as a whole.
        {"4,70", "0000000000000004,7" + QString(15, u'0')},
        {"4.7", "0000000000000004,7" + QString(15, u'0')},
        {",5", zeros16 + ",5" + QString(15, u'0')},
        {"5,", "0000000000000005," + zeros16},
        {"4,7", "00000000000004,7"},
        {"5", "0000000000000005"},
        {"", QString(16, u'я')},
        {"Резистор", QString(16, u'я')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(func.StringForNumericSort(u8(c.text)), c.key) << c.text;
}

TEST(StringForNumericSort, KeysOrderAsTheDocumentsWant) {
    const auto key = [](const char* s) { return func.StringForNumericSort(u8(s)); };
    EXPECT_LT(key("R2"), key("R10"));
    EXPECT_LT(key("470 Ом"), key("4,7 кОм"));
    EXPECT_GT(key("4,7"), key("5")); // a number-only text is padded as a whole
    EXPECT_EQ(key("Винт М6х20"), key("Винт M6x20"));
    EXPECT_NE(key("М6х20"), key("M6x20")); // no blank before the first letter
}

TEST(StringForNumericSort, ScaledValuesOrderAsTheirNumbers) {
    const auto sorted = [](QStringList list) {
        std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return func.StringForNumericSort(a) < func.StringForNumericSort(b);
        });
        return list;
    };
    const struct {
        QStringList given, ordered;
    } cases[] = {
        {{u8("10 пФ"), u8("1000 пФ"), u8("100 пФ"), u8("470 пФ"), u8("2200 пФ"), u8("0,1 мкФ"), u8("10 мкФ"),
          u8("1 мкФ")},
         {u8("10 пФ"), u8("100 пФ"), u8("470 пФ"), u8("1000 пФ"), u8("2200 пФ"), u8("0,1 мкФ"), u8("1 мкФ"),
          u8("10 мкФ")}},
        {{u8("1 мкГн"), u8("10 мГн"), u8("100 мкГн")}, {u8("1 мкГн"), u8("100 мкГн"), u8("10 мГн")}},
        {{u8("100 мА"), u8("5 мкА"), u8("2 мА"), u8("50 мкА")}, {u8("5 мкА"), u8("50 мкА"), u8("2 мА"), u8("100 мА")}},
        // The ends of the range: 1E-15 and 1E15.
        {{u8("1000000ГГц"), u8("0,001пФ"), u8("999ГГц"), u8("0,002пФ")},
         {u8("0,001пФ"), u8("0,002пФ"), u8("999ГГц"), u8("1000000ГГц")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted(c.given), c.ordered);
}

TEST(StringForNumericSort, TooLongNumberShowsABoxAndGivesTheKeySoFar) {
    vb::MsgBoxRecorder boxes;
    EXPECT_EQ(func.StringForNumericSort("12345678901234567"), QString());
    EXPECT_EQ(func.StringForNumericSort("R1 C12345678901234567"), "R0000000000000001," + zeros16);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("StringForNumericSort:"));
    EXPECT_EQ(boxes.shown[0].buttons, vb::vbExclamation);
}

TEST(StringForNumericSort, ShowsTheBoxOncePerSort) {
    vb::MsgBoxRecorder boxes;
    {
        const clsFunc::KeyBoxOnce once(func);
        for (int k = 0; k < 5; ++k)
            func.StringForNumericSort("12345678901234567");
    }
    EXPECT_EQ(boxes.shown.size(), 1);
    func.StringForNumericSort("12345678901234567");
    EXPECT_EQ(boxes.shown.size(), 2);
}

TEST(StanForSort, SplitsTheStandardAndBuildsTheKey) {
    struct Case {
        const char* name;
        const char* key;
        const char* withNumb;
        const char* before;
        const char* stanNumb;
        const char* withoutYear;
        const char* fromNaim;
    };
    const Case cases[] = {
        {"Болт М6х20 ГОСТ 7798-70", "ГОСТ                 7798", "ГОСТ 7798", "Болт М6х20", "ГОСТ 7798-70", "ГОСТ 7798",
         "ГОСТ 7798-70"},
        {"Болт ГОСТ 7798-1970", "ГОСТ                 7798", "ГОСТ 7798", "Болт", "ГОСТ 7798-1970", "ГОСТ 7798",
         "ГОСТ 7798-1970"},
        {"Шайба ОСТ4 - 12", "ОСТ                     4", "ОСТ 4", "Шайба", "ОСТ4 - 12", "ОСТ4", "ОСТ4"},
        {"Винт ГОСТ 1491", "ГОСТ                 1491", "ГОСТ 1491", "Винт", "ГОСТ 1491", "", ""},
        {"Резистор", "", "Резистор", "", "Резистор", "", ""}, // no abbreviation: found at position 1
        // Cited without its blank: not found in the name as written, so the abbreviation stands alone.
        {"Винт ГОСТР 50", "", "ГОСТ Р", "", "", "", ""},
    };
    const QStringList arrStd{u8("ГОСТ Р"), u8("ГОСТ"), u8("ОСТ")};
    for (const Case& c : cases) {
        QString withNumb, before, stanNumb, withoutYear, fromNaim;
        EXPECT_EQ(func.StanForSort(u8(c.name), arrStd, withNumb, before, stanNumb, withoutYear, fromNaim), u8(c.key))
            << c.name;
        EXPECT_EQ(withNumb, u8(c.withNumb)) << c.name;
        EXPECT_EQ(before, u8(c.before)) << c.name;
        EXPECT_EQ(stanNumb, u8(c.stanNumb)) << c.name;
        EXPECT_EQ(withoutYear, u8(c.withoutYear)) << c.name;
        EXPECT_EQ(fromNaim, u8(c.fromNaim)) << c.name;
    }
}

TEST(AbbrStdCountry, TakesTheFirstAbbreviationTheNameCites) {
    struct Case {
        const char* name;
        QStringList arrStd;
        const char* abbr;
        const char* index;
    };
    const Case cases[] = {
        {"Винт ГОСТ Р 50.1", {u8("ГОСТ"), u8("ГОСТ Р")}, "ГОСТ Р", "01"}, // "Р" after "ГОСТ" rules plain ГОСТ out
        {"Болт ГОСТ 7798-70", {u8("ОСТ"), u8("ГОСТ")}, "ГОСТ", "01"},     // "ОСТ" preceded by "Г" is not ОСТ
        {"Штифт ОСТ 4.1", {u8("ОСТ")}, "ОСТ", "00"},
        {"Клемма ТУ 16-1", {u8("ГОСТ"), u8("ТУ")}, "ТУ", "01"},
        {"Резистор", {u8("ГОСТ")}, "", ""},
        {"Болт ГОСТ 1", {}, "", ""},
    };
    for (const Case& c : cases) {
        QString index = "old";
        EXPECT_EQ(func.AbbrStdCountry(u8(c.name), c.arrStd, index), u8(c.abbr)) << c.name;
        EXPECT_EQ(index, u8(c.index)) << c.name;
    }
}

TEST(StandardProduct, NeedsAnAbbreviationFollowedByADigitOrADashOst) {
    struct Case {
        const char* name;
        QStringList arrStd;
        bool standard;
        const char* stan;
    };
    const Case cases[] = {
        {"Болт ГОСТ 7798-70", {u8("ТУ"), u8("ГОСТ")}, true, "ГОСТ"},
        {"Гайка-ОСТ", {u8("ТУ"), u8("ГОСТ")}, true, "ТУ"}, // "-ОСТ" alone reports the first abbreviation
        {"Болт ГОСТ", {u8("ГОСТ")}, false, ""},
        {"Болт ГОСТ 1", {}, false, ""},
    };
    for (const Case& c : cases) {
        QString stan = "old";
        EXPECT_EQ(func.StandardProduct(u8(c.name), c.arrStd, stan), c.standard) << c.name;
        EXPECT_EQ(stan, u8(c.stan)) << c.name;
    }
}

TEST(NaimWithoutStdForSort, KeysTheComparisonFormWithoutTheStandard) {
    const QString zeros20(20, u'0');
    EXPECT_EQ(func.NaimWithoutStdForSort(u8("Болт М6х20 ГОСТ 7798-70"), {u8("ГОСТ")}),
              u8("БOЛTM") + "00000000000000000006," + zeros20 + "X00000000000000000020," + zeros20);
    EXPECT_EQ(func.NaimWithoutStdForSort(u8("Шайба 2,5"), {}),
              u8("ШAЙБA") + "00000000000000000002,50000000000000000000");
    // A name that begins with a number starts its key with the number's field.
    EXPECT_EQ(func.NaimWithoutStdForSort(u8("12 шайба"), {}), "00000000000000000012," + zeros20 + u8("ШAЙБA"));
    EXPECT_LT(func.NaimWithoutStdForSort("9 x", {}), func.NaimWithoutStdForSort("10 x", {}));
    EXPECT_EQ(func.NaimWithoutStdForSort(u8("Шайба"), {}), u8("ШAЙБA"));
    EXPECT_THROW(func.NaimWithoutStdForSort("X123456789012345678901", {}), vb::Error);
}

TEST(StringWithNumericForSort, UsesTenDigitFields) {
    EXPECT_EQ(func.StringWithNumericForSort("abc12,5x"), "abc0000000012,0000000005,0000000000x");
    EXPECT_EQ(func.StringWithNumericForSort("R 7"), "R 0000000007,0000000000");
    EXPECT_EQ(func.StringWithNumericForSort("12abc"), "0000000012,0000000000abc");
    EXPECT_EQ(func.StringWithNumericForSort("abc"), "abc");
    EXPECT_THROW(func.StringWithNumericForSort("N12345678901"), vb::Error);
}

TEST(StdWithNumber, GivesTheCitedStandardWithItsNumber) {
    const QStringList arrStd{u8("ГОСТ")};
    EXPECT_EQ(func.StdWithNumber(u8("Болт ГОСТ 7798-70"), arrStd), u8("ГОСТ 7798-70"));
    EXPECT_EQ(func.StdWithNumber(u8("Болт ГОСТ7798-70"), arrStd), QString());
    EXPECT_EQ(func.StdWithNumber(u8("Резистор"), arrStd), QString());
}

TEST(NaimBeforeDocumForSort, KeysTheNameThatTheDocumentDatabaseLeaves) {
    clsFunc withLink;
    EXPECT_EQ(withLink.NaimBeforeDocumForSort(u8("Плата 2 АБВГ.1")),
              u8("Плата 0000000002,0000000000 АБВГ.") + "0000000001,0000000000");
    withLink.DesiDocDB([](QString& sNaim, QString&, QString&) {
        sNaim = u8("Плата 2");
        return u8("АБВГ.1");
    });
    EXPECT_EQ(withLink.NaimBeforeDocumForSort(u8("Плата 2 АБВГ.1")), u8("Плата 0000000002,0000000000"));
}

} // namespace
