// KiCad's own marks as designers write them: a part not fitted by a field "DNP" or by its value,
// text variables in fields and in title blocks, a sheet that is a functional group only under a
// device's designator, two symbols under one reference, units that differ in the footprint alone.
#include "import/KiCadTestSupport.h"

#include "model/FixedNotes.h"
#include "model/clsAttDoc.h"

namespace {

using namespace kicad;

const QString Root = QStringLiteral("10000000-0000-0000-0000-000000000001");
const QString RootPath = u'/' + Root;
const QString Rp = QStringLiteral("20000000-0000-0000-0000-000000000001");
const QString A1 = QStringLiteral("20000000-0000-0000-0000-000000000002");

// The sheet's header with a title block of a title, a company and a second comment.
QString titled(const QString& uuid, const QString& title, const QString& company) {
    return header(20231120, uuid, QStringLiteral("\"A3\""), title)
        .replace(QStringLiteral("(title_block (title %1))").arg(quoted(title)),
                 QStringLiteral("(title_block (title %1) (company %2) (comment 2 \"Исп. 2\"))")
                     .arg(quoted(title), quoted(company)));
}

class KiCadMarks : public LoadTest {
protected:
    // A project whose root sheet's title is the project's variable TITLE; parts marked by a field
    // "DNP" in every form and by the value "DNP"; C12 on the root and again on the sheet "RP2040";
    // DA1's two units written with two footprints; the sheet "A1".
    QString write() {
        writeFile("marks.kicad_pro", QByteArray(R"({"text_variables": {"TITLE": "Модуль управления"}})"));
        QString root = titled(Root, QStringLiteral("${TITLE}"), QStringLiteral("ООО «Зельт»"));
        const QList<std::pair<const char*, const char*>> dnpFields{{"R1", "DNP"}, {"R2", "1"},  {"R3", "yes"},
                                                                   {"R4", ""},    {"R5", "0"},  {"R6", "no"},
                                                                   {"R7", "НЕТ"}, {"R10", "~"}, {"R11", " Yes "}};
        for (int i = 0; i < dnpFields.size(); ++i) {
            const auto& [ref, text] = dnpFields[i];
            root += symbol("own:R", 1, 20 + 20 * i, 30, ref, {{"Value", "1 кОм"}, {"Title", "Резистор"}, {"DNP", text}},
                           {{RootPath, ref, "1"}});
        }
        root += symbol("own:R", 1, 20, 60, "R8", {{"Value", "DNP"}, {"Title", "Резистор"}}, {{RootPath, "R8", "1"}});
        root += symbol("own:R", 1, 40, 60, "R9", {{"Value", "dnp"}, {"Title", "Резистор"}}, {{RootPath, "R9", "1"}});
        root += symbol("own:R", 1, 60, 60, "C1",
                       {{"Value", "10 мкФ"},
                        {"Title", "Конденсатор"},
                        {"Docum", "${COMPANY}"},
                        {"Addit", "${COMMENT2}"},
                        {"Note", "${NOPE}"}},
                       {{RootPath, "C1", "1"}});
        root += symbol("own:R", 1, 80, 60, "C12", {{"Value", "0,1 мкФ"}, {"Title", "Конденсатор"}},
                       {{RootPath, "C12", "1"}});
        for (const int unit : {1, 2})
            root += symbol("own:U2", unit, 100 + 20 * unit, 60, "DA1",
                           {{"Title", "Микросхема"},
                            {"Type1", "К140УД20"},
                            {"Footprint", unit == 1 ? "Package_SO:SOIC-8" : "Package_DIP:DIP-8"}},
                           {{RootPath, "DA1", QString::number(unit)}});
        root += sheet("RP2040", "rp.kicad_sch", Rp, 60, 150, RootPath, "2");
        root += sheet("A1", "a1.kicad_sch", A1, 160, 150, RootPath, "3", {{"Title", "Канал"}});
        writeFile("marks.kicad_sch", root + footer());

        QString rp = titled("30000000-0000-0000-0000-000000000001", "Процессор", "АО «Процессор»");
        rp += symbol("own:U2", 1, 60, 60, "DD1", {{"Title", "Микросхема"}, {"Docum", "${COMPANY}"}},
                     {{RootPath + u'/' + Rp, "DD1", "1"}});
        rp += symbol("own:R", 1, 90, 60, "C12", {{"Value", "0,1 мкФ"}, {"Title", "Конденсатор"}},
                     {{RootPath + u'/' + Rp, "C12", "1"}});
        writeFile("rp.kicad_sch", rp + ")\n");
        writeFile("a1.kicad_sch",
                  header(20231120, "30000000-0000-0000-0000-000000000002") +
                      symbol("own:R", 1, 60, 60, "R20", {{"Title", "Резистор"}}, {{RootPath + u'/' + A1, "R20", "1"}}) +
                      ")\n");
        return folder.path("marks.kicad_pro");
    }

    QString boxesOf(int icon) const {
        QStringList texts;
        for (const auto& box : boxes.shown)
            if ((box.buttons & 0x70) == icon) texts << box.prompt;
        return texts.join('\n');
    }
};

// Each part the design marks not fitted is noted so and bought by no list; every other form of the
// field keeps it fitted.
TEST_F(KiCadMarks, DnpFieldsAndValuesMarkPartsNotFitted) {
    load(write());
    struct Case {
        const char* ref;
        bool fitted;
    };
    const Case cases[] = {{"R1", false}, {"R2", false}, {"R3", false}, {"R11", false}, {"R8", false},
                          {"R9", false}, {"R4", true},  {"R5", true},  {"R6", true},   {"R7", true},
                          {"R10", true}, {"C1", true},  {"DD1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        const auto part = comp(c.ref);
        ASSERT_TRUE(part) << boxText().toStdString();
        EXPECT_EQ(part->aNote() == FixedNotes::kNotMounted, !c.fitted) << part->aNote().toStdString();
        EXPECT_EQ(Common::IsRealComponent(part->aTitle(), part->aNote()), c.fitted) << "bought only when fitted";
    }
    EXPECT_EQ(comp("R8")->aValue(), "DNP") << "the value stays as the design writes it";
}

// Text variables read as KiCad reads them: the title block's own text from the project, a field's
// from the title block of its own sheet first; one nobody defines is printed as written and named.
TEST_F(KiCadMarks, TextVariablesInFieldsAndTitleBlocks) {
    load(write());
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Модуль управления");
    ASSERT_TRUE(comp("C1") && comp("DD1")) << boxText().toStdString();
    EXPECT_EQ(comp("C1")->aDocum(), "ООО «Зельт»");
    EXPECT_EQ(comp("C1")->aAddit(), "Исп. 2");
    EXPECT_EQ(comp("C1")->aNote(), "${NOPE}");
    EXPECT_EQ(comp("DD1")->aDocum(), "АО «Процессор»") << "its own sheet's title block";
    const QString errors = boxesOf(vb::vbExclamation);
    EXPECT_TRUE(errors.contains("печатаются как записаны: ${NOPE}")) << errors.toStdString();
    for (const char* known : {"${TITLE}", "${COMPANY}", "${COMMENT2}"})
        EXPECT_FALSE(errors.contains(known)) << known;
}

// A sheet named like a chip is plain hierarchy; a designator several symbols carry is named with
// their sheets; units that differ in the footprint alone are one part, told.
TEST_F(KiCadMarks, SheetsDuplicatesAndFootprints) {
    load(write());
    EXPECT_EQ(refDes(), QStringList({"A1", "C1", "C12", "C12", "DA1", "DD1", "R1", "R10", "R11", "R2", "R20", "R3",
                                     "R4", "R5", "R6", "R7", "R8", "R9"}));
    EXPECT_EQ(all.last(), "Всего 18");
    EXPECT_TRUE(comp("DD1")->ParentRefDes().isEmpty());
    EXPECT_TRUE(comp("DD1")->FuncGroupNumber().isEmpty());
    EXPECT_TRUE(comp("A1")->ThisFuncGroup);
    EXPECT_EQ(comp("R20")->ParentRefDes(), "A1");
    EXPECT_EQ(comp("DA1")->Zones, "3B1,3B1");
    EXPECT_EQ(WorkWithKC::oDesign.componentUnits.value(comp("DA1")->Index).size(), 2);
    const QString errors = boxesOf(vb::vbExclamation);
    EXPECT_TRUE(errors.contains("Позиционные обозначения повторяются у разных компонентов: C12 (листы "
                                "marks.kicad_sch, rp.kicad_sch)"))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains("DA1")) << errors.toStdString();
    const QString told = boxesOf(vb::vbInformation);
    EXPECT_TRUE(told.contains("различаются только посадочным местом, каждый компонент загружен один раз: DA1 "
                              "(Package_SO:SOIC-8; Package_DIP:DIP-8)"))
        << told.toStdString();
}

// Only a device's designator makes a sheet a functional group; any other name, a designator of
// another kind included, only adds the sheet's parts.
TEST_F(KiCadMarks, OnlyADevicesDesignatorMakesASheetAGroup) {
    const struct {
        const char* name;
        bool group;
    } cases[] = {{"A1", true}, {"A12", true}, {"RP2040", false}, {"DA1", false}, {"Power", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("g.kicad_sch",
                  header(20231120, Root) + sheet(c.name, "gs.kicad_sch", A1, 60, 60, RootPath, "2") + footer());
        writeFile("gs.kicad_sch",
                  header(20231120, "30000000-0000-0000-0000-000000000002") +
                      symbol("own:R", 1, 60, 60, "R50", {{"Title", "Резистор"}}, {{RootPath + u'/' + A1, "R50", "1"}}) +
                      ")\n");
        boxes.shown.clear();
        load(folder.path("g.kicad_sch"));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
        ASSERT_TRUE(comp("R50"));
        EXPECT_EQ(comp("R50")->ParentRefDes(), c.group ? QString::fromLatin1(c.name) : QString());
        EXPECT_EQ(bool(comp(c.name)), c.group);
    }
}

} // namespace
