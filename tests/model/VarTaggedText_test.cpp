#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"

#include <gtest/gtest.h>

using namespace VarTaggedText;

TEST(VarTaggedText, TextByVarNum) {
    struct Case {
        QString text, vn, expected;
    };
    const Case cases[] = {
        {"A<01>B</01>", "", "A"},
        {"A<01>B</01>", "01", "B"},
        {"A<01>B</01>", "02", "A"}, // no segment of its own: the base text
        {"<01>B</01>", "", ""},
        {"<01>B</01>", "02", ""},
        {"A", "01", "A"},
        {"X<00>1 кОм</00>", "00", "1 кОм"},
        {"X<00>a\r\nb</00>", "00", "a\r\nb"},
        {"A<01>x</02>", "01", "A"},                    // not closed by its own number
        {"<00>a</00><01>b</01><00>c</00>", "00", "a"}, // the first segment of the number counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextByVarNum(c.text, c.vn), c.expected) << c.text.toStdString() << " / " << c.vn.toStdString();
}

TEST(VarTaggedText, VarNumsOfText) {
    struct Case {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {""}},
        {"abc", {""}},
        {"A<02>x</02><00>y</00>", {"00", "02"}},
        {"A<01>x</02>", {""}},
        {"<01>a</01><01>b</01>", {"01", "01"}},
        {"<01>a</01><02>b</03><00>c</00>", {"00", "01"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarNumsOfText(c.text), c.expected) << c.text.toStdString();
}

TEST(VarTaggedText, NewVarNumAddsReplacesAndRemovesSegments) {
    clsComponentSCH c;
    c.aTitle("T");
    EXPECT_EQ(c.TitleNewVarNum("ignored", "01", true), "T<01>T</01>");
    EXPECT_EQ(c.TitleNewVarNum("U", "01", true), "T<01>U</01>");
    // The whole current text holds the segment, so an existing segment stays.
    EXPECT_EQ(c.TitleNewVarNum(c.aTitle(), "01", true), "T<01>U</01>");
    EXPECT_EQ(c.TitleNewVarNum("", "01", false), "T");
    EXPECT_EQ(c.TitleNewVarNum("", "02", false), "T");
    EXPECT_EQ(c.TitleNewVarNum("New", "", true), "New");
    EXPECT_EQ(c.aTitle(), "New");
}

TEST(VarTaggedText, EditorAndListTexts) {
    clsComponentSCH c;
    c.aTitle(" T<00>A</00><01>B</01>");
    EXPECT_EQ(c.TitleForTextBox(""), "<>");
    EXPECT_EQ(c.TitleForTextBox("01"), "B");
    c.aTitle("T<00>A</00><01>A</01>");
    EXPECT_EQ(c.TitleForTextBox(""), "A");
    c.aTitle(" T ");
    EXPECT_EQ(c.TitleForTextBox(""), "T");

    c.aValue("10 кОм");
    c.aToler("±5 %");
    EXPECT_EQ(c.ValueForTextBox(""), "10 кОм ±5 %");
    c.aToler("");
    EXPECT_EQ(c.ValueForTextBox(""), "10 кОм");

    c.aAddit("  -А  ");
    EXPECT_EQ(c.AdditForTextBox(""), "  -А");

    c.aNote("<00>a</00><01>b</01>");
    EXPECT_EQ(c.NoteForListView(""), "<ПРИМЕЧАНИЕ>");
    EXPECT_EQ(c.NoteForListView("01"), "b");
    c.aSupp("<00>a</00><01>b</01>");
    EXPECT_EQ(c.SuppForListView(""), "<ПОСТАВЩИК>");
}

TEST(VarTaggedText, VariantNumbersComeFromTheNoteElseTheTitle) {
    clsComponentSCH c;
    c.aNote("<00>a</00><01>b</01>");
    EXPECT_EQ(c.StrVarNums({}), "00, 01");
    c.aNote("");
    c.aTitle("<03>t</03>");
    EXPECT_EQ(c.StrVarNums({}), "03");
    // A note without a segment leaves the variants to the title, as an empty one does.
    c.aNote("abc");
    EXPECT_EQ(c.StrVarNums({}), "03");
    // A title with a text of its own is in every variant: its segment only names it there.
    c.aTitle("T<03>t</03>");
    EXPECT_EQ(c.StrVarNums({}), "");
    c.aTitle("<03>t</03><01>t</01>");
    EXPECT_EQ(c.StrVarNums({}), "01, 03");
    c.aTitle("T");
    EXPECT_EQ(c.StrVarNums({}), "");
    EXPECT_EQ(c.arrVarNums({}), QStringList{""});
    c.aNote("<02>x</02>");
    EXPECT_EQ(c.arrVarNums({}), QStringList{"02"});
}

TEST(VarTaggedText, AdjustmentCountsAreCutOnlyForAnAsteriskDesignator) {
    clsComponentSCH c;
    c.aNote("10 кОм=2, 12 кОм=1");
    c.RefDes = "R5*";
    EXPECT_EQ(c.NoteVarNum("", false), "10 кОм, 12 кОм");
    EXPECT_EQ(c.NoteVarNum("", true), "10 кОм=2, 12 кОм=1");
    EXPECT_EQ(c.NoteForTextBox("", false), "10 кОм, 12 кОм");
    c.RefDes = "R5";
    EXPECT_EQ(c.NoteVarNum("", false), "10 кОм=2, 12 кОм=1");

    // Alternatives after ";", and a count with a blank after its "=".
    c.RefDes = "R4*";
    const std::pair<QString, QString> notes[] = {
        {"91 Ом=1;110 Ом=1", "91 Ом;110 Ом"},
        {"91 Ом=1; 110 Ом", "91 Ом; 110 Ом"},
        {"10 кОм= 2, 12 кОм =1", "10 кОм, 12 кОм "},
        {"Подбирают: 8,2 кОм=2", "Подбирают: 8,2 кОм"},
    };
    for (const auto& [note, cut] : notes) {
        c.aNote(note);
        EXPECT_EQ(c.NoteVarNum("", false), cut) << note.toStdString();
    }
}
