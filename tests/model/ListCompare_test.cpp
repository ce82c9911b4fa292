#include "model/ListCompare.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsComponentSCH> component(const QString& refDes, const QString& title, const QString& note,
                                           const QString& groups, bool group) {
    auto c = std::make_shared<clsComponentSCH>();
    c->RefDes = refDes;
    c->aTitle(title);
    c->aNote(note);
    c->FuncGroupsIndexes = groups;
    c->ThisFuncGroup = group;
    return c;
}

} // namespace

// Each list's functional groups are its own: R1 of the second list is in its group, fitted in
// execution 01 only, although the first list holds a group fitted in both at the same position.
TEST(ListCompare, AMemberIsComparedInTheExecutionsOfTheGroupOfItsOwnList) {
    const ListCompare::ComponentList first = {component("A1", "Плата", "<01></01><02></02>", "-1", true),
                                              component("R1", "Резистор", "", "", false)};
    const ListCompare::ComponentList second = {component("A1", "<01>Фильтр</01>", "", "-1", true),
                                               component("R1", "Резистор", "", "0", false)};
    QStringList failures;
    const ListCompare::Result result = ListCompare::Compare(
        first, second, [&](const std::exception& e) { failures << QString::fromUtf8(e.what()); }, true);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.sList, "(R1)");
    EXPECT_TRUE(result.rows[0].names[1].contains("01: Резистор")) << result.rows[0].names[1].toStdString();
    EXPECT_FALSE(result.rows[0].names[0].contains("01:")) << result.rows[0].names[0].toStdString();
}
