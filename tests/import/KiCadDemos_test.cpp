// KiCad's own demo projects (Debian's kicad-demos), which no one here wrote: every reference of the
// design once, the units of a reference joined, power symbols and symbols kept out of lists left
// out, a sheet placed twice read with each placement's references. The expectation is an
// independent reading of the root's table of placements, made here with patterns over the text.
#include "import/KiCadTestSupport.h"

#include "import/LoadAccount.h"
#include "model/clsAttDoc.h"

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

// With ESKD designators only, every reference of the demo is a component or named for its
// designator; the demos carry no title field, so every component is named for that too.
TEST_P(KiCadDemos, EveryReferenceIsAComponentOrNamed) {
    const QString project = Demos + QString::fromUtf8(GetParam());
    if (!QFileInfo::exists(project)) GTEST_SKIP() << "kicad-demos is not installed (scripts/install-deps.sh --test)";
    QString ffnProject;
    QString ffnRoot;
    WorkWithKC::DesignPaths(project, ffnProject, ffnRoot);
    const Expected expected = readIndependently(ffnRoot);

    Start::bRefDesByGOST = true;
    noted = {};
    load(project);
    const LoadAccount::Account account = LoadAccount::Close(noted, Common::arrComponents, QStringLiteral("Title"));
    QSet<QString> accounted;
    qsizetype untitled = 0;
    for (const LoadAccount::Item& item : account.items) {
        if (item.outcome != LoadAccount::Outcome::Named) continue;
        if (item.reason == LoadAccount::Reason::NotDesignator) accounted.insert(item.what);
        untitled += item.reason == LoadAccount::Reason::NoTitle ? 1 : 0;
    }
    for (const auto& c : comps())
        accounted.insert(c->RefDes);
    EXPECT_EQ(accounted, QSet<QString>(expected.units.keyBegin(), expected.units.keyEnd()));
    EXPECT_EQ(untitled, qsizetype(comps().size()));
    const QString text = account.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Компоненты без наименования — %1").arg(comps().size())))
        << text.toStdString();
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

// The demo edited and written back: R7 and R17 are one symbol of the amplifier sheet placed twice
// (KiCad 6). R7's value goes into the root's table for its placement alone, a title given to R17 is
// a field the shared symbol did not have, the designation a text variable the project did not have;
// every other byte of the three files stays, and the edits read back.
TEST_F(ComplexHierarchy, WrittenBackOnlyTheEditedTextsChange) {
    const QString demo = Demos + QStringLiteral("complex_hierarchy/");
    if (!QFileInfo::exists(demo)) GTEST_SKIP() << "kicad-demos is not installed";
    Start::bRefDesByGOST = false;
    for (const char* name : {"complex_hierarchy.kicad_pro", "complex_hierarchy.kicad_sch", "ampli_ht.kicad_sch"})
        ASSERT_TRUE(QFile::copy(demo + QString::fromLatin1(name), folder.path(name)));
    const QByteArray project = folder.bytes("complex_hierarchy.kicad_pro");
    const QByteArray root = folder.bytes("complex_hierarchy.kicad_sch");
    const QByteArray sheet = folder.bytes("ampli_ht.kicad_sch");
    load(folder.path("complex_hierarchy.kicad_pro"));
    ASSERT_TRUE(comp("R7") && comp("R17")) << boxText().toStdString();
    comp("R7")->aValue("27K");
    comp("R17")->aTitle("Резистор");
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.468179.020 ПЭ3");
    EXPECT_EQ(WorkWithKC::ChangedWith(comp("R17")->Index), QStringList({"R7"}));
    int nDoc = 0, nComps = 0, nAttrs = 0;
    ASSERT_TRUE(WorkWithKC::AttributesToKC(prods, notes, nDoc, nComps, nAttrs));
    WorkWithKC::SaveChangedFiles();

    EXPECT_EQ(folder.bytes("complex_hierarchy.kicad_sch"),
              QByteArray(root).replace("(reference \"R7\") (unit 1) (value \"22K\")",
                                       "(reference \"R7\") (unit 1) (value \"27K\")"));
    EXPECT_EQ(folder.bytes("complex_hierarchy.kicad_pro"),
              QByteArray(project).replace("\"text_variables\": {}",
                                          "\"text_variables\": {\n    \"OBOZ\": \"АБВГ.468179.020 ПЭ3\"\n  }"));
    // The added field, from the line end before it to its closing parenthesis, is all that is new.
    QByteArray written = folder.bytes("ampli_ht.kicad_sch");
    const qsizetype added = written.indexOf("(property \"Title\" \"Резистор\" (id 4)");
    ASSERT_GT(added, 0);
    EXPECT_GT(added, written.indexOf("(uuid 00000000-0000-0000-0000-00004b3a1359)"));
    qsizetype end = added;
    for (int depth = 0; end < written.size(); ++end) {
        depth += written[end] == '(' ? 1 : written[end] == ')' ? -1 : 0;
        if (depth == 0) break;
    }
    EXPECT_TRUE(written.mid(added, end - added).contains(" hide)"));
    written.remove(written.lastIndexOf('\n', added), end + 1 - written.lastIndexOf('\n', added));
    EXPECT_EQ(written, sheet);

    load(folder.path("complex_hierarchy.kicad_pro"));
    ASSERT_TRUE(comp("R7") && comp("R17"));
    EXPECT_EQ(comp("R7")->aValue(), "27K");
    EXPECT_EQ(comp("R17")->aValue(), "22K");
    EXPECT_EQ(comp("R7")->aTitle(), "Резистор");
    EXPECT_EQ(comp("R17")->aTitle(), "Резистор");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.020 ПЭ3");
}

} // namespace
