// Reading DxDesigner boards through the fake: the hierarchy walk and its table, the records, the
// document attributes, the board listing and the cross-probing commands.
#include "CadTestSupport.h"

#include "import/Common_dx.h"
#include "import/LoadAccount.h"

using namespace cadtest;

namespace {

// A component of a sheet: designator, then extra JSON members.
QString comp(const QString& refDes, const QString& extra = {}, const QString& attrs = {}) {
    // "%1" stands twice, so the title repeats the designator: comp("R1") has the title "Т R1".
    // `attrs` goes inside the attribute array and `extra` after it, each with its leading comma
    // only when it is not empty, or the JSON would not parse. An `extra` that names "symbol" again
    // overrides "SYM".
    return QStringLiteral(R"({"symbol": "SYM", "attributes": [["Ref Designator", "%1"], ["Title", "Т %1"]%2]%3})")
        .arg(refDes, attrs.isEmpty() ? QString() : QStringLiteral(", ") + attrs,
             extra.isEmpty() ? QString() : QStringLiteral(", ") + extra);
}

// The name and the "@SHEET" attribute are independent: the tests expect the attribute in
// SheetsNumbers, so two sheets both named "1" can still be told apart. Pass "[]" for a sheet
// without a number.
QString sheet(const QString& name, const QStringList& comps, const QString& attrs = R"([["@SHEET", "1"]])") {
    return QStringLiteral(R"({"name": "%1", "attributes": %2, "components": [%3]})").arg(name, attrs, comps.join(", "));
}

// `schematics` is a bare list of JSON objects, since the brackets are added here, while `boards`
// must bring its own. By default the board MAIN starts at the schematic "top", so a test that
// keeps the default has to define one of that name.
QString design(const QString& schematics, const QString& boards = R"([{"name": "MAIN", "root": "top"}])",
               const QString& active = "MAIN") {
    return QStringLiteral(R"({"dxdesigner": {"project": "Усилитель", "activeBoard": "%1", "boards": %2,
        "schematics": [%3]}})")
        .arg(active, boards, schematics);
}

class DxReader : public CadTest {
protected:
    DxReader() { Start::bFromDX = true; }

    // Results come back by several ways: the rows in Common::arrComponents, the document's
    // products and notes in the fields below, the progress texts through the two callbacks, and
    // the designators that gave no row in `noted`.
    void load(const QString& board = "MAIN") {
        Common::AttributesFromDX(
            prods, notes, board, [this](const QString& t) { all << t; }, [this](const QString& t) { excluded << t; },
            {}, noted);
    }

    QString prods;
    // Every progress text is kept, not just the latest, so the final total is the last element of
    // `all`.
    QStringList notes, all, excluded;
    // Holds only what the walk noted; LoadAccount::Close joins it with the finished rows to give
    // the full account.
    LoadAccount::Account noted;
};

TEST_F(DxReader, HierarchyGivesGroupsFollowedByTheirMembers) {
    install(
        design(QStringLiteral(R"({"name": "top", "sheets": [%1]}, {"name": "chan", "sheets": [%2]})")
                   .arg(sheet("1", {comp("A1", R"("below": "chan")"), comp("A2", R"("below": "chan")"), comp("R5")}),
                        sheet("1", {comp("R1"), comp("R2")}, R"([["@SHEET", "2"]])"))));
    load();
    // A1 and A2 place the same schematic, so they share one group row, and its members appear
    // once. Components are numbered through the whole walk: A1, A2 and R5 take 1 to 3 on the root
    // sheet, R1 and R2 take 4 and 5 below. The third column of a member, 0, is the row index of
    // its group.
    EXPECT_EQ(text(records([](const clsComponentSCH& c) {
                  return QStringList{c.StringRefDes,    c.FuncGroupNumber(), c.FuncGroupsIndexes,
                                     c.SheetsFileNames, c.SheetsNumbers,     c.CompIndexes}
                      .join('|');
              })),
              text({"A1,A2|1||chan.1|1|1", "R1|1|0||2|4", "R2|1|0||2|5", "R5||||1|3"}))
        << boxes.prompts().join('\n').toStdString();
    // The schematic below is opened through its first placement only; opening it for A2 too would
    // read its components twice.
    EXPECT_EQ(cad::InstalledFake()->DxInstanceOpens(), QStringList({"A1|1"}));
    // The total counts rows, with the merged group as one: A1,A2, R1, R2 and R5 make 4.
    EXPECT_EQ(all.last(), "Всего 4");
}

// A symbol with a schematic below it is a functional group: no type of its own (the symbol's name),
// its members under it; two components of one designator in one schematic are named in a box.
TEST_F(DxReader, GroupsAreGroupsAndTheirMembersFollowThem) {
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1]}, {"name": "filtr", "sheets": [%2]})")
                       .arg(sheet("1", {comp("A1", R"("below": "filtr")"), comp("R5")}),
                            sheet("1", {comp("R1"), comp("C1")}, R"([["@SHEET", "2"]])"))));
    load();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    // ParentIndex is the row of the enclosing group, here 0 for both members of A1, and -1 at the
    // root. C1 comes before R1 though the sheet lists it second, because members are sorted by
    // designator within their group.
    EXPECT_EQ(text(records([](const clsComponentSCH& c) {
                  return QStringList{c.RefDes, c.ThisFuncGroup ? "group" : "part", c.aType1(),
                                     QString::number(c.ParentIndex)}
                      .join('|');
              })),
              text({"A1|group||-1", "C1|part|SYM|0", "R1|part|SYM|0", "R5|part|SYM|-1"}));
}

TEST_F(DxReader, NestedGroupsAndTheirMembersInOrder) {
    // The root's second sheet is read after the groups' members, so its R5 and C3 move up; "pwr"
    // is instanced twice (A2, A4); chan holds the group DA1 over amp on its first sheet and C1 on
    // its second; R10 sorts after R2.
    install(
        design(QStringLiteral(R"({"name": "top", "sheets": [%1, %2]}, {"name": "chan", "sheets": [%3, %4]},
                          {"name": "amp", "sheets": [%5]}, {"name": "pwr", "sheets": [%6]})")
                   .arg(sheet("1", {comp("R10"), comp("A1", R"("below": "chan")"), comp("R2"),
                                    comp("A2", R"("below": "pwr")"), comp("A4", R"("below": "pwr")")}),
                        sheet("2", {comp("R5"), comp("C3")}, R"([["@SHEET", "2"]])"),
                        sheet("1", {comp("R3"), comp("DA1", R"("below": "amp")"), comp("R1")}, R"([["@SHEET", "3"]])"),
                        sheet("2", {comp("C1")}, R"([["@SHEET", "4"]])"),
                        sheet("1", {comp("R1"), comp("C2")}, R"([["@SHEET", "5"]])"),
                        sheet("1", {comp("VD1")}, R"([["@SHEET", "6"]])"))));
    load();
    // At each level the plain parts come first and the groups after them, so DA1 follows R3 in
    // spite of its letter. Group indexes are row numbers from 0: A1 is row 4, DA1 row 8 and A2,A4
    // row 11. R1 exists in both chan and amp; the compound names A1R1 and A1DA1R1 keep the two
    // rows apart. VD1 is one row with a compound name for each placement.
    EXPECT_EQ(text(records([](const clsComponentSCH& c) {
                  return QStringList{c.StringRefDes, c.FuncGroupNumber(), c.FuncGroupsIndexes, c.SheetsNumbers,
                                     c.StringCompoundRefDes}
                      .join('|');
              })),
              text({"C3|||2|C3", "R2|||1|R2", "R5|||2|R5", "R10|||1|R10", "A1|1||1|A1", "C1|1|4|4|A1C1",
                    "R1|1|4|3|A1R1", "R3|1|4|3|A1R3", "DA1|1.1|4|3|A1DA1", "C2|1.1|8|5|A1DA1C2", "R1|1.1|8|5|A1DA1R1",
                    "A2,A4|2||1|A2,A4", "VD1|2|11|6|A2VD1,A4VD1"}))
        << boxes.prompts().join('\n').toStdString();
}

TEST_F(DxReader, NumberTooLongForItsSortFieldShowsOneBox) {
    Start::bRefDesByGOST = false;
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1]})")
                       .arg(sheet("1", {comp("R12345678901234567"), comp("R1"), comp("R22345678901234567")}))));
    load();
    // Two designators have 17-digit numbers, yet the user sees one box rather than one for each.
    // The failure costs no rows: all three components are still loaded.
    ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts()[0].startsWith("StringForNumericSort:"));
    EXPECT_EQ(records([](const clsComponentSCH& c) { return c.StringRefDes; }).size(), 3);
}

TEST_F(DxReader, RowsOfOneSchematic) {
    // Positions 3 and 7 are two sections of DD1; R9 has an empty first reading; Q1 is no valid
    // designator; C1's sheet has no @SHEET.
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1, %2]})")
                       .arg(sheet("1", {comp("R1"), comp("R2"), comp("DD1", R"("instance": "U1")"), comp("R3"),
                                        R"({"attributes": [["Ref Designator", "R9", "", "R9"]]})", comp("Q-1"),
                                        comp("DD1", R"("instance": "U2")")}),
                            sheet("2", {comp("C1")}, "[]"))));
    // Called directly instead of through load(), with empty callbacks: the reader has to work when
    // nobody listens to its progress.
    Common::AttributesFromDX(prods, notes, "MAIN", {}, {}, {}, noted);
    // Skipped components still use up their positions: R9 and Q-1 take 5 and 6, so C1 gets 8. The
    // selection commands find a component by this number, so numbering only the accepted ones
    // would make them pick a wrong part. The run of "z" is what a sheet without a number gets.
    EXPECT_EQ(text(records([](const clsComponentSCH& c) {
                  return QStringList{c.StringRefDes, c.CompIndexes, c.SheetsNumbers}.join('|');
              })),
              text({"C1|8|zzzzzzzzzz", "DD1|3,7|1", "R1|1|1", "R2|2|1", "R3|4|1"}));
    // Both sections of DD1 are passed, but one select call, for the instance of the first, is
    // expected, with a single redraw after it.
    Common::SelectCompInDX("3,7");
    EXPECT_EQ(cad::InstalledFake()->DxSelectedByCalls(), QStringList({"U1"}));
    EXPECT_EQ(cad::InstalledFake()->DxActiveView(), "top");
    EXPECT_EQ(cad::InstalledFake()->DxRedraws(), 1);
    // A position that no component has must add no select call, so the count stays at 1 from the
    // call above.
    Common::SelectCompInDX("99");
    EXPECT_EQ(cad::InstalledFake()->DxSelectedByCalls().size(), 1);
}

// A designator typed by mistake is named with its sheet, once however often its schematic is placed;
// so is a block without a designator, whose schematic the walk does not enter.
TEST_F(DxReader, MistypedDesignatorsAndUndesignatedBlocksAreNamed) {
    // The first letter of "С2" is Cyrillic, which makes it a mistyped designator although it looks
    // like a valid one. "Filter" has a schematic below but no number, and amp, which holds "R?",
    // is placed twice.
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1]}, {"name": "amp", "sheets": [%2]},
                                      {"name": "filtr", "sheets": [%3]})")
                       .arg(sheet("1", {comp("R1"), comp("С2"), comp("Filter", R"("below": "filtr")"),
                                        comp("A1", R"("below": "amp")"), comp("A2", R"("below": "amp")")}),
                            sheet("1", {comp("R?"), comp("C1")}, R"([["@SHEET", "2"]])"),
                            sheet("1", {comp("L1")}, R"([["@SHEET", "3"]])"))));
    noted = {};
    load();
    EXPECT_EQ(text(records([](const clsComponentSCH& c) { return c.StringRefDes; })), text({"A1,A2", "C1", "R1"}))
        << boxes.prompts().join('\n').toStdString();
    // Close needs the loaded rows as well as the notes, so it must come after load().
    const LoadAccount::Account account = LoadAccount::Close(noted, Common::arrComponents, "Title");
    QStringList named;
    // The account lists other outcomes too; only the items reported by name matter here.
    for (const LoadAccount::Item& item : account.items)
        if (item.outcome == LoadAccount::Outcome::Named) named << item.what + '@' + item.where;
    // R? appears once though amp is placed by both A1 and A2. L1 is in neither list, which shows
    // that the walk did not go below Filter.
    EXPECT_EQ(named, QStringList({"С2@1", "Filter@1", "R?@2"}));
    EXPECT_TRUE(account.Text().contains("лист 2: R?")) << account.Text().toStdString();
}

TEST_F(DxReader, PackageTypeFromTheAttributeElseTheSymbol) {
    install(design(
        QStringLiteral(R"({"name": "top", "sheets": [%1]})")
            .arg(sheet("1", {comp("R1", R"("symbol": "RES")"), comp("R2", {}, R"(["PKG_TYPE", "v", "0805", "x"])"),
                             comp("R3", {}, R"(["PKG_TYPE", "v", "", "1206"])"),
                             comp("R4", {}, R"(["PKG_TYPE", "v", "", ""])")}))));
    load();
    // The type is the first non-empty reading after "v": 0805 for R2, and 1206 for R3, whose next
    // reading is empty. R4 has the attribute with nothing in it and stays without a type: the
    // symbol's name serves only when the attribute is absent, as for R1.
    EXPECT_EQ(text(records([](const clsComponentSCH& c) { return c.StringRefDes + "|" + c.aType(); })),
              text({"R1|RES", "R2|0805", "R3|1206", "R4|"}));
}

TEST_F(DxReader, DocumentAttributesOfTheFirstRootBlock) {
    QStringList many;
    // Filler placed ahead of OBOZ, PRODS1 and NAIM, so that they are found only if the reader goes
    // through a very long attribute list to its end.
    for (int i = 0; i < 1100; ++i)
        many << QStringLiteral(R"(["X%1", "v"])").arg(i);
    install(design(
        QStringLiteral(R"({"name": "top", "sheets": [%1, %2]})")
            .arg(sheet("1", {comp("R1")},
                       QStringLiteral(R"([["@SHEET", "1"], %1, ["OBOZ", ""], ["PRODS1", "a"], ["NAIM", "Блок"]])")
                           .arg(many.join(", "))),
                 sheet("2", {comp("R2")}, R"([["@SHEET", "1"], ["NAIM", "Не тот"]])"))));
    // A value left from an earlier document; the empty attribute on the sheet has to replace it.
    Start::oAttDoc.let(clsAttDoc::aOboz, "старое");
    load();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Блок");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "");
    EXPECT_EQ(prods, "a");
    // Loading also changes the design: the empty OBOZ is deleted from the sheet itself. What
    // remains is the 1100 fillers with @SHEET, PRODS1 and NAIM.
    const QStringList left = cad::InstalledFake()->DxSheetAttributeNames("top", "1");
    EXPECT_FALSE(left.contains("OBOZ"));
    EXPECT_TRUE(left.contains("PRODS1"));
    EXPECT_EQ(left.size(), 1100 + 3);
}

TEST_F(DxReader, RefusedLoadsAndSelections) {
    // Each call is stopped one step later than the one before: no design is installed, then no
    // board is named, then the board has no valid designator. The boxes are not cleared in
    // between, so their order is checked as well.
    load();
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1]})").arg(sheet("1", {comp("Q-1")}))));
    load("");
    load();
    EXPECT_EQ(Common::SelectedCompIndexFromDX(), "");
    EXPECT_EQ(boxes.prompts(),
              QStringList({"Нет доступа к DxDesigner", "Не выбрана плата", "Не найдены компоненты платы \"MAIN\"",
                           "Выделенный в файле компонент не найден"}));
    EXPECT_EQ(records([](const clsComponentSCH& c) { return c.StringRefDes; }), QStringList());
}

TEST_F(DxReader, SelectedComponentIsFoundByIdentity) {
    install(design(QStringLiteral(R"({"name": "top", "sheets": [%1]})")
                       .arg(sheet("1", {comp("R1"), comp("R2", R"("selected": true)")}))));
    load();
    // The answer is the component's position in the walk, the same number that CompIndexes holds
    // and SelectCompInDX takes.
    EXPECT_EQ(Common::SelectedCompIndexFromDX(), "2");
}

// The active board wins even if its root has no sheets. Without a usable active name, boards whose
// root has none are passed over, and if that leaves nothing the first board is taken, even when
// its root names no schematic, as "none" does.
TEST_F(DxReader, BoardOfferedFirst) {
    const QString schematics = R"({"name": "top", "sheets": [{"name": "1"}]}, {"name": "empty", "sheets": []})";
    struct Case {
        const char* what;
        QString boards, active;
        std::array<QString, 2> first;
    } cases[] = {
        {"the active board", R"([{"name": "A", "root": "empty"}, {"name": "B", "root": "top"}])", "A", {"A", "empty"}},
        {"the first whose root has sheets",
         R"([{"name": "A", "root": "empty"}, {"name": "B", "root": "top"}])",
         "",
         {"B", "top"}},
        {"else the first board",
         R"([{"name": "A", "root": "none"}, {"name": "B", "root": "empty"}])",
         "X",
         {"A", "none"}},
    };
    for (const Case& c : cases) {
        install(design(schematics, c.boards, c.active));
        QString project;
        QList<std::array<QString, 2>> boards;
        EXPECT_TRUE(Common::DxProjectBoards(project, boards)) << c.what;
        EXPECT_EQ(project, "Усилитель");
        // The offered board is put in front of the project's own list, so two boards give three
        // entries.
        ASSERT_EQ(boards.size(), 3) << c.what;
        EXPECT_EQ(boards[0], c.first) << c.what;
    }
    // Without the CAD program the listing just returns false; unlike AttributesFromDX it shows no
    // box.
    cad::UninstallFake();
    QString project = "x";
    QList<std::array<QString, 2>> boards;
    EXPECT_FALSE(Common::DxProjectBoards(project, boards));
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

} // namespace
