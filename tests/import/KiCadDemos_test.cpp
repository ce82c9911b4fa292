// KiCad's own demo projects (Debian's kicad-demos), which no one here wrote: every reference of the
// design once, the units of a reference joined, power symbols and symbols kept out of lists left
// out, a sheet placed twice read with each placement's references. The expectation is an
// independent reading of the root's table of placements, made here with patterns over the text.
#include "import/KiCadTestSupport.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using namespace kicad;

const QString Demos = QStringLiteral("/usr/share/kicad/demos/");

struct Expected {
    QMap<QString, int> units; // by reference: how many placed units carry it
};

// The root's table of placements: "(path "/…/<symbol>" (reference "R1") (unit 1) …)"; references
// beginning with "#" are power symbols and flags; a symbol marked "(in_bom no)" in any sheet of
// the folder is left out.
Expected readIndependently(const QString& root) {
    QDir folder = QFileInfo(root).dir();
    QSet<QString> outOfLists;
    static const QRegularExpression placed(
        QStringLiteral(R"re(\(symbol \(lib_id "[^"]*"\)[^\n]*\n\s*\(in_bom no\)[^\n]*\n\s*\(uuid ([0-9a-f-]+)\))re"));
    for (const QString& name : folder.entryList({QStringLiteral("*.kicad_sch")})) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = placed.globalMatch(text); it.hasNext();)
            outOfLists.insert(it.next().captured(1));
    }
    QFile file(root);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString table = text.mid(text.indexOf(QStringLiteral("(symbol_instances")));
    static const QRegularExpression entry(
        QStringLiteral(R"re(\(path "[^"]*/([0-9a-f-]+)"\s*\(reference "([^"]*)"\))re"));
    Expected expected;
    for (auto it = entry.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).startsWith(u'#') || outOfLists.contains(m.captured(1))) continue;
        ++expected.units[m.captured(2)];
    }
    return expected;
}

class KiCadDemos : public LoadTest, public testing::WithParamInterface<const char*> {
protected:
    KiCadDemos() {
        // The demos' designators are not all the standard's.
        Start::bRefDesByGOST = false;
    }
};

TEST_P(KiCadDemos, EveryReferenceOnceUnitsJoinedPowerAndOutOfListsLeftOut) {
    const QString project = Demos + QString::fromUtf8(GetParam());
    if (!QFileInfo::exists(project)) GTEST_SKIP() << "kicad-demos is not installed (scripts/install-deps.sh --test)";
    QString ffnProject;
    QString ffnRoot;
    WorkWithKC::DesignPaths(project, ffnProject, ffnRoot);
    const Expected expected = readIndependently(ffnRoot);
    ASSERT_FALSE(expected.units.isEmpty());

    load(project);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxText().toStdString();
    QMap<QString, int> found;
    for (const auto& c : comps()) {
        ++found[c->RefDes];
        EXPECT_EQ(WorkWithKC::oDesign.componentUnits.value(c->Index).size(), expected.units.value(c->RefDes))
            << c->RefDes.toStdString();
    }
    EXPECT_EQ(found.keys(), expected.units.keys());
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " read more than once";
    EXPECT_EQ(all.last(), QStringLiteral("Всего ") + QString::number(expected.units.size()));
}

INSTANTIATE_TEST_SUITE_P(Demos, KiCadDemos,
                         testing::Values("complex_hierarchy/complex_hierarchy.kicad_pro",
                                         "flat_hierarchy/flat_hierarchy.kicad_pro", "video/video.kicad_pro",
                                         "kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pro",
                                         "pic_programmer/pic_programmer.kicad_sch", "ecc83/ecc83-pp.kicad_pro",
                                         "stickhub/StickHub.kicad_pro", "electric/electric.kicad_pro"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromUtf8(info.param).section(u'/', 0, 0);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

using ComplexHierarchy = LoadTest;

TEST_F(ComplexHierarchy, ASheetPlacedTwiceGivesEachPlacementItsReferences) {
    const QString project = Demos + QStringLiteral("complex_hierarchy/complex_hierarchy.kicad_pro");
    if (!QFileInfo::exists(project)) GTEST_SKIP() << "kicad-demos is not installed";
    Start::bRefDesByGOST = false;
    load(project);
    // Both placements of the amplifier sheet hold the same symbols under their own references,
    // each on its own page.
    QMap<QString, QStringList> pagesByFile;
    for (const auto& c : comps())
        pagesByFile[WorkWithKC::oDesign.placements[c->SheetIndex].fileName] << c->SheetsNumbers;
    const QStringList pages = pagesByFile.value(QStringLiteral("ampli_ht.kicad_sch"));
    EXPECT_EQ(pages.count(QStringLiteral("2")), pages.count(QStringLiteral("3")));
    EXPECT_GT(pages.count(QStringLiteral("2")), 5);
}

} // namespace
