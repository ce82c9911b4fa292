#include "model/clsAttDoc.h"

#include "clsAttDoc_test.h"

#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;

TEST(clsAttDocTitlePage, ArrayViewsReadAndWriteTheSixBlocks) {
    clsAttDoc set;
    EXPECT_EQ(set.Stamp().toStringList(), QStringList(6, QString()));

    for (int i = 0; i < 6; ++i) {
        set.letFirst(F(F::Post0 + i), QStringLiteral("нач"));
        set.letRef(F(F::Post0 + i), QStringLiteral("=список!R2C%1").arg(20 + i));
    }
    const QStringList posts{"Директор", "Гл. инженер", "Нач. отдела", "нач", "", "Зам."};
    set.letPost(posts);
    EXPECT_EQ(set.Post().toStringList(), posts);
    EXPECT_EQ(set.get(F::Post1), QStringLiteral("Гл. инженер"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(set.getFirst(F(F::Post0 + i)), QStringLiteral("нач"));
        EXPECT_EQ(set.getRef(F(F::Post0 + i)), QStringLiteral("=список!R2C%1").arg(20 + i));
    }
    EXPECT_TRUE(set.modified(F::Post0));
    EXPECT_FALSE(set.modified(F::Post3));

    set.letPostd(QStringList{"01.01.24", "02.01.24", "03.01.24", "04.01.24", "05.01.24", "06.01.24"});
    EXPECT_EQ(set.mPostd2, QStringLiteral("03.01.24"));
    EXPECT_EQ(set.memberGet(QStringLiteral("Postd")).toStringList().at(5), QStringLiteral("06.01.24"));
}

TEST(clsAttDocTitlePage, ArrayViewWritesRefuseWhatIsNotSixTexts) {
    clsAttDoc set;
    const auto number = [&](const QVariant& value) { return errorNumber([&] { set.letStamp(value); }); };
    EXPECT_EQ(number(QStringLiteral("Гриф")), vb::errTypeMismatch);
    EXPECT_EQ(number(QVariant()), vb::errTypeMismatch);
    EXPECT_EQ(number(QStringList{"a", "b", "c", "d", "e"}), vb::errSubscript);
    EXPECT_EQ(set.Stamp().toStringList(), QStringList(6, QString())) << "a refused write changes nothing";
}

TEST(clsAttDocTitlePage, ApprovalDatesLiveInTheirPublicStorage) {
    clsAttDoc set;
    set.let(F::Postd2, QStringLiteral("12.03.24"));
    EXPECT_EQ(set.memberGet(QStringLiteral("mPostd2")).toString(), QStringLiteral("12.03.24"));
    set.memberLet(QStringLiteral("mPostd4Ref"), QStringLiteral("=список!R9C60"));
    EXPECT_EQ(set.getRef(F::Postd4), QStringLiteral("=список!R9C60"));
    set.mPostd0First = QStringLiteral("01.01.24");
    EXPECT_TRUE(set.modified(F::Postd0));
}

TEST(clsAttDocTitlePage, ClearEmptiesValuesButKeepsLoadedCopiesAndReferences) {
    clsAttDoc set;
    set.letFirst(F::Stamp3, QStringLiteral("УТВЕРЖДАЮ"));
    set.letRef(F::Stamp3, QStringLiteral("=список!R4C30"));
    set.letRef(F::TitDepa, QStringLiteral("=список!R4C25"));
    set.letFirst(F::TitYes, QStringLiteral(" "));
    set.Clear();
    EXPECT_EQ(set.get(F::Stamp3), QString());
    EXPECT_EQ(set.getFirst(F::Stamp3), QStringLiteral("УТВЕРЖДАЮ"));
    EXPECT_EQ(set.getRef(F::Stamp3), QStringLiteral("=список!R4C30"));
    EXPECT_EQ(set.getRef(F::TitDepa), QStringLiteral("=список!R4C25"));
    EXPECT_EQ(set.get(F::TitYes), QString());
    EXPECT_TRUE(set.modified(F::TitYes));
}

} // namespace
