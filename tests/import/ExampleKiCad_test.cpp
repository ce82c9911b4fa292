// The KiCad example is the Altium example drawn in KiCad: the same components with the same
// attributes, groups and zones, and the same document attributes, variants and notes.
#include "import/KiCadTestSupport.h"

#include "model/clsAttDoc.h"

#include <QDir>

namespace {

// What the documents take from a design, by designator.
QMap<QString, QStringList> designTexts() {
    QMap<QString, QStringList> texts;
    for (const auto& c : Common::arrComponents) {
        if (!c) continue;
        texts.insert(c->RefDes, {c->aTitle(), c->aType(), c->aType1(), c->aSType(), c->aValue(), c->aToler(),
                                 c->aAddit(), c->aDocum(), c->aNote(), c->aSupp(), c->aCode(), c->aProdVars(),
                                 c->StringRefDes, c->ParentRefDes(), c->FuncGroupNumber(),
                                 c->ThisFuncGroup ? QStringLiteral("group") : QString(), c->Zones});
    }
    return texts;
}

QStringList documentTexts(const QString& prods, const QStringList& notes) {
    QStringList texts{prods, notes.join(u'\n')};
    for (const auto& [code, field] : Common::DocCodes)
        texts << QString::fromLatin1(code) + u'=' + Start::oAttDoc.get(field);
    return texts;
}

class ExampleKiCad : public kicad::LoadTest {};

TEST_F(ExampleKiCad, SameComponentsAndDocumentAsTheAltiumExample) {
    for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name, folder.path(name)));
    Start::bFromAD = true;
    WorkWithKC::bFromKC = false;
    Start::arrAttrNames[0] = {QStringLiteral("TitAD"), QStringLiteral("TitAD")};
    Start::ffnAD = folder.path("Amplifier.PrjPcb");
    altium::LoadTest::load(Start::ffnAD);
    const QMap<QString, QStringList> altium = designTexts();
    const QStringList altiumDocument = documentTexts(prods, notes);
    ASSERT_EQ(altium.size(), 32);

    test::resetLoad();
    WorkWithKC::bFromKC = true;
    prods.clear();
    notes.clear();
    load(QStringLiteral(ZELT_SOURCE_DIR "/examples/kicad/Amplifier.kicad_pro"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
    const QMap<QString, QStringList> kicad = designTexts();
    EXPECT_EQ(kicad.keys(), altium.keys());
    for (auto it = altium.cbegin(); it != altium.cend(); ++it)
        EXPECT_EQ(kicad.value(it.key()).join(u'|').toStdString(), it.value().join(u'|').toStdString());
    EXPECT_EQ(documentTexts(prods, notes), altiumDocument);
}

} // namespace
