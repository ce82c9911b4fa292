#include "model/clsAttDoc.h"

#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;

struct ProjectCase {
    const char* given;
    const char* stored;
};

class clsAttDocProject : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(clsAttDocProject, IsCutAtItsFirstUnderscore) {
    clsAttDoc set;
    set.let(F::aProj, QString::fromUtf8(GetParam().given));
    EXPECT_EQ(set.get(F::aProj), QString::fromUtf8(GetParam().stored));
    set.letFirst(F::aProj, QString::fromUtf8(GetParam().given));
    EXPECT_EQ(set.getFirst(F::aProj), QString::fromUtf8(GetParam().stored)) << "the loaded copy takes the cut text";
    EXPECT_FALSE(set.modified(F::aProj));
}

INSTANTIATE_TEST_SUITE_P(Texts, clsAttDocProject,
                         ::testing::Values(ProjectCase{"АБ_вер2", "АБ"}, ProjectCase{"X_Y_Z", "X"},
                                           ProjectCase{"_АБ_В", "_АБ_В"}, ProjectCase{"Изделие 5", "Изделие 5"},
                                           ProjectCase{"", ""}, ProjectCase{"А_", "А"}));

// The writer points the references at the document's registry row; the project's goes in
// without its leading "=".
TEST(clsAttDocReferences, RegistryFormulasAreStoredAsGiven) {
    clsAttDoc set;
    set.let(F::aIzme, QStringLiteral("3"));
    set.letRef(F::aIzme, QStringLiteral("=список!R12C7"));
    set.letRef(F::aProj, QStringLiteral("список!R12C4"));
    set.letRef(F::aPerv, QStringLiteral("=список!R12C5"));
    EXPECT_EQ(set.getRef(F::aIzme), QStringLiteral("=список!R12C7"));
    EXPECT_EQ(set.getRef(F::aProj), QStringLiteral("список!R12C4"));
    EXPECT_EQ(set.memberGet(QStringLiteral("aPervRef")).toString(), QStringLiteral("=список!R12C5"));
    set.letFirst(F::aIzme, QStringLiteral("4"));
    EXPECT_EQ(set.getRef(F::aIzme), QStringLiteral("4"));
}

} // namespace
