#include "core/Start.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"

#include <gtest/gtest.h>

namespace {

class FuncGroups : public ::testing::Test {
protected:
    void SetUp() override {
        Start::QualSymbOfComponent = "-";
        Start::QualSymbOfFunctionalGroup = "#";
        // 0: R1 in group 5; 1: empty slot; 2: R2 in group 3; 3: A1,A2 in group 4; 4: B2; 5: A1.
        add(0, "R1", "R1", "-1,5");
        add(2, "R2", "R2", "3");
        add(3, "A1", "A1,A2", "4");
        add(4, "B2", "B2", "");
        add(5, "A1", "A1", "-1");
    }

    void add(int i, const QString& refdes, const QString& stringRefDes, const QString& groups) {
        auto c = std::make_shared<clsComponentSCH>();
        c->RefDes = refdes;
        c->StringRefDes = stringRefDes;
        c->FuncGroupsIndexes = groups;
        design[std::size_t(i)] = c;
    }

    std::vector<std::shared_ptr<clsComponentSCH>> design = std::vector<std::shared_ptr<clsComponentSCH>>(6);
};

} // namespace

TEST_F(FuncGroups, CompoundDesignators) {
    using WorkWithEX::RefDesInFuncGroups;
    EXPECT_EQ(RefDesInFuncGroups(design, 0, false), "A1-R1");
    EXPECT_EQ(RefDesInFuncGroups(design, 0, true), "R1-A1");
    EXPECT_EQ(RefDesInFuncGroups(design, 2, false), "B2#A1-R2,B2#A2-R2");
    EXPECT_EQ(RefDesInFuncGroups(design, 2, true), "R2-A1#B2,R2-A2#B2");
    EXPECT_EQ(RefDesInFuncGroups(design, 4, false), "B2");
    EXPECT_EQ(RefDesInFuncGroups(design, 5, false), "A1");
}

// Grouped, in no group written either way ("", "-1"), and an empty slot: each read both ways at
// once as it reads one way at a time.
TEST_F(FuncGroups, BothWaysAtOnceReadAsEachWayAlone) {
    for (int i = 0; i < int(design.size()); ++i) {
        const auto [groupFirst, componentFirst] = WorkWithEX::RefDesInFuncGroupsBothWays(design, i);
        EXPECT_EQ(groupFirst, WorkWithEX::RefDesInFuncGroups(design, i, false)) << i;
        EXPECT_EQ(componentFirst, WorkWithEX::RefDesInFuncGroups(design, i, true)) << i;
    }
}

TEST_F(FuncGroups, ACycleInTheGroupChainEnds) {
    design[4]->FuncGroupsIndexes = "3"; // B2 inside A1,A2 inside B2
    EXPECT_EQ(WorkWithEX::RefDesInFuncGroups(design, 2, false), "B2#A1-R2,B2#A2-R2");
    design[5]->FuncGroupsIndexes = "5"; // a group inside itself
    EXPECT_EQ(WorkWithEX::RefDesInFuncGroups(design, 5, false), "A1");
}

TEST(CatalogNameNormalize, ClosesTheGapsOfTheSeriesNames) {
    const std::pair<QString, QString> cases[] = {
        {"К10-84в 0,1 мкФ.", "К10-84в-0,1 мкФ"},
        {"К10-84в - 0,1 мкФ", "К10-84в- 0,1 мкФ"},
        {"К53-68 \"А\"", "К53-68\"А\""},
        {"Р1-12- 0,125", "Р1-12-0,125"},
        {"Конденсатор К53-71 \"А\" Р1-12 -0,125", "Конденсатор К53-71\"А\" Р1-12-0,125"},
        {".", "."},
        {"Резистор", "Резистор"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(WorkWithEX::CatalogNameNormalize(name), expected) << name.toStdString();
}
