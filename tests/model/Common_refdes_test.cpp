#include "core/Start.h"
#include "model/Common_refdes.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

TEST(CommonRefDes, CompareRefDes) {
    struct Case {
        QString a, b;
        int expected;
    };
    const Case cases[] = {
        {"R1", "R1*", 0},  {"R1", "R1, R5", 0}, {"DA1", "R1", -1},  {"R10", "R9", 1},
        {"V1", "VD1", -1}, {"", "R1", -1},      {"2R1", "R99", 1},  {"C5", "R1", -1},
        {"R2", "R10", -1}, {"R1-R3", "R2", 1},  {"*R*2*", "R2", 0},
    };
    vb::MsgBoxRecorder boxes;
    for (const Case& c : cases) {
        EXPECT_EQ(Common::CompareRefDes(c.a, c.b), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
        EXPECT_EQ(Common::CompareRefDes(c.b, c.a), -c.expected) << c.b.toStdString() << " " << c.a.toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_EQ(Common::CompareRefDes("R99999999999", "R1"), 0);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("CompareRefDes: "));
}

TEST(CommonRefDes, SortsArraysAndWholeTableRecords) {
    QStringList items{"R10", "2R1", "C5", "R2", "R1*"};
    Common::SortRefDesArray(items, 0, 4);
    EXPECT_EQ(items, (QStringList{"C5", "R1*", "R2", "R10", "2R1"}));
    QStringList one{"R2"};
    Common::SortRefDesArray(one, 0, 0);
    EXPECT_EQ(one, QStringList{"R2"});

    TextArray2D table(0, 2, 0, 2);
    const char* rows[][3] = {{"R10", "a", "x"}, {"R2", "b", "y"}, {"C1", "c", "z"}};
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 3; ++f)
            table(f, r) = rows[r][f];
    Common::SortTwoDimArrRefDes(table, 0, 0, 2);
    const char* sorted[][3] = {{"C1", "c", "z"}, {"R2", "b", "y"}, {"R10", "a", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(table(f, r), sorted[r][f]) << r << "," << f;

    vb::MsgBoxRecorder boxes;
    Common::SortTwoDimArrRefDes(table, 0, 0, 5);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("SortTwoDimArrRefDes: "));
}

TEST(CommonRefDes, PurchaseGroupKey) {
    struct Case {
        QStringList sections;
        QString group, key;
    };
    const QStringList withOther{"Микросхемы", "Резисторы", "Конденсаторы", "Прочие изделия"};
    const QStringList withoutOther{"A", "B", "C", "D"};
    const Case cases[] = {
        {withOther, "Резисторы", "0001__Резисторы"},
        {withOther, "", "0003__Прочие изделия"},
        {withOther, "резисторы", "0003__Прочие изделия"}, // case counts; the listed section is used
        {withoutOther, "X", "0004__Прочие изделия"},
        {withoutOther, "", "0004__Прочие изделия"},
        {{}, "X", "0000__Прочие изделия"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::PurchaseGroupKey(c.group, c.sections), c.key) << c.group.toStdString();

    EXPECT_EQ(Common::ZeroPad4(0), "0000");
    EXPECT_EQ(Common::ZeroPad4(7), "0007");
    EXPECT_EQ(Common::ZeroPad4(9999), "9999");
    EXPECT_THROW(Common::ZeroPad4(10000), vb::Error);
}
