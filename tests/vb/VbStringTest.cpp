#include "platform/vb/VbString.h"
#include "platform/error/VbError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vb::Compare;

TEST(VbString, PositionsCountFromOne) {
    const QString s = QStringLiteral("Конденсатор");
    EXPECT_EQ(vb::Mid(s, 1, 5), QStringLiteral("Конде"));
    EXPECT_EQ(vb::Mid(s, 6), QStringLiteral("нсатор"));
    EXPECT_EQ(vb::Mid(s, 20), QString());
    EXPECT_EQ(vb::Mid(s, 10, 99), QStringLiteral("ор"));
    EXPECT_EQ(vb::Left(s, 99), s);
    EXPECT_EQ(vb::Right(s, 2), QStringLiteral("ор"));
    EXPECT_EQ(vb::InStr(s, QStringLiteral("н")), 3);
    EXPECT_EQ(vb::InStr(4, s, QStringLiteral("н")), 6);
    EXPECT_EQ(vb::InStr(s, QStringLiteral("Х")), 0);
    EXPECT_EQ(vb::InStr(3, s, QString()), 3);
    EXPECT_EQ(vb::InStr(QString(), QString()), 0);
    EXPECT_EQ(vb::InStr(s, QStringLiteral("КОНД")), 0);
    EXPECT_EQ(vb::InStr(s, QStringLiteral("КОНД"), Compare::Text), 1);
    EXPECT_EQ(vb::InStrRev(s, QStringLiteral("о")), 10);
    EXPECT_EQ(vb::InStrRev(s, QStringLiteral("о"), 9), 2);
    EXPECT_EQ(vb::InStrRev(s, QStringLiteral("ор"), 10), 0);
    EXPECT_EQ(vb::InStrRev(s, QStringLiteral("о"), 30), 0);
}

TEST(VbString, StartBelowOneOrNegativeLengthRaisesError5) {
    const QString s = QStringLiteral("abc");
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { vb::Mid(s, 0); }, [&] { vb::Mid(s, 1, -1); }, [&] { vb::Left(s, -1); }, [&] { vb::InStr(0, s, s); },
             [&] { vb::InStrRev(s, s, 0); }, [&] { vb::Asc(QString()); }, [&] { vb::Space(-1); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errInvalidCall);
        }
    }
}

TEST(VbString, ReplaceSplitJoinTrim) {
    EXPECT_EQ(vb::Replace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
              QStringLiteral("a--b--c"));
    EXPECT_EQ(vb::Replace(QStringLiteral("КГ кг Кг"), QStringLiteral("кг"), QString(), Compare::Text),
              QStringLiteral("  "));
    EXPECT_EQ(vb::Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

    EXPECT_EQ(vb::Split(QString(), QStringLiteral(",")), QStringList());
    EXPECT_EQ(vb::Split(QStringLiteral("a,,b,"), QStringLiteral(",")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
    EXPECT_EQ(vb::Split(QStringLiteral("a b"), QString()), QStringList{QStringLiteral("a b")});
    EXPECT_EQ(vb::Join({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral(", ")), QStringLiteral("a, b"));

    const QString padded = QStringLiteral("\t  x y  \t");
    EXPECT_EQ(vb::Trim(QStringLiteral("  x y  ")), QStringLiteral("x y"));
    EXPECT_EQ(vb::Trim(padded), padded);
    EXPECT_EQ(vb::LTrim(QStringLiteral("  x ")), QStringLiteral("x "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  x ")), QStringLiteral("  x"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

TEST(VbString, Comparison) {
    EXPECT_EQ(vb::UCase(QStringLiteral("ёлка")), QStringLiteral("ЁЛКА"));
    EXPECT_EQ(vb::StrComp(QStringLiteral("B"), QStringLiteral("a")), -1);
    EXPECT_EQ(vb::StrComp(QStringLiteral("B"), QStringLiteral("a"), Compare::Text), 1);
    EXPECT_TRUE(vb::Equal(QStringLiteral("Ёж"), QStringLiteral("ёЖ"), Compare::Text));
    EXPECT_FALSE(vb::Equal(QStringLiteral("Ёж"), QStringLiteral("ёЖ")));
}

} // namespace
