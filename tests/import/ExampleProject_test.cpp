#include "AltiumTestSupport.h"

#include <QFile>

using namespace altium;

namespace {

class ExampleProject : public LoadTest {
protected:
    // The load dialog's Altium tab names the title attribute so.
    ExampleProject() { Start::arrAttrNames[0] = {QStringLiteral("TitAD"), QStringLiteral("TitAD")}; }

    // The example is copied, so that a load never changes the files of the source tree.
    QString copyExample() {
        for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name, folder.path(name)));
        return folder.path("Amplifier.PrjPcb");
    }
};

TEST_F(ExampleProject, LoadsWithTheCountsTheReadmeGives) {
    load(copyExample());
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    EXPECT_EQ(comps().size(), 32u);
    EXPECT_EQ(all.last(), "Всего 32");
    EXPECT_EQ(excluded.last(), "Исключено 0");
    int notMounted = 0;
    for (const auto& c : comps())
        notMounted += c->aNote() == "Не устанавливается" ? 1 : 0;
    EXPECT_EQ(notMounted, 1);
    EXPECT_EQ(prods, "<01>АБВГ.468179.001</01><02>АБВГ.468179.001-01</02>");
    EXPECT_EQ(notes, QStringList({"* Подбирают при регулировании.", "Исполнение -01 без C4."}));
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aFirm), "ООО \"Зельт\"");

    const auto da1 = comp("DA1");
    ASSERT_TRUE(da1);
    EXPECT_EQ(da1->CompIndexes.count(','), 1);
    const auto channel = comp("A1");
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->ThisFuncGroup);
    EXPECT_EQ(channel->StringRefDes, "A1,A2");
    EXPECT_EQ(comp("R20")->ParentRefDes(), "A1");
    EXPECT_EQ(comp("C1")->aValue(), "0,1 мкФ 50 В");
    EXPECT_EQ(comp("R1")->aType1(), "Р1-12-0,125") << "the type, not the library reference";
}

TEST_F(ExampleProject, SheetCutAnywhereLoadsWhatItHoldsAndStaysUnchanged) {
    QFile source(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/Top.SchDoc"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    for (const qsizetype cut : {qsizetype(90), qsizetype(700), whole.size() / 2, whole.size() - 9}) {
        QFile part(folder.path("Top.SchDoc"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.left(cut));
        part.close();
        boxes.shown.clear();
        Common::arrComponents = {nullptr};
        load(folder.path("Top.SchDoc"));
        EXPECT_LE(comps().size(), 17u) << cut;
        // Only the reports of a damaged sheet and of what it therefore lacks.
        for (const QString& prompt : boxes.prompts())
            EXPECT_TRUE(prompt.startsWith("В файле") || prompt.startsWith("Файл") || prompt.startsWith("Компоненты") ||
                        prompt.startsWith("Не найден файл"))
                << cut << ": " << prompt.toStdString();
        if (cut < whole.size() / 2 + 1) {
            EXPECT_TRUE(boxes.prompts().join(" ").contains("обрезан")) << cut;
        }
        EXPECT_EQ(folder.bytes("Top.SchDoc"), whole.left(cut)) << cut;
    }
}

} // namespace
