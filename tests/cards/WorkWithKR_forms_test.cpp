/*
 * Checks how a component's name leads to its card form and what is then known about that form. The
 * name, stripped of blanks and put in upper case, is looked up among the properties rows; the sort
 * key builds on the same table, while the row count and the special forms depend on the form text
 * alone. The tests change the table between look-ups, so a result remembered from an earlier state
 * would show up as a failure.
 */
#include "CardsTestSupport.h"

using namespace WorkWithKR;

TEST_F(CardsTest, FormOfANameIsLookedUpWithoutBlanksInUpperCase) {
    AddType("РЕЗИСТОРС2-33Н", "13");
    AddType("РЕЗИСТОРС2-33Н", "26"); // a later row of the same kind is never read
    AddType("МИКРОСХЕМА1533ЛА3", "64а");
    EXPECT_EQ(KrrFormByType(table.properties, "Резистор С2-33Н"), "13");
    EXPECT_EQ(KrrFormByType(table.properties, " резистор  с2-33н "), "13");
    EXPECT_EQ(KrrFormByType(table.properties, "Микросхема 1533ЛА3"), "64а");
    EXPECT_EQ(KrrFormByType(table.properties, "Конденсатор"), "");
    // Every change of the table after a look-up is seen by the next one.
    table.properties[0][32] = "14";
    EXPECT_EQ(KrrFormByType(table.properties, "Резистор С2-33Н"), "14");
    // Renames a row in place, so the row count stays the same: a look-up that noticed only a
    // changed size would still answer with the old kind.
    for (QStringList& row : table.properties)
        if (row[0] == "МИКРОСХЕМА1533ЛА3") row[0] = "КОНДЕНСАТОР";
    EXPECT_EQ(KrrFormByType(table.properties, "Конденсатор"), "64а");
    EXPECT_EQ(KrrFormByType(table.properties, "Микросхема 1533ЛА3"), "");
    AddType("ДИОД", "9");
    EXPECT_EQ(KrrFormByType(table.properties, "Диод"), "9");
    table.properties.clear();
    EXPECT_EQ(KrrFormByType(table.properties, "Диод"), "");
}

TEST_F(CardsTest, FormSortKeysPutFormsInNumberOrderAndNamesWithoutFormLast) {
    const struct {
        const char* form;
        const char* key;
    } cases[] = {{"9", "090"}, {"13", "130"}, {"64", "640"}, {"64б", "64б"}, {"", "999"}, {"1234", ""}};
    // Keys compare as text, so 9 becomes 090 to stand before 130, and 640 stands before 64б
    // because a digit sorts before a letter. No form gives 999, behind the rest.
    for (const auto& c : cases) {
        // The first row of a kind wins, so without clearing each case would read the form of the
        // first one.
        table.properties.clear();
        AddType("X", QString::fromUtf8(c.form));
        EXPECT_EQ(KrrFormSortKey(table.properties, "X"), QString::fromUtf8(c.key)) << c.form;
    }
}

TEST_F(CardsTest, SpecialFormsAreTheSevenPinFormsComparedExactly) {
    // The letters here are Cyrillic; the capital letter and the Latin a in the list below must not
    // match.
    for (const char* form : {"63", "64", "64а", "64б", "64в", "65", "66"})
        EXPECT_TRUE(IsSpecialKrrForm(QString::fromUtf8(form))) << form;
    for (const char* form : {"64А", "64a", "62", "67", "", "6"})
        EXPECT_FALSE(IsSpecialKrrForm(QString::fromUtf8(form))) << form;
}

TEST_F(CardsTest, FormRowsFollowTheFormTableAndAreZeroForOtherTexts) {
    const struct {
        const char* form;
        int rows;
    } cases[] = {{"6", 27},  {"7", 31}, {"26", 6}, {"64а", 19}, {"64б", 13}, {"64в", 10}, {"84", 7},
                 {"87", 10}, {"3", 0},  {"10", 0}, {"12", 0},   {"", 0},     {"64А", 0},  {"88", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KrrFormRows(QString::fromUtf8(c.form)), c.rows) << c.form;
    EXPECT_EQ(KrrCardForms().size(), 82);
}
