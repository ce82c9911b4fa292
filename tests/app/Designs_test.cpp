// Designs users bring, each loaded as the user loads it and its three documents generated from the
// toolbar; every document is read back as printed and must keep the same promises.
#include "DesignRoad.h"

using namespace designs;

namespace {

class Designs : public designs::DesignRoad, public testing::WithParamInterface<DesignRow> {};

TEST_P(Designs, EveryDocumentKeepsItsPromises) {
    const DesignRow& row = GetParam();
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(row, design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const QStringList told = duplicateFaults(design, boxes.prompts());
    EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
    // Every part these designs hold reaches a document or is left out by its own mark.
    for (const QString& prompt : boxes.prompts())
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("Не вошли ни в один документ"))) << prompt.toStdString();
    expectContentKept(main, design, foreignNotes);
    expectStampsKept(main, design);
    if (row.list < 0) expectWindchillKept(main, design);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, Designs, testing::ValuesIn(designRows()), designRowName);
INSTANTIATE_TEST_SUITE_P(Pcad, Designs, testing::ValuesIn(pcadRows()), designRowName);

} // namespace
