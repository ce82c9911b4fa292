// Opening the settings window from the main window over a design of distinct component names,
// each with its failure rate stored, so that every row of the rate list is found by its key.
#include "common/LoadState.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/DbConnection.h"
#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "platform/system/MsgBox.h"
#include "ui/frmSetts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Every run gets its own database and component list. The root folder must outlive the database
// opened in it, as QTemporaryDir deletes its folder when destroyed.
void prepare(QTemporaryDir& root, int components) {
    const QString db = root.path() + QStringLiteral("/BAZA.db");
    db::createDatabase(db, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    test::setBuiltInAttrNames();
    Start::ResetSettings();
    Start::ReliabilityCalculate = true;
    Start::sAppEXEName = QStringLiteral("zelt_bench");
    Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
    Start::oPCADMSEDB->ThisAppPath(root.path());
    Start::arrAdmins = {QString()};
    Start::bIsAdmin = true;
    // Element 0 is a null placeholder, so taking the list's size as Index before the push gives
    // the first component Index 1, in step with its designator R1.
    Common::arrComponents = {nullptr};
    db::DbConnection c;
    c.open(db);
    // All inserts share one transaction, so 10,000 rows do not each pay for a commit of their own.
    c.transaction([&] {
        for (int i = 0; i < components; ++i) {
            auto comp = std::make_shared<clsComponentSCH>();
            comp->RefDes = QStringLiteral("R") + QString::number(i + 1);
            comp->aTitle(QStringLiteral("Резистор"));
            comp->aType1(QStringLiteral("С2-33-") + QString::number(i));
            comp->Index = int(Common::arrComponents.size());
            // The key is the list name without spaces and in capitals. It is built after the
            // settings are reset, since the name is made with the notation taken from them.
            const QString key = comp->NaimForListView(QString(), ValueNotation::FromRecord()).remove(u' ').toUpper();
            c.execute(QStringLiteral("INSERT INTO PCBFRS (COMPONENT, FR) VALUES (?, ?);"),
                      {key, QStringLiteral("0,0100")});
            Common::arrComponents.push_back(comp);
        }
    });
    Start::arrSectVP = Start::oPCADMSEDB->ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {},
                                                           QStringLiteral("PRCHGR_ORDER"), false);
}

void BM_SettingsOpenFromMain(benchmark::State& state) {
    QTemporaryDir root;
    prepare(root, int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    int rows = 0;
    // The window is built and destroyed inside the loop, so both are part of the measured time.
    for (auto _ : state) {
        frmSetts window;
        window.LoadFromMain(true);
        window.Form_Load();
        rows = window.lvFr->topLevelItemCount();
    }
    state.counters["rows"] = rows;
    // These statics outlive the run. The database object is released here, while its folder still
    // exists, because root is destroyed only when the function returns.
    Start::oPCADMSEDB.reset();
    Common::arrComponents = {nullptr};
}
BENCHMARK(BM_SettingsOpenFromMain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Set before QApplication is built, so that settings looked up from then on go to the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
