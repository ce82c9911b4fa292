/*
 * Tests the import steps that the CAD sources share, mostly with hand-made attributes. A component
 * is built in two stages: MapEcadAttribute sorts each name and value into pieces, then
 * ComponentAttrsAdd joins the pieces into the record and updates the products string and the
 * excluded count. Document attributes are read from project lines or from a sheet file instead.
 * The source flags in Start and the loaded lines in WorkWithAD are global state, so a test has to
 * set them before it calls the code.
 */
#include "AltiumTestSupport.h"
#include "import/Common_import.h"

using namespace altium;

namespace {

using Attrs = QList<std::pair<QString, QString>>;

class ImportLayer : public LoadTest {
protected:
    // Maps the attributes in order and fills a record with designator `refDes` from them.
    std::shared_ptr<clsComponentSCH> build(const Attrs& attrs, const QString& refDes = "R1", QString type = {}) {
        // The pieces are fresh for every component, or text from the one built before would be
        // joined into this one.
        Common::AttrPieces pieces;
        inSch = Common::NewCardPieces();
        Common::CardPieces pins = Common::NewCardPieces();
        bool valueEmpty = false;
        for (const auto& [name, value] : attrs)
            Common::MapEcadAttribute(name, value, type, pieces, inSch, pins, valueEmpty);
        auto comp = std::make_shared<clsComponentSCH>();
        // Both group settings must be on the record before ComponentAttrsAdd runs, since it puts
        // the group's number into the sort key and decides by the flag whether to take a type.
        comp->FuncGroupNumber(funcGroup);
        comp->ThisFuncGroup = thisFuncGroup;
        Common::ComponentAttrsAdd(*comp, "", refDes, prods, type, pieces, inSch, pins, excludedCount,
                                  [this](const QString& t) { excluded << t; });
        return comp;
    }

    // Kept in the fixture so that a test can look at the card rows after build() returns; each
    // build replaces it.
    Common::CardPieces inSch;
    QString funcGroup;
    bool thisFuncGroup = false;
    // Not reset by build(), so it counts over all the components of one test.
    int excludedCount = 0;
};

// "Value" starts the text and "Value1" continues it, so "10" and "k" give "10k". Order matters: a
// "Value" that comes after "Value1" replaces what was gathered. Letter case in names does not
// matter, and a name with a tail such as "Value1a" adds nothing. Text outside variant tags belongs
// to the base and to every variant: "10<01>12</01>" with " кОм" gives "10 кОм" and, for 01, "12
// кОм". A "<" that opens no tag, as in "<5", is plain text.
TEST_F(ImportLayer, AttributesAreJoinedFromTheirNumberedPieces) {
    struct Case {
        Attrs attrs;
        QString title, value, toler, note;
    } cases[] = {
        {{{"Value", "10"}, {"Value1", "k"}}, "", "10k", "", ""},
        {{{"Value1", "10k"}}, "", "10k", "", ""},
        {{{"Value1", "k"}, {"Value", "10"}}, "", "10", "", ""},
        {{{"Value", ""}, {"Value2", ""}, {"Tolerance", ""}, {"Tolerance1", "5%"}}, "", "", "5%", ""},
        {{{"Title", "Резис"}, {"title1", "тор"}, {"НАИМЕНОВАНИЕ", "x"}, {"Value1a", "z"}}, "Резистор", "", "", ""},
        {{{"Note", "Подбирают"}, {"Value", "10"}}, "", "10", "", "Подбирают"},
        {{{"Title", "Ка[ya]Ћ''x''"}}, "Кая|\"x\"", "", "", ""},
        // A piece written per variant: the pieces are joined for each variant and for the base.
        {{{"Value", "<00>0,1 мкФ</00><03>0,1 мкФ</03>"}, {"Value1", " 50 В"}},
         "",
         "50 В<00>0,1 мкФ 50 В</00><03>0,1 мкФ 50 В</03>",
         "",
         ""},
        {{{"Value", "10<01>12</01>"}, {"Value1", " кОм"}}, "", "10 кОм<01>12 кОм</01>", "", ""},
        {{{"Value", "<01>1</01><02>2</02>"}, {"Value1", "<02>k</02>"}}, "", "<01>1</01><02>2k</02>", "", ""},
        {{{"Value", "<5"}, {"Value1", " мА"}}, "", "<5 мА", "", ""},
    };
    for (const Case& c : cases) {
        const auto comp = build(c.attrs);
        EXPECT_EQ(QStringList({comp->aTitle(), comp->aValue(), comp->aToler(), comp->aNote()}),
                  QStringList({c.title, c.value, c.toler, c.note}))
            << c.attrs.value(0).first.toStdString();
    }
}

TEST_F(ImportLayer, TypeCandidateIsTakenOnlyForAltiumAndPcad) {
    // Both "0" and an empty string count as no type yet, so the attribute fills them. After that
    // the first one stays: CAP does not replace RES, and a given "OLD" is kept.
    EXPECT_EQ(build({{"Type", "RES"}, {"Title", "Р"}}, "R1", "0")->aType(), "RES");
    EXPECT_EQ(build({{"Type", "RES"}, {"Type", "CAP"}}, "R1", "")->aType(), "RES");
    EXPECT_EQ(build({{"Type", "RES"}}, "R1", "OLD")->aType1(), "OLD");
    // The same attributes under another source: the "Type" attribute is ignored now, and even "0"
    // is left as it is.
    Start::bFromAD = false;
    Start::bFromDX = true;
    EXPECT_EQ(build({{"Type", "RES"}}, "R1", "0")->aType(), "0");
}

// A functional group's type candidate is the file name of its sheet, which names no type.
TEST_F(ImportLayer, FunctionalGroupTakesNoTypeFromItsSheetFile) {
    thisFuncGroup = true;
    const auto group = build({{"Title", "Узел индикации"}}, "A1", "Узел индикации");
    // aType1() is the group's own type and stays empty, while aType() still gives a text to show,
    // equal to the title.
    EXPECT_EQ(group->aType1(), "");
    EXPECT_EQ(group->aType(), "Узел индикации");
    // A type given explicitly in an attribute is kept for a group too; only the sheet's file name,
    // "RxChan", is refused.
    EXPECT_EQ(build({{"Type1", "ЖКЛИ.468713.011"}}, "A2", "RxChan")->aType1(), "ЖКЛИ.468713.011");
}

TEST_F(ImportLayer, CardPropertiesByNumberedName) {
    // Only "5_InSch" and "12_insch" are accepted. A leading zero, the number 32 and a digit after
    // the name each make the property unknown, and it is dropped without an error.
    build({{"5_InSch", "25"}, {"05_InSch", "1"}, {"32_InSch", "2"}, {"5_InSch2", "3"}, {"12_insch", "a"}});
    EXPECT_EQ(inSch.rows[5].join("|"), "25");
    EXPECT_EQ(inSch.rows[12].join("|"), "a");
    // Two rows are filled, yet the count is 1: it tells how many pieces a row has, not how many
    // rows are in use. It would grow if "5_InSch2" were taken as a second piece.
    EXPECT_EQ(inSch.pieceCount, 1);
    for (int n : {1, 2, 3, 31})
        EXPECT_EQ(inSch.rows[n].join("|"), "") << n;
}

TEST_F(ImportLayer, NoteRepeatingTheValueIsDropped) {
    // The two texts differ only by a space, so the comparison has to ignore spaces to see the note
    // as a repeat.
    const auto repeated = build({{"Value", "10мкФ"}, {"Note", "10 мкФ"}}, "C1");
    EXPECT_EQ(repeated->aNote(), "");
    // The copy of the note as read from the file is emptied too, not just the one that is shown.
    EXPECT_EQ(repeated->aNoteFile(), "");
    EXPECT_EQ(build({{"Value", "10мкФ"}, {"Note", "Подбирают"}}, "C1")->aNote(), "Подбирают");
}

TEST_F(ImportLayer, UntitledComponentsAreCountedAsExcludedAndKept) {
    build({{"Value", "1"}});
    build({{"Title", "No Title"}});
    build({{"Title", "Резистор"}, {"Note", "Не устанавливается"}});
    // A missing title and "No Title" both count. The third component does not: it has a title, and
    // a note that it is not mounted does not exclude it.
    EXPECT_EQ(excludedCount, 2);
    EXPECT_EQ(excluded, QStringList({"Исключено 1", "Исключено 2"}));
}

TEST_F(ImportLayer, VariantsOfTheComponentsAreAddedToTheProductsString) {
    const struct {
        Attrs attrs;
        QString prods;
    } cases[] = {
        {{{"Title", "Р"}, {"Note", "<01>Не устанавливается</01><03>Подбирают</03>"}}, "<01>Изделие</01><03></03>"},
        // A note without segments leaves the variants to the title; a value's segment places nothing.
        {{{"Title", "<04>Р</04>"}, {"Note", "Подбирают"}}, "<01>Изделие</01><04></04>"},
        {{{"Title", "Р"}, {"Value", "1<05>2</05>"}}, "<01>Изделие</01>"},
    };
    for (const auto& c : cases) {
        // The call adds to the string it is given, so every case must start again from the same
        // one. Variant 01 is already there and keeps its product; an unknown 03 or 04 is appended
        // with an empty one.
        prods = "<01>Изделие</01>";
        build(c.attrs);
        EXPECT_EQ(prods, c.prods) << c.attrs.value(0).second.toStdString();
    }
}

TEST_F(ImportLayer, FunctionalGroupNumberLeadsTheSortKey) {
    funcGroup = "1.2";
    // The key gives each of six levels two digits: "1.2" becomes 0102 and eight zeros, followed by
    // a 1.
    EXPECT_TRUE(build({{"Title", "Р"}}, "R1")->RefDesForSort.startsWith("0102000000001"));
    // Groups sort as their numbers do, level by level; "1.1" and "11" are two groups.
    QStringList keys;
    // Listed in the order expected after sorting. Padding makes it hold for plain text comparison:
    // "9" gives 09 and sorts before 10, while "1.1" gives 0101 and cannot be mistaken for "11".
    for (const char* number : {"1", "1.1", "1.2", "1.10", "2", "9", "10", "11", "99.99.99.99.99.99"}) {
        funcGroup = number;
        keys << build({{"Title", "Р"}}, "R1")->RefDesForSort.left(13);
    }
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(sorted, keys);
    // removeDuplicates() returns how many entries it removed. The sorted comparison above would
    // also pass with equal keys, so this is what proves them different; it changes the list and
    // therefore comes last.
    EXPECT_EQ(keys.removeDuplicates(), 0);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // A seventh level or a level of three digits does not fit the fixed width, and must be
    // reported instead of giving a key that sorts wrongly.
    for (const char* tooLong : {"1.2.3.4.5.6.7", "100"}) {
        funcGroup = tooLong;
        boxes.shown.clear();
        build({{"Title", "Р"}}, "R1");
        EXPECT_EQ(boxes.prompts().size(), 1) << tooLong;
        EXPECT_TRUE(boxes.prompts().value(0).startsWith("ComponentAttrsAdd: ")) << tooLong;
    }
}

TEST(VarIndexFromName, PieceNumbers) {
    EXPECT_EQ(Common::VarIndexFromName("Value", "Value"), 0);
    EXPECT_EQ(Common::VarIndexFromName("value2", "Value"), 2);
    EXPECT_EQ(Common::VarIndexFromName("VALUE12", "Value"), 12);
    // Digits must run to the end of the name. A caller that maps arbitrary names has to expect
    // this exception.
    EXPECT_THROW(Common::VarIndexFromName("Value1a", "Value"), vb::Error);
}

// A component needs a title other than "no title", in any letter case, and a note that does not
// mark it as part of the construction or of the printed wiring. One that is not mounted is still
// real.
TEST(IsRealComponent, TitleAndNote) {
    struct Case {
        QString title, note;
        bool real;
    } cases[] = {{"", "", false},
                 {"no title", "", false},
                 {"Резистор", "", true},
                 {"Резистор", "элемент КОНСТРУКЦИИ", false},
                 {"Резистор", "Элемент печатного монтажа", false},
                 {"Резистор", "Не устанавливается ", true}};
    for (const Case& c : cases)
        EXPECT_EQ(Common::IsRealComponent(c.title, c.note), c.real) << c.title.toStdString();
}

TEST(TextEscapes, BySource) {
    struct Case {
        bool ad, pc;
        QString design, read, write, written;
    } cases[] = {
        {true, false, "aЋb[ya]<ya>''<YA>[YA]", "a|bяя\"ЯЯ", "a|b", "aЋb"},
        {false, true, "Я[ya]", "Яя", "я\"Я", "[ya]''Я"},
        {false, true, "{Value}", "", "", ""},
        {false, false, "[ya]''", "[ya]''", "я\"", "я\""},
    };
    // No other source left loaded by an earlier test: the first loaded source's escapes apply.
    test::resetLoad();
    // Reading and writing are not mirror images: several spellings are read as "я", but P-CAD
    // writes only "[ya]", and only for the small letter. Altium writes "|" as "Ћ" because the bar
    // separates the fields of its records. With neither source set the text passes unchanged.
    for (const Case& c : cases) {
        Start::bFromAD = c.ad;
        Start::bFromPC = c.pc;
        EXPECT_EQ(Common::TextFromEcad(c.design), c.read) << c.design.toStdString();
        EXPECT_EQ(Common::TextToEcad(c.write), c.written) << c.write.toStdString();
    }
    // No fixture restores these globals here, so they are cleared by hand for the tests that
    // follow.
    Start::bFromAD = Start::bFromPC = false;
}

class DocumentAttributes : public LoadTest {
protected:
    // The two flags direct DocAttrsFromEcad to the project's lines and away from the sheets.
    // Sections are numbered from 1 in the order given, so a test controls the order in which the
    // parameters are met.
    void readProject(const Attrs& parameters) {
        WorkWithAD::bProjectAD = true;
        WorkWithAD::bSheetAD = false;
        WorkWithAD::arrProjectLines = {"[Design]"};
        for (int i = 0; i < parameters.size(); ++i)
            WorkWithAD::arrProjectLines << QString("[Parameter%1]").arg(i + 1) << "Name=" + parameters[i].first
                                        << "Value=" + parameters[i].second;
        Common::DocAttrsFromEcad(prods, notes);
    }
};

// An empty code is dropped from the loaded attributes only: the project's lines keep it, so a
// write-back changes no line the user did not edit.
TEST_F(DocumentAttributes, ProductsNotesAndCodesAreReadAndEmptyCodesDeleted) {
    Start::oAttDoc.let(clsAttDoc::aOboz, "старое");
    readProject({{"PRODS2", "<02>Б</02>"},
                 {"PRODS1", "<01>А</01>"},
                 {"PRODS100", "x"},
                 {"NOTES3", "b"},
                 {"NOTES1", "a"},
                 {"OBOZ", ""},
                 {"lite", "О1"},
                 {"Проект", ""}});
    // Pieces are joined by their number, not by their place in the project, so PRODS1 leads
    // although PRODS2 is met first. PRODS100 is not taken as a piece.
    EXPECT_EQ(prods, "<01>А</01><02>Б</02>");
    // Notes start at index 1, with element 0 left empty. The missing NOTES2 leaves no gap: the
    // text of NOTES3 moves up to index 2.
    EXPECT_EQ(notes, QStringList({"", "a", "b"}));
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aLit1), "О1");
    const QString lines = WorkWithAD::arrProjectLines.join("\n");
    EXPECT_TRUE(lines.contains("Name=OBOZ"));
    EXPECT_TRUE(lines.contains("Name=Проект"));
    EXPECT_TRUE(lines.contains("Name=PRODS100"));
}

TEST_F(DocumentAttributes, PieceNamesAreReadWhateverTheirLetterCase) {
    // A leading zero is allowed here: "prods02" is piece 2, unlike the card properties, where
    // "05_InSch" is refused.
    readProject({{"Prods1", "<01>А</01>"}, {"prods02", "<02>Б</02>"}, {"Notes1", "a"}, {"nOTES2", "b"}});
    EXPECT_EQ(prods, "<01>А</01><02>Б</02>");
    EXPECT_EQ(notes, QStringList({"", "a", "b"}));
}

TEST_F(DocumentAttributes, EmptySheetParameterLeavesTheLoadedCopyNotTheFile) {
    const QString ffn = folder.writeSheet("s.SchDoc", {sheet(0), sheetParam("OBOZ", ""), sheetParam("NAIM", "Плата"),
                                                       component("RES"), designator(4, "R1", 1, 1)});
    // Taken before the load, so the comparison at the end covers the whole file byte by byte.
    const QByteArray before = folder.bytes("s.SchDoc");
    load(ffn);
    const auto& slot = WorkWithAD::arrSheetLines[0];
    EXPECT_TRUE(slot.lines.join("\n").contains("NAME=OBOZ"));
    // The five records written are all still counted, the empty OBOZ among them, and the header's
    // WEIGHT has to agree with that number.
    EXPECT_EQ(slot.lastLine, 5);
    EXPECT_TRUE(slot.lines[0].endsWith("|WEIGHT=5")) << slot.lines[0].toStdString();
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Плата");
    EXPECT_EQ(folder.bytes("s.SchDoc"), before);
}

TEST(SmallHelpers, CaptionsCodesAndIcons) {
    EXPECT_EQ(Common::AttrCodeByCaption("Пред. откл."), "TLR");
    // Captions are matched exactly, so another letter case finds no code; attribute names, by
    // contrast, are matched in any case.
    EXPECT_EQ(Common::AttrCodeByCaption("пред. откл."), "");
    Start::sUser = "ivanov";
    Start::bIsAdmin = true;
    EXPECT_EQ(Common::UserCaption(), "Пользователь: ivanov [Администратор]");
    Start::bIsAdmin = false;
    EXPECT_EQ(Common::UserCaption(), "Пользователь: ivanov ");

    // The first argument is tried before this shared list: "VD" is found there whole, and without
    // it VD3 falls back to the letter V. C3 matches neither and gets "empty". With the last
    // argument false the answer is "nodoc" even though "VD" would match.
    Common::ilRefDesIcons = {"V", "R"};
    EXPECT_EQ(Common::RefDesIconKey({"VD"}, "VD3", true), "VD");
    EXPECT_EQ(Common::RefDesIconKey({}, "VD3", true), "V");
    EXPECT_EQ(Common::RefDesIconKey({}, "C3", true), "empty");
    EXPECT_EQ(Common::RefDesIconKey({"VD"}, "VD3", false), "nodoc");
    Common::ilRefDesIcons.clear();
}

} // namespace
