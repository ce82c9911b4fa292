/*
 * Checks the order of reference designators and the keys of purchase groups. CompareRefDes defines
 * the order, and the sorts of lists, table records and index orders must all agree with it. The
 * larger tests rebuild that order with a plain pairwise comparison in the same quicksort and
 * demand the same position for each item, equal ones included. A number too large to read is
 * reported in a message box, so a recorder captures the messages wherever they matter.
 */
#include "core/QuickSort.h"
#include "core/Start.h"
#include "model/Common_refdes.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

TEST(CommonRefDes, CompareRefDes) {
    struct Case {
        QString a, b;
        int expected;
    };
    // Letters are compared first, then numbers by value, so R2 stands before R10. Asterisks are
    // ignored, and of "R1, R5" only the first designator counts. A leading number outweighs the
    // letters: 2R1 comes after R99. The empty text comes first.
    const Case cases[] = {
        {"R1", "R1*", 0},  {"R1", "R1, R5", 0}, {"DA1", "R1", -1},  {"R10", "R9", 1},
        {"V1", "VD1", -1}, {"", "R1", -1},      {"2R1", "R99", 1},  {"C5", "R1", -1},
        {"R2", "R10", -1}, {"R1-R3", "R2", 1},  {"*R*2*", "R2", 0},
    };
    vb::MsgBoxRecorder boxes;
    for (const Case& c : cases) {
        EXPECT_EQ(Common::CompareRefDes(c.a, c.b), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
        // Swapping the two sides must flip the sign, or a sort could not rely on the result.
        EXPECT_EQ(Common::CompareRefDes(c.b, c.a), -c.expected) << c.b.toStdString() << " " << c.a.toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The number does not fit into 32 bits. The comparison then gives 0 and reports the error in a
    // message instead of raising it.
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

    // The bounds are those of the fields and then of the records, and an element is addressed as
    // (field, record), so the rows written here are turned round when copied.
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
    // The last record is 2, so a range up to 5 runs out of the table; the error ends in one
    // message and does not reach the caller.
    Common::SortTwoDimArrRefDes(table, 0, 0, 5);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("SortTwoDimArrRefDes: "));
}

namespace {

// The order the sorts gave when every comparison read both designators anew: the same quicksort
// steps over CompareRefDes, so that equal designators land where they always did.
struct PairwiseKey {
    QString text;
    bool operator<(const PairwiseKey& other) const { return Common::CompareRefDes(text, other.text) < 0; }
};

// Returns, for each position, the index in the list of the item that lands there. Positions
// outside first to last keep their own index.
QList<int> pairwiseOrder(const QStringList& list, int first, int last) {
    QList<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    QuickSort::sort(
        first, last, [&](int k) { return PairwiseKey{list[k]}; }, [&](int a, int b) { order.swapItemsAt(a, b); });
    return order;
}

QStringList permuted(const QStringList& list, const QList<int>& order) {
    QStringList out;
    for (int k : order)
        out << list[k];
    return out;
}

} // namespace

TEST(CommonRefDes, EveryOrderOfTrickyDesignatorsSortsAsPairwiseComparison) {
    // Equal keys (R1, R01, R001, R1*, "R1, R5"), letters only, numbers only, leading numbers,
    // mixed and compound forms, Cyrillic and lower-case letters, the empty text.
    const QStringList tricky{"R1",    "R01",  "R001",  "R1*",   "R1, R5",       "R10",       "R2",  "R1A", "DA1.1",
                             "DA1",   "DA10", "X10-2", "X10-1", "X2",           "Ж5",        "ЖR3", "R",   "DA",
                             "",      "12",   "007",   "2R1",   "02R1",         "VD1",       "V1",  "r3",  "A1-R5",
                             "R2-R1", "C5",   "*R*2*", "C05",   "1234567890R1", "R123456789"};
    // The fixed seed repeats the same shuffles in each run, so a failure can be reproduced.
    std::mt19937 random(105);
    vb::MsgBoxRecorder boxes;
    for (int round = 0; round < 200; ++round) {
        QStringList list = tricky;
        std::shuffle(list.begin(), list.end(), random);
        // Some designators twice, so that equal texts meet as well as equal keys.
        list << list.mid(0, round % 5);
        // The 33 designators and up to 4 repeats give 33 to 37 items, so the range from 2 to n - 3
        // used below is never empty.
        const int n = int(list.size());
        const QList<int> expected = pairwiseOrder(list, 0, n - 1);
        // The indexes are compared, not the texts, so a different placing of R1 and R01, which
        // compare equal, would also fail.
        ASSERT_EQ(Common::RefDesOrder(list), expected) << list.join(' ').toStdString();

        // A part of the list sorted in place: the ends stay, the middle takes the same order.
        QStringList sorted = list;
        Common::SortRefDesArray(sorted, 2, n - 3);
        ASSERT_EQ(sorted, permuted(list, pairwiseOrder(list, 2, n - 3))) << list.join(' ').toStdString();

        // A table's records move whole: the second field follows its designator.
        TextArray2D table(0, 1, 0, n - 1);
        for (int r = 0; r < n; ++r) {
            table(0, r) = list[r];
            // The original row number shows which of several equal designators ended up in a row.
            table(1, r) = QString::number(r);
        }
        Common::SortTwoDimArrRefDes(table, 0, 0, n - 1);
        for (int r = 0; r < n; ++r) {
            ASSERT_EQ(table(0, r), list[expected[r]]) << r;
            ASSERT_EQ(table(1, r), QString::number(expected[r])) << r;
        }
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(CommonRefDes, AnUnreadableNumberIsNamedOnceAndComparesEqual) {
    const QStringList list{"R3", "R99999999999", "C1", "R1", "2R1"};
    vb::MsgBoxRecorder boxes;
    const QList<int> expected = pairwiseOrder(list, 0, int(list.size()) - 1);
    // The pairwise order reports the bad number too; its messages are dropped so that only those
    // of RefDesOrder are counted.
    boxes.shown.clear();
    EXPECT_EQ(Common::RefDesOrder(list), expected);
    // One message for the whole sort, however many comparisons the designator takes part in.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("CompareRefDes: "));
}

TEST(CommonRefDes, PurchaseGroupKey) {
    struct Case {
        QStringList sections;
        QString group, key;
    };
    const QStringList withOther{"Микросхемы", "Резисторы", "Конденсаторы", "Прочие изделия"};
    const QStringList withoutOther{"A", "B", "C", "D"};
    // The key is the group's position in the list, counted from zero, and its name. An unlisted or
    // empty group goes to "Прочие изделия", at its own position if listed (0003), otherwise at the
    // length of the list: 0004 for four sections, 0000 for none.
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
    // Keys of one width sort as text in the order of their numbers; a fifth digit would break
    // that, so 10000 raises an error.
    EXPECT_THROW(Common::ZeroPad4(10000), vb::Error);
}
