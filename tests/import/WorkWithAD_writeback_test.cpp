// Writing edited attributes back into a single sheet and reading the sheet again: the owner
// references beside an empty document parameter, which stays where it is, the card values, a
// field's UTF-8 twin, and text the sheet cannot hold.
#include "import/AltiumTestSupport.h"
#include "import/WriteBack.h"

#include <QRegularExpression>
#include <functional>

namespace {

using namespace altium;

class WriteBackSheet : public LoadTest {
protected:
    // An empty title-block parameter above the components: it stays in the sheet.
    QString writeDesign() {
        return folder.writeSheet(
            "s.SchDoc", {sheet(0), sheetParam("OBOZ", "АБВГ.1"), sheetParam("DESI", ""), component("RES"),
                         designator(3, "R1", 100, 100), param(3, "Title", "Резистор"), param(3, "Addit", "старое"),
                         component("CAP"), designator(7, "C1", 200, 100), param(7, "Title", "Конденсатор"),
                         param(7, "1_InSch", "5 В"), param(7, "2_Pins", "<00>1</00><01>2</01>")});
    }
    void reload(const QString& ffn) {
        Common::arrComponents = {nullptr};
        Start::oAttDoc = clsAttDoc();
        load(ffn);
    }
    // Writes the edits into the loaded copy and saves it; the three counts.
    std::array<int, 3> writeBack() {
        std::array<int, 3> counts{};
        WorkWithAD::AttributesToAD(prods, notes, counts[0], counts[1], counts[2]);
        WorkWithAD::SaveChangedFiles();
        return counts;
    }
    QStringList written() const {
        return vb::decode(folder.bytes("s.SchDoc"), vb::Encoding::Windows1251).split("\r\n", Qt::SkipEmptyParts);
    }
};

TEST_F(WriteBackSheet, AnEmptyParameterAboveTheOwnersTakesItsValueInPlace) {
    const QString ffn = writeDesign();
    const QStringList before = written();
    load(ffn);
    ASSERT_TRUE(comp("R1") && comp("C1")) << boxes.prompts().join('\n').toStdString();
    comp("R1")->aAddit("новое");
    comp("R1")->aSupp("Завод");
    Start::oAttDoc.let(clsAttDoc::aDesi, "Петров");

    EXPECT_EQ(writeBack(), (std::array<int, 3>{1, 1, 2}));

    // Every record that names a component as its owner points at a component record.
    const QStringList lines = written();
    int nRecords = 0;
    for (int i = 1; i < lines.size(); ++i) {
        ++nRecords;
        const int owner = CommonASCII::FieldGet(lines[i], "OWNERINDEX=").toInt();
        if (owner > 0) {
            EXPECT_TRUE(lines.value(owner + 1).startsWith("|RECORD=1|")) << i << ": " << lines[i].toStdString();
        }
    }
    EXPECT_TRUE(lines[0].endsWith("|WEIGHT=" + QString::number(nRecords)));
    EXPECT_EQ(lines.join('\n').count("|NAME=DESI|"), 1);
    const qsizetype desi = before.indexOf(QRegularExpression(QStringLiteral(".*\\|NAME=DESI\\|.*")));
    ASSERT_GT(desi, 0);
    EXPECT_TRUE(lines[desi].endsWith("|NAME=DESI|TEXT=Петров")) << lines[desi].toStdString();

    reload(ffn);
    ASSERT_TRUE(comp("R1") && comp("C1"));
    EXPECT_EQ(comp("R1")->aTitle(), "Резистор");
    EXPECT_EQ(comp("R1")->aAddit(), "новое");
    EXPECT_EQ(comp("R1")->aSupp(), "Завод");
    EXPECT_EQ(comp("C1")->aTitle(), "Конденсатор");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aDesi), "Петров");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.1");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

TEST_F(WriteBackSheet, CardValuesGoWholeIntoTheirParametersPerVariant) {
    const QString ffn = writeDesign();
    load(ffn);
    ASSERT_TRUE(comp("C1"));
    clsComponentSCH& c1 = *comp("C1");
    CardFlags flags{};
    // Row 0 edited, a new long value beside it; variant 01 (row 2) of a pin value edited.
    CardProps sch = c1.GetSchPropsByIndexVN(0, flags);
    ASSERT_EQ(sch[1], "5 В");
    sch[1] = "12 В";
    const QString longText = QString(300, u'Ж');
    sch[3] = longText;
    c1.SetSchPropsByIndexVN(sch, 0);
    CardProps pins = c1.GetPinPropsByIndexVN(2, flags);
    ASSERT_EQ(pins[2], "2");
    pins[2] = "3";
    c1.SetPinPropsByIndexVN(pins, 2);

    EXPECT_EQ(writeBack(), (std::array<int, 3>{0, 1, 3}));
    const QString text = written().join('\n');
    EXPECT_TRUE(text.contains("|NAME=2_Pins|TEXT=<00>1</00><01>3</01>"));
    EXPECT_TRUE(text.contains("|NAME=3_InSch|TEXT=" + longText));
    EXPECT_FALSE(text.contains("3_InSch1"));

    reload(ffn);
    ASSERT_TRUE(comp("C1"));
    bool changed = true;
    const CardProps texts = comp("C1")->GetArrayAttrInSch(flags, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(texts[1], "12 В");
    EXPECT_EQ(texts[3], longText);
    EXPECT_EQ(comp("C1")->GetPinPropsByIndexVN(1, flags)[2], "1");
    EXPECT_EQ(comp("C1")->GetPinPropsByIndexVN(2, flags)[2], "3");
}

TEST_F(WriteBackSheet, AFieldsUtf8TwinDoesNotKeepTheOldText) {
    const QString ffn = folder.writeSheet(
        "s.SchDoc", {sheet(0), component("RES"), designator(1, "R1", 100, 100), param(1, "Title", "Резистор"),
                     "|RECORD=41|OWNERINDEX=1|NAME=Addit|%UTF8%TEXT=old|TEXT=old|ISHIDDEN=T"});
    load(ffn);
    ASSERT_TRUE(comp("R1"));
    ASSERT_EQ(comp("R1")->aAddit(), "old");
    comp("R1")->aAddit("новое");
    EXPECT_EQ(writeBack(), (std::array<int, 3>{0, 1, 1}));
    EXPECT_TRUE(written().contains("|RECORD=41|OWNERINDEX=1|NAME=Addit|TEXT=новое|ISHIDDEN=T"))
        << written().join('\n').toStdString();
    reload(ffn);
    ASSERT_TRUE(comp("R1"));
    EXPECT_EQ(comp("R1")->aAddit(), "новое");
}

// Records end with CR LF; a value typed over two lines holds a bare LF (or CR) that belongs to it.
// The part keeps its title, and a write-back rewrites only the records edited.
TEST_F(WriteBackSheet, ALoneLineEndInARecordIsItsTextAndKeepsItsBytes) {
    const QString ffn = folder.writeSheet(
        "s.SchDoc",
        {sheet(0), component("RES"), designator(1, "R1", 100, 100),
         "|RECORD=41|OWNERINDEX=1|TEXT=Резистор\nпрецизионный|NAME=Title|ISHIDDEN=T",
         "|RECORD=41|OWNERINDEX=1|TEXT=первая\rвторая|NAME=Addit", component("CAP"), designator(5, "C1", 200, 100),
         "|RECORD=41|OWNERINDEX=5|TEXT=Конденсатор|NAME=Title|DESCRIPTION=a\nb", param(5, "Addit", "старое")});
    const QByteArray before = folder.bytes("s.SchDoc");
    load(ffn);
    ASSERT_TRUE(comp("R1") && comp("C1")) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(comp("R1")->aTitle(), "Резистор прецизионный");
    EXPECT_FALSE(comp("R1")->TitleMade);
    EXPECT_EQ(comp("R1")->aAddit(), "первая вторая");
    EXPECT_EQ(comp("C1")->aTitle(), "Конденсатор");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();

    comp("R1")->aAddit("одна");
    comp("C1")->aAddit("новое");
    EXPECT_EQ(writeBack(), (std::array<int, 3>{0, 2, 2}));
    QByteArray expected = before;
    for (const auto& [from, to] :
         {std::pair{"TEXT=первая\rвторая|", "TEXT=одна|"}, std::pair{"TEXT=старое", "TEXT=новое"}})
        expected.replace(vb::encode(QString::fromUtf8(from), vb::Encoding::Windows1251),
                         vb::encode(QString::fromUtf8(to), vb::Encoding::Windows1251));
    EXPECT_EQ(folder.bytes("s.SchDoc"), expected);

    reload(ffn);
    ASSERT_TRUE(comp("R1") && comp("C1"));
    EXPECT_EQ(comp("R1")->aTitle(), "Резистор прецизионный");
    EXPECT_EQ(comp("R1")->aAddit(), "одна");
    EXPECT_EQ(comp("C1")->aAddit(), "новое");
}

TEST_F(WriteBackSheet, TextTheSheetCannotHoldIsRefusedBeforeAnyLineChanges) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* error;
    };
    const Case cases[] = {
        {"component", [&] { comp("R1")->aAddit("10 Ω ≤ 5 мкФ"); },
         "Атрибут \"Addit\" компонента R1 содержит знаки, которых не может хранить схема: Ω ≤. Атрибуты не "
         "записаны."},
        {"document", [&] { Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.1 ПЭ3 ✓"); },
         "Атрибут \"OBOZ\" документа содержит знаки, которых не может хранить схема: ✓. Атрибуты не записаны."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString ffn = writeDesign();
        const QByteArray before = folder.bytes("s.SchDoc");
        reload(ffn);
        ASSERT_TRUE(comp("R1"));
        comp("C1")->aSupp("Завод"); // a text it can hold goes with it: nothing is written
        c.edit();
        const QStringList loaded = WorkWithAD::arrSheetLines[0].lines;
        int nDoc = 0, nComps = 0, nAttrs = 0;
        try {
            WorkWithAD::AttributesToAD(prods, notes, nDoc, nComps, nAttrs);
            ADD_FAILURE() << "written";
        } catch (const WriteBack::Unholdable& e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(c.error));
        }
        EXPECT_EQ(WorkWithAD::arrSheetLines[0].lines, loaded);
        WorkWithAD::SaveChangedFiles();
        EXPECT_EQ(folder.bytes("s.SchDoc"), before);
    }
}

} // namespace
