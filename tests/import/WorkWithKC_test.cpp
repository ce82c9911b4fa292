// KiCad designs of our own, written from the published format: what becomes a component and what
// does not, the data of each placement, functional groups and channels, the document attributes,
// zones, every version read and the files that cannot be.
#include "import/KiCadTestSupport.h"

#include "import/LoadAccount.h"
#include "model/FixedNotes.h"
#include "model/clsAttDoc.h"

namespace {

using namespace kicad;

const QString Root = QStringLiteral("10000000-0000-0000-0000-000000000001");
const QString RootPath = u'/' + Root;

// A root sheet with every kind of symbol, a plain sheet placed twice and a channel sheet placed
// twice under designators; `version` on every file.
class OwnDesign : public LoadTest {
protected:
    QString write(int version, const QString& sub = {}) {
        writeFile("own.kicad_pro", QStringLiteral(R"({
  "meta": {"filename": "own.kicad_pro", "version": 1},
  "text_variables": {
    "OBOZ": "ЖКЛИ.468383.017 ПЭ3",
    "PRODS1": "<01>ЖКЛИ.468383.017</01>",
    "PRODS2": "<02>ЖКЛИ.468383.017-01</02>",
    "NOTES0": "* Подбирают при регулировании.",
    "DESI": ""
  }
}
)"));
        QString root = header(version, Root, QStringLiteral("\"A3\""), QStringLiteral("Блок питания"));
        root += symbol(
            "own:R", 1, 35, 35, "R1",
            {{"Value", "10 кОм"}, {"Title", "Резистор"}, {"Type1", "С2-33Н-0,25"}, {"Note", "<01>Подбирают</01>"}},
            {{RootPath, "R1", "1"}});
        root += symbol("own:R", 1, 85, 35, "R2", {{"Value", "1 кОм"}, {"Title", "Резистор"}}, {{RootPath, "R2", "1"}},
                       "(in_bom yes) (dnp yes)");
        // The field says "R?": the placement's data gives the reference.
        root += symbol("own:R", 1, 135, 85, "R?", {{"Value", "~"}, {"Title", "Резистор"}}, {{RootPath, "R3", "1"}});
        root += symbol("own:PWR", 1, 35, 135, "#PWR01", {{"Value", "+5V"}}, {{RootPath, "#PWR01", "1"}});
        root += symbol("own:TP", 1, 85, 135, "TP1", {{"Title", "Точка"}}, {{RootPath, "TP1", "1"}});
        root += symbol("own:R", 1, 135, 135, "R4", {{"Title", "Резистор"}}, {{RootPath, "R4", "1"}}, "(in_bom no)");
        root += symbol("own:U2", 1, 185, 35, "DA1", {{"Title", "Микросхема"}, {"Type1", "К140УД20"}},
                       {{RootPath, "DA1", "1"}});
        root += sheet("Sub", "sub.kicad_sch", "20000000-0000-0000-0000-000000000001", 35, 185, RootPath, "2");
        root += sheet("Sub2", "sub.kicad_sch", "20000000-0000-0000-0000-000000000002", 85, 185, RootPath, "3");
        root += sheet("A1", "chan.kicad_sch", "30000000-0000-0000-0000-000000000001", 285, 135, RootPath, "4",
                      {{"Title", "Канал"}, {"Docum", "ЖКЛИ.468383.018"}});
        root += sheet("A2", "chan.kicad_sch", "30000000-0000-0000-0000-000000000002", 335, 135, RootPath, "5",
                      {{"Title", "Канал"}, {"Docum", "ЖКЛИ.468383.018"}});
        writeFile("own.kicad_sch", root + footer());

        const QString s1 = RootPath + "/20000000-0000-0000-0000-000000000001";
        const QString s2 = RootPath + "/20000000-0000-0000-0000-000000000002";
        QString subText = header(version, "40000000-0000-0000-0000-000000000001");
        subText += symbol("own:R", 1, 60, 60, "C1", {{"Value", "0,1 мкФ"}, {"Title", "Конденсатор"}},
                          {{s1, "C1", "1"}, {s2, "C2", "1"}});
        subText += symbol("own:U2", 2, 160, 60, "DA1",
                          {{"Title", "Микросхема"}, {"Type1", sub.isEmpty() ? QStringLiteral("К140УД20") : sub}},
                          {{s1, "DA1", "2"}, {s2, "DA2", "1"}});
        writeFile("sub.kicad_sch", subText + ")\n");

        QString chan = header(version, "50000000-0000-0000-0000-000000000001");
        chan += symbol("own:R", 1, 60, 60, "R20", {{"Value", "100 Ом"}, {"Title", "Резистор"}},
                       {{RootPath + "/30000000-0000-0000-0000-000000000001", "R20", "1"},
                        {RootPath + "/30000000-0000-0000-0000-000000000002", "R20", "1"}});
        writeFile("chan.kicad_sch", chan + ")\n");
        return folder.path("own.kicad_pro");
    }
};

TEST_F(OwnDesign, EveryVersionReadsTheSameComponents) {
    for (const int version : {20230121, 20231120, 20250114}) {
        SCOPED_TRACE(version);
        boxes.shown.clear();
        load(write(version));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
        // Out: the power symbol, the test point kept out of lists, the symbol kept out of lists.
        EXPECT_EQ(refDes(), QStringList({"A1", "C1", "C2", "DA1", "DA2", "R1", "R2", "R20", "R3"}));
        EXPECT_EQ(all.last(), "Всего 9");
    }
}

// What the lists leave out by a mark of the design is in the load's account, unsaid; a symbol
// without a reference is named, whatever the designator mode.
TEST_F(OwnDesign, ItemsLeftOutAreInTheLoadsAccount) {
    for (const bool eskd : {true, false}) {
        SCOPED_TRACE(eskd ? "ESKD designators" : "any designators");
        Start::bRefDesByGOST = eskd;
        write(20231120);
        QString root = QString::fromUtf8(folder.bytes("own.kicad_sch"));
        root.replace("  (sheet_instances",
                     symbol("own:R", 1, 235, 35, "", {{"Title", "Резистор"}}) + "  (sheet_instances");
        writeFile("own.kicad_sch", root);
        noted = {};
        load(folder.path("own.kicad_pro"));
        const LoadAccount::Account account = LoadAccount::Close(noted, Common::arrComponents, "Title");
        QStringList excluded, named;
        for (const LoadAccount::Item& item : account.items)
            (item.outcome == LoadAccount::Outcome::Excluded ? excluded : named) << item.what + " " + item.detail;
        excluded.sort();
        EXPECT_EQ(excluded, QStringList({"#PWR01 символ питания", "R4 не входит в списки (in_bom no)",
                                         "TP1 не входит в списки (in_bom no)"}));
        EXPECT_EQ(named, QStringList({" own:R"}));
        EXPECT_TRUE(account.Text().contains("лист own.kicad_sch: (без обозначения: own:R)"))
            << account.Text().toStdString();
    }
}

TEST_F(OwnDesign, ComponentsTakeTheirPlacementsDataAndFields) {
    load(write(20231120));
    ASSERT_TRUE(comp("R1") && comp("R2") && comp("R3") && comp("DA1") && comp("C2")) << boxText().toStdString();
    const clsComponentSCH& r1 = *comp("R1");
    EXPECT_EQ(r1.aTitle(), "Резистор");
    EXPECT_EQ(r1.aType(), "R") << "the library symbol's name";
    EXPECT_EQ(r1.aType1(), "С2-33Н-0,25");
    EXPECT_EQ(r1.aValue(), "10 кОм");
    EXPECT_EQ(r1.aNote(), "<01>Подбирают</01>");
    EXPECT_EQ(r1.arrVarNums(Common::arrComponents), QStringList({"01"}));
    // Not to be fitted: noted as a not-fitted component is everywhere.
    EXPECT_EQ(comp("R2")->aNote(), FixedNotes::kNotMounted);
    EXPECT_EQ(comp("R3")->aValue(), "") << "KiCad's mark of an empty field";
    // The units of DA1 on the root and on the first placement of the sheet are one component; the
    // second placement's unit is DA2 by its own data.
    EXPECT_EQ(comp("DA1")->Zones, "4A1,4B2");
    EXPECT_EQ(comp("DA1")->SheetsNumbers, "1,2");
    EXPECT_EQ(comp("DA2")->SheetsNumbers, "3");
    EXPECT_EQ(comp("C2")->aTitle(), "Конденсатор");
    EXPECT_TRUE(comp("C2")->ParentRefDes().isEmpty());
}

TEST_F(OwnDesign, SheetsUnderDesignatorsAreChannelsOfOneGroup) {
    load(write(20231120));
    const auto a1 = comp("A1");
    ASSERT_TRUE(a1 && comp("R20")) << boxText().toStdString();
    EXPECT_TRUE(a1->ThisFuncGroup);
    EXPECT_EQ(a1->StringRefDes, "A1,A2");
    EXPECT_EQ(a1->aTitle(), "Канал");
    EXPECT_EQ(a1->aDocum(), "ЖКЛИ.468383.018");
    EXPECT_EQ(a1->aType(), "chan");
    EXPECT_EQ(a1->FuncGroupNumber(), "1");
    const auto r20 = comp("R20");
    EXPECT_EQ(r20->ParentRefDes(), "A1");
    EXPECT_EQ(r20->ParentIndex, a1->Index);
    EXPECT_EQ(r20->FuncGroupNumber(), "1");
    EXPECT_EQ(r20->SheetsNumbers, "4");
    int r20s = 0;
    for (const auto& c : comps())
        r20s += c->RefDes == "R20" ? 1 : 0;
    EXPECT_EQ(r20s, 1) << "a channel's members are read once";
}

TEST_F(OwnDesign, TextVariablesAreTheDocumentAttributes) {
    load(write(20231120));
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "ЖКЛИ.468383.017 ПЭ3");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Блок питания") << "the root sheet's title";
    EXPECT_EQ(prods, "<01>ЖКЛИ.468383.017</01><02>ЖКЛИ.468383.017-01</02>");
    EXPECT_EQ(notes, QStringList({"* Подбирают при регулировании."}));
    for (const auto& row : WorkWithKC::DocAttrNames())
        EXPECT_NE(row[0], "DESI") << "an empty attribute leaves the loaded table";
}

TEST_F(OwnDesign, UnitsWhoseFieldsDisagreeAreKeptApartAndNamed) {
    load(write(20231120, QStringLiteral("К140УД7")));
    int da1 = 0;
    for (const auto& c : comps())
        da1 += c->RefDes == "DA1" ? 1 : 0;
    EXPECT_EQ(da1, 2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxText().contains("различаются") && boxText().contains("DA1")) << boxText().toStdString();
}

// Two units of one reference on one sheet: one component when they are two units of the part with
// the same fields; kept apart and named when their fields disagree; when the same unit stands twice
// they are two symbols of one designator, printed once and named.
TEST_F(OwnDesign, UnitsOnOneSheetJoinOnlyWhenTheyAreDifferentUnitsThatAgree) {
    struct Case {
        const char* name;
        int secondUnit;
        const char* secondType;
        int components;
        const char* told;
    };
    const Case cases[] = {
        {"two units that agree", 2, "К140УД20", 1, nullptr},
        {"fields that disagree", 2, "К140УД7", 2, "различаются параметрами, компоненты загружены раздельно: DA5"},
        {"the same unit twice", 1, "К140УД20", 2, "повторяются у разных компонентов: DA5"},
        {"the same unit twice with other fields", 1, "К140УД7", 2, "повторяются у разных компонентов: DA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString root = header(20231120, Root);
        root += symbol("own:U2", 1, 35, 35, "DA5", {{"Title", "Микросхема"}, {"Type1", "К140УД20"}},
                       {{RootPath, "DA5", "1"}}, {}, "u-first");
        root += symbol("own:U2", c.secondUnit, 85, 35, "DA5",
                       {{"Title", "Микросхема"}, {"Type1", QString::fromUtf8(c.secondType)}},
                       {{RootPath, "DA5", QString::number(c.secondUnit)}}, {}, "u-second");
        boxes.shown.clear();
        load(writeFile("units.kicad_sch", root + footer()));
        EXPECT_EQ(int(comps().size()), c.components);
        if (!c.told) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
            ASSERT_TRUE(comp("DA5"));
            EXPECT_EQ(comp("DA5")->Zones, "1A1,2A1");
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1) << boxText().toStdString();
        EXPECT_TRUE(boxText().contains(QString::fromUtf8(c.told))) << boxText().toStdString();
    }
}

// A designator used on a sheet and again inside a group that sheet places names two components, one
// in each place, whichever of them the designator order builds first.
TEST_F(OwnDesign, ADesignatorOnASheetAndInsideItsGroupIsTwoComponents) {
    const QString groupPath = RootPath + "/30000000-0000-0000-0000-000000000009";
    for (const char* reference : {"R1", "R5", "C3"}) {
        SCOPED_TRACE(reference);
        QString root = header(20231120, Root);
        root += symbol("own:R", 1, 35, 35, reference, {{"Value", "1 кОм"}, {"Title", "Резистор"}},
                       {{RootPath, reference, "1"}});
        root += sheet("A3", "group.kicad_sch", "30000000-0000-0000-0000-000000000009", 135, 35, RootPath, "2",
                      {{"Title", "Канал"}});
        writeFile("top.kicad_sch", root + footer());
        QString group = header(20231120, "50000000-0000-0000-0000-000000000009");
        group += symbol("own:R", 1, 60, 60, reference, {{"Value", "2 кОм"}, {"Title", "Резистор"}},
                        {{groupPath, reference, "1"}});
        writeFile("group.kicad_sch", group + ")\n");
        boxes.shown.clear();
        load(folder.path("top.kicad_sch"));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
        QStringList placed;
        for (const auto& c : comps())
            if (c->RefDes == reference) placed << c->ParentRefDes() + u':' + c->aValue();
        placed.sort();
        EXPECT_EQ(placed, QStringList({":1 кОм", "A3:2 кОм"}));
    }
}

// Not fitted means not fitted: a symbol marked so prints the not-installed note whatever note it
// carries, and that note is named in the load's box; a sheet's marks hold for every sheet below it
// and for the group row of a sheet placed under a designator.
TEST_F(OwnDesign, NotFittedSymbolsAndSheetMarks) {
    const QString opt = QStringLiteral("60000000-0000-0000-0000-000000000001");
    const QString blk = QStringLiteral("60000000-0000-0000-0000-000000000002");
    const QString inner = QStringLiteral("60000000-0000-0000-0000-000000000003");
    QString root = header(20250114, Root);
    root += symbol("own:R", 1, 35, 35, "R7",
                   {{"Value", "10 кОм"}, {"Title", "Резистор"}, {"Note", "Подбирают при регулировании"}},
                   {{RootPath, "R7", "1"}}, "(dnp yes)");
    root += QString(sheet("Opt", "opt.kicad_sch", opt, 60, 100, RootPath, "2"))
                .replace("(size 20 10)", "(size 20 10) (in_bom no)");
    root += QString(sheet("A3", "blk.kicad_sch", blk, 120, 100, RootPath, "3", {{"Title", "Блок"}}))
                .replace("(size 20 10)", "(size 20 10) (dnp yes)");
    writeFile("marks.kicad_sch", root + footer());
    writeFile("opt.kicad_sch",
              header(20250114, "61000000-0000-0000-0000-000000000001") +
                  symbol("own:R", 1, 60, 60, "R30", {{"Title", "Резистор"}}, {{RootPath + u'/' + opt, "R30", "1"}}) +
                  ")\n");
    writeFile("blk.kicad_sch", header(20250114, "61000000-0000-0000-0000-000000000002") +
                                   symbol("own:R", 1, 60, 60, "R31", {{"Title", "Резистор"}, {"Note", "Проверить"}},
                                          {{RootPath + u'/' + blk, "R31", "1"}}) +
                                   sheet("Inner", "inner.kicad_sch", inner, 90, 90, RootPath + u'/' + blk, "4") +
                                   ")\n");
    writeFile("inner.kicad_sch", header(20250114, "61000000-0000-0000-0000-000000000003") +
                                     symbol("own:R", 1, 60, 60, "R32", {{"Title", "Резистор"}},
                                            {{RootPath + u'/' + blk + u'/' + inner, "R32", "1"}}) +
                                     ")\n");
    noted = {};
    load(folder.path("marks.kicad_sch"));
    EXPECT_EQ(refDes(), QStringList({"A3", "R31", "R32", "R7"})) << "the sheet out of the lists is in no document";
    for (const char* ref : {"A3", "R31", "R32", "R7"}) {
        ASSERT_TRUE(comp(ref)) << ref;
        EXPECT_EQ(comp(ref)->aNote(), FixedNotes::kNotMounted) << ref;
    }
    EXPECT_TRUE(comp("A3")->ThisFuncGroup);
    EXPECT_TRUE(std::any_of(noted.items.cbegin(), noted.items.cend(), [](const LoadAccount::Item& item) {
        return item.outcome == LoadAccount::Outcome::Excluded && item.what == "R30";
    })) << "the sheet's mark is the account's";
    EXPECT_TRUE(boxText().contains("R7 (Подбирают при регулировании)")) << boxText().toStdString();
    EXPECT_TRUE(boxText().contains("R31 (Проверить)")) << boxText().toStdString();
}

// Fields show their text variables resolved as KiCad shows them: the symbol's own fields, the
// sheets' fields, then the project's variables; an unresolved one is named and printed as written.
// A field the user did not edit keeps its variable in the file on write-back.
TEST_F(OwnDesign, TextVariablesInFieldsAreResolved) {
    const QString sub = QStringLiteral("70000000-0000-0000-0000-000000000001");
    writeFile("vars.kicad_pro", QByteArray(R"({"text_variables": {"CVAL": "100 нФ", "SERIES": "К10-17в"}})"));
    QString root = header(20231120, Root);
    root += sheet("Sub", "vars_sub.kicad_sch", sub, 60, 100, RootPath, "2", {{"CDOC", "ОЖ0.460.107 ТУ"}});
    writeFile("vars.kicad_sch", root + footer());
    writeFile("vars_sub.kicad_sch", header(20231120, "71000000-0000-0000-0000-000000000001") +
                                        symbol("own:R", 1, 60, 60, "C5",
                                               {{"Value", "${CVAL}"},
                                                {"Title", "Конденсатор"},
                                                {"Type1", "${SERIES}"},
                                                {"Docum", "${CDOC}"},
                                                {"Addit", "${REFERENCE}/${Value}"},
                                                {"Note", "${NOPE}"}},
                                               {{RootPath + u'/' + sub, "C5", "1"}}) +
                                        ")\n");
    const QByteArray before = folder.bytes("vars_sub.kicad_sch");
    load(folder.path("vars.kicad_pro"));
    ASSERT_TRUE(comp("C5")) << boxText().toStdString();
    EXPECT_EQ(comp("C5")->aValue(), "100 нФ");
    EXPECT_EQ(comp("C5")->aType1(), "К10-17в");
    EXPECT_EQ(comp("C5")->aDocum(), "ОЖ0.460.107 ТУ");
    EXPECT_EQ(comp("C5")->aAddit(), "C5/100 нФ");
    EXPECT_EQ(comp("C5")->aNote(), "${NOPE}");
    EXPECT_TRUE(boxText().contains("${NOPE}")) << boxText().toStdString();
    EXPECT_FALSE(boxText().contains("${CVAL}")) << boxText().toStdString();

    comp("C5")->aTitle("Конденсатор керамический");
    int docs = 0, components = 0, attrs = 0;
    WorkWithKC::AttributesToKC(prods, notes, docs, components, attrs);
    WorkWithKC::SaveChangedFiles();
    EXPECT_EQ(folder.bytes("vars_sub.kicad_sch"),
              QByteArray(before).replace("\"Конденсатор\"", "\"Конденсатор керамический\""));
}

// One sheet placed twice under designators is one group's channels only when both placements read
// the same; per-placement references or values make a group of each, named in the load's box.
TEST_F(OwnDesign, ChannelsOnlyWhenThePlacementsAgree) {
    const QString a1 = RootPath + "/30000000-0000-0000-0000-000000000001";
    const QString a2 = RootPath + "/30000000-0000-0000-0000-000000000002";
    struct Case {
        const char* name;
        const char* secondRef;
        QStringList groups; // each group's designators and its members
        const char* told;
    };
    const Case cases[] = {
        {"the same references", "R20", {"A1,A2: R20"}, nullptr},
        {"references per placement", "R120", {"A1: R20", "A2: R120"}, "A2 (chan.kicad_sch): позиционные обозначения"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(20231120);
        writeFile("chan.kicad_sch", header(20231120, "50000000-0000-0000-0000-000000000001") +
                                        symbol("own:R", 1, 60, 60, "R20", {{"Value", "100 Ом"}, {"Title", "Резистор"}},
                                               {{a1, "R20", "1"}, {a2, QString::fromUtf8(c.secondRef), "1"}}) +
                                        ")\n");
        boxes.shown.clear();
        load(folder.path("own.kicad_pro"));
        QStringList groups;
        for (const auto& g : comps()) {
            if (!g->ThisFuncGroup) continue;
            QStringList members;
            for (const auto& m : comps())
                if (m->ParentIndex == g->Index) members << m->RefDes + (m->aValue() == "100 Ом" ? "" : "?");
            groups << g->StringRefDes + ": " + members.join(',');
        }
        EXPECT_EQ(groups, c.groups);
        if (c.told)
            EXPECT_TRUE(boxText().contains(QString::fromUtf8(c.told))) << boxText().toStdString();
        else
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
    }
}

// KiCad 6 keeps a value per placement in the root's table: a channel sheet whose R2 is 10 кОм in
// A1 and 22 кОм in A2 is two groups, each with its own value.
TEST_F(OwnDesign, KiCadSixValuesPerPlacementSplitTheChannels) {
    writeSixChannels(folder);
    load(folder.path("six.kicad_sch"));
    QStringList groups;
    for (const auto& g : comps()) {
        if (!g->ThisFuncGroup) continue;
        QStringList members;
        for (const auto& m : comps())
            if (m->ParentIndex == g->Index) members << m->RefDes + u' ' + m->aValue();
        groups << g->StringRefDes + ": " + members.join(',');
    }
    EXPECT_EQ(groups, QStringList({"A1: R2 10 кОм", "A2: R2 22 кОм"}));
    ASSERT_EQ(boxes.shown.size(), 1) << boxText().toStdString();
    EXPECT_TRUE(boxText().contains("A2 (chan6.kicad_sch)")) << boxText().toStdString();
}

TEST_F(OwnDesign, FilesThatCannotBeReadAreNamedOnceAndTheRestLoads) {
    const QString project = write(20231120);
    const QByteArray sub = folder.bytes("sub.kicad_sch");
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(), "не найден"},
        {"hello", "повреждён"},
        {"(kicad_pcb (version 20231120))", "не схема KiCad"},
        {QByteArray(sub).replace("20231120", "20260101"), "новее KiCad 9"},
        {QByteArray(sub).replace("20231120", "20200101"), "до версии 6"},
        {sub.left(sub.size() / 2), "повреждён"},
        {"EESchema Schematic File Version 4\nEELAYER 30 0\n",
         "KiCad 5, он не читается: откройте и сохраните проект в KiCad 6 или новее"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        if (bytes.isNull())
            QFile::remove(folder.path("sub.kicad_sch"));
        else
            writeFile("sub.kicad_sch", bytes);
        boxes.shown.clear();
        load(project);
        ASSERT_EQ(boxes.shown.size(), 1) << boxText().toStdString();
        EXPECT_TRUE(boxText().contains(folder.path("sub.kicad_sch")) && boxText().contains(QString::fromUtf8(reason)))
            << boxText().toStdString();
        EXPECT_EQ(refDes(), QStringList({"A1", "DA1", "R1", "R2", "R20", "R3"}));
    }
}

// A project file cut short or from KiCad 5 is named in Russian; the sheets load.
TEST_F(OwnDesign, ABrokenProjectFileIsNamedAndTheSheetsLoad) {
    const QString project = write(20231120);
    const std::pair<QByteArray, const char*> cases[] = {
        {"{\"text_variables\": {\"OBOZ\": \"АБВ", "нарушен формат JSON, байт "},
        {"[1]", "это не файл проекта KiCad"},
        {"update=22/05/2020 10:00:00\nversion=1\n[eeschema]\nversion=1\n", "это файл KiCad 5"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        writeFile("own.kicad_pro", bytes);
        boxes.shown.clear();
        load(project);
        ASSERT_EQ(boxes.shown.size(), 1) << boxText().toStdString();
        EXPECT_TRUE(boxText().contains(QString::fromUtf8(reason))) << boxText().toStdString();
        EXPECT_EQ(refDes(), QStringList({"A1", "C1", "C2", "DA1", "DA2", "R1", "R2", "R20", "R3"}));
    }
}

TEST_F(OwnDesign, ARootThatCannotBeReadOrHoldsNothingSaysSo) {
    const QString project = write(20231120);
    writeFile("own.kicad_sch", folder.bytes("own.kicad_sch").replace("(version 20231120)", "(version 20990101)"));
    load(project);
    EXPECT_TRUE(comps().empty());
    EXPECT_TRUE(boxText().contains("новее KiCad 9") && boxText().contains("20990101")) << boxText().toStdString();

    boxes.shown.clear();
    writeFile("empty.kicad_sch", header(20231120, Root) + footer());
    load(folder.path("empty.kicad_sch"));
    EXPECT_TRUE(comps().empty());
    EXPECT_EQ(boxText(), "Компоненты с БЦО по ЕСКД не найдены");
}

TEST_F(OwnDesign, ASheetPlacedInsideItselfIsNamedNotFollowed) {
    write(20231120);
    QString chan = QString::fromUtf8(folder.bytes("chan.kicad_sch"));
    chan.insert(chan.lastIndexOf(u')'),
                sheet("A9", "chan.kicad_sch", "60000000-0000-0000-0000-000000000001", 10, 10, "/x", "9"));
    writeFile("chan.kicad_sch", chan);
    load(folder.path("own.kicad_pro"));
    EXPECT_TRUE(boxText().contains("внутри самого себя")) << boxText().toStdString();
    EXPECT_TRUE(comp("R20"));
}

TEST(KiCadZones, FrameGridOfFiftyMillimetresFromTheTopLeft) {
    const std::tuple<double, double, double, double, const char*> cases[] = {
        {297, 210, 35, 35, "1A1"},   // inside the first cell
        {297, 210, 5, 5, "1A1"},     // on the margin: the nearest cell
        {297, 210, 60, 60, "2B1"},   // on a line: the next cell
        {297, 210, 290, 205, "6D1"}, // A4 has 6 columns and 4 rows
        {420, 297, 400, 280, "8F1"}, // A3: 8 and 6
        {297, 210, -40, 900, "1D1"}, // outside the paper
        {50, 30, 25, 15, "1A1"},     // smaller than one cell
    };
    for (const auto& [w, h, x, y, name] : cases)
        EXPECT_EQ(WorkWithKC::ZoneName(w, h, x, y, "1"), QString::fromUtf8(name)) << x << ' ' << y;
}

TEST(KiCadZones, PaperSizesAndOrientation) {
    const std::tuple<const char*, double, double> cases[] = {
        {"(paper \"A4\")", 297, 210},           {"(paper \"A3\" portrait)", 297, 420},
        {"(paper \"User\" 500 300)", 500, 300}, {"(paper \"User\" -5 x)", 297, 210},
        {"(paper \"USLetter\")", 279.4, 215.9}, {"(paper \"Nonsense\")", 297, 210},
    };
    for (const auto& [text, w, h] : cases) {
        const sexpr::Document doc = sexpr::Document::parse(text);
        double width = 0;
        double height = 0;
        WorkWithKC::PaperSize(doc, doc.root(), width, height);
        EXPECT_EQ(width, w) << text;
        EXPECT_EQ(height, h) << text;
    }
}

} // namespace
