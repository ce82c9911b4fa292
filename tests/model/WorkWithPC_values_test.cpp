#include "model/WorkWithPC_values.h"

#include <gtest/gtest.h>

namespace {

TEST(VariantToText, EmptyAndTextForms) {
    EXPECT_EQ(WorkWithPC::VariantToText(QVariant()), "");
    EXPECT_EQ(WorkWithPC::VariantToText(QVariant(2.5)), "2,5");
    EXPECT_EQ(WorkWithPC::VariantToText(QVariant(QStringLiteral("R1"))), "R1");
}

} // namespace
