/*
 * Checks in which variants a clsComponentSCH appears, which document lists accept it, and which
 * name, section and sort key are made from its texts. Setters such as aTitle and aNote first fill
 * a record with texts that may hold numbered variant segments, and then CompToPE, CompToSP or
 * CompToVP is asked about one variant. The variant number goes in as a modifiable string and
 * CompToPE can replace it, so the answer and the number have to be used together when a text is
 * read afterwards. Names also depend on the ValueNotation held by the fixture, and the settings
 * behind Start are reset around each test.
 */
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "model/clsComponentSCH.h"

#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test may change notation freely. The
// settings are reached through a static call instead and would outlive the object, which is why
// they are reset on both sides of a test.
class Membership : public ::testing::Test {
protected:
    void SetUp() override { Start::ResetSettings(); }
    void TearDown() override { Start::ResetSettings(); }

    // The starting notation puts a blank before each part of a name. FullName and the tests of the
    // additional text and the "@" sign change single fields of it to show what each one does.
    ValueNotation notation{.typeNaimen = "0",
                           .spaceBeforeValue = true,
                           .spaceBeforeProc = true,
                           .spaceBeforePlusMinus = true,
                           .spaceBeforeToler = true,
                           .spaceBeforeAddit = true};
};

} // namespace

TEST_F(Membership, AComponentWithoutVariantsIsInEveryVariantAndAConstantOneReadsItsFirst) {
    clsComponentSCH plain;
    plain.aTitle("Резистор");
    // An lvalue is needed here because CompToPE may write a different number back. For a component
    // without segments the number must come back as it went in.
    QString vn = "01";
    EXPECT_TRUE(plain.CompToPE({}, vn));
    EXPECT_EQ(vn, "01");
    // "No Title" counts as having no title, so the same record drops out of the list although
    // nothing else changed.
    plain.aTitle("No Title");
    EXPECT_FALSE(plain.CompToPE({}, vn));

    clsComponentSCH tagged;
    // The Note has a segment for 00 only, and that decides membership. The title has a base text
    // besides its segment and so would not limit the variants by itself.
    tagged.aNote("<00>x</00>");
    tagged.aTitle("T<00>T</00>");
    for (const auto& [number, expected] : {std::pair<QString, bool>{"00", true}, {"01", false}, {"", false}}) {
        vn = number;
        EXPECT_EQ(tagged.CompToPE({}, vn), expected) << number.toStdString();
        EXPECT_EQ(vn, number);
    }

    // The constant data is read through the texts its variants share, even without a base title.
    tagged.ConstantData = true;
    // With ConstantData set, a question about 01 is answered from the first variant the component
    // names. The call returns true and changes vn from "01" to "00", so later reads find the 00
    // texts.
    tagged.aTitle("<00>T</00>");
    vn = "01";
    EXPECT_TRUE(tagged.CompToPE({}, vn));
    EXPECT_EQ(vn, "00");
    plain.ConstantData = true;
    plain.aTitle("Резистор");
    // Here vn still holds the "00" left by the previous call. The constant component has no
    // segments to pick a first variant from, so the number is emptied.
    EXPECT_TRUE(plain.CompToPE({}, vn));
    EXPECT_EQ(vn, "");
}

// One rule places a component in the variants: the Note's segments, else the Title's. A segment of
// any other text only changes the text in that variant.
TEST_F(Membership, VariantsOfAComponentComeFromItsNoteElseFromItsTitle) {
    // The "-" mark keeps a component that is absent from a variant apart from one that is present
    // with an empty value. Without it both would read as an empty text.
    struct Case {
        QString title, value, note;
        QString numbers;    // StrVarNums
        QString in00, in01; // the value the list of elements reads, or "-" when not there
    };
    // In the row whose title names 00 and 01 while its note names 01, the note wins: the component
    // is missing in 00 and reads "12 кОм" in 01. The row with a plain title and a 01 segment in
    // the value shows that a value segment never limits membership here; it is present in both and
    // only its value differs.
    const Case cases[] = {
        {"<01>Резистор</01>", "10 кОм", "", "01", "-", "10 кОм"},
        {"<01>Резистор</01>", "10 кОм", "Подбор", "01", "-", "10 кОм"},
        {"No Title<01>Резистор</01>", "10 кОм", "", "01", "-", "10 кОм"},
        {"Резистор", "10 кОм<01>12 кОм</01>", "", "", "10 кОм", "12 кОм"},
        // A title with a text outside its segments is in every variant.
        {"Резистор<01>Перемычка</01>", "10 кОм", "", "", "10 кОм", "10 кОм"},
        {"Резистор<01>Перемычка</01>", "10 кОм", "<01></01>", "01", "-", "10 кОм"},
        {"<00>Резистор</00><01>Резистор</01>", "10 кОм<01>12 кОм</01>", "<01>x</01>", "01", "-", "12 кОм"},
        {"Резистор", "", "<00>a</00><01>b</01>", "00, 01", "", ""},
        {"<00>Резистор</00>", "", "Подбор", "00", "", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " | " + c.value.toStdString() + " | " + c.note.toStdString());
        clsComponentSCH comp;
        comp.aTitle(c.title);
        comp.aValue(c.value);
        comp.aNote(c.note);
        EXPECT_EQ(comp.StrVarNums({}), c.numbers);
        // Each number is copied into a fresh vn, so a number rewritten for 00 cannot reach the
        // question about 01.
        for (const auto& [number, expected] : {std::pair{QString("00"), c.in00}, std::pair{QString("01"), c.in01}}) {
            QString vn = number;
            const bool in = comp.CompToPE({}, vn);
            // ValueVarNum gets vn as CompToPE left it, not the number first asked for, because the
            // two differ when the call redirects to another variant.
            EXPECT_EQ(in ? comp.ValueVarNum(vn) : QString("-"), expected) << number.toStdString();
            // ComponentChecked follows the numbers the component names, not its presence. A plain
            // title is present in 00 and 01 yet checked in neither, since StrVarNums gives no
            // numbers for it.
            EXPECT_EQ(comp.ComponentChecked({}, number), c.numbers.contains(number)) << number.toStdString();
        }
    }
}

// A title with a text of its own names the component by its segment where it has one.
TEST_F(Membership, ATitleWithABaseTextNamesTheComponentInEachVariant) {
    clsComponentSCH l1;
    l1.RefDes = "L1";
    l1.aTitle("Дроссель<02>Перемычка</02>");
    l1.aType1("ДМ-0,1");
    // Variant 03 has no segment in the title, so the base text "Дроссель" is used, just as for 00.
    // Only 02 swaps the word, and the untagged type follows it in each case.
    for (const auto& [number, name] : {std::pair<QString, QString>{"00", "Дроссель ДМ-0,1"},
                                       {"02", "Перемычка ДМ-0,1"},
                                       {"03", "Дроссель ДМ-0,1"}}) {
        QString vn = number;
        EXPECT_TRUE(l1.CompToSP({}, vn)) << number.toStdString();
        EXPECT_EQ(l1.NaimForListView(vn, notation), name) << number.toStdString();
    }
}

// A text the same in every variant is written once, untagged: a member variant reads it.
TEST_F(Membership, AMemberVariantReadsTheUntaggedTexts) {
    // The note does two jobs. Its segment makes 02 the only variant of the component, and its
    // words then keep the component out of the SP and VP lists there while PE still takes it. In
    // 01 it belongs to no list at all.
    clsComponentSCH c4;
    c4.aTitle("Конденсатор");
    c4.aNote("<02>Не устанавливается</02>");
    for (const auto& [number, pe, sp] :
         {std::tuple<QString, bool, bool>{"02", true, false}, {"01", false, false}, {"", false, false}}) {
        // The number is set again before each of the three calls, so that no call starts from a
        // number another one left behind.
        QString vn = number;
        EXPECT_EQ(c4.CompToPE({}, vn), pe) << number.toStdString();
        vn = number;
        EXPECT_EQ(c4.CompToSP({}, vn), sp) << number.toStdString();
        vn = number;
        EXPECT_EQ(c4.CompToVP({}, vn), sp) << number.toStdString();
    }
    EXPECT_EQ(c4.NoteVarNum("02", true), "Не устанавливается");

    clsComponentSCH r5;
    r5.aTitle("<01>Резистор</01>");
    // An empty segment still names its variant. The note therefore places the component in 01
    // without adding any words that could keep it out of a list.
    r5.aNote("<01></01>");
    r5.aType1("Р1-12");
    r5.aSType("-0,125");
    r5.aValue("10 кОм");
    r5.aToler("±5 %");
    r5.aDocum("ШКАБ.434110.002 ТУ");
    QString vn = "01";
    EXPECT_TRUE(r5.CompToPE({}, vn));
    // The type and its second part are joined without a blank, "Р1-12" and "-0,125" giving
    // "Р1-12-0,125", while the other parts are parted by blanks. Only the title has a segment with
    // text; the rest is read from untagged texts.
    EXPECT_EQ(r5.NaimForListView(vn, notation), "Резистор Р1-12-0,125 10 кОм ±5 % ШКАБ.434110.002 ТУ");
}

TEST_F(Membership, NotesAndAtSignKeepComponentsOutOfDocuments) {
    struct Case {
        QString note, stype;
        bool pe, sp, vp;
    };
    // Neither capitals nor a doubled blank hide a note that excludes a component, as the second
    // and fourth rows show. The notes close both SP and VP, whereas "@" in the second part of the
    // type closes VP alone.
    const Case cases[] = {
        {"", "", true, true, true},
        {"элемент  конструкции", "", true, false, false},
        {"Элемент печатного монтажа", "", true, false, false},
        {"НЕ УСТАНАВЛИВАЕТСЯ", "", true, false, false},
        {"", "@", true, true, false},
    };
    for (const Case& c : cases) {
        clsComponentSCH comp;
        comp.aTitle("Резистор");
        comp.aNote(c.note);
        comp.aSType(c.stype);
        QString vn;
        EXPECT_EQ(comp.CompToPE({}, vn), c.pe) << c.note.toStdString();
        EXPECT_EQ(comp.CompToSP({}, vn), c.sp) << c.note.toStdString();
        EXPECT_EQ(comp.CompToVP({}, vn), c.vp) << c.note.toStdString();
    }
}

TEST_F(Membership, SectionOfADesignation) {
    // The list passed below holds the single code "АБВГ", and it matters: "468332.001" gives "2"
    // behind that code and "5" behind "ЖЗИК". A suffix such as "-01" or "—01" does not change the
    // section of the "741234" designations, but "-1" after "АБВГ.468332.001" leads to "5". Blanks
    // count too, as "СБ " with its trailing blank gives "2" and "СБ" gives "5".
    const std::pair<QString, QString> cases[] = {
        {"", "5"},
        {"АБВГ.741234.001", "3"},
        {"АБВГ.468332.001", "2"},
        {"ЖЗИК.468332.001", "5"},
        {"АБВГ.771234.001", "2"},
        {"АБВГ.741234.001-01", "3"},
        {"АБВГ.741234.001—01", "3"},
        {"АБВГ.741234.001-001", "3"},
        {"АБВГ.741234.001-01.02", "3"},
        {"АБВГ.468332.001-1", "5"},
        // The execution number is cut at the last "-", wherever it stands.
        {"АБВ-Г.468332.001—01", "5"},
        {"ЖЗИК.468332.001-01", "5"},
        {"АБВг.468332.001", "3"},
        {"АБ5.123.456", "2"},
        {"аб5.123.456", "2"},
        {"5Б6.123.456", "2"},
        {"АБ7.123.456", "3"},
        {"АБ0.123.456", "3"},
        {"Х.123.000", "2"},
        {"Х.123.0000", "3"},
        {"Х.123.1", "3"},
        {"Х.123.12345", "5"},
        {"А1.0", "2"},
        {"1.0", "5"},
        {"А.0", "5"},
        {"ОЖО.467.093 ТУ", "5"},
        {"СБ ", "2"},
        {"ДЕ ", "3"},
        {"СБ", "5"},
        {"СБ АБВГ", "5"},
    };
    for (const auto& [oboz, sect] : cases)
        EXPECT_EQ(clsComponentSCH::SectByOboz(oboz, {"АБВГ"}), sect) << oboz.toStdString();

    // With its code listed, "ЖЗИК.468332.001" moves from "5" to "2". The entry "АБ" is enough for
    // a designation that starts with "АБВГ", while "ВГДЕ" with the same number as that one matches
    // no entry and falls to "5".
    const QStringList two{"ЖЗИК", "АБ"};
    EXPECT_EQ(clsComponentSCH::SectByOboz("ЖЗИК.468332.001", two), "2");
    EXPECT_EQ(clsComponentSCH::SectByOboz("АБВГ.741234.001", two), "3");
    EXPECT_EQ(clsComponentSCH::SectByOboz("ВГДЕ.741234.001", two), "5");

    EXPECT_EQ(clsComponentSCH::SectByOboz("ЖЗИК.468332.001", {""}), "2");

    clsComponentSCH comp;
    comp.aSType("@");
    comp.aDocum("АБВГ.741234.001");
    // The document text is used as a designation only while the second part of the type is "@".
    // Once that sign is cleared the same document leaves the component in section 5. SectSP gives
    // a number where SectByOboz gives a text.
    EXPECT_EQ(comp.SectSP("", {"АБВГ"}), 3);
    comp.aSType("");
    EXPECT_EQ(comp.SectSP("", {"АБВГ"}), 5);
}

TEST_F(Membership, FullName) {
    clsComponentSCH c;
    c.aTitle("Резистор");
    c.aType1("С2-33Н");
    c.aSType("-0,125");
    c.aValue("10 кОм");
    c.aToler("±5 %");
    c.aAddit("-А");
    c.aDocum("ОЖО.467.093 ТУ");
    // This overload of NaimForListView fills a second name through its reference argument: the
    // same text up to the document, with no blank left at the end.
    QString withoutDocum;
    EXPECT_EQ(c.NaimForListView("", withoutDocum, notation), "Резистор С2-33Н-0,125 10 кОм ±5 % -А ОЖО.467.093 ТУ");
    EXPECT_EQ(withoutDocum, "Резистор С2-33Н-0,125 10 кОм ±5 % -А");
    // Type "1" moves value and tolerance ahead of the type, so "10 кОм ±5 %" now stands before
    // "С2-33Н-0,125". The additional text and the document keep their places at the end.
    notation.typeNaimen = "1";
    EXPECT_EQ(c.PartNumber(notation), "Резистор 10 кОм ±5 % С2-33Н-0,125 -А ОЖО.467.093 ТУ");

    notation.typeNaimen = "0";
    // With conversion on, "4.7k" is written as "4,7 кОм" and "5%" as "± 5 %". The texts are set
    // again in their short form so that the change can be seen in the name.
    notation.convertValue = true;
    c.RefDes = "R1";
    c.aValue("4.7k");
    c.aToler("5%");
    EXPECT_EQ(c.PartNumber(notation), "Резистор С2-33Н-0,125 4,7 кОм ± 5 % -А ОЖО.467.093 ТУ");
    // The sort key is the full name in capitals with its blanks removed, so names that differ only
    // in spacing or letter case compare as equal.
    EXPECT_EQ(c.NaimForSortByVarNumb("", notation), "РЕЗИСТОРС2-33Н-0,1254,7КОМ±5%-АОЖО.467.093ТУ");
}

// The additional text is parted from a name without a value when it begins with a word, and
// joins the type when it begins with "-".
TEST_F(Membership, AdditionalTextAfterANameWithoutValue) {
    struct Case {
        QString type1, value, addit, name;
        bool spaceBeforeAddit;
    };
    // The flag decides only when there is a value: "10 кОм" and "-А" are parted or joined as it
    // says. In the rows without a value it has no effect, since "с замком" gets its blank with the
    // flag off and "-Н50" gets none with it on.
    const Case cases[] = {
        {"IDC-10MS", "", "с замком", "Розетка IDC-10MS с замком", true},
        {"IDC-10MS", "", "с замком", "Розетка IDC-10MS с замком", false},
        {"К10-17б", "", "-Н50", "Розетка К10-17б-Н50", true},
        {"С2-33Н", "10 кОм", "-А", "Розетка С2-33Н 10 кОм -А", true},
        {"С2-33Н", "10 кОм", "-А", "Розетка С2-33Н 10 кОм-А", false},
    };
    for (const Case& c : cases) {
        notation.spaceBeforeAddit = c.spaceBeforeAddit;
        clsComponentSCH comp;
        comp.aTitle("Розетка");
        comp.aType1(c.type1);
        comp.aValue(c.value);
        comp.aAddit(c.addit);
        EXPECT_EQ(comp.PartNumber(notation), c.name) << c.addit.toStdString() << " " << c.spaceBeforeAddit;
    }
}

// A member of a functional group is fitted where its group is, unless it names variants of its own.
// Its groups are found in the list given.
TEST_F(Membership, AMemberFollowsItsGroup) {
    // The groups text holds the position of the enclosing group in the design list, and "-1"
    // stands for no group. The order of the entries below is therefore part of the test data.
    const auto make = [](const QString& title, const QString& note, const QString& groups, bool group) {
        auto c = std::make_shared<clsComponentSCH>();
        c->aTitle(title);
        c->aNote(note);
        c->FuncGroupsIndexes = groups;
        c->ThisFuncGroup = group;
        return c;
    };
    // Entries 0 and 3 are groups. Entries 1, 2 and 3 lie in group 0, which is fitted in 02 only,
    // and entry 4 lies in group 3. The vector is const but its pointers lead to records that can
    // still be edited, which the last steps rely on.
    const std::vector<std::shared_ptr<clsComponentSCH>> design = {
        make("<02>Фильтр</02>", "<02></02>", "-1", true), make("Резистор", "", "0", false),
        make("Конденсатор", "<01></01><02></02>", "0", false), make("Плата", "", "0", true),
        make("Дроссель", "", "3", false)};
    // Returns the variants among 01 and 02 that take the component, joined by a comma, so that one
    // text compares both answers.
    const auto fitted = [&](const clsComponentSCH& c) {
        QStringList in;
        for (const char* number : {"01", "02"}) {
            QString vn = number;
            if (c.CompToPE(design, vn)) in << number;
        }
        return in.join(',');
    };
    EXPECT_EQ(fitted(*design[1]), "02");
    EXPECT_EQ(design[1]->StrVarNums(design), "02");
    // The capacitor names both 01 and 02, yet it is fitted in 02 alone: its own variants do not
    // carry it into one that its group is missing from.
    EXPECT_EQ(fitted(*design[2]), "02");
    // Group 3 lies in group 0 itself, so its member follows group 0 too.
    design[3]->FuncGroupsIndexes = "0";
    // The search climbs from entry 4 to group 3 and on to group 0, whose note names 02. Stopping
    // at the nearest group would give both variants, because group 3 has no segments itself.
    EXPECT_EQ(fitted(*design[4]), "02");
    // Cutting the link from group 3 to group 0 removes the only limit, so the member is fitted in
    // both variants again.
    design[3]->FuncGroupsIndexes = "-1";
    EXPECT_EQ(fitted(*design[4]), "01,02");
}

TEST_F(Membership, FullNameWithAtSignAndPlaceholders) {
    clsComponentSCH c;
    c.aTitle("Конденсатор");
    c.aType1("X");
    c.aSType("К73-17@");
    c.aValue("0,1 мкФ");
    // An "@" at the end of the second part makes that part stand for the whole type: "X"
    // disappears, the sign is not printed and the value is left out. The next check shows that
    // leaveValueAtDog brings back only the value.
    EXPECT_EQ(c.PartNumber(notation), "Конденсатор К73-17");
    notation.leaveValueAtDog = true;
    EXPECT_EQ(c.PartNumber(notation), "Конденсатор К73-17 0,1 мкФ");

    clsComponentSCH v;
    v.aNote("<00>x</00><01>y</01>");
    v.aTitle("<00>A</00><01>B</01>");
    v.aValue("<00>1</00><01>2</01>");
    // PartNumber is given no variant and the title has text only inside its segments, so a
    // placeholder takes the place of the name. Asking for 01 reads the segments and gives "B 2".
    EXPECT_EQ(v.PartNumber(notation), "<НАЗВАНИЕ>");
    EXPECT_EQ(v.NaimForListView("01", notation), "B 2");
    // "No Title" inside a segment also counts as no title, so the name for 00 consists of the
    // value alone.
    v.aTitle("No title<00>No Title</00>");
    EXPECT_EQ(v.NaimForListView("00", notation), "1");
}

TEST_F(Membership, ValueSortKey) {
    // A key starts with a digit for the kind of unit, 1 for "пФ", 2 for "МГц" and 3 for "кОм", and
    // then holds numbers padded with zeros so that text order is numeric order. "10 кОм" ends in
    // 10000 and "4,7 кОм" in 4700, so the smaller one sorts first. A tolerance adds a further
    // number, the same for "±5 %" and "5%". Without a blank before the unit, as in "10кОм", no key
    // is made.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"10 кОм", "3_000000000010000"},
        {"4,7 кОм ±5 %", "3_000000000004700000000000000000000005000"},
        {"4,7 кОм 5%", "3_000000000004700000000000000000000005000"},
        {"100 пФ", "1_000000000100000"},
        {"1 кОм 2 кОм", "3_000000000001000000000000002000"},
        {"10кОм", ""},
        {"Ф 10", ""},
        {"16 МГц", "2_000000000016000"},
        // A value that begins with its unit has no number, and no error box.
        {" кОм 5", "3_000000000000000"},
    };
    // The recorder has to exist before the first call, because the check after the loop reads the
    // boxes it collected meanwhile.
    vb::MsgBoxRecorder boxes;
    clsComponentSCH c;
    for (const auto& [value, key] : cases)
        EXPECT_EQ(c.ValueTolerSort(value), key) << value.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Membership, AlternativeValuesOfAnAdjustableComponent) {
    struct Case {
        QString refdes, note, value;
        QStringList expected;
    };
    // The result starts with an empty choice, followed by the alternatives other than the present
    // value. "12кОм" equals "12 кОм" in that comparison, so blanks do not matter. In "12 кОм =
    // 1,8,2 кОм" the comma after the count 1 separates and the next one is a decimal comma, giving
    // "12 кОм = 1" and "8,2 кОм". Without "*" on the designator nothing is offered.
    const Case cases[] = {
        {"R5*", "10 кОм, 12 кОм, 15 кОм", "12 кОм", {"", "10 кОм", "15 кОм"}},
        {"R5*", "1,5 кОм, 2,2 кОм", "", {"", "1,5 кОм", "2,2 кОм"}},
        {"R5*", "10, 12", "", {"", "10, 12"}},
        {"R5*", "10  кОм,  12 кОм", "12кОм", {"", "10 кОм"}},
        {"R5", "10 кОм, 12 кОм", "", {""}},
        {"R5*", "", "", {""}},
        // Words of the note are no values; a lead-in ending in ":" comes before the values.
        {"R6*", "Подбирают при регулировании", "1 кОм", {""}},
        {"R6*", "Подбирают при регулировании, 12к", "1 кОм", {"", "12к"}},
        {"R6*", "Подбирают при регулировании: 10 кОм, 1,5 кОм, 1 кОм", "1 кОм", {"", "10 кОм", "1,5 кОм"}},
        {"R6*", "12 кОм, см. примечание", "1 кОм", {"", "12 кОм"}},
        // A comma after a count separates the next value, also when the value has a decimal comma.
        {"R1*", "8,2 кОм=2, 10 кОм, 12 кОм=1", "", {"", "8,2 кОм=2", "10 кОм", "12 кОм=1"}},
        {"R3*", "12 кОм=1, 8,2 кОм=2", "", {"", "12 кОм=1", "8,2 кОм=2"}},
        {"R3*", "12 кОм = 1,8,2 кОм", "", {"", "12 кОм = 1", "8,2 кОм"}},
        // ";" separates alternatives as a comma after a count does.
        {"R4*", "91 Ом=1;110 Ом=1", "100 Ом", {"", "91 Ом=1", "110 Ом=1"}},
        {"R4*", "1,5 кОм; 2,2 кОм", "", {"", "1,5 кОм", "2,2 кОм"}},
    };
    for (const Case& c : cases) {
        clsComponentSCH comp;
        comp.RefDes = c.refdes;
        comp.aNote(c.note);
        comp.aValue(c.value);
        EXPECT_EQ(comp.ForAdjustment(""), c.expected) << c.note.toStdString();
    }
    clsComponentSCH typed;
    typed.RefDes = "R5*";
    typed.aNote("10 кОм, 12 кОм");
    // The note and designator would offer alternatives, as in the first row of the table, but a
    // filled aType suppresses them and leaves just the empty choice.
    typed.aType("Резистор 10 кОм, 12 кОм");
    EXPECT_EQ(typed.ForAdjustment(""), QStringList{""});
}

TEST_F(Membership, NoVariantChecksOnlyATextThatIsExactlyAtSign) {
    clsComponentSCH c;
    c.aTitle("T");
    EXPECT_FALSE(c.ComponentChecked({}, ""));
    // The title alone is not enough when no variant is named; setting the second part of the type
    // to "@" is what turns the answer to true.
    c.aSType("@");
    EXPECT_TRUE(c.ComponentChecked({}, ""));
}
