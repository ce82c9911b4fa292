#include "AltiumTestSupport.h"
#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"
#include "import/LoadAccount.h"
#include "model/clsAttDoc.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

using namespace altium;

namespace {

class ComponentReading : public LoadTest {
protected:
    // A program folder with a fresh component database, made as the build makes it.
    QString makeDatabase() {
        QDir(folder.dir.path()).mkpath("App");
        dbPath = folder.path("App/BAZA.db");
        db::createDatabase(dbPath, QStringLiteral(ZELT_SOURCE_DIR "/data"));
        return folder.path("App");
    }
    // The rows of a table as texts of the given columns joined by blanks. Read without the
    // program's collations, so no column is compared in SQL.
    QStringList rows(const QString& table, const QString& columns) {
        QStringList texts;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "import-test");
            c.setDatabaseName(dbPath);
            EXPECT_TRUE(c.open());
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec("SELECT " + columns + " FROM " + table));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                texts << values.join(' ');
            }
        }
        QSqlDatabase::removeDatabase("import-test");
        return texts;
    }

    QString dbPath;
};

TEST_F(ComponentReading, OneSheetResistorGivesItsRecordDesignationAndDatabaseRows) {
    Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
    Start::oPCADMSEDB->ThisAppPath(makeDatabase());
    Start::sUser = QStringLiteral("tester");
    ASSERT_FALSE(rows("PCBTYPES", "TYP").contains("RES_0805"));

    load(QStringLiteral(ZELT_FIXTURES_DIR "/altium/R1.SchDoc"));

    ASSERT_EQ(comps().size(), 1u) << boxes.prompts().join("\n").toStdString();
    const auto r1 = comps().front();
    EXPECT_EQ(r1->Index, 0);
    EXPECT_EQ(r1->RefDes, "R1");
    EXPECT_EQ(r1->Char(), "R");
    EXPECT_EQ(r1->aTitle(), "Резистор");
    EXPECT_EQ(r1->aValue(), "10 кОм");
    EXPECT_EQ(r1->aType(), "RES_0805");
    EXPECT_EQ(r1->aType1(), "RES_0805");
    EXPECT_EQ(r1->CompIndexes, "1");
    EXPECT_EQ(r1->SheetsIndexes, "0");
    EXPECT_EQ(r1->SheetsNumbers, "1");
    // A3 without shown zones: 8 columns numbered from the left, letters from the top.
    EXPECT_EQ(r1->Zones, "2C1");
    EXPECT_EQ(r1->RefDesForSort.left(13), "0000000000001");
    EXPECT_EQ(r1->StringCompoundRefDes, "R1");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001ПЭ3");
    EXPECT_EQ(all.last(), "Всего 1");
    EXPECT_EQ(excluded, QStringList{"Исключено 0"});
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_TRUE(rows("PCBTYPES", "TYP, TYP1, USR").contains("RES_0805 RES tester"));
    EXPECT_EQ(rows("PCBCHARS", "CHR").count("R"), 1);
}

TEST_F(ComponentReading, MultiPartComponentIsOneRecordWithTheFirstPartsParametersAndAllZones) {
    const QString ffn =
        folder.writeSheet("ic.SchDoc", {sheet(1, "|REFERENCEZONESON=T"), component("LM358", 1, "|PARTCOUNT=2"),
                                        param(2, "Title", "Микросхема"), designator(2, "U1", 100, 200),
                                        component("LM358", 2, "|PARTCOUNT=2"), param(4, "Title", "Другая"),
                                        designator(4, "U1", 300, 400)});
    load(ffn);
    ASSERT_EQ(comps().size(), 1u);
    const auto u1 = comps().front();
    EXPECT_EQ(u1->aTitle(), "Микросхема");
    EXPECT_EQ(u1->CompIndexes, "2,4");
    EXPECT_EQ(u1->Zones, "1A,1A");
}

TEST_F(ComponentReading, ComponentsFollowDesignatorOrderAndCountExcludedOnes) {
    QStringList records{sheet(0)};
    for (int n = 25; n >= 1; --n) {
        const int owner = int(records.size());
        records << component("RES") << designator(owner, QStringLiteral("R%1").arg(n), 100, 100);
        if (n != 7) records << param(owner, "Title", "Резистор");
    }
    load(folder.writeSheet("many.SchDoc", records));

    ASSERT_EQ(comps().size(), 25u);
    EXPECT_EQ(comps()[0]->RefDes, "R1");
    EXPECT_EQ(comps()[24]->RefDes, "R25");
    EXPECT_TRUE(all.contains("Всего 10"));
    EXPECT_TRUE(all.contains("Всего 20"));
    EXPECT_EQ(all.last(), "Всего 25");
    EXPECT_EQ(excluded.last(), "Исключено 1");
}

TEST_F(ComponentReading, TypeFallsBackToNoTypeAndInvalidDesignatorsAreSkippedInEskdMode) {
    load(folder.writeSheet("t.SchDoc", {sheet(0), param(7, "Title", "Без типа"), designator(7, "R2", 10, 10),
                                        component("CAP"), designator(4, "X?", 20, 20), param(4, "Title", "Гнездо")}));
    ASSERT_EQ(comps().size(), 1u);
    EXPECT_EQ(comps()[0]->RefDes, "R2");
    EXPECT_EQ(comps()[0]->aType(), "NoType");
}

TEST_F(ComponentReading, SameDesignatorOnTwoSheetsGivesOneRecordPerSheet) {
    folder.writeSheet("a.SchDoc",
                      {sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Первый")});
    folder.writeSheet("b.SchDoc",
                      {sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Второй")});
    load(folder.writeProject("p.PrjPcb", {"a.SchDoc", "b.SchDoc"}));
    ASSERT_EQ(comps().size(), 2u);
    EXPECT_EQ(comps()[0]->SheetsIndexes, "0;1");
    EXPECT_EQ(comps()[0]->aTitle(), "Первый");
    EXPECT_EQ(comps()[1]->aTitle(), "Второй");
    EXPECT_EQ(comps()[1]->SheetIndex, 1);
}

// DD5 of four parts: some on sheet a, the rest on sheet b, each part with its parameters.
class SplitComponent : public LoadTest {
protected:
    struct Part {
        const char* libRef;
        int id;
        int count;
        const char* value;
    };
    static QStringList records(const QList<Part>& parts) {
        QStringList out{sheet(0)};
        for (const Part& p : parts) {
            const int owner = int(out.size());
            out << component(p.libRef, p.id, QStringLiteral("|PARTCOUNT=%1").arg(p.count))
                << designator(owner, "DD5", 10 * owner, 10) << param(owner, "Title", "Микросхема")
                << param(owner, "Value", p.value);
        }
        return out;
    }
    QString writeDesign(const QList<Part>& a, const QList<Part>& b) {
        folder.writeSheet("a.SchDoc", records(a));
        folder.writeSheet("b.SchDoc", records(b));
        return folder.writeProject("p.PrjPcb", {"a.SchDoc", "b.SchDoc"});
    }
};

TEST_F(SplitComponent, PartsOnTwoSheetsAreOneComponentUnlessTheyAreTwo) {
    struct Case {
        const char* name;
        QList<Part> a, b;
        int records;
        const char* box;
    };
    // Parts that are no parts of one component are two components of one designator.
    const char* const twice =
        "Позиционные обозначения повторяются у разных компонентов: DD5 (листы a.SchDoc, b.SchDoc)";
    const char* const apart =
        "Части компонентов на разных листах различаются параметрами, компоненты загружены раздельно: DD5";
    const Case cases[] = {
        {"parts 1, 2 and 3, 4",
         {{"LA3", 1, 4, "x"}, {"LA3", 2, 4, "x"}},
         {{"LA3", 3, 4, "x"}, {"LA3", 4, 4, "x"}},
         1,
         ""},
        {"a part number on both sheets", {{"LA3", 1, 4, "x"}, {"LA3", 2, 4, "x"}}, {{"LA3", 2, 4, "x"}}, 2, twice},
        {"another library reference", {{"LA3", 1, 4, "x"}}, {{"LA4", 2, 4, "x"}}, 2, twice},
        {"another part count", {{"LA3", 1, 4, "x"}}, {{"LA3", 2, 5, "x"}}, 2, twice},
        {"single-part components", {{"LA3", 1, 1, "x"}}, {{"LA3", 2, 1, "x"}}, 2, twice},
        {"parameters that disagree", {{"LA3", 1, 4, "x"}}, {{"LA3", 2, 4, "y"}}, 2, apart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common::arrComponents = {nullptr};
        boxes.shown.clear();
        load(writeDesign(c.a, c.b));
        ASSERT_EQ(int(comps().size()), c.records) << boxes.prompts().join("\n").toStdString();
        const auto dd5 = comps().front();
        EXPECT_EQ(dd5->SheetsIndexes, "0;1");
        EXPECT_EQ(dd5->aValue(), "x");
        if (c.records == 1) {
            EXPECT_EQ(WorkWithAD::arrJoinedSheets.value(dd5->Index), QList<int>{1});
        }
        EXPECT_EQ(boxes.prompts().join("\n"), QString::fromUtf8(c.box));
    }
}

// An edit of the joined component reaches every sheet it stands on, so that it is read as one again.
TEST_F(SplitComponent, EditOfTheJoinedComponentIsWrittenToBothSheets) {
    const QString ffn = writeDesign({{"LA3", 1, 4, "x"}, {"LA3", 2, 4, "x"}}, {{"LA3", 3, 4, "x"}});
    load(ffn);
    ASSERT_EQ(comps().size(), 1u);
    comps().front()->aValue("К1533ЛА3");
    int docs = 0, components = 0, attrs = 0;
    WorkWithAD::AttributesToAD(prods, notes, docs, components, attrs);
    WorkWithAD::SaveChangedFiles();
    EXPECT_EQ(components, 1);
    Common::arrComponents = {nullptr};
    load(ffn);
    ASSERT_EQ(comps().size(), 1u) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(comps().front()->aValue(), "К1533ЛА3");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// Two parts of one component on one sheet take an edit both, so that they still agree when read
// again.
TEST_F(SplitComponent, EditOfPartsOnOneSheetIsWrittenToEachPart) {
    const QString ffn = writeDesign({{"LA3", 1, 4, "x"}, {"LA3", 2, 4, "x"}}, {{"LA3", 3, 4, "x"}});
    load(ffn);
    ASSERT_EQ(comps().size(), 1u);
    comps().front()->aValue("К1533ЛА3");
    comps().front()->aNote("Проверить");
    int docs = 0, components = 0, attrs = 0;
    WorkWithAD::AttributesToAD(prods, notes, docs, components, attrs);
    WorkWithAD::SaveChangedFiles();
    const QString a = vb::TextFile::read(folder.path("a.SchDoc")).lines.join("\n");
    EXPECT_EQ(a.count("|NAME=Value|TEXT=К1533ЛА3"), 2);
    EXPECT_EQ(a.count("NAME=Note|TEXT=Проверить"), 2);
    Common::arrComponents = {nullptr};
    load(ffn);
    ASSERT_EQ(comps().size(), 1u) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(comps().front()->aNote(), "Проверить");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// Designators two components share in one place and one execution are named in the load's box,
// with their sheets; channel and group members of two groups, and components of two executions,
// are no duplicates.
TEST_F(ComponentReading, DuplicateDesignatorsAreNamedWithTheirSheets) {
    struct Case {
        const char* name;
        QStringList a, b;
        QString told;
    };
    const auto r5 = [](int owner, const char* value, const char* note = "") {
        QStringList records{component("RES"), designator(owner, "R5", 10 * owner, 10), param(owner, "Title", "Р"),
                            param(owner, "Value", value)};
        if (*note) records << param(owner, "Note", note);
        return records;
    };
    const QString twoSheets = "Позиционные обозначения повторяются у разных компонентов: R5 (листы a.SchDoc, b.SchDoc)";
    const Case cases[] = {
        {"on one sheet",
         QStringList{sheet(0)} + r5(2, "10к") + r5(6, "22к"),
         {sheet(0)},
         "Позиционные обозначения повторяются у разных компонентов: R5 (лист a.SchDoc)"},
        {"on two sheets", QStringList{sheet(0)} + r5(2, "10к"), QStringList{sheet(0)} + r5(2, "22к"), twoSheets},
        {"the same component on two sheets", QStringList{sheet(0)} + r5(2, "10к"), QStringList{sheet(0)} + r5(2, "10к"),
         twoSheets},
        {"in two executions", QStringList{sheet(0)} + r5(2, "10к", "<01></01>"),
         QStringList{sheet(0)} + r5(2, "22к", "<02></02>"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common::arrComponents = {nullptr};
        boxes.shown.clear();
        folder.writeSheet("a.SchDoc", c.a);
        folder.writeSheet("b.SchDoc", c.b);
        load(folder.writeProject("p.PrjPcb", {"a.SchDoc", "b.SchDoc"}));
        EXPECT_EQ(boxes.prompts().join("\n"), c.told);
    }
}

// Two components placed under one designator on one sheet are two components, each with its own
// parameters, named in the load's box; an edit of the second reaches its own records only.
TEST_F(ComponentReading, DesignatorPlacedTwiceOnOneSheetGivesTwoComponents) {
    struct Case {
        const char* name;
        const char* second; // the value of the second one
    };
    for (const Case& c : {Case{"other values", "22 кОм"}, Case{"equal values", "10 кОм"}}) {
        SCOPED_TRACE(c.name);
        Common::arrComponents = {nullptr};
        boxes.shown.clear();
        const QString ffn = folder.writeSheet("a.SchDoc", {sheet(0), component("RES"), designator(1, "R5", 10, 10),
                                                           param(1, "Title", "Резистор"), param(1, "Value", "10 кОм"),
                                                           component("RES"), designator(5, "R5", 3000, 10),
                                                           param(5, "Title", "Резистор"), param(5, "Value", c.second)});
        load(ffn);
        QStringList values;
        for (const auto& comp : comps())
            values << comp->RefDes + " " + comp->aValue() + " " + comp->CompIndexes;
        ASSERT_EQ(values.size(), 2) << values.join("\n").toStdString();
        EXPECT_EQ(values, QStringList({"R5 10 кОм 1", QString("R5 ") + c.second + " 5"}));
        EXPECT_EQ(boxes.prompts().join("\n"),
                  "Позиционные обозначения повторяются у разных компонентов: R5 (лист a.SchDoc)");

        comps()[1]->aValue("33 кОм");
        int docs = 0, components = 0, attrs = 0;
        WorkWithAD::AttributesToAD(prods, notes, docs, components, attrs);
        WorkWithAD::SaveChangedFiles();
        Common::arrComponents = {nullptr};
        load(ffn);
        ASSERT_EQ(comps().size(), 2u);
        EXPECT_EQ(comps()[0]->aValue(), "10 кОм");
        EXPECT_EQ(comps()[1]->aValue(), "33 кОм");
    }
}

// A parameter's UTF-8 twin is read instead of the plain field, where the code page wrote "?".
TEST_F(ComponentReading, ParameterIsReadFromItsUtf8Twin) {
    QStringDecoder windows1251("windows-1251");
    const QString ohms = windows1251.decode(QString("4.7kΩ").toUtf8());
    load(folder.writeSheet("a.SchDoc",
                           {sheet(0), component("RES"), designator(1, "R1", 10, 10), param(1, "Title", "Резистор"),
                            "|RECORD=41|OWNERINDEX=1|NAME=Value|%UTF8%TEXT=" + ohms + "|TEXT=4.7k?"}));
    ASSERT_TRUE(comp("R1"));
    EXPECT_EQ(comp("R1")->aValue(), "4.7kΩ");
}

TEST_F(ComponentReading, CommentIsTheTypeWhereItIsNoTypeOfItsOwnAndNotTheValueAgain) {
    struct Case {
        const char* designator;
        QList<std::pair<QString, QString>> parameters;
        const char* type;
    };
    const Case cases[] = {
        // A part without a title never prints its library reference as its type.
        {"R1", {{"Value", "10k"}}, ""},
        {"R2", {{"Value", "10k"}, {"Comment", "10k"}}, ""},
        {"R3", {{"Value", "10k"}, {"Comment", " 10K "}}, ""},
        {"R4", {{"Value", "10k"}, {"Comment", "=Value"}}, ""},
        {"R5", {{"Value", "10k"}, {"Comment", "RC0603FR-0710KL"}}, "RC0603FR-0710KL"},
        {"R6", {{"Part Number", "CRCW06031K00"}, {"Comment", "=Part Number"}}, "CRCW06031K00"},
        {"R7", {{"Comment", "=Missing"}}, ""},
        {"R8", {{"Type1", "С2-33Н"}, {"Comment", "1k"}}, "С2-33Н"},
    };
    QStringList records{sheet(0)};
    for (const Case& c : cases) {
        const int owner = int(records.size());
        records << component("RES") << designator(owner, c.designator, 10, 10);
        for (const auto& [name, text] : c.parameters)
            records << param(owner, name, text);
    }
    load(folder.writeSheet("comment.SchDoc", records));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.designator);
        const auto read = comp(c.designator);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->aType1(), c.type);
        // The type read is the type loaded: no unsaved change, nothing for a write-back.
        EXPECT_FALSE(read->AttribsIsChanged());
    }
}

// A top sheet with a channel array Repeat(A,1,3) of Amp.SchDoc and a plain symbol A4 of Pwr.SchDoc,
// which itself holds a nested group A1 of Sub.SchDoc.
class FunctionalGroups : public LoadTest {
protected:
    // The qualifying symbols some of these tests set go back as they were: later tests read them.
    ~FunctionalGroups() override {
        Start::QualSymbOfComponent = component_;
        Start::QualSymbOfFunctionalGroup = group_;
    }

    QString writeDesign() {
        QStringList top{sheet(0)};
        top << sheetSymbol(2, "Repeat(A,1,3)", "Amp.SchDoc") << sheetSymbol(5, "A4", "Pwr.SchDoc");
        folder.writeSheet("Top.SchDoc", top);
        folder.writeSheet("Amp.SchDoc",
                          {sheet(0), component("OPAMP"), designator(2, "DA1", 10, 10), param(2, "Title", "Усилитель")});
        QStringList pwr{sheet(0), component("REG"), designator(2, "DA2", 10, 10), param(2, "Title", "Стабилизатор")};
        pwr << sheetSymbol(5, "A1", "Sub.SchDoc");
        folder.writeSheet("Pwr.SchDoc", pwr);
        folder.writeSheet("Sub.SchDoc",
                          {sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Р")});
        return folder.path("Top.SchDoc");
    }

    const QString component_ = Start::QualSymbOfComponent;
    const QString group_ = Start::QualSymbOfFunctionalGroup;
};

TEST_F(FunctionalGroups, ChannelsNestedGroupsAndParentsInEskdMode) {
    Start::QualSymbOfComponent = Start::QualSymbOfFunctionalGroup = QStringLiteral("-");
    load(writeDesign());
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    QStringList order;
    for (const auto& c : comps())
        order << c->RefDes;
    EXPECT_EQ(order, QStringList({"A1", "DA1", "A4", "A1", "R1", "DA2"}));

    const auto groupA = comps()[0];
    EXPECT_TRUE(groupA->ThisFuncGroup);
    EXPECT_EQ(groupA->FuncGroupNumber(), "1");
    EXPECT_EQ(groupA->StringRefDes, "A1,A2,A3");
    EXPECT_EQ(groupA->aType(), "Amp");
    const auto da1 = comps()[1];
    EXPECT_EQ(da1->ParentIndex, groupA->Index);
    EXPECT_EQ(da1->ParentRefDes(), "A1");
    EXPECT_EQ(da1->FuncGroupNumber(), "1");
    EXPECT_EQ(comps()[2]->FuncGroupNumber(), "2");
    EXPECT_EQ(comps()[3]->FuncGroupNumber(), "2.1");
    EXPECT_TRUE(comps()[3]->ThisFuncGroup);
    EXPECT_EQ(comps()[4]->ParentIndex, comps()[3]->Index);
    EXPECT_EQ(comps()[4]->FuncGroupNumber(), "2.1");
    EXPECT_EQ(comps()[4]->StringCompoundRefDes, "A4-A1-R1");
    EXPECT_EQ(comps()[5]->ParentRefDes(), "A4");
}

// Members of two groups share their designators; each group's are its own.
TEST_F(FunctionalGroups, MembersOfTwoGroupsAreNoDuplicates) {
    folder.writeSheet("Top.SchDoc",
                      QStringList{sheet(0)} + sheetSymbol(2, "A1", "One.SchDoc") + sheetSymbol(5, "A2", "Two.SchDoc"));
    for (const char* file : {"One.SchDoc", "Two.SchDoc"})
        folder.writeSheet(file, {sheet(0), component("CAP"), designator(2, "C20", 10, 10), param(2, "Title", "К")});
    load(folder.path("Top.SchDoc"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// A channel sheet reaching a further sheet through a plain sheet symbol: that sheet is the
// channels' too, and an amplifier with a half on each sheet is one component of them.
TEST_F(FunctionalGroups, PlainSymbolInAChannelPlacesItsSheetInTheChannel) {
    Start::QualSymbOfComponent = Start::QualSymbOfFunctionalGroup = QStringLiteral("-");
    folder.writeSheet("Top.SchDoc", QStringList{sheet(0)} + sheetSymbol(2, "Repeat(A,1,3)", "Amp.SchDoc"));
    QStringList amp{sheet(0), component("OPAMP", 1, "|PARTCOUNT=2"), designator(2, "DA1", 10, 10),
                    param(2, "Title", "Усилитель")};
    amp << sheetSymbol(5, "Filtr", "Filtr.SchDoc");
    folder.writeSheet("Amp.SchDoc", amp);
    folder.writeSheet("Filtr.SchDoc", {sheet(0), component("OPAMP", 2, "|PARTCOUNT=2"), designator(2, "DA1", 10, 10),
                                       param(2, "Title", "Усилитель"), component("IND"), designator(6, "L1", 20, 10),
                                       param(6, "Title", "Дроссель")});
    load(folder.writeProject("p.PrjPcb", {"Top.SchDoc", "Filtr.SchDoc", "Amp.SchDoc"}));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
    QStringList read;
    for (const auto& c : comps())
        read << c->StringCompoundRefDes;
    EXPECT_EQ(read, QStringList({"A1", "A1-DA1,A2-DA1,A3-DA1", "A1-L1,A2-L1,A3-L1"}));
}

// One filter sheet placed inside two blocks: each block holds its own filter group with the
// filter's members, the sheet read once; placed twice inside one block it is that block's channels.
TEST_F(FunctionalGroups, SheetPlacedUnderTwoBlocksIsAGroupInEach) {
    Start::QualSymbOfComponent = Start::QualSymbOfFunctionalGroup = QStringLiteral("-");
    struct Case {
        const char* name;
        QStringList blok1, blok2; // the filter symbols in each block
        QStringList groups;       // designators and numbers of the filter groups
        QString c1;               // the filter capacitor's compound designators
    };
    const Case cases[] = {
        {"A1 in each block", {"A1"}, {"A1"}, {"A1 1.1", "A1 2.1"}, "A1-A1-C1,A2-A1-C1"},
        {"A1 in one, A2 in the other", {"A1"}, {"A2"}, {"A1 1.1", "A2 2.1"}, "A1-A1-C1,A2-A2-C1"},
        {"two channels in one block", {"A1", "A2"}, {}, {"A1,A2 1.1"}, "A1-A1-C1,A1-A2-C1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common::arrComponents = {nullptr};
        boxes.shown.clear();
        folder.writeSheet("Top.SchDoc", QStringList{sheet(0)} + sheetSymbol(2, "A1", "Blok1.SchDoc") +
                                            sheetSymbol(5, "A2", "Blok2.SchDoc"));
        for (const auto& [file, symbols] : {std::pair{"Blok1.SchDoc", c.blok1}, std::pair{"Blok2.SchDoc", c.blok2}}) {
            QStringList records{sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Р")};
            for (const QString& symbol : symbols)
                records << sheetSymbol(int(records.size()), symbol, "Filtr.SchDoc");
            folder.writeSheet(file, records);
        }
        folder.writeSheet("Filtr.SchDoc",
                          {sheet(0), component("CAP"), designator(2, "C1", 10, 10), param(2, "Title", "К")});
        load(folder.writeProject("p.PrjPcb", {"Top.SchDoc", "Blok1.SchDoc", "Blok2.SchDoc", "Filtr.SchDoc"}));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
        QStringList groups;
        int c1 = 0;
        for (const auto& comp : comps()) {
            if (comp->ThisFuncGroup && comp->aType() == "Filtr")
                groups << comp->StringRefDes + " " + comp->FuncGroupNumber();
            if (comp->RefDes == "C1") {
                ++c1;
                EXPECT_EQ(comp->StringCompoundRefDes, c.c1);
            }
        }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(c1, 1) << "the filter sheet is read once";
    }
}

TEST_F(FunctionalGroups, OutsideEskdModeEverySheetIsReadAtTheTop) {
    Start::bRefDesByGOST = false;
    load(writeDesign());
    int symbols = 0;
    for (const auto& c : comps()) {
        EXPECT_FALSE(c->ThisFuncGroup);
        EXPECT_EQ(c->ParentIndex, -1);
        if (c->aType() == "Amp") ++symbols;
    }
    EXPECT_EQ(symbols, 3); // A1, A2 and A3 each a component typed by its child sheet
}

TEST_F(FunctionalGroups, SheetNamingItsAncestorIsReadOnceAndReportedOnce) {
    QStringList top{sheet(0), component("RES"), designator(2, "R1", 10, 10), param(2, "Title", "Р")};
    top << sheetSymbol(5, "A1", "Child.SchDoc");
    folder.writeSheet("Top.SchDoc", top);
    QStringList child{sheet(0), component("CAP"), designator(2, "C1", 10, 10), param(2, "Title", "К")};
    child << sheetSymbol(5, "A2", "Top.SchDoc") << sheetSymbol(8, "A3", "Child.SchDoc");
    folder.writeSheet("Child.SchDoc", child);

    noted = {};
    load(folder.path("Top.SchDoc"));
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts()[0].startsWith("Лист схемы вложен сам в себя"));
    int r1 = 0;
    for (const auto& c : comps())
        r1 += c->RefDes == "R1" ? 1 : 0;
    EXPECT_EQ(r1, 1);
    EXPECT_TRUE(comp("C1"));
    // A2 names its own ancestor and A3 its own sheet: no child is taken, so neither is a group, nor
    // an item to buy; both are named.
    ASSERT_TRUE(comp("A1"));
    EXPECT_TRUE(comp("A1")->ThisFuncGroup);
    EXPECT_FALSE(comp("A2"));
    EXPECT_FALSE(comp("A3"));
    EXPECT_EQ(comp("C1")->ParentIndex, comp("A1")->Index);
    const QString told = LoadAccount::Close(noted, Common::arrComponents, "Title").Text();
    EXPECT_TRUE(told.contains("Символы листов, вложенных в самих себя"));
    EXPECT_TRUE(told.contains("лист Child.SchDoc: A2 (файл Top.SchDoc), A3 (файл Child.SchDoc)")) << told.toStdString();
}

// What a reader skips is named, grouped by why, in either designator mode: designators typed by
// mistake, a sheet symbol whose sheet is not there (never a component, whatever it is titled),
// and components without a title. Plain hierarchy and "No Title" are the design's own marks.
TEST_F(LoadTest, SkippedItemsAreNamedAndSheetSymbolsNeverBought) {
    QStringList top{sheet(0)};
    const auto part = [&](int owner, const QString& refDes, const QString& title = "Конденсатор") {
        top << component("CAP") << designator(owner, refDes, 10 * owner, 10);
        if (!title.isEmpty()) top << param(owner, "Title", title);
    };
    part(2, "C1");
    part(5, "С2"); // Cyrillic С
    part(8, "R?");
    part(11, "r4");
    part(14, "VD 2");
    part(17, "R3A");
    part(20, "C5", "");
    part(23, "C6", "No Title");
    top << sheetSymbol(30, "A1", "Missing.SchDoc") << param(30, "Title", "Модуль Propal");
    top << sheetSymbol(34, "Power", "Gone.SchDoc") << sheetSymbol(37, "Filter", "Filter.SchDoc");
    // A part left without a designator, and a mounting hole of the kind kept out of the lists.
    const int res = int(top.size()) + 1;
    top << component("RES") << designator(res, "", 500, 10) << param(res, "Title", "Резистор");
    const int hole = int(top.size()) + 1;
    top << component("HOLE", 1, "|COMPONENTKINDVERSION2=5") << designator(hole, "MH1", 520, 10);
    folder.writeSheet("Top.SchDoc", top);
    folder.writeSheet("Filter.SchDoc",
                      {sheet(0), component("IND"), designator(2, "L1", 10, 10), param(2, "Title", "Дроссель")});
    const QString project = folder.writeProject("p.PrjPcb", {"Top.SchDoc", "Filter.SchDoc"});

    struct Case {
        bool eskd;
        QStringList components;
        QList<std::pair<LoadAccount::Reason, QString>> named;
    };
    using enum LoadAccount::Reason;
    const Case cases[] = {
        {true,
         {"C1", "C5", "C6", "L1"},
         {{NotDesignator, "С2"},
          {NotDesignator, "R?"},
          {NotDesignator, "r4"},
          {NotDesignator, "VD 2"},
          {NotDesignator, "R3A"},
          {NotDesignator, ""},
          {MissingSheet, "A1"},
          {MissingSheet, "Power"},
          {NoTitle, "C5"}}},
        // Any designator is read; a symbol without its sheet is still no component, nor one
        // without a designator.
        {false,
         {"C1", "C5", "C6", "Filter", "L1", "R3A", "R?", "VD 2", "r4", "С2"},
         {{NotDesignator, ""}, {MissingSheet, "A1"}, {MissingSheet, "Power"}, {NoTitle, "C5"}, {NoTitle, "Filter"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eskd ? "ESKD designators" : "any designators");
        Start::bRefDesByGOST = c.eskd;
        Common::arrComponents = {nullptr};
        noted = {};
        load(project);
        QStringList read;
        for (const auto& comp : comps()) {
            read << comp->RefDes;
            EXPECT_NE(comp->aTitle(), "Модуль Propal");
        }
        read.sort();
        EXPECT_EQ(read, c.components);
        const LoadAccount::Account account = LoadAccount::Close(noted, Common::arrComponents, "TitAD");
        QList<std::pair<LoadAccount::Reason, QString>> named;
        for (const LoadAccount::Item& item : account.items)
            if (item.outcome == LoadAccount::Outcome::Named) named.append({item.reason, item.what});
        std::sort(named.begin(), named.end());
        QList<std::pair<LoadAccount::Reason, QString>> expected = c.named;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(named, expected);
        const QString text = account.Text();
        for (const auto& [reason, what] : std::as_const(expected))
            EXPECT_TRUE(text.contains(what)) << text.toStdString();
        EXPECT_TRUE(text.contains("A1 (файл Missing.SchDoc)")) << text.toStdString();
        EXPECT_TRUE(text.contains("(без обозначения: RES)")) << text.toStdString();
        EXPECT_TRUE(text.contains("«TitAD»")) << text.toStdString();
        // C6's and MH1's own marks leave them out without a word.
        for (const char* marked : {"C6", "MH1"}) {
            EXPECT_TRUE(std::any_of(account.items.cbegin(), account.items.cend(), [&](const LoadAccount::Item& item) {
                return item.outcome == LoadAccount::Outcome::Excluded && item.what == marked;
            })) << marked;
            EXPECT_FALSE(text.contains(marked)) << text.toStdString();
        }
    }
}

} // namespace
