// Writing edited attributes back into a design open in P-CAD through the fake library: what the
// design holds afterwards and what the reader reads from it again, and the refusals that leave the
// design untouched.
#include "CadTestSupport.h"

#include "import/WorkWithPC_pcad.h"
#include "platform/error/VbError.h"

using namespace cadtest;

namespace {

// The %1 takes the failures of a test. Addit and Addit1 are two parts of one text, NOTES0 and
// NOTES1 are successive notes, and 1_InSch is the card value the tests reach at index 1.
const char* const kDesign = R"({"pcad": {"sch": {"name": "C:\\P-CAD\\Блок.sch",
    "attributes": [["OBOZ", "АБВГ.1"], ["DESI", "Иванов"], ["NOTES0", "Старое примечание"], ["NOTES1", "Второе"]],
    "components": [
      {"id": 1, "refdes": "R1", "attributes": [["Title", "Резистор"], ["Addit", "a"], ["Addit1", "b"], ["Value", "1 кОм"]]},
      {"id": 2, "refdes": "C1", "attributes": [["Title", "Конденсатор"], ["1_InSch", "5 В"]]}]},
    "failures": [%1]}})";

// Fixture for edit and write-back: a test installs a design, calls load(), edits the records in
// memory and then writes them. Several tests install a second fake between load and write, so the
// records outlive the design they were read from.
class PcadWriteBack : public CadTest {
protected:
    PcadWriteBack() {
        Start::sPcadApp = QStringLiteral("sch");
        Start::nDbxVersion = 18000;
        Start::bFromPC = true;
    }
    ~PcadWriteBack() override {
        if (cad::FakeCad* fake = cad::InstalledFake()) {
            EXPECT_EQ(fake->DbxOpens(), fake->DbxCloses()) << "a connection was left open";
        }
    }
    void load() {
        // Components and document attributes are global, so both are reset; a second load() then
        // shows only what the design itself holds.
        Common::arrComponents = {nullptr};
        Start::oAttDoc = clsAttDoc();
        LoadAccount::Account noted;
        WorkWithPC::AttributesFromPC(prods, notes, {}, {}, noted);
    }
    clsComponentSCH& comp(const QString& refDes) {
        for (const auto& c : Common::arrComponents)
            if (c && c->RefDes == refDes) return *c;
        ADD_FAILURE() << refDes.toStdString();
        return *Common::arrComponents.front();
    }
    // The design is looked up at each call, because a reference kept from before another install
    // would belong to the earlier fake.
    const cad::fake::PcadDesign& design() const { return *cad::InstalledFake()->PcadDesignOf("sch"); }
    static QStringList attributes(const QList<std::array<QString, 2>>& list) {
        QStringList texts;
        for (const auto& [name, value] : list)
            texts << name + "=" + value;
        return texts;
    }
    QStringList attributesOf(const QString& refDes) const {
        for (const auto& c : design().components)
            if (c.refDes == refDes) return attributes(c.attributes);
        return {};
    }

    QString prods;
    QStringList notes;
};

TEST_F(PcadWriteBack, EditsGoIntoTheOpenDesignAndReadBackAlike) {
    install(QString::fromUtf8(kDesign).arg(""));
    load();
    ASSERT_TRUE(boxes.shown.isEmpty()) << text(boxes.prompts());
    // A text longer than one attribute holds, with escapes that must not be cut.
    const QString addit = QString(250, u'x') + "яя\"" + QString(10, u'y');
    comp("R1").aAddit(addit);
    comp("R1").aSupp("Завод");
    CardFlags flags{};
    // The values are edited in a local set and reach the component only through
    // SetSchPropsByIndexVN.
    CardProps sch = comp("C1").GetSchPropsByIndexVN(0, flags);
    sch[1] = "12 В";
    comp("C1").SetSchPropsByIndexVN(sch, 0);
    Start::oAttDoc.let(clsAttDoc::aDesi, "Петров");
    Start::oAttDoc.let(clsAttDoc::aNaim, "Блок питания");
    notes = QStringList{"Новое примечание"};

    int nDoc = 0, nComps = 0, nAttrs = 0;
    EXPECT_TRUE(WorkWithPC::AttributesToPC(prods, notes, nDoc, nComps, nAttrs));
    // Three document items are DESI, NAIM and the notes; the three component attributes are Addit
    // and Supplier of R1 and 1_InSch of C1. A text spread over two attributes counts once, and so
    // do the notes.
    EXPECT_EQ(QList<int>({nDoc, nComps, nAttrs}), QList<int>({3, 2, 3}));
    EXPECT_EQ(attributesOf("R1"), QStringList({"Title=Резистор", "Addit=" + QString(250, u'x') + "[ya]",
                                               "Addit1=[ya]''" + QString(10, u'y'), "Value=1 кОм", "Supplier=Завод"}));
    EXPECT_EQ(attributesOf("C1"), QStringList({"Title=Конденсатор", "1_InSch=12 В"}));
    // With one note fewer, NOTES1 is emptied but stays in the design; left as it was, the old
    // second note would be read again. NAIM was not there and is added at the end.
    EXPECT_EQ(attributes(design().attributes), QStringList({"OBOZ=АБВГ.1", "DESI=Петров", "NOTES0=Новое примечание",
                                                            "NOTES1=", "NAIM=Блок питани[ya]"}));
    // Writing the attributes changes only the open design; saving it is a separate call.
    EXPECT_EQ(design().saves, 0);
    WorkWithPC::SaveDesignPC();
    EXPECT_EQ(design().saves, 1);

    load();
    EXPECT_EQ(comp("R1").aAddit(), addit);
    EXPECT_EQ(comp("R1").aSupp(), "Завод");
    EXPECT_FALSE(comp("R1").AttribsIsChanged());
    EXPECT_EQ(comp("C1").GetSchPropsByIndexVN(0, flags)[1], "12 В");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aDesi), "Петров");
    EXPECT_EQ(notes, QStringList{"Новое примечание"});
    EXPECT_TRUE(boxes.shown.isEmpty()) << text(boxes.prompts());

    // Written again without an edit: nothing to do.
    EXPECT_FALSE(WorkWithPC::AttributesToPC(prods, notes, nDoc, nComps, nAttrs));
    // The counts are set to zero, not left at the values of the earlier write.
    EXPECT_EQ(QList<int>({nDoc, nComps, nAttrs}), QList<int>({0, 0, 0}));
}

TEST_F(PcadWriteBack, RefusalsLeaveTheDesignAsItWas) {
    struct Case {
        const char* failure;
        const char* cardValue; // C1's card value 1
        const char* error;
    };
    const QString tooLong(256, u'Z');
    // The cases differ in where the refusal arises: in checking the value, in writing the first
    // attribute, in connecting, in finding the component, and in checking the characters.
    const Case cases[] = {
        {"", "", "Атрибут \"1_InSch\" компонента C1 длиннее 255 знаков, атрибуты не записаны"},
        {R"({"call": "TModifyCompAttribute", "name": "Title", "status": 32014})", "7 В",
         "Атрибут \"Title\" компонента R1 не записан: Modify Error"},
        {R"({"call": "TOpenDesign", "status": 32105})", "7 В", "Не удалось соединиться с P-CAD"},
        // C1 renamed in P-CAD since the load.
        {"", "7 В", "Компонент C1 не найден: Component Not Found"},
        {"", "10 Ω ≤ 5 мкФ",
         "Атрибут \"1_InSch\" компонента C1 содержит знаки, которых не может хранить схема: Ω ≤. Атрибуты не "
         "записаны."},
    };
    for (const Case& c : cases) {
        install(QString::fromUtf8(kDesign).arg(""));
        load();
        // The design is loaded from a fake without failures and then replaced by the same one with
        // the failure, so that only the write meets it.
        install(QString::fromUtf8(kDesign).arg(QString::fromUtf8(c.failure)));
        // Only the error of the renamed case starts with this word, so only there does the design
        // lose C1.
        if (QByteArray(c.error).startsWith("Компонент")) cad::InstalledFake()->RenameRefDes("sch", "C1", "C11");
        // R1 comes before C1 and has a valid edit, so a fault in C1 found only during writing
        // would show as a changed title.
        comp("R1").aTitle("Резистор SMD");
        CardFlags flags{};
        CardProps sch = comp("C1").GetSchPropsByIndexVN(0, flags);
        // An empty card value stands for the text of 256 characters, one over the limit.
        sch[1] = *c.cardValue ? QString::fromUtf8(c.cardValue) : tooLong;
        comp("C1").SetSchPropsByIndexVN(sch, 0);
        int nDoc = 0, nComps = 0, nAttrs = 0;
        try {
            WorkWithPC::AttributesToPC(prods, notes, nDoc, nComps, nAttrs);
            ADD_FAILURE() << c.error;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(c.error));
        }
        // Refused before any attribute changed.
        EXPECT_EQ(attributes(design().components[0].attributes).value(0), "Title=Резистор") << c.error;
        // Components are taken by position, since in one case C1 no longer has that name.
        EXPECT_EQ(attributes(design().components[1].attributes).value(1), "1_InSch=5 В") << c.error;
    }

    install(QString::fromUtf8(kDesign).arg(R"({"call": "TSaveDesign", "status": 32014})"));
    try {
        WorkWithPC::SaveDesignPC();
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), "Файл не сохранен: Modify Error");
    }
    // A failed save raises an error and is not counted as a save.
    EXPECT_EQ(design().saves, 0);
}

TEST_F(PcadWriteBack, AFailurePartWayNamesWhatIsWrittenAndTheRetryCountsAlike) {
    install(QString::fromUtf8(kDesign).arg(""));
    load();
    // The failure hits C1's card value, after R1's title has already gone into the design.
    install(QString::fromUtf8(kDesign).arg(R"({"call": "TModifyCompAttribute", "name": "1_InSch", "status": 32014})"));
    comp("R1").aTitle("Резистор SMD");
    CardFlags flags{};
    CardProps sch = comp("C1").GetSchPropsByIndexVN(0, flags);
    sch[1] = "7 В";
    comp("C1").SetSchPropsByIndexVN(sch, 0);
    int nDoc = 0, nComps = 0, nAttrs = 0;
    try {
        WorkWithPC::AttributesToPC(prods, notes, nDoc, nComps, nAttrs);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        // The message lists the attributes already written, because the earlier writes are not
        // rolled back: R1 keeps its new title.
        EXPECT_EQ(e.description(), "Атрибут \"1_InSch\" компонента C1 не записан: Modify Error. Уже записаны в "
                                   "открытый проект: Атрибут \"Title\" компонента R1");
    }
    EXPECT_EQ(attributesOf("R1").value(0), "Title=Резистор SMD");

    // The retry, and one more as after a save refused: each reports the pending edits alike,
    // though the design already holds some of them.
    install(QString::fromUtf8(kDesign).arg(""));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_TRUE(WorkWithPC::AttributesToPC(prods, notes, nDoc, nComps, nAttrs)) << attempt;
        // The counts follow the edits made since load(), not the differences from the design. In
        // the second pass both attributes already hold the new values, yet the result is again 2
        // components and 2 attributes.
        EXPECT_EQ(QList<int>({nDoc, nComps, nAttrs}), QList<int>({0, 2, 2})) << attempt;
    }
    EXPECT_EQ(attributesOf("R1").value(0), "Title=Резистор SMD");
    EXPECT_EQ(attributesOf("C1").value(1), "1_InSch=7 В");
}

} // namespace
