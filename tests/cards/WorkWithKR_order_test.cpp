/*
 * Checks the order in which components reach the card set. Sorting fills a KrrRun with the
 * components and, in step with them, their name keys and card forms; regrouping then brings equal
 * names together within a range of the list. Empty slots take part in both and must end up last.
 * The components come from the shared list Common::arrComponents, which the fixture clears around
 * each test.
 */
#include "CardsTestSupport.h"
#include "core/GenerationSettings.h"

using namespace WorkWithKR;

namespace {

QStringList Order(const CompList& list) {
    QStringList refs;
    for (const auto& comp : list)
        refs << (comp ? comp->RefDes : QStringLiteral("-"));
    return refs;
}

} // namespace

TEST_F(CardsTest, ComponentsGoByFormThenByNameThenByCardValues) {
    AddType("N1", "13");
    AddType("N2", "13");
    AddType("M", "9");
    AddType("P", "64б");
    AddType("Q", "64");
    AddType("S", "65");
    Common::arrComponents = {nullptr,         Comp("B1", "N2", {"x"}), Comp("X1", "Без формы"), Comp("A3", "N1", {"x"}),
                             Comp("S1", "S"), Comp("A2", "N1", {"y"}), Comp("P1", "P"),         Comp("A1", "N1", {"x"}),
                             Comp("Q1", "Q"), Comp("M1", "M")};
    KrrRun run;
    SortingComponentsForKRR(run, Common::arrComponents, {}, table.properties, QString(), 0, ValueNotation::FromRecord(),
                            report);
    // M1 leads with form 9, then the form 13 components go by name. Within N1, A1 and A3 with
    // value x precede A2 with y, and A1 comes before A3 although it was listed later. X1 has no
    // form and follows S1, with the empty slot behind it.
    EXPECT_EQ(Order(run.arrKrrComponents), (QStringList{"M1", "A1", "A3", "A2", "B1", "Q1", "P1", "S1", "X1", "-"}));
    // Each component's name key and card form moved along with it.
    ASSERT_EQ(run.arrKrrForms.size(), 9u);
    ASSERT_EQ(run.arrKrrNames.size(), 9u);
    // Nine of the ten slots hold a component; the empty one has neither a name key nor a form, so
    // the loop stops before it.
    for (int k = 0; k < 9; ++k) {
        const clsComponentSCH& comp = *run.arrKrrComponents[std::size_t(k)];
        EXPECT_EQ(CardFormAt(run, k),
                  KrrFormByType(table.properties, comp.NaimForListView(QString(), ValueNotation::FromRecord())))
            << comp.RefDes.toStdString();
        EXPECT_EQ(run.arrKrrNames[std::size_t(k)], comp.NaimForSortByVarNumb(QString(), ValueNotation::FromRecord()))
            << comp.RefDes.toStdString();
    }
    EXPECT_EQ(report.result.failures, QStringList());
}

TEST_F(CardsTest, RegroupingKeepsFirstMemberOrderAndPutsEmptySlotsLast) {
    CompList list{Comp("A1", "N1"), nullptr, Comp("B1", "N2"), Comp("A2", "N1"), Comp("C1", "N3"), Comp("B2", "N2")};
    // The range starts at index 1, so A1 lies outside it and A2 is not drawn to it. The next call
    // starts at 0 and joins the two.
    GroupingByNaim(list, 1, 5, QString(), ValueNotation::FromRecord(), report);
    EXPECT_EQ(Order(list), (QStringList{"A1", "B1", "B2", "A2", "C1", "-"}));
    GroupingByNaim(list, 0, 5, QString(), ValueNotation::FromRecord(), report);
    EXPECT_EQ(Order(list), (QStringList{"A1", "A2", "B1", "B2", "C1", "-"}));
}

// The set of a variant holds the components that the documents of that variant hold.
TEST_F(CardsTest, TheSetOfAVariantHoldsTheComponentsOfThatVariant) {
    AddType("N1", "13");
    // The title has text for variant 01 only, so in 02 this component is left without a name and
    // drops out. The next one drops out of 01 because its note belongs to 02.
    auto titledIn01 = Comp("A2", "<01>N1</01>");
    auto notedIn02 = Comp("A3", "N1");
    notedIn02->aNote("<02>x</02>");
    Common::arrComponents = {Comp("A1", "N1"), titledIn01, notedIn02};
    const std::pair<QString, QStringList> cases[] = {
        {"", {"A1", "A2", "A3"}},
        {"01", {"A1", "A2", "-"}},
        {"02", {"A1", "A3", "-"}},
    };
    for (const auto& [variant, expected] : cases) {
        KrrRun run;
        SortingComponentsForKRR(run, Common::arrComponents, {}, table.properties, variant,
                                variant.isEmpty() ? 0 : variant.toInt() + 1, ValueNotation::FromRecord(), report);
        // A dropped component leaves an empty slot at the end, so the list keeps its length of
        // three.
        EXPECT_EQ(Order(run.arrKrrComponents), expected) << variant.toStdString();
    }
    EXPECT_EQ(report.result.failures, QStringList());
}
