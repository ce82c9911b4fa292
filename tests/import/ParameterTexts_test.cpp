// What real designs put in a part, read whole whatever the source: a parameter's name with blanks
// around it is the parameter, a tab inside a text is a blank; a dotted designator is a designator of
// its own in "all designators" mode and not an ESKD one otherwise, never the one before its dot.
#include "import/KiCadTestSupport.h"

#include "import/LoadAccount.h"

namespace {

struct Source {
    const char* name;
    // The sheet holding the parts, each a designator with its parameters, read.
    std::function<QString(altium::Folder&, const QList<std::pair<QString, QList<std::pair<QString, QString>>>>&)> write;
    bool kicad;
};

QString altiumSheet(altium::Folder& folder,
                    const QList<std::pair<QString, QList<std::pair<QString, QString>>>>& parts) {
    QStringList records{altium::sheet(0)};
    for (const auto& [refDes, params] : parts) {
        records << altium::component(QStringLiteral("RES"));
        const int owner = int(records.size());
        records << altium::designator(owner, refDes, 10 * owner, 10);
        for (const auto& [name, text] : params)
            records << altium::param(owner, name, text);
    }
    return folder.writeSheet(QStringLiteral("parts.SchDoc"), records);
}

QString kicadSheet(altium::Folder& folder, const QList<std::pair<QString, QList<std::pair<QString, QString>>>>& parts) {
    QString text = kicad::header(20211123, QStringLiteral("10000000-0000-0000-0000-000000000001"));
    double x = 20;
    for (const auto& [refDes, params] : parts)
        text += kicad::symbol(QStringLiteral("own:R"), 1, x += 10, 50, refDes, params);
    text += kicad::footer();
    QFile file(folder.path(QStringLiteral("parts.kicad_sch")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0);
    return folder.path(QStringLiteral("parts.kicad_sch"));
}

class ParameterTexts : public kicad::LoadTest, public testing::WithParamInterface<Source> {
protected:
    ParameterTexts() {
        Start::bFromAD = !GetParam().kicad;
        WorkWithKC::bFromKC = GetParam().kicad;
    }
    void read(const QList<std::pair<QString, QList<std::pair<QString, QString>>>>& parts) {
        const QString path = GetParam().write(folder, parts);
        // Each read starts from an empty load, in the designators' mode the test chose.
        const bool eskd = Start::bRefDesByGOST;
        test::resetLoad();
        Start::bRefDesByGOST = eskd;
        Start::bFromAD = !GetParam().kicad;
        WorkWithKC::bFromKC = GetParam().kicad;
        noted = {};
        if (GetParam().kicad)
            kicad::LoadTest::load(path);
        else
            altium::LoadTest::load(path);
    }
};

TEST_P(ParameterTexts, ANameWithBlanksIsTheParameterAndATabIsABlank) {
    read({{"R4", {{"Title ", "Резистор\tпрецизионный\t"}, {"Value", "10k"}}},
          {"R5", {{" Title", "Резистор"}, {"Value", "1k\t5%"}}}});
    ASSERT_TRUE(comp("R4") && comp("R5")) << boxText().toStdString();
    EXPECT_EQ(comp("R4")->aTitle().trimmed(), "Резистор прецизионный");
    EXPECT_EQ(comp("R5")->aTitle(), "Резистор");
    EXPECT_EQ(comp("R5")->aValue(), "1k 5%");
}

TEST_P(ParameterTexts, ADottedDesignatorIsItsOwn) {
    const QList<std::pair<QString, QList<std::pair<QString, QString>>>> parts{
        {"R1", {{"Title", "Резистор"}, {"Value", "10k"}}},
        {"R1.1", {{"Title", "Резистор"}, {"Value", "22k"}}},
        {"DD1.1", {{"Title", "Микросхема"}, {"Value", "К155ЛА3"}}},
        {"DD1.2", {{"Title", "Микросхема"}, {"Value", "К155ЛА3"}}},
        {"R7", {{"Value", "1k"}}}};
    Start::bRefDesByGOST = false;
    read(parts);
    EXPECT_EQ(refDes(), QStringList({"DD1.1", "DD1.2", "R1", "R1.1", "R7"})) << boxText().toStdString();
    EXPECT_EQ(comp("R1")->aValue(), "10k");

    Start::bRefDesByGOST = true;
    read(parts);
    EXPECT_EQ(refDes(), QStringList({"R1", "R7"}));
    QStringList named;
    for (const LoadAccount::Item& item : std::as_const(noted.items))
        if (item.reason == LoadAccount::Reason::NotDesignator) named << item.what;
    named.sort();
    EXPECT_EQ(named, QStringList({"DD1.1", "DD1.2", "R1.1"}));
    // The box says how many there are, and which setting reads them; every group names the file.
    const QString box = LoadAccount::Close(noted, Common::arrComponents, QStringLiteral("Title")).Text();
    const QString file = QFileInfo(folder.path(GetParam().kicad ? "parts.kicad_sch" : "parts.SchDoc")).fileName();
    EXPECT_TRUE(box.contains(QStringLiteral("Позиционные обозначения не по ЕСКД — 3: ")) &&
                box.contains(QStringLiteral("«Загружать компоненты: Все» они читаются")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("лист %1: R7").arg(file))) << box.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, ParameterTexts,
                         testing::Values(Source{"Altium", altiumSheet, false}, Source{"KiCad", kicadSheet, true}),
                         [](const testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

} // namespace
