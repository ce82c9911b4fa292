// Designs users bring, each loaded as the user loads it and its three documents generated from the
// toolbar; every document is read back as printed and must keep the same promises.
#include "DesignRoad.h"

using namespace designs;

namespace {

struct Row {
    const char* name;
    std::function<Design()> altium; // a design written as an Altium project
    int list = -1;                  // or one of the typed lists
    bool listAfterExample = false;  // loaded with File > Load after the example
    std::function<Design()> dx{};   // or a design in DxDesigner
};

std::string caseName(const testing::TestParamInfo<Row>& info) {
    QString name = QString::fromUtf8(info.param.name);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
}

class Designs : public designs::DesignRoad, public testing::WithParamInterface<Row> {};

TEST_P(Designs, EveryDocumentKeepsItsPromises) {
    const Row& row = GetParam();
    frmMain* main = nullptr;
    Design design;
    QStringList foreignNotes;
    if (row.list >= 0) {
        const TypedList list = typedLists().at(row.list);
        design = list.design;
        if (row.listAfterExample) {
            ASSERT_TRUE(loadExample());
            foreignNotes = readAltium(root.path() + QStringLiteral("/Example/Amplifier.PrjPcb")).notes;
            boxes.answers = {vb::vbNo, vb::vbNo, vb::vbNo};
            main = loadList(list.book, frmMain::Loaded());
        } else {
            main = loadList(list.book);
        }
    } else if (row.altium) {
        design = row.altium();
        main = loadAltium(design);
    } else if (row.dx) {
        design = row.dx();
        main = loadDx(design);
    } else {
        main = loadExample();
        design = readAltium(root.path() + QStringLiteral("/Example/Amplifier.PrjPcb"));
    }
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const QStringList told = duplicateFaults(design, boxes.prompts());
    EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
    expectContentKept(main, design, foreignNotes);
    expectStampsKept(main, design);
    if (row.list < 0) expectWindchillKept(main, design);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

const Row rows[] = {
    {"the example", nullptr},
    {"the example with tags in titles values and documents",
     [] { return exampleRetagged(readAltium(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/Amplifier.PrjPcb"))); }},
    {"designation with the blank before the code",
     [] { return smallDesign(QStringLiteral("with blank"), QStringLiteral("ЖКЛИ.468383.017 ПЭ3")); }},
    {"designation without the blank before the code",
     [] { return smallDesign(QStringLiteral("without blank"), QStringLiteral("ЖКЛИ.468383.017ПЭ3")); }},
    {"notes with gaps", notesWithGaps},
    {"adjustable with a list of values", adjustableValues},
    {"adjustable with words", adjustableWords},
    {"three executions", threeExecutions},
    {"multi-part microcircuit on two sheets", splitOverSheets},
    {"adjustable with counts", adjustableWithCounts},
    {"channel member fitted in one execution", channelMemberInOneExecution},
    {"value written per execution with a piece after it", valueWithMore},
    {"no designation and nothing common", noDesignationNothingCommon},
    {"eleven functional groups", elevenGroups},
    {"text for one execution", textForOneExecution},
    {"group in one execution", groupInOneExecution},
    {"duplicate designators", duplicateDesignators},
    {"channel over two sheets", channelOverTwoSheets},
    {"alternatives after a semicolon", alternativesAfterSemicolon},
    {"adjustable beside an ordinary one", adjustableBesideOrdinary},
    {"values in short notation", valuesInShortNotation},
    {"DxDesigner group", nullptr, -1, false, dxGroup},
    {"DxDesigner eleven groups", nullptr, -1, false, elevenGroups},
    {"list after the example", nullptr, 6, true},
    {"list ranges with ellipsis dash and semicolon", nullptr, 0},
    {"list quantities with units", nullptr, 1},
    {"list names over two rows", nullptr, 2},
    {"list group headings over two rows", nullptr, 3},
    {"list look alike letters", nullptr, 4},
    {"list on a sheet that is not the active one", nullptr, 5},
    {"list names the library does not know", nullptr, 7},
    {"list quantities missing or on a later row line breaks in cells", nullptr, 8},
    {"list heading types without documents", nullptr, 9},
};

INSTANTIATE_TEST_SUITE_P(Table, Designs, testing::ValuesIn(rows), caseName);

} // namespace
