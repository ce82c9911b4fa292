// The input box tells Cancel from an empty answer, and the item chooser answers by position.
#include "platform/system/InputBox.h"

#include <gtest/gtest.h>

namespace {

TEST(InputBox, CancelIsNoAnswerAndAnEmptyAnswerIsAnAnswer) {
    sys::InputBoxRecorder boxes;
    boxes.answers = {QString(), QStringLiteral("Резистор")};
    EXPECT_EQ(sys::inputBox("Название:", "", "R"), QString());
    EXPECT_EQ(sys::inputBox("Название:", "Добавить", "R"), QStringLiteral("Резистор"));
    EXPECT_EQ(sys::inputBox("Название:", "Добавить", "R"), std::nullopt);
    ASSERT_EQ(boxes.asked.size(), 3);
    EXPECT_EQ(boxes.asked[0].title, "zelt"); // the application's name stands in for an empty title
    EXPECT_EQ(boxes.asked[1].offered, "R");

    boxes.choices = {1};
    EXPECT_EQ(sys::chooseItem("Лист:", "Книга", {"ПЭ3", "СП"}, 0), 1);
    EXPECT_EQ(sys::chooseItem("Лист:", "Книга", {"ПЭ3", "СП"}, 0), std::nullopt);
    EXPECT_EQ(boxes.offeredItems.size(), 2);
}

} // namespace
