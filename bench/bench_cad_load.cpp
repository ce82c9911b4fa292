// Loading generated designs of 100, 1,000 and 10,000 components from the fake DxDesigner (one
// hierarchy level) and the fake P-CAD library, against handing the same attributes straight to the
// import layer. No database.
#include "common/LoadState.h"
#include "core/Start.h"
#include "import/Common_dx.h"
#include "import/Common_import.h"
#include "import/WorkWithPC_pcad.h"
#include "model/clsComponentSCH.h"
#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The attributes of component i.
QList<std::array<QString, 2>> attributesOf(int i) {
    // The values repeat only after 97 components: i = 96 gives "97 кОм" and i = 97 starts again at
    // "1 кОм". Every tenth component, counting from i = 0, carries a note; the others have an
    // empty one.
    return {
        {"Title", "Резистор"}, {"Type", "С2-33Н"},          {"Value", QString::number(i % 97 + 1) + " кОм"},
        {"Tolerance", "5%"},   {"Docum", "ОЖ0.467.093 ТУ"}, {"Note", i % 10 ? QString() : QStringLiteral("Подбор")}};
}

// Joins the pairs without enclosing brackets, so that a caller can put pairs of its own in front,
// as the designator is in dxDesign. Names and values go in unescaped, so attributesOf must not
// return quotes or backslashes.
QString jsonAttributes(int i) {
    QStringList items;
    for (const auto& [name, value] : attributesOf(i))
        items << QStringLiteral(R"(["%1", "%2"])").arg(name, value);
    return items.join(", ");
}

// A description the fake refuses ends the process through qFatal, so no benchmark goes on to time
// a design that was never installed.
void install(const QString& description) {
    QString error;
    if (!cad::InstallFakeText(description.toUtf8(), QStringLiteral("bench"), error)) qFatal("%s", qPrintable(error));
}

// A root sheet with the components in groups of 50 under functional groups A1, A2 ... whose
// schematics lie one level below.
QString dxDesign(int count) {
    QStringList top, schematics;
    // A count of 100 makes 2 groups and 10,000 makes 200. A count below 50 still gets one group;
    // larger counts should be multiples of 50, since the division drops the remainder.
    const int groups = std::max(1, count / 50);
    for (int g = 0; g < groups; ++g) {
        // "below" must match the "name" given to the schematic further down. Both are numbered
        // from 0 while the designators start at 1, so group A1 leads to schematic g0.
        top << QStringLiteral(R"({"symbol": "G", "below": "g%1", "attributes": [["Ref Designator", "A%2"]]})")
                   .arg(g)
                   .arg(g + 1);
        QStringList members;
        // Group g = 1 takes i = 50 to 99, that is R51 to R100. The bound by count matters for a
        // design of fewer than 50 components.
        for (int i = g * 50; i < std::min(count, (g + 1) * 50); ++i)
            members << QStringLiteral(R"({"symbol": "RES", "attributes": [["Ref Designator", "R%1"], %2]})")
                           .arg(i + 1)
                           .arg(jsonAttributes(i));
        schematics
            << QStringLiteral(
                   R"({"name": "g%1", "sheets": [{"name": "1", "attributes": [["@SHEET", "2"]], "components": [%2]}]})")
                   .arg(g)
                   .arg(members.join(", "));
    }
    // Both texts are passed in one arg call, which fills the markers in a single pass and never
    // searches the inserted components for further markers.
    return QStringLiteral(
               R"({"dxdesigner": {"project": "P", "activeBoard": "B", "boards": [{"name": "B", "root": "top"}],
        "schematics": [{"name": "top", "sheets": [{"name": "1", "attributes": [["@SHEET", "1"]], "components": [%1]}]}, %2]}})")
        .arg(top.join(", "), schematics.join(", "));
}

// The flat counterpart of dxDesign: the same attributes and designators in one list without
// groups. The id and the designator share the marker %1, so component i = 0 becomes id 1 and R1.
QString pcadDesign(int count) {
    QStringList comps;
    for (int i = 0; i < count; ++i)
        comps << QStringLiteral(R"({"id": %1, "refdes": "R%1", "attributes": [%2]})").arg(i + 1).arg(jsonAttributes(i));
    // The raw string keeps both backslashes, and JSON reads them as one.
    return QStringLiteral(R"({"pcad": {"sch": {"name": "C:\\Блок.sch", "components": [%1]}}})").arg(comps.join(", "));
}

// The baseline for the two loads below: it builds the components by hand from attributesOf, with
// no fake CAD, JSON or design in between.
void BM_ImportLayer(benchmark::State& state) {
    test::resetLoad();
    Start::bFromPC = true;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from a list of one null slot. The last pass's components are released
        // here, while the clock stands still.
        Common::arrComponents = {nullptr};
        state.ResumeTiming();
        // These two run through the whole design, while the variables inside the loop start afresh
        // for each component so that nothing carries over from the one before.
        QString prods;
        int excluded = 0;
        for (int i = 0; i < count; ++i) {
            QString type;
            Common::AttrPieces pieces;
            Common::CardPieces inSch = Common::NewCardPieces(), pins = Common::NewCardPieces();
            bool valueEmpty = false;
            for (const auto& [name, value] : attributesOf(i))
                Common::MapEcadAttribute(name, value, type, pieces, inSch, pins, valueEmpty);
            // The list grows by one slot at a time: i = 0 uses the slot already there, and i = 1
            // enlarges the list to two.
            if (int(Common::arrComponents.size()) < i + 1) Common::arrComponents.resize(i + 1);
            auto comp = std::make_shared<clsComponentSCH>();
            Common::arrComponents[i] = comp;
            Common::ComponentAttrsAdd(*comp, {}, QStringLiteral("R%1").arg(i + 1), prods, type, pieces, inSch, pins,
                                      excluded, {});
        }
    }
}
BENCHMARK(BM_ImportLayer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadPcadDesign(benchmark::State& state) {
    test::resetLoad();
    Start::bFromPC = true;
    Start::sPcadApp = QStringLiteral("sch");
    Start::nDbxVersion = 18000;
    // The description is generated and installed once, before the loop, so building the JSON text
    // is not part of the measured time.
    install(pcadDesign(int(state.range(0))));
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    for (auto _ : state) {
        state.PauseTiming();
        Common::arrComponents = {nullptr};
        state.ResumeTiming();
        WorkWithPC::AttributesFromPC(prods, notes, {}, {}, noted);
    }
    // The length of the list after the last load, null slots included. It lets a reader of the
    // results see that the design really arrived.
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadPcadDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadDxDesign(benchmark::State& state) {
    test::resetLoad();
    Start::bFromDX = true;
    install(dxDesign(int(state.range(0))));
    QString prods;
    QStringList notes;
    LoadAccount::Account noted;
    for (auto _ : state) {
        // Every load opens the sheets afresh, as on a design just opened; what the last load
        // kept is dropped before the clock runs.
        state.PauseTiming();
        Common::arrDxComps = {};
        Common::oDxRootBlock = nullptr;
        Common::oDxApp = nullptr;
        // Needs the fake that install has put in place above, so this must stay after it.
        cad::InstalledFake()->DxCloseAllSheets();
        Common::arrComponents = {nullptr};
        state.ResumeTiming();
        // The board name must be the one dxDesign writes into the description, "B".
        Common::AttributesFromDX(prods, notes, QStringLiteral("B"), {}, {}, {}, noted);
    }
    state.counters["components"] = double(Common::arrComponents.size());
}
BENCHMARK(BM_LoadDxDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this has to be
    // set first for the program to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
