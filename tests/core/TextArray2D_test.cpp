#include "core/TextArray2D.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

long subscriptError(const std::function<void()>& access) {
    try {
        access();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// An array makes its entries only when one is written: before that it reads as all empty and
// checks its bounds all the same, and a copy written apart leaves the other as it was.
TEST(TextArray2D, AnArrayNeverWrittenReadsEmptyWithinItsBounds) {
    const TextArray2D blank(1, 3, -2, 5);
    for (int i1 = 1; i1 <= 3; ++i1)
        for (int i2 = -2; i2 <= 5; ++i2)
            EXPECT_TRUE(blank(i1, i2).isNull()) << i1 << ',' << i2;
    const std::pair<int, int> outside[] = {{0, 0}, {4, 0}, {1, -3}, {3, 6}};
    for (const auto& [i1, i2] : outside)
        EXPECT_EQ(subscriptError([&, i1 = i1, i2 = i2] { (void)blank(i1, i2); }), vb::errSubscript) << i1 << ',' << i2;

    TextArray2D written = blank;
    written(3, 5) = QStringLiteral("last");
    written(1, -2) = QStringLiteral("first");
    EXPECT_TRUE(blank(3, 5).isNull());
    EXPECT_EQ(std::as_const(written)(3, 5), QStringLiteral("last"));
    EXPECT_EQ(std::as_const(written)(1, -2), QStringLiteral("first"));
    EXPECT_TRUE(std::as_const(written)(2, 0).isNull());

    TextArray2D swapped(0, 1, 0, 1);
    swapped.swapCells(0, 0, 1, 1);
    EXPECT_TRUE(std::as_const(swapped)(1, 1).isNull());
    EXPECT_EQ(subscriptError([&] { swapped.swapCells(0, 0, 2, 0); }), vb::errSubscript);
    TextArray2D copy = swapped;
    copy(0, 1) = QStringLiteral("x");
    copy.swapCells(0, 1, 1, 0);
    EXPECT_EQ(std::as_const(copy)(1, 0), QStringLiteral("x"));
    EXPECT_TRUE(std::as_const(swapped)(1, 0).isNull());
}

} // namespace
