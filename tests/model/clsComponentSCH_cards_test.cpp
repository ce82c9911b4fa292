#include "model/clsComponentSCH.h"

#include "platform/error/VbError.h"

#include <gtest/gtest.h>

namespace {

CardProps props(std::initializer_list<std::pair<int, QString>> values) {
    CardProps p;
    for (const auto& [i, v] : values)
        p[i] = v;
    return p;
}

} // namespace

TEST(CardProps, LoadAndRebuild) {
    struct Case {
        QString loaded;
        int row;
        QString value;
        QString rebuilt;
        bool changed;
    };
    const Case cases[] = {
        {"12 В", 0, "12 В", "12 В", false},
        {"<00>5 В</00><01>12 В</01>", 2, "12 В", "<00>5 В</00><01>12 В</01>", false},
        // The base text is not kept, segments are rebuilt in number order: neither counts as a change.
        {"X<00>5 В</00>", 1, "5 В", "<00>5 В</00>", false},
        {"<01>12 В</01><00>5 В</00>", 1, "5 В", "<00>5 В</00><01>12 В</01>", false},
        {"<00>5 В</00><00>6 В</00>", 1, "5 В", "<00>5 В</00>", false},
    };
    for (const Case& c : cases) {
        clsComponentSCH comp;
        comp.SetArrayAttrInSch(props({{3, c.loaded}}));
        CardFlags flags{};
        const CardProps row = comp.GetSchPropsByIndexVN(c.row, flags);
        EXPECT_EQ(row[3], c.value) << c.loaded.toStdString();
        bool any = false;
        const CardProps texts = comp.GetArrayAttrInSch(flags, any);
        EXPECT_EQ(texts[3], c.rebuilt) << c.loaded.toStdString();
        EXPECT_EQ(flags[3], c.changed);
        EXPECT_EQ(any, c.changed);
        EXPECT_EQ(comp.AttribsIsChanged(), c.changed);
    }
}

TEST(CardProps, EditingARowFlagsOnlyThatProperty) {
    clsComponentSCH comp;
    comp.SetArrayAttrInSch(props({{1, "<00>5 В</00>"}, {5, "<00>1 А</00>"}}));
    comp.SetArrayAttrPins(props({{2, "<00>3</00>"}}));
    CardFlags flags{};
    CardProps row = comp.GetSchPropsByIndexVN(1, flags);
    EXPECT_FALSE(comp.AttribsIsChanged());
    row[5] = "2 А";
    comp.SetSchPropsByIndexVN(row, 1);
    comp.GetSchPropsByIndexVN(1, flags);
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(flags[i], i == 5) << i;
    EXPECT_TRUE(comp.AttribsIsChanged());
    EXPECT_EQ(comp.GetStrPropsByIndexVN(1), "5В32А");
}

TEST(CardProps, SignaturesIgnoreBlanksAndFollowEdits) {
    clsComponentSCH a, b;
    a.SetArrayAttrInSch(props({{1, "12 В"}, {2, "<01>x y</01>"}}));
    a.SetArrayAttrPins(props({{1, "1"}}));
    b.SetArrayAttrInSch(props({{1, "12В"}, {2, "<01>xy</01>"}}));
    b.SetArrayAttrPins(props({{1, "1"}}));
    for (int row = 0; row <= 2; ++row)
        EXPECT_EQ(a.GetStrPropsByIndexVN(row), b.GetStrPropsByIndexVN(row)) << row;
    EXPECT_EQ(a.GetStrPropsByIndexVN(0), "12В1");

    CardFlags flags{};
    CardProps row = b.GetSchPropsByIndexVN(0, flags);
    const QString was = row[1];
    row[1] = "15 В";
    b.SetSchPropsByIndexVN(row, 0);
    EXPECT_NE(a.GetStrPropsByIndexVN(0), b.GetStrPropsByIndexVN(0));
    row[1] = was;
    b.SetSchPropsByIndexVN(row, 0);
    EXPECT_EQ(a.GetStrPropsByIndexVN(0), b.GetStrPropsByIndexVN(0));
}

TEST(CardProps, RowsBeyondTheTableAndBrokenNumbers) {
    clsComponentSCH comp;
    CardFlags flags{};
    flags.fill(true);
    const CardProps row = comp.GetSchPropsByIndexVN(7, flags);
    for (int i = 1; i <= 31; ++i) {
        EXPECT_TRUE(row[i].isEmpty());
        EXPECT_FALSE(flags[i]);
    }
    EXPECT_EQ(comp.GetStrPropsByIndexVN(7), "");
    EXPECT_EQ(comp.GetStrPropsByIndexVN(-1), "");

    // A number that does not read as a whole number fails to the caller, and one that would
    // make the tables huge or negative is refused rather than allocated.
    EXPECT_THROW(comp.SetArrayAttrInSch(props({{1, "<a12>x</a12>"}})), vb::Error);
    EXPECT_THROW(comp.SetArrayAttrPins(props({{1, "<99999>x</99999>"}})), vb::Error);
    EXPECT_THROW(comp.SetSchPropsByIndexVN(CardProps{}, -1), vb::Error);
}

TEST(CardProps, FixedSetAppendsToItsSignatureOnEveryWrite) {
    clsComponentSCH comp;
    comp.SchProps(props({{1, "5 В"}}));
    EXPECT_EQ(comp.StringProps(), "5В");
    comp.PinProps(props({{1, "2"}}));
    EXPECT_EQ(comp.StringProps(), "5В5В2");
    EXPECT_EQ(comp.SchProps()[1], "5 В");
    EXPECT_EQ(comp.PinProps()[1], "2");
    EXPECT_EQ(comp.GetStrPropsByIndexVN(0), ""); // the per-variant tables are apart
}
