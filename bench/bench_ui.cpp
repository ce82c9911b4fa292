// Filling the main window's component list from a loaded design of 100, 1,000 and 10,000
// generated components, against putting the same texts into a bare tree widget with sorting off.
#include "gen_altium.h"

#include "core/Start.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"
#include "platform/system/MsgBox.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

void loadDesign(int components) {
    static QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/") + QString::number(components);
    QDir().mkpath(folder);
    Start::ffnAD = gen::writeAltiumProject(folder, components, 20);
    Start::bFromAD = true;
    Start::bRefDesByGOST = true;
    Start::RefDesDelim = QStringLiteral("-");
    const char* builtIn[9] = {"Title",        "SType", "Addit",    "Docum",   "Note",
                              "НАИМЕНОВАНИЕ", "Type1", "Supplier", "ProdCode"};
    for (int i = 0; i < 9; ++i)
        Start::arrAttrNames[i] = {QString::fromUtf8(builtIn[i]), QString::fromUtf8(builtIn[i])};
    QString prods;
    QStringList notes;
    Common::arrComponents = {nullptr};
    WorkWithAD::AttributesFromAD(prods, notes, {}, {});
}

void BM_FillListView(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    for (auto _ : state)
        main.FillingListView(1, QString(), 0);
    state.counters["rows"] = double(main.lvComp->topLevelItemCount());
}
BENCHMARK(BM_FillListView)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FillPlainTree(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    QTreeWidget tree;
    tree.setColumnCount(12);
    tree.setSortingEnabled(false);
    for (auto _ : state) {
        tree.clear();
        for (const auto& comp : Common::arrComponents) {
            if (!comp) continue;
            auto* row = new QTreeWidgetItem(&tree);
            row->setText(0, comp->RefDes);
            row->setText(2, comp->NaimForListView(QString()));
            row->setText(3, QStringLiteral("1"));
            row->setText(4, comp->NoteForListView(QString()));
            row->setText(5, comp->SuppForListView(QString()));
            row->setText(6, comp->CodeForListView(QString()));
            row->setText(11, comp->RefDesForSort);
        }
    }
    state.counters["rows"] = double(tree.topLevelItemCount());
}
BENCHMARK(BM_FillPlainTree)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
