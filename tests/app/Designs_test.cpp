// Designs users bring, each loaded as the user loads it and its three documents generated from the
// toolbar; every document is read back as printed and must keep the same promises.
#include "DesignRoad.h"

using namespace designs;

namespace {

class Designs : public designs::DesignRoad, public testing::WithParamInterface<DesignRow> {};

TEST_P(Designs, EveryDocumentKeepsItsPromises) {
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(GetParam(), design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    expectContentKept(main, design, foreignNotes);
    expectStampsKept(main, design);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, Designs, testing::ValuesIn(designRows()), designRowName);

} // namespace
