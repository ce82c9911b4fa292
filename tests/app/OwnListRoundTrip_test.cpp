// The everyday use of the compare window: a design against the list of elements the program
// generated for it. The list, generated as the edit table and formed for print, reads back as an
// Excel list to the design's components: no difference and no box.
#include "DesignRoad.h"

#include "ui/frmCompare.h"

#include <QAction>
#include <QLabel>

using namespace designs;

namespace {

struct Row {
    const char* name;
    std::function<Design()> altium; // a design written as an Altium project; none: the example
    int list = -1;                  // or one of the typed lists
};

std::string caseName(const testing::TestParamInfo<Row>& info) {
    QString name = QString::fromUtf8(info.param.name);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
}

class OwnListRoundTrip : public DesignRoad, public testing::WithParamInterface<Row> {
protected:
    // The list of elements generated in `mode`, compared with the loaded design while it is the
    // active workbook (Ctrl+D in the main window).
    void expectNoDifference(frmMain* main, const char* mode) {
        SCOPED_TRACE(mode);
        generate(main, Kind::List, mode, [&](const xl::Worksheet&) {
            boxes.shown.clear();
            main->mnuCompare->trigger();
            frmCompare* window = frmCompare::Loaded();
            ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
            EXPECT_EQ(window->lblDifferencesCount->text().trimmed().toStdString(), "Несовпадающих записей — 0");
            window->findChild<QAction*>("mnuExit")->trigger();
        });
    }
};

TEST_P(OwnListRoundTrip, TheGeneratedListReadsBackToTheDesign) {
    const Row& row = GetParam();
    frmMain* main = nullptr;
    if (row.list >= 0)
        main = loadList(typedLists().at(row.list).book);
    else if (row.altium)
        main = loadAltium(row.altium());
    else
        main = loadExample();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    for (const char* mode : {"2", "0"})
        expectNoDifference(main, mode);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// Designs whose executions give one component different texts are not here: the window compares
// the texts all executions share, and the list prints each execution's own.
const Row rows[] = {
    {"example", nullptr},
    {"adjustable values", adjustableValues},
    {"adjustable words", adjustableWords},
    {"adjustable with counts", adjustableWithCounts},
    {"multi part microcircuit on two sheets", splitOverSheets},
    {"list names the library does not know", nullptr, 7},
    {"two executions", [] { return smallDesign(QStringLiteral("small"), QStringLiteral("ЖКЛИ.468383.017 ПЭ3")); }},
    {"notes with gaps", notesWithGaps},
    {"list ranges with ellipsis dash and semicolon", nullptr, 0},
    {"list quantities with units", nullptr, 1},
    {"list names over two rows", nullptr, 2},
    {"list group headings over two rows", nullptr, 3},
    {"list look alike letters", nullptr, 4},
    {"list plain", nullptr, 6},
    {"list quantities missing or on a later row line breaks in cells", nullptr, 8},
    {"list heading types without documents", nullptr, 9},
};

INSTANTIATE_TEST_SUITE_P(Table, OwnListRoundTrip, testing::ValuesIn(rows), caseName);

} // namespace
