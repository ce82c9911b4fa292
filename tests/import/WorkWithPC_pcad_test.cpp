// The P-CAD bridge through the fake library: status texts, the open-design test, the reader with its
// design attributes, the selected designator, the designator list and the asterisks around a
// renumbering. Every operation closes what it opened.
#include "CadTestSupport.h"

#include "import/LoadAccount.h"
#include "import/WorkWithPC_pcad.h"
#include "model/DbxUtils.h"

using namespace cadtest;

namespace {

// A P-CAD description of one schematic.
QString pcad(const QString& components, const QString& attributes = {}, const QString& failures = {},
             const QString& name = R"(C:\\P-CAD\\Блок.sch)") {
    // The four-argument arg() fills all places in one pass, so a percent sign inside an inserted
    // text is not expanded again. The texts go in as raw JSON, which is why the default name
    // doubles its backslashes.
    return QStringLiteral(R"({"pcad": {"sch": {"name": "%1", "components": [%2], "attributes": [%3]},
        "failures": [%4]}})")
        .arg(name, components, attributes, failures);
}

QString component(int id, const QString& refDes, const QString& symbols = {}, const QString& attrs = {}) {
    // The id takes %1 first; the next call then fills the lowest places left, %2 to %4. Its
    // arguments follow the template, attributes before symbols, the reverse of the parameter
    // order.
    return QStringLiteral(R"({"id": %1, "refdes": "%2", "attributes": [%3], "symbols": [%4]})")
        .arg(id)
        .arg(refDes, attrs, symbols);
}

QString symbol(const QString& text, int a, int b = 1) {
    return QStringLiteral(R"({"text": "%1", "pair": [%2, %3]})").arg(text).arg(a).arg(b);
}

// Fixture for the bridge tests: it sets the schematic editor as the application and checks at the
// end that connections were closed. A test may change the version or install several designs in
// turn.
class PcadBridge : public CadTest {
protected:
    PcadBridge() {
        Start::sPcadApp = QStringLiteral("sch");
        Start::nDbxVersion = 18000;
        // The list of removed asterisks is static and outlives a test, so entries left by one test
        // would otherwise be restored in the next.
        WorkWithPC::arrAsterisks.clear();
    }
    ~PcadBridge() override {
        // The balance is checked on the fake installed last; the null test covers a test that has
        // none.
        if (cad::FakeCad* fake = cad::InstalledFake()) {
            EXPECT_EQ(fake->DbxOpens(), fake->DbxCloses()) << "a connection was left open";
        }
    }
    QString symbolText(int component, int symbol = 0) const {
        for (const auto& c : cad::InstalledFake()->PcadDesignOf("sch")->components)
            if (c.id == component) return c.symbols.value(symbol).text;
        // The question mark tells a missing component from a symbol whose text is empty, which is
        // also what value() gives for an index out of range.
        return "?";
    }
};

TEST_F(PcadBridge, StatusTexts) {
    // The last two codes have no text of their own and show the fallback, "Status: " with the
    // number, negative numbers included.
    const std::pair<int, const char*> cases[] = {
        {0, "Status: OK"},
        {32001, "Connection Error"},
        {32105, "No Connection"},
        {32168, "No More Components"},
        {32179, "Invalid Pin Number"},
        {32201, "Invalid Attribute Name"},
        {32209, "Duplicate Refdes"},
        {32232, "Item Outside WorkSpace$"},
        {32258, "Internal Parameter Error"},
        {32017, "Status: 32017"},
        {-5, "Status: -5"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(DbxUtils::DbxStatusText(status), QString::fromUtf8(text)) << status;
}

TEST_F(PcadBridge, OpenDesignMustBeSaved) {
    // The design's name decides: an empty one or one beginning with "Untitled" in either case
    // counts as not available. The doubled backslashes are JSON escapes and reach the fake as
    // single ones.
    const std::pair<const char*, bool> cases[] = {
        {R"(C:\\P-CAD\\Блок.sch)", true},
        {"Untitled1", false},
        {R"(C:\\X\\UNTITLED.SCH)", false},
        {"", false},
    };
    for (const auto& [name, open] : cases) {
        boxes.shown.clear();
        install(pcad({}, {}, {}, QString::fromUtf8(name)));
        EXPECT_EQ(WorkWithPC::IsPcadOpen("sch"), open) << name;
        EXPECT_EQ(boxes.prompts(), open ? QStringList() : QStringList({"IsPcadOpen: Файл sch не доступен"})) << name;
        // The connection is closed after a refusal too, not only when the design is accepted.
        EXPECT_EQ(cad::InstalledFake()->DbxCloses(), 1);
    }
    boxes.shown.clear();
    // The installed description has only a "sch" design, so asking for "pcb" fails at the
    // connection and gives a different message from a bad name.
    EXPECT_FALSE(WorkWithPC::IsPcadOpen("pcb"));
    EXPECT_EQ(boxes.prompts(), QStringList({"PCADStatus: No Connection"}));
}

TEST_F(PcadBridge, ReaderTakesComponentsAndDesignAttributes) {
    QStringList comps;
    // Twenty-three components are enough to show progress at 10 and 20 and once more at the end.
    // "Я[ya]" must read back as "Яя": the escape becomes the small letter and the capital stays.
    for (int i = 1; i <= 23; ++i)
        comps << component(100 + i, QStringLiteral("R%1").arg(i), {}, R"(["Title", "Резистор"], ["Value", "Я[ya]"])");
    comps << component(200, "Q-1");
    // OBOZ and NAIM are empty, so the reader tries to delete both. The failure entry refuses the
    // deletion of NAIM, while PROJ has a value and is kept.
    install(pcad(comps.join(", "), R"(["OBOZ", ""], ["NAIM", ""], ["PROJ", "П"])",
                 R"({"call": "TDeleteDesignAttribute", "name": "NAIM", "status": 32014})"));
    Start::bFromPC = true;
    QString prods;
    QStringList notes, all, excluded;
    LoadAccount::Account noted;
    WorkWithPC::AttributesFromPC(
        prods, notes, [&](const QString& t) { all << t; }, [&](const QString& t) { excluded << t; }, noted);
    // Q-1 is no ESKD designator: not read, and named.
    EXPECT_TRUE(LoadAccount::Close(noted, Common::arrComponents, "Title").Text().contains("\nQ-1"));
    // The total stays at 23 although the design holds 24 components, as Q-1 is not counted.
    EXPECT_EQ(all, QStringList({"Всего 10", "Всего 20", "Всего 23"}));
    EXPECT_EQ(excluded.value(0), "Исключено 0");
    EXPECT_EQ(boxes.prompts(), QStringList({"Атрибут \"NAIM\" документа не удален", "DocAttrDelete: Modify Error"}));
    const auto& list = Common::arrComponents;
    ASSERT_EQ(list.size(), 23u);
    EXPECT_EQ(list[0]->StringRefDes, "R1");
    EXPECT_EQ(list[0]->Index, 0);
    // The key is "ID" and the component's id in the design, here 100 + 23, not its position in the
    // list.
    EXPECT_EQ(list[22]->ItemKey(), "ID123");
    EXPECT_EQ(list[0]->aTitle(), "Резистор");
    EXPECT_EQ(list[0]->aValue(), "Яя");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aProj), "П");
    QStringList left;
    for (const auto& a : cad::InstalledFake()->PcadDesignOf("sch")->attributes)
        left << a[0];
    // OBOZ is gone. NAIM remains because its deletion failed, and that failure did not stop the
    // reading.
    EXPECT_EQ(left, QStringList({"NAIM", "PROJ"}));
}

TEST_F(PcadBridge, SelectedDesignator) {
    // For a schematic at version 18000 the designator comes from the symbol text, cut at the colon
    // or dot: "R1.1" gives R1 although the component is DD1. The "pcb" case at 16000 gives DD1
    // whatever the symbol says.
    struct Case {
        int version;
        const char* kind;
        const char* symbolText;
        const char* refDes;
        const char* message;
    } cases[] = {
        {16000, "sch", "DD1:2.3", "DD1", ""},
        {18000, "sch", "DD1:2.3", "DD1", ""},
        {18000, "sch", "R1.1", "R1", ""},
        {16000, "pcb", "x", "DD1", ""},
        {18000, "sch", "1-2", "", "Выделен не символ"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        // The selected symbol is counted from zero, so 1 means the second one, which carries the
        // text of the case. The version is filled in first, then %2 and %3.
        install(QStringLiteral(R"({"pcad": {"version": %1, "%2": {"name": "n", "components": [%3],
            "selected": {"component": 7, "symbol": 1}}}})")
                    .arg(c.version)
                    .arg(c.kind, component(7, "DD1", symbol("DD1:1", 1) + ", " + symbol(c.symbolText, 2))));
        Start::nDbxVersion = c.version;
        // A starting value shows that a failed call empties the key instead of leaving the old
        // one.
        QString key = "old";
        EXPECT_EQ(WorkWithPC::SelectedRefDesFromPC(c.kind, key), QString::fromUtf8(c.refDes)) << c.symbolText;
        EXPECT_EQ(key, *c.refDes ? "ID7" : "") << c.symbolText;
        EXPECT_EQ(boxes.prompts().join(""), QString::fromUtf8(c.message));
    }
    // This design has no selection at all. The messages of the last case are still recorded, so
    // only the newest is compared.
    install(pcad(component(7, "DD1")));
    QString key;
    EXPECT_EQ(WorkWithPC::SelectedRefDesFromPC("sch", key), "");
    EXPECT_EQ(boxes.prompts().last(), "Выделенный в файле компонент не найден");
}

TEST_F(PcadBridge, DesignatorListIsSorted) {
    install(pcad(
        QStringList{component(1, "R10"), component(2, "C2"), component(3, "R9**"), component(4, "x1")}.join(", ")));
    // Numbers compare as numbers, so R9** stands before R10, and its asterisks stay in the list.
    // The lower-case x1 is left out.
    EXPECT_EQ(WorkWithPC::RefDesListFromPC(), QStringList({"C2", "R9**", "R10"}));
    install(pcad({}));
    // A design without components gives a list with one empty text, not an empty list.
    EXPECT_EQ(WorkWithPC::RefDesListFromPC(), QStringList({""}));
    EXPECT_EQ(boxes.prompts(), QStringList({"Компоненты не найдены"}));
}

TEST_F(PcadBridge, AsterisksComeBackToTheSameSymbolsAfterRenumbering) {
    // The components cover a tail of asterisks, none, an asterisk with a letter after it, one only
    // in the symbol text, and one whose symbol cannot be modified.
    cad::FakeCad& fake =
        install(pcad(QStringList{component(1, "R1**", symbol("R1**", 1)), component(2, "R7", symbol("R7", 2)),
                                 component(3, "R2*A", symbol("R2*A", 3)), component(4, "R3", symbol("*R3", 4)),
                                 component(5, "C3*", symbol("C3*", 5))}
                         .join(", "),
                     {}, R"({"call": "TModifySymbol", "text": "C3*", "status": 32014})"));
    const QStringList list = WorkWithPC::RefDesListFromPC();
    int found = -1, stored = -1;
    WorkWithPC::AsterisksRemove(list, found, stored);
    // Found counts the list's designators with an asterisk: R1**, R2*A and C3*. Stored leaves out
    // C3*, whose symbol could not be changed.
    EXPECT_EQ(std::make_pair(found, stored), std::make_pair(3, 2));
    EXPECT_EQ(boxes.prompts(), QStringList({"Не удалось удалить звездочку в RefDes компонента C3*"}));
    // Everything from the asterisk on is removed, so R2*A becomes R2. "*R3" stays because the
    // designator of its component, R3, has no asterisk.
    EXPECT_EQ(QStringList({symbolText(1), symbolText(2), symbolText(3), symbolText(4)}),
              QStringList({"R1", "R7", "R2", "*R3"}));
    // R1 and R7 change places by way of R8, so that two components never share a designator.
    fake.RenameRefDes("sch", "R1", "R8");
    fake.RenameRefDes("sch", "R7", "R1");
    fake.RenameRefDes("sch", "R8", "R7");
    fake.RenameRefDes("sch", "R2", "R4");
    int restored = -1;
    WorkWithPC::AsterisksAdd(list, restored);
    EXPECT_EQ(restored, 1);
    // The asterisks follow the symbol, not the designator: component 1 is now R7 and gets them
    // back, while component 2, now R1, stays plain.
    EXPECT_EQ(QStringList({symbolText(1), symbolText(2), symbolText(3)}), QStringList({"R7**", "R1", "R4"}));
    // R2*A was renumbered to a designator the list does not hold: its entry waits for a later try.
    WorkWithPC::AsterisksAdd({"R4"}, restored);
    // The count is that of this call alone, not a running total.
    EXPECT_EQ(restored, 1);
    // The removed tail "*A" is put after the new designator, and the entry then leaves the list.
    EXPECT_EQ(symbolText(3), "R4*A");
    EXPECT_TRUE(WorkWithPC::arrAsterisks.isEmpty());
}

TEST_F(PcadBridge, ALaterRemovalKeepsTheEntriesNotYetRestored) {
    install(
        pcad(QStringList{component(1, "R1*", symbol("R1*", 1)), component(2, "R2**", symbol("R2**", 2))}.join(", ")));
    int found = 0, stored = 0, restored = 0;
    WorkWithPC::AsterisksRemove({"R1*"}, found, stored);
    WorkWithPC::AsterisksRemove({"R2**"}, found, stored);
    // Stored covers the second removal only, though two entries are now waiting.
    EXPECT_EQ(stored, 1);
    WorkWithPC::AsterisksAdd({"R1", "R2"}, restored);
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(QStringList({symbolText(1), symbolText(2)}), QStringList({"R1*", "R2**"}));
    WorkWithPC::AsterisksRemove({"R1*", "R9"}, found, stored);
    // R9 is not in the design: it is reported, and R1* in the same call is still handled.
    EXPECT_EQ(boxes.prompts(), QStringList({"PCADStatus: Component Not Found"}));
    EXPECT_EQ(std::make_pair(found, stored), std::make_pair(1, 1));
}

} // namespace
