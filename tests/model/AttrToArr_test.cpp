// An edited box written into one component record, without the window: which variants it
// reaches, a title cleared for a variant, a fixed note typed loosely.
#include "model/AttrToArr.h"

#include "common/LoadState.h"

#include <gtest/gtest.h>

namespace {

using AttrToArr::Attr;

// A resistor in variants 01 and 02 with a text of every kind in each.
clsComponentSCH resistor() {
    clsComponentSCH comp;
    comp.RefDes = QStringLiteral("R1");
    comp.aTitle(QStringLiteral("Резистор<01>Резистор</01><02>Резистор</02>"));
    comp.aValue(QStringLiteral("10 кОм<01>10 кОм</01><02>20 кОм</02>"));
    comp.aToler(QStringLiteral("5%<01>5%</01><02>10%</02>"));
    comp.aAddit(QStringLiteral("<01>А</01><02>Б</02>"));
    comp.aNote(QStringLiteral("<01></01><02></02>"));
    return comp;
}

TEST(AttrToArr, AnEditReachesTheVariantsOfItsComponent) {
    struct Case {
        const char* what;
        bool constant;     // the component sits in the constant data
        bool variants;     // the component has variants 01 and 02
        bool groupEditing; // the group document is being edited, for variant 02
        QStringList numbers;
    };
    const Case cases[] = {
        {"each of its variants", false, true, false, {"01", "02"}},
        {"the whole text without variants", false, false, false, {""}},
        {"the whole text in the constant data", true, true, false, {""}},
        {"the group's variant only", false, true, true, {"02"}},
        {"the group's variant even where the component has none", false, false, true, {"02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsComponentSCH comp = c.variants ? resistor() : clsComponentSCH();
        comp.ConstantData = c.constant;
        EXPECT_EQ(AttrToArr::VarNums({}, comp, c.groupEditing, c.groupEditing ? QStringLiteral("02") : QString()),
                  c.numbers);
    }
}

TEST(AttrToArr, ClearingTheTitleInAVariantDropsEveryVariantText) {
    struct Case {
        const char* typed;
        QStringList numbers;
        const char* shownVariant;
        bool removed;
        const char* title; // after the edit
        const char* addit; // after the edit
        bool checked;      // the row's mark, ticked before
    };
    const Case cases[] = {
        // The variant the list shows loses the row; the texts are already reduced.
        {"", {"01", "02"}, "02", true, "", "", false},
        {"No Title", {"01", "02"}, "01", true, "No Title", "", false},
        // Another variant shown: each variant starts again from the whole text, then the title is
        // written into it, so the last variant is the one that stays.
        {"", {"01", "02"}, "03", false, "<02></02>", "", false},
        // Without a variant number the title is an ordinary edit.
        {"", {""}, "01", false, "", "<01>А</01><02>Б</02>", true},
        {"Резистор С2-33",
         {"01"},
         "01",
         false,
         "Резистор<01>Резистор С2-33</01><02>Резистор</02>",
         "<01>А</01><02>Б</02>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.numbers.join(',').toStdString());
        test::setBuiltInAttrNames();
        clsComponentSCH comp = resistor();
        const AttrToArr::Edit edit = AttrToArr::EditOf(Attr::Title, QString::fromUtf8(c.typed), comp, QString());
        const AttrToArr::Written written =
            AttrToArr::Write(comp, edit, c.numbers, true, QString::fromLatin1(c.shownVariant));
        EXPECT_EQ(written.removed, c.removed);
        EXPECT_EQ(written.checked, c.checked);
        EXPECT_FALSE(written.respread);
        EXPECT_EQ(comp.aTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(comp.aAddit(), QString::fromUtf8(c.addit));
    }
}

TEST(AttrToArr, AFixedNoteTypedLooselyStandsInEveryVariant) {
    struct Case {
        const char* typed;
        const char* note; // the whole note after the edit
        bool fixed;
    };
    const Case cases[] = {
        {"не устанавливается", "Не устанавливается", true},
        {"Неустанавливается", "Не устанавливается", true},
        {"ЭЛЕМЕНТ   печатного монтажа", "Элемент печатного монтажа", true},
        {"Элементконструкции", "Элемент конструкции", true},
        // Anything more is an ordinary note, written into each variant.
        {"Не устанавливается, подбор", "<01>Не устанавливается, подбор</01><02>Не устанавливается, подбор</02>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clsComponentSCH comp = resistor();
        const AttrToArr::Edit edit = AttrToArr::EditOf(Attr::Note, QString::fromUtf8(c.typed), comp, QString());
        // The row was not ticked; a fixed note ticks it.
        const AttrToArr::Written written = AttrToArr::Write(comp, edit, {"01", "02"}, false, QStringLiteral("01"));
        EXPECT_EQ(comp.aNote(), QString::fromUtf8(c.note));
        EXPECT_EQ(written.respread, c.fixed);
        EXPECT_EQ(written.checked, c.fixed);
        EXPECT_FALSE(written.removed);
    }
}

TEST(AttrToArr, ABoxNamesItsAttributeByTheNamesTable) {
    test::setBuiltInAttrNames();
    Start::arrAttrNames[2][1] = QStringLiteral("ДопИнфо"); // a renamed attribute
    const std::pair<const char*, Attr> cases[] = {
        {"Title", Attr::Title}, {"SType", Attr::SType}, {"Value", Attr::Value},   {"ДопИнфо", Attr::Addit},
        {"Addit", Attr::None},  {"Docum", Attr::Docum}, {"Supplier", Attr::Supp}, {"ProdCode", Attr::Code},
        {"Note", Attr::Note},   {"note", Attr::None},   {"Type1", Attr::None},
    };
    for (const auto& [name, attr] : cases)
        EXPECT_EQ(AttrToArr::AttrByName(QString::fromUtf8(name)), attr) << name;
    test::setBuiltInAttrNames();
}

} // namespace
