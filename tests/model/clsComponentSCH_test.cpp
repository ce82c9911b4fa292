/*
 * Checks how a clsComponentSCH record stores its texts, tells edits from loaded data and keeps its
 * copies independent. A text has a current form and a loaded one; the IsChanged methods compare
 * the two, and TextsWritten makes the current texts the new baseline. Some readers trim or adjust
 * what they return, so a text can read the same as its loaded copy and still count as changed.
 * Further tests cover the list key, compound designators, sheet and group indexes, and the card
 * values held per variant.
 */
#include "model/clsComponentSCH.h"

#include <gtest/gtest.h>

// A parent index of -1 means that there is no parent, since 0 would be a valid position. Asking
// for card values before any were set must give an empty text and not fail.
TEST(clsComponentSCH, NewRecord) {
    clsComponentSCH c;
    EXPECT_TRUE(c.ItemKey().isEmpty());
    EXPECT_EQ(c.ParentIndex, -1);
    EXPECT_FALSE(c.ThisFuncGroup);
    EXPECT_FALSE(c.AttribsIsChanged());
    EXPECT_TRUE(c.aTitle().isEmpty());
    EXPECT_TRUE(c.aTitleFile().isEmpty());
    EXPECT_EQ(c.GetStrPropsByIndexVN(0), "");
}

// The key is "ID" followed by the number with its sign, and it follows each new number. Zero and
// negative numbers get a key as well.
TEST(clsComponentSCH, CompIDSetsTheListKey) {
    clsComponentSCH c;
    c.CompID(0);
    EXPECT_EQ(c.ItemKey(), "ID0");
    c.CompID(-5);
    EXPECT_EQ(c.ItemKey(), "ID-5");
    EXPECT_EQ(c.CompID(), -5);
    c.CompID(12);
    EXPECT_EQ(c.ItemKey(), "ID12");
}

TEST(clsComponentSCH, DocumentBlankRule) {
    // A blank is put before a "ТУ" stuck to the end, or else after one stuck to the beginning.
    // "ТУ5ТУ" shows that only one of the two is applied: the end wins and the result is "ТУ5 ТУ".
    // A text that already has its blank, or is just "ТУ", stays as it is.
    const std::pair<QString, QString> cases[] = {
        {"ГОСТ 1234-80ТУ", "ГОСТ 1234-80 ТУ"},
        {"ТУ16-529.010-79", "ТУ 16-529.010-79"},
        {"ТУ 16", "ТУ 16"},
        {"ТУ", "ТУ"},
        {"ГОСТ 1234-80 ТУ", "ГОСТ 1234-80 ТУ"},
        {"ТУ1", "ТУ 1"},
        {"ТУ5ТУ", "ТУ5 ТУ"},
    };
    for (const auto& [in, stored] : cases) {
        clsComponentSCH c;
        c.aDocum(in);
        EXPECT_EQ(c.aDocum(), stored) << in.toStdString();
    }
}

TEST(clsComponentSCH, ChangedTests) {
    clsComponentSCH c;
    c.aValueFile("10 кОм");
    // Reading the value trims it, but the comparison uses the text as stored. The value therefore
    // reads "10 кОм" and is still a change against the loaded "10 кОм".
    c.aValue(" 10 кОм ");
    EXPECT_EQ(c.aValue(), "10 кОм");
    EXPECT_TRUE(c.ValueIsChanged()); // the stored text keeps its blanks
    c.aValue("10 кОм");
    EXPECT_FALSE(c.AttribsIsChanged());

    c.aDocumFile("ГОСТ 1234-80");
    // Documents are compared without regard to blanks, so neither a missing blank nor one added by
    // the rule for "ТУ" is reported as an edit.
    c.aDocum("ГОСТ1234-80");
    EXPECT_FALSE(c.DocumIsChanged());
    c.aDocumFile("ГОСТ 1234-80ТУ");
    c.aDocum("ГОСТ 1234-80ТУ");
    EXPECT_EQ(c.aDocum(), "ГОСТ 1234-80 ТУ");
    EXPECT_FALSE(c.DocumIsChanged());

    // aType has no part in the overall change test. A record that differs in nothing else stays
    // unchanged whatever is set here.
    c.aType("anything");
    EXPECT_FALSE(c.AttribsIsChanged());

    c.aAdditFile("-А");
    // In the additional text a blank does count, unlike in a document: "- А" differs from "-А".
    // This also makes the whole record changed, so the next checks start with a new one.
    c.aAddit("- А");
    EXPECT_TRUE(c.AdditIsChanged());
    EXPECT_TRUE(c.AttribsIsChanged());

    clsComponentSCH d;
    // Setting only the loaded copy leaves the current text empty, which counts as a difference
    // until the same text is set as the current one too.
    d.aProdVarsFile("00;01");
    EXPECT_TRUE(d.ProdVarsIsChanged());
    d.aProdVars("00;01");
    d.aType1File("С2-33Н");
    d.aType1("С2-33Н");
    EXPECT_FALSE(d.AttribsIsChanged());
}

TEST(clsComponentSCH, LoadedCopiesOfValueAndTolerReadTrimmed) {
    clsComponentSCH c;
    c.aValueFile(" 1 ");
    c.aTolerFile(" 5% ");
    EXPECT_EQ(c.aValueFile(), "1");
    EXPECT_EQ(c.aTolerFile(), "5%");
    // LoadToler returns the loaded text with its blanks, whereas aTolerFile trims it. Code that
    // must know exactly what the design holds needs the untrimmed reader.
    EXPECT_EQ(c.LoadToler(), " 5% ");
}

TEST(clsComponentSCH, TheLoadedCopiesAreWhatAWriteBackLeftInTheDesign) {
    clsComponentSCH c;
    c.aNoteFile("Не устанавливается");
    c.aNote("");
    EXPECT_TRUE(c.NoteIsChanged());
    // A write-back makes the written texts the loaded ones: the design holds them now.
    c.TextsWritten();
    EXPECT_FALSE(c.NoteIsChanged());
    EXPECT_EQ(c.aNoteFile(), "");
}

// A text and its loaded copy after the steps of a load and an edit; a copy of the record holds
// the same, and keeps them when the record is written back.
TEST(clsComponentSCH, LoadedCopiesFollowTheEdits) {
    using Texts = std::pair<QString, QString>; // current, loaded
    // Each case runs its steps on a new record and then names the pair of texts to look at. The
    // steps and readers are plain function pointers, so their lambdas cannot capture anything and
    // work on the record they are given.
    struct Case {
        const char* steps;
        void (*run)(clsComponentSCH&);
        Texts (*texts)(const clsComponentSCH&);
        Texts expected;
        bool changed;
    };
    // The unary plus turns a lambda without captures into a plain function pointer, the type of
    // the texts field in Case.
    const auto title = +[](const clsComponentSCH& c) { return Texts{c.aTitle(), c.LoadTitle()}; };
    const auto docum = +[](const clsComponentSCH& c) { return Texts{c.aDocum(), c.aDocumFile()}; };
    const auto note = +[](const clsComponentSCH& c) { return Texts{c.aNote(), c.LoadNote()}; };
    // LoadValue is used because aValueFile would trim the blanks that one of the cases has to see
    // preserved.
    const auto value = +[](const clsComponentSCH& c) { return Texts{c.aValue(), c.LoadValue()}; };
    // With one argument the Loaded setters fill both copies. With two, the first is the loaded
    // text and the second the current one, so the title taken from the library has an empty loaded
    // copy and counts as changed. The two cases that set the copies one by one show that their
    // order does not matter.
    const Case cases[] = {
        {"read at once",
         [](clsComponentSCH& c) { c.aTitleLoaded("Резистор"); },
         title,
         {"Резистор", "Резистор"},
         false},
        {"read loaded first",
         [](clsComponentSCH& c) {
             c.aTitleFile("Резистор");
             c.aTitle("Резистор");
         },
         title,
         {"Резистор", "Резистор"},
         false},
        {"read current first",
         [](clsComponentSCH& c) {
             c.aTitle("Резистор");
             c.aTitleFile("Резистор");
         },
         title,
         {"Резистор", "Резистор"},
         false},
        {"read from the library",
         [](clsComponentSCH& c) { c.aTitleLoaded("", "Резистор"); },
         title,
         {"Резистор", ""},
         true},
        {"edited",
         [](clsComponentSCH& c) {
             c.aTitleLoaded("Резистор");
             c.aTitle("Конденсатор");
         },
         title,
         {"Конденсатор", "Резистор"},
         true},
        {"edited back",
         [](clsComponentSCH& c) {
             // The state is found by comparing texts and not by remembering that an edit took
             // place, so returning to the loaded text clears the change.
             c.aTitleLoaded("Резистор");
             c.aTitle("Конденсатор");
             c.aTitle("Резистор");
         },
         title,
         {"Резистор", "Резистор"},
         false},
        {"edited in a variant",
         [](clsComponentSCH& c) {
             c.aTitleLoaded("Резистор");
             c.TitleNewVarNum("Конденсатор", "01", true);
         },
         title,
         {"Резистор<01>Резистор</01>", "Резистор"},
         true},
        {"variants dropped",
         [](clsComponentSCH& c) {
             c.aNoteLoaded("<01>Не устанавливается</01>");
             // Dropping the segments touches the current text only. The note consisted of one
             // segment and becomes empty, while its loaded copy still shows what the design has,
             // so the change can be written.
             c.dropVariantSegments();
         },
         note,
         {"", "<01>Не устанавливается</01>"},
         true},
        {"written back",
         [](clsComponentSCH& c) {
             c.aTitleLoaded("Резистор");
             c.aNote("Подбирается");
             c.aTitle("Конденсатор");
             // One call covers all texts of the record: the note set above is taken over together
             // with the title, and the record as a whole is unchanged afterwards.
             c.TextsWritten();
         },
         title,
         {"Конденсатор", "Конденсатор"},
         false},
        // A value the design holds with blanks around it and nobody edited is no change to write
        // again after the title's write-back.
        {"value with blanks left through a write-back",
         [](clsComponentSCH& c) {
             c.aValueLoaded(" 10 кОм ");
             c.aTitle("Резистор");
             // The loaded value must keep its blanks here. Had the trimmed text become the
             // baseline, the record would no longer say what the design holds.
             c.TextsWritten();
         },
         value,
         {"10 кОм", " 10 кОм "},
         false},
        {"made title written back",
         [](clsComponentSCH& c) {
             c.aNoteLoaded("*");
             c.aTitle("Резистор");
             // While TitleMade is set, the write-back skips the title, so its loaded copy stays
             // empty. The flag is cleared after the call, and the title then shows as a change
             // still to be written.
             c.TitleMade = true;
             c.aNote("Подбирается");
             c.TextsWritten();
             c.TitleMade = false;
         },
         title,
         {"Резистор", ""},
         true},
        {"document read with its ТУ stuck",
         [](clsComponentSCH& c) { c.aDocumLoaded("ГОСТ 1-80ТУ"); },
         docum,
         {"ГОСТ 1-80 ТУ", "ГОСТ 1-80ТУ"},
         false},
        {"document edited",
         [](clsComponentSCH& c) {
             c.aDocumLoaded("ГОСТ 1-80");
             // Editing through DocumNewVarNum replaces the current document and leaves the loaded
             // one, just as the plain setter does for the title.
             c.DocumNewVarNum("ГОСТ 2-80", "", false);
         },
         docum,
         {"ГОСТ 2-80", "ГОСТ 1-80"},
         true},
    };
    for (const Case& k : cases) {
        clsComponentSCH c;
        k.run(c);
        // The copy is taken before the original gets a new title and is written back. If the two
        // shared their texts, the copy would show "Плата" or lose its change flag.
        const clsComponentSCH copy = c;
        c.aTitle("Плата");
        c.TextsWritten();
        EXPECT_EQ(k.texts(copy), k.expected) << k.steps;
        EXPECT_EQ(copy.AttribsIsChanged(), k.changed) << k.steps;
        // The original has been written back with TitleMade off in each case, the made title
        // included, so nothing may be left to write.
        EXPECT_FALSE(c.AttribsIsChanged()) << k.steps;
    }
}

TEST(clsComponentSCH, CompoundDesignatorsInBothForms) {
    struct Case {
        QString groupFirst, componentFirst, parent;
    };
    // The same path is kept in two directions, from the outermost group inwards and from the
    // component outwards. For "A2-A1-R1" the other form is "R1-A1-A2", and the parent is the
    // nearest group, A1.
    const Case cases[] = {
        {"R1", "R1", ""},
        {"A1-R1", "R1-A1", "A1"},
        {"A2-A1-R1", "R1-A1-A2", "A1"},
    };
    for (const Case& k : cases) {
        clsComponentSCH c;
        c.StringCompoundRefDes = k.groupFirst;
        // The second form is set after the first, the order used throughout this test; both belong
        // to the same designator and have to be renewed together.
        c.StringCompoundRefDes2(k.componentFirst);
        c.ParentRefDes(k.parent);
        const clsComponentSCH copy = c;
        // Original and copy go through the same checks. Listing them by address avoids making yet
        // another copy, which would then be tested in their place.
        for (const clsComponentSCH* r : std::initializer_list<const clsComponentSCH*>{&c, &copy}) {
            EXPECT_EQ(r->StringCompoundRefDes2(), k.componentFirst) << k.groupFirst.toStdString();
            EXPECT_EQ(r->ParentRefDes(), k.parent) << k.groupFirst.toStdString();
        }
    }
    // A record set again outside its group reads the designator in both forms.
    clsComponentSCH c;
    c.StringCompoundRefDes = "A1-R1";
    c.StringCompoundRefDes2("R1-A1");
    // Both forms are replaced after a compound one was held, so a leftover "R1-A1" would show up
    // in the last check.
    c.StringCompoundRefDes = "R1";
    c.StringCompoundRefDes2("R1");
    EXPECT_EQ(c.StringCompoundRefDes2(), "R1");
}

TEST(clsComponentSCH, SheetIndexIsExist) {
    // The index has to equal a whole entry between semicolons. Looking for 3 as a mere part of the
    // text would wrongly find it in "13;23", and entries are compared as written, so " 3" and "03"
    // do not match either.
    const std::tuple<QString, int, bool> cases[] = {
        {"1;3;12", 3, true}, {"13;23", 3, false}, {"", 3, false}, {" 3;03", 3, false}, {"3", 3, true},
    };
    for (const auto& [indexes, n, expected] : cases) {
        clsComponentSCH c;
        c.SheetsIndexes = indexes;
        EXPECT_EQ(c.SheetIndexIsExist(n), expected) << indexes.toStdString();
    }
}

TEST(clsComponentSCH, FunctionalGroupTextAndPlaceholders) {
    clsComponentSCH c;
    // The additional text is set first on purpose: the joined text follows a fixed order of title,
    // additional text and document, giving "A X B", and puts no stray blank where parts are
    // missing.
    c.FGAddit("X");
    EXPECT_EQ(c.FGTitleAdditDocum(), "X");
    c.FGTitle("A");
    c.FGDocum("B");
    EXPECT_EQ(c.FGTitleAdditDocum(), "A X B");
    EXPECT_EQ(clsComponentSCH::CONST_PODTIP.at(1), QChar(u'O')); // Latin, as stored designs have it
    EXPECT_EQ(clsComponentSCH::CONST_PODTIP.size(), 6);
}

TEST(clsComponentSCH, IsFuncGroup) {
    // A functional group needs one index that is not negative and a sheet file name as well. "-1"
    // fails as the mark for no group, and "3,5" fails because it is not a single whole number.
    const std::tuple<QString, QString, bool> cases[] = {
        {"5", "a.SchDoc", true}, {"-1", "a.SchDoc", false},  {"5", "", false},
        {"", "a.SchDoc", false}, {"3,5", "a.SchDoc", false},
    };
    for (const auto& [indexes, files, expected] : cases) {
        clsComponentSCH c;
        c.FuncGroupsIndexes = indexes;
        c.SheetsFileNames = files;
        EXPECT_EQ(c.IsFuncGroup(), expected) << indexes.toStdString() << " " << files.toStdString();
    }
}

// Tolerance, supplier, code, variants, group texts and card values are kept apart from the rest of
// the record: a copy is a record of its own, and a text cleared reads empty again.
TEST(clsComponentSCH, CopiesKeepTheirOwnRarelyFilledTexts) {
    clsComponentSCH a;
    a.aTolerFile("5%");
    a.aToler("5%");
    a.aSupp("Поставщик");
    a.aCode("123");
    a.aProdVars("00;01");
    a.FGTitle("Блок");
    CardProps sch;
    // Entry 3 holds a text for each of two variants. Index 1 used below reads the segment of 00,
    // so the index is a position among the variants and not the number written in the tag.
    sch[3] = "<00>1</00><01>2</01>";
    a.SetArrayAttrInSch(sch);

    clsComponentSCH b = a;
    b.aSupp("Другой");
    b.aToler({});
    CardProps row;
    row[3] = "7";
    // Writing the row into the copy must leave the card values of the original alone; both are
    // read back at the same index to prove it.
    b.SetSchPropsByIndexVN(row, 1);
    EXPECT_EQ(a.aSupp(), "Поставщик");
    EXPECT_EQ(a.aToler(), "5%");
    EXPECT_FALSE(a.TolerIsChanged());
    EXPECT_TRUE(b.aToler().isEmpty());
    EXPECT_TRUE(b.TolerIsChanged());
    // GetSchPropsByIndexVN reports through this array which entries were edited. Entry 3 is
    // unmarked for the original and marked for the copy.
    CardFlags changed{};
    EXPECT_EQ(a.GetSchPropsByIndexVN(1, changed)[3], "1");
    EXPECT_FALSE(changed[3]);
    EXPECT_EQ(b.GetSchPropsByIndexVN(1, changed)[3], "7");
    EXPECT_TRUE(changed[3]);
    EXPECT_EQ(b.aCode(), "123");
    EXPECT_EQ(b.FGTitleAdditDocum(), "Блок");

    // Assigned a record that never held them, the copy holds none.
    b = clsComponentSCH();
    EXPECT_TRUE(b.aSupp().isEmpty());
    EXPECT_TRUE(b.aProdVars().isEmpty());
    EXPECT_TRUE(b.FGTitle().isEmpty());
    EXPECT_EQ(b.GetStrPropsByIndexVN(0), "");
    EXPECT_EQ(b.GetSchPropsByIndexVN(1, changed)[3], "");
    // The original is read once more at the end, since neither the edits to the copy nor the
    // assignment over it may have reached these texts.
    EXPECT_EQ(a.aProdVars(), "00;01");
}
