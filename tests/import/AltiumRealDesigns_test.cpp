// Altium projects as their authors saved them (binary sheets), which no one here wrote. Every
// designator the sheets place becomes a component, is left out by the design's own mark, or is
// named; the designators of the authors' own bills of materials are read once or named. The
// placed designators are an independent reading of the sheets' records.
#include "AltiumTestSupport.h"
#include "common/AltiumProjectFiles.h"
#include "common/RealDesigns.h"
#include "import/LoadAccount.h"

#include <QDirIterator>

using namespace altium;
using namespace altiumfiles;

namespace {

// A copy of the folder and all under it.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
    }
}

struct Project {
    const char* path;
    const char* bom; // the authors' bill of materials, or none
};

class AltiumRealDesigns : public LoadTest, public testing::WithParamInterface<Project> {
protected:
    // The project loaded from a copy in `mode` (ESKD designators only or all); its account.
    LoadAccount::Account loadCopy(bool eskd) {
        const QString source = realdesigns::folder() + QStringLiteral("/altium/") + QString::fromUtf8(GetParam().path);
        const QString copy = folder.path(QStringLiteral("copy"));
        if (!QFileInfo::exists(copy)) copyTree(QFileInfo(source).path(), copy);
        project = copy + u'/' + QFileInfo(source).fileName();
        test::resetLoad();
        Start::bFromAD = true;
        Start::bRefDesByGOST = eskd;
        boxes.shown.clear();
        noted = {};
        load(project);
        return LoadAccount::Close(noted, Common::arrComponents, QStringLiteral("Title"));
    }
    // Each component's designators, channels and ranges expanded.
    QMap<QString, int> readDesignators() const {
        QMap<QString, int> read;
        for (const auto& c : comps()) {
            if (c->StringRefDes.isEmpty()) ++read[c->RefDes];
            for (const QString& d : c->StringRefDes.split(u',', Qt::SkipEmptyParts))
                ++read[d.trimmed()];
        }
        return read;
    }

    // Whether a part of a channel sheet was read under its channels' designators, each its own
    // designator followed by the channel's name or letters.
    static bool readInChannels(const QMap<QString, int>& read, const QString& d) {
        for (auto it = read.lowerBound(d); it != read.cend() && it.key().startsWith(d); ++it)
            if (it.key().size() > d.size() && !it.key()[d.size()].isDigit()) return true;
        return false;
    }

    QString project;
};

TEST_P(AltiumRealDesigns, EveryPlacedDesignatorIsReadExcludedOrNamed) {
    ZELT_NEED_REAL_DESIGNS();
    for (const bool eskd : {true, false}) {
        SCOPED_TRACE(eskd ? "ESKD designators" : "all designators");
        const LoadAccount::Account account = loadCopy(eskd);
        const QSet<QString> placed = placedDesignators(projectSheets(project));
        ASSERT_FALSE(placed.isEmpty());
        // Nothing failed: the load told nothing beyond its account but notices (the project's
        // variants taken as executions).
        const bool failed = std::any_of(boxes.shown.cbegin(), boxes.shown.cend(),
                                        [](const auto& box) { return (box.buttons & 0x70) != vb::vbInformation; });
        EXPECT_FALSE(failed) << boxes.prompts().join(u'\n').toStdString();

        const QMap<QString, int> read = readDesignators();
        QSet<QString> excluded, named;
        for (const LoadAccount::Item& item : account.items)
            (item.outcome == LoadAccount::Outcome::Excluded ? excluded : named).insert(item.what);
        // A designator left unannotated ("J?", placed five times in the cable assembly) is not told
        // apart by the reader yet: only annotated ones are held to one component each.
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            if (!it.key().endsWith(u'?')) {
                EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " read more than once";
            }
        QSet<QString> accounted = excluded + named;
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            accounted.insert(it.key());
        for (const QString& d : placed)
            EXPECT_TRUE(accounted.contains(d) || readInChannels(read, d))
                << d.toStdString() << " placed, neither read nor accounted";
        // With every designator loaded, none is named for not being an ESKD one.
        if (!eskd) {
            for (const LoadAccount::Item& item : account.items)
                EXPECT_NE(item.reason, LoadAccount::Reason::NotDesignator) << item.what.toStdString();
        }
    }
}

// The four front-end channels of an oscilloscope, one sheet under four sheet symbols CH1 … CH4: with
// every designator loaded each channel's parts are read under the project's channel letters
// ($Component$ChannelAlpha: C35A … C35D); in ESKD mode the channels are one functional group, its
// parts counted once per channel.
TEST_F(LoadTest, TheOscilloscopesChannelsAreEachCounted) {
    ZELT_NEED_REAL_DESIGNS();
    const QString source = realdesigns::folder() + QStringLiteral("/altium/EEVengers+ThunderScope/Thunderscope_Rev5");
    const QString copy = folder.path(QStringLiteral("copy"));
    copyTree(source, copy);
    const QString project = copy + QStringLiteral("/Thunderscope_Rev5.PrjPCB");
    const QSet<QString> channel = placedDesignators({copy + QStringLiteral("/FE_Channel.SchDoc")});
    ASSERT_GT(channel.size(), 20);

    // The parts the load left out by the sheet's own mark or named.
    const auto accounted = [this] {
        QSet<QString> left;
        for (const LoadAccount::Item& item : noted.items)
            left.insert(item.what);
        return left;
    };

    Start::bRefDesByGOST = false;
    load(project);
    QMap<QString, int> read;
    for (const auto& c : comps())
        ++read[c->RefDes];
    const QSet<QString> left = accounted();
    for (const QString& d : channel) {
        if (left.contains(d)) continue;
        for (const char* letter : {"A", "B", "C", "D"}) {
            EXPECT_EQ(read.value(d + QLatin1String(letter)), 1) << d.toStdString() << letter;
        }
    }

    test::resetLoad();
    Start::bFromAD = true;
    Common::arrComponents = {nullptr};
    noted = {};
    load(project);
    const auto group = std::find_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                                    [](const auto& c) { return c && c->ThisFuncGroup && c->aType() == "FE_Channel"; });
    ASSERT_NE(group, Common::arrComponents.cend());
    EXPECT_EQ((*group)->StringRefDes, QStringLiteral("CH1,CH2,CH3,CH4"));
    QSet<QString> members;
    for (const auto& c : comps())
        if (c->ParentIndex == (*group)->Index) members.insert(c->RefDes);
    for (const QString& d : channel)
        EXPECT_TRUE(members.contains(d) || accounted().contains(d)) << d.toStdString();
}

using AltiumRealBills = AltiumRealDesigns;

TEST_P(AltiumRealBills, TheAuthorsBillOfMaterialsIsReadWhole) {
    ZELT_NEED_REAL_DESIGNS();
    const QList<BomRow> bom =
        readBom(realdesigns::folder() + QStringLiteral("/excel/") + QString::fromUtf8(GetParam().bom));
    ASSERT_FALSE(bom.isEmpty());

    // With every designator loaded, each of the bill's that the sheets place is read once.
    loadCopy(false);
    const QSet<QString> placed = placedDesignators(projectSheets(project));
    const QMap<QString, int> read = readDesignators();
    for (const BomRow& row : bom)
        for (const QString& d : row.designators)
            if (placed.contains(d)) {
                EXPECT_EQ(read.value(d), 1) << d.toStdString();
            }

    // With ESKD designators only, each is read or named, never lost.
    const LoadAccount::Account account = loadCopy(true);
    QSet<QString> named;
    for (const LoadAccount::Item& item : account.items)
        named.insert(item.what);
    const QMap<QString, int> eskd = readDesignators();
    for (const BomRow& row : bom)
        for (const QString& d : row.designators)
            if (placed.contains(d)) {
                EXPECT_TRUE(eskd.value(d) == 1 || named.contains(d)) << d.toStdString();
            }
}

const Project withBills[] = {{"pulp-bio+dopflow/control_board/hw/altium_project/control_board.PrjPcb",
                              "pulp-bio+dopflow/control_board/hw/altium_project/docs/control_board_bom.xlsx"},
                             {"pulp-bio+wulpus/hw/wulpus_acquisition_pcb/wulpus_acq_pcb.PrjPcb",
                              "pulp-bio+wulpus/hw/wulpus_acquisition_pcb/docs/wulpus_acq_pcb_bom.xlsx"}};

std::string projectName(const testing::TestParamInfo<Project>& info) {
    return QFileInfo(QString::fromUtf8(info.param.path)).completeBaseName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Projects, AltiumRealBills, testing::ValuesIn(withBills), projectName);

INSTANTIATE_TEST_SUITE_P(
    Projects, AltiumRealDesigns,
    testing::Values(withBills[0], withBills[1],
                    Project{"pulp-bio+wulpus/hw/wulpus_hv_pcb/wulpus_hv_mux.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/DetectorOptode/DetectorOptode.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/STLINK_Breakout/STLINK_Breakout.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/SourceOptode/SourceOptode.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/fNIRS_CableAssembly/fNIRS_CableAssembly.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/fNIRS_ECU/fNIRS_ECU.PrjPcb", nullptr},
                    Project{"tonykim07+fNIRS/hardware/fNIRS_sensor_module/SensorModule.PrjPcb", nullptr}),
    projectName);

} // namespace
