// Filling the main window's component list from a loaded design of 100, 1,000 and 10,000
// generated components, against putting the same texts into a bare tree widget with sorting off.
#include "bench_support.h"

#include "common/LoadState.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"
#include "platform/system/MsgBox.h"
#include "ui/frmCompare.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Loads into the global component list, always before the timed loop. The project path is set
// first because the title attribute is looked up from it, and the list is cut back to its null
// first element so that nothing of an earlier design remains before the reader runs.
void loadDesign(int components) {
    Start::ffnAD = bench::projectOf(components);
    Start::bFromAD = true;
    Start::bRefDesByGOST = true;
    Start::RefDesDelim = QStringLiteral("-");
    test::setBuiltInAttrNames();
    // Runs after the built-in names are set, as it overwrites the whole of row 0 with the one
    // title attribute of this project.
    Start::arrAttrNames[0].fill(DesignSources::TitleAttribute(Start::ffnAD));
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    Common::arrComponents = {nullptr};
    WorkWithAD::AttributesFromAD(prods, notes, {}, {}, noted);
}

// A properties table of n rows, one of them for every listed name.
void propertiesFor(int rows) {
    // The table is global, so it is emptied first; otherwise rows of an earlier size would remain
    // and the length would not be the one asked for.
    Start::arrProperties.clear();
    for (int r = 0; r < rows; ++r) {
        QStringList row(34);
        row[0] = QStringLiteral("ИМЯ%1").arg(r);
        row[33] = QStringLiteral("12,5");
        Start::arrProperties.append(row);
    }
    for (const auto& comp : Common::arrComponents)
        if (comp) {
            // The design must be loaded before this, since the keys come from its components: the
            // list name without spaces, stored in capitals.
            QString key = comp->NaimForListView(QString(), ValueNotation::FromRecord());
            key.remove(u' ');
            // The hash scatters the names over the table, so that they do not all sit near its
            // start: a hash of 1234567 with 1000 rows gives row 567. When two names fall on one
            // row, the later one stays. The row count must be above zero for the remainder to be
            // defined.
            Start::arrProperties[qHash(key) % rows][0] = key.toUpper();
        }
}

void BM_FillListView(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    // Every row looks its card form up in a properties table as long as the list.
    propertiesFor(int(state.range(0)));
    // One window is filled again and again, so its construction is not measured but dealing with
    // the rows of the pass before is.
    for (auto _ : state)
        main.FillingListView(1, QString(), 0);
    state.counters["rows"] = double(main.lvComp->topLevelItemCount());
    Start::arrProperties.clear();
}
BENCHMARK(BM_FillListView)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor for BM_FillListView. The texts are made inside the loop as well, so the gap between
// the two is not the cost of composing names and notes.
void BM_FillPlainTree(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    QTreeWidget tree;
    tree.setColumnCount(12);
    tree.setSortingEnabled(false);
    for (auto _ : state) {
        // Deletes the items of the pass before, so the tree never holds more than one set; that
        // deletion is part of the measured time.
        tree.clear();
        for (const auto& comp : Common::arrComponents) {
            if (!comp) continue;
            // Giving the tree as parent appends the row and hands it over to the tree, so there is
            // no delete here.
            auto* row = new QTreeWidgetItem(&tree);
            row->setText(0, comp->RefDes);
            row->setText(2, comp->NaimForListView(QString(), ValueNotation::FromRecord()));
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

// Two variants in use; every other component differs between them.
void useTwoVariants(frmMain& main) {
    // Needs a freshly loaded design, because the texts below are built on the current ones and a
    // second call would build on its own result.
    QStringList numbers{QString()};
    main.ListViewVarsCheck(QStringLiteral("<00>А1,</00><01>А2,</01>"), numbers);
    int i = 0;
    for (const auto& comp : Common::arrComponents) {
        // The counter moves only for real components, as a null entry ends the test before i++.
        // Components 0, 2, 4 and so on are changed, and the ones between stay common to both
        // variants.
        if (!comp || i++ % 2) continue;
        const QString title = comp->aTitle();
        // A title "Резистор" becomes "Резистор<00>Резистор</00><01>Резистор М</01>": variant 00
        // keeps the name and variant 01 gets the added letter.
        comp->aTitle(title + "<00>" + title + "</00><01>" + title + " М</01>");
        comp->aNote(comp->aNote() + "<00></00><01></01>");
    }
}

void BM_SectionsRecompute(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    useTwoVariants(main);
    // The flag is global and decides what the window computes, so it is set here rather than taken
    // from whatever ran before.
    Start::ReliabilityCalculate = false;
    for (auto _ : state)
        main.CompItemsToConstOrVariSections();
}
BENCHMARK(BM_SectionsRecompute)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MTBFByVars(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    useTwoVariants(main);
    Start::ReliabilityCalculate = true;
    Start::arrProperties.clear();
    // Always 10,000 rows, unlike propertiesFor, so the difference between the sizes comes from the
    // number of components and not from a longer table.
    for (int r = 0; r < 10000; ++r) {
        QStringList row(34);
        row[0] = QStringLiteral("ИМЯ%1").arg(r);
        row[33] = QStringLiteral("12,5");
        Start::arrProperties.append(row);
    }
    for (const auto& comp : Common::arrComponents)
        if (comp)
            for (const QString& number : {QStringLiteral("00"), QStringLiteral("01")}) {
                // A component that differs between the variants gives two keys and so normally two
                // rows; one without variants gives the same key twice and writes the same row
                // again.
                QString key = comp->NaimForListView(number, ValueNotation::FromRecord());
                key.remove(u' ');
                Start::arrProperties[qHash(key) % 10000][0] = key.toUpper();
            }
    for (auto _ : state)
        main.MTBFByVars();
    // Flag and table are globals, so both are put back for the benchmarks that follow.
    Start::ReliabilityCalculate = false;
    Start::arrProperties.clear();
}
BENCHMARK(BM_MTBFByVars)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Composes two names per component, so 10,000 components mean 20,000 names a pass. DoNotOptimize
// keeps the compiler from dropping results that nobody reads.
void BM_ListNames(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    useTwoVariants(main);
    for (auto _ : state)
        for (const auto& comp : Common::arrComponents)
            if (comp)
                for (const QString& number : {QStringLiteral("00"), QStringLiteral("01")})
                    benchmark::DoNotOptimize(comp->NaimForListView(number, ValueNotation::FromRecord()));
}
BENCHMARK(BM_ListNames)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Showing one component after another in the editor, with a properties table as long as the list.
void BM_ItemClick(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    main.FillingListView(1, QString(), 0);
    // Comes after the list is filled, so the filling does not search this table; the clicks below
    // run with it in place.
    propertiesFor(int(state.range(0)));
    const int count = main.lvComp->topLevelItemCount();
    int i = 0;
    for (auto _ : state) {
        // The step 7919 is prime and shares no factor with 100, 1000 or 10000, so with such a row
        // count every row is shown once before any repeats, in scattered order: with 100 rows 19,
        // 38, 57 and so on. The list must not be empty, as count is the divisor.
        QTreeWidgetItem* row = main.lvComp->topLevelItem((i += 7919) % count);
        main.lvComp->setCurrentItem(row);
        // Called by hand because setting the current item from code is not a click and does not
        // emit itemClicked.
        main.lvComp_ItemClick(row);
    }
    Start::arrProperties.clear();
}
BENCHMARK(BM_ItemClick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An Addit edit applied to every row of the list at once.
void BM_ApplyEditToAll(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    main.FillingListView(1, QString(), 0);
    main.lvComp->selectAll();
    int n = 0;
    for (auto _ : state) {
        // The number makes the text new in every pass ("Доп 1", "Доп 2"), so no pass repeats a
        // value that is already there.
        main.txtAddit->setText(QStringLiteral("Доп %1").arg(++n));
        main.AttrToArrToLV(Start::arrAttrNames[2][1], main.txtAddit);
    }
    state.counters["rows"] = double(main.lvComp->selectedItems().size());
}
BENCHMARK(BM_ApplyEditToAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The compare window over two lists of the generated design, the second a copy in which 100
// names differ.
void BM_UpdateCompare(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    // Copies only the shared pointers, so this list and the global one refer to the same
    // components. The second list gets components of its own, which is why a title changed there
    // leaves the first untouched.
    const frmCompare::ComponentList first = Common::arrComponents;
    frmCompare::ComponentList second;
    int changed = 0;
    for (const auto& comp : first) {
        if (!comp) continue;
        second.push_back(std::make_shared<clsComponentSCH>(*comp));
        // Every seventh copy is renamed until 100 are done, which takes 700 components. A design
        // of 100 reaches only 14 of them (7, 14, up to 98), so the "differing" counter depends on
        // the size.
        if (changed < 100 && second.size() % 7 == 0) {
            second.back()->aTitle(second.back()->aTitle() + QStringLiteral(" Х"));
            ++changed;
        }
    }
    frmCompare window;
    int differing = 0;
    for (auto _ : state) {
        // The outputs start at zero in each pass, so no pass adds to the results of the one
        // before.
        int count1 = 0;
        int count2 = 0;
        QString sList;
        int nCommon = 0;
        differing = window.CompareLists(first, second, count1, count2, sList, nCommon);
    }
    state.counters["rows"] = double(window.lvCompare->topLevelItemCount());
    state.counters["differing"] = double(differing);
}
BENCHMARK(BM_UpdateCompare)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One character typed into the name search box over the filled list; the character is taken back
// outside the clock.
void BM_NameSearchKeystroke(benchmark::State& state) {
    loadDesign(int(state.range(0)));
    vb::MsgBoxRecorder boxes;
    frmMain main;
    main.FillingListView(1, QString(), 0);
    QLineEdit* box = main.txtFind[1];
    // The window is never shown, so no focus event arrives and the handler is called directly,
    // before any text is entered.
    main.txtFind_GotFocus(1);
    // setText leaves the cursor at the end, so the insert below completes "Резистор" and the
    // backspace returns to this text; each pass thus times the same single letter.
    box->setText(QStringLiteral("Резисто"));
    for (auto _ : state) {
        box->insert(QStringLiteral("р"));
        state.PauseTiming();
        box->backspace();
        state.ResumeTiming();
    }
    // Takes the last word of the tooltip as the count; a word that is not a number gives 0.
    state.counters["found"] = double(box->toolTip().section(u' ', -1).toInt());
}
BENCHMARK(BM_NameSearchKeystroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets may only be made while a QApplication exists, so it is built before the benchmarks
    // run and lives until they are done. The platform variable is set above it because it is read
    // during construction.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
