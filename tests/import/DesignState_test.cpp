// A design kept aside and put back: every global comes back from its own field, and a reset between
// leaves nothing of it.
#include "import/DesignState.h"

#include "common/LoadState.h"

#include <gtest/gtest.h>

namespace {

using DesignState::Design;
using DesignState::Source;

TEST(DesignState, EachGlobalIsKeptInItsOwnFieldAndComesBackAfterAReset) {
    test::resetLoad();
    const std::pair<QString*, QString Source::*> sourceTexts[] = {
        {&Start::ffnAD, &Source::ffnAD},
        {&Start::fnAD, &Source::fnAD},
        {&Start::ffnOC, &Source::ffnOC},
        {&DesignState::ffnEX, &Source::ffnEX},
        {&Start::sPcadTitle, &Source::sPcadTitle},
        {&Start::sPcadApp, &Source::sPcadApp},
        {&Start::sEcadWindowTitle, &Source::sEcadWindowTitle},
    };
    const std::pair<bool*, bool Source::*> sourceFlags[] = {
        {&Start::bFromAD, &Source::bFromAD}, {&Start::bFromDX, &Source::bFromDX}, {&Start::bFromOC, &Source::bFromOC},
        {&Start::bFromPC, &Source::bFromPC}, {&Start::bFromEX, &Source::bFromEX},
    };
    for (size_t i = 0; i < std::size(sourceTexts); ++i)
        *sourceTexts[i].first = QStringLiteral("текст %1").arg(i);
    for (size_t i = 0; i < std::size(sourceFlags); ++i)
        *sourceFlags[i].first = i % 2 == 0;
    Start::arrNotes = {QStringLiteral("примечание")};
    WorkWithAD::arrProjectLines = {QStringLiteral("[Design]")};
    WorkWithAD::ffnRefDesScript = QStringLiteral("script.txt");
    WorkWithAD::arrJoinedSheets = {{3, {4, 5}}};
    DesignState::variants = {{.number = QStringLiteral("01"), .cipher = QStringLiteral("А"), .checked = true}};

    Design kept = DesignState::Take();
    for (const auto& [global, field] : sourceTexts)
        EXPECT_EQ(kept.source.*field, *global);
    for (const auto& [global, field] : sourceFlags)
        EXPECT_EQ(kept.source.*field, *global);

    DesignState::Reset();
    for (const auto& [global, field] : sourceTexts)
        EXPECT_EQ(*global, field == &Source::sPcadApp ? QStringLiteral("pcb") : QString());
    for (const auto& [global, field] : sourceFlags)
        EXPECT_FALSE(*global);
    EXPECT_TRUE(Start::arrNotes.isEmpty());
    EXPECT_TRUE(WorkWithAD::arrProjectLines.isEmpty());
    EXPECT_TRUE(WorkWithAD::ffnRefDesScript.isEmpty());
    EXPECT_TRUE(WorkWithAD::arrJoinedSheets.isEmpty());
    EXPECT_TRUE(DesignState::variants.isEmpty());

    DesignState::Put(std::move(kept));
    for (size_t i = 0; i < std::size(sourceTexts); ++i)
        EXPECT_EQ(*sourceTexts[i].first, QStringLiteral("текст %1").arg(i));
    for (size_t i = 0; i < std::size(sourceFlags); ++i)
        EXPECT_EQ(*sourceFlags[i].first, i % 2 == 0);
    EXPECT_EQ(Start::arrNotes, QStringList{QStringLiteral("примечание")});
    EXPECT_EQ(WorkWithAD::arrProjectLines, QStringList{QStringLiteral("[Design]")});
    EXPECT_EQ(WorkWithAD::ffnRefDesScript, QStringLiteral("script.txt"));
    EXPECT_EQ(WorkWithAD::arrJoinedSheets.value(3), (QList<int>{4, 5}));
    ASSERT_EQ(DesignState::variants.size(), 1);
    EXPECT_EQ(DesignState::variants[0].cipher, QStringLiteral("А"));
    EXPECT_TRUE(DesignState::variants[0].checked);
    test::resetLoad();
}

} // namespace
