// Reading the settings record from a store that holds every key.
#include "core/Start.h"
#include "platform/settings/Settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every key of the record, each holding a valid value that is not its default.
void fillStore(const QString& app) {
    // The compiler takes the number of rows from the list, so a key can be added without changing
    // a count elsewhere. The texts are plain UTF-8 bytes until the loop below converts them, which
    // matters for the Cyrillic codes and the long dash.
    const char* pairs[][2] = {
        {"FormPositionStartUp", "2"},
        {"FormPositionTarget", "8000,100,100,12000"},
        {"FormPositionLast", "1,2,3,4"},
        {"LastLoadECAD", "1"},
        {"ViewNotes", "1"},
        {"ViewTitle", "1"},
        {"TypeOfRefDes", "RefDesAll"},
        {"FirmCodes", "АБВГ, ДЕЖЗ"},
        {"NaimToAttrNaim", "1"},
        {"TypeNaimen", "1"},
        {"AutoTitle", "1"},
        {"EmptyAttrDel", "1"},
        {"ConvertValue", "0"},
        {"EditValueFCLRZ", "0"},
        {"LeaveValueAtDog", "1"},
        {"ReliabilityCalculate", "1"},
        {"FontItalic", "0"},
        {"ExcelFontName", "Liberation Sans"},
        {"HeadGrBold", "1"},
        {"HeadGrItalic", "0"},
        {"HeadGrUline", "1"},
        {"HeadGrAlign", "1"},
        {"FuncBold", "1"},
        {"FuncItalic", "1"},
        {"FuncUline", "0"},
        {"FuncAlign", "2"},
        {"FuncNumbNotUline", "0"},
        {"CustomFields", "0"},
        {"AccountFields", "0"},
        {"LinesExtWeight", "3"},
        {"LinesIntWeight", "0"},
        {"SpaceAfterComma", "1"},
        {"SpaceBeforeValue", "0"},
        {"SpaceBeforeUnit", "0"},
        {"SpaceBeforePlusMinus", "0"},
        {"SpaceBeforeToler", "0"},
        {"SpaceBeforeProc", "0"},
        {"SpaceBeforeAddit", "0"},
        {"PedaOnNewPage", "0"},
        {"AddLR", "0"},
        {"AddLRIfSheetsCountGreateThan", "5"},
        {"LinedLR", "1"},
        {"LogoAdd", "0"},
        {"LogoPath", "/opt/logo.png"},
        {"PeGrouping", "0"},
        {"PEEqualsToOneLine", "0"},
        {"RefDesDelim", "—"},
        {"PERowsAfterGroup", "2"},
        {"PERowsAfterElem", "1"},
        {"PeSortSubHeads", "1"},
        {"PEWithFieldZona", "1"},
        {"ShowComponentLocation", "1"},
        {"TypeComponentLocation", "0"},
        {"QualSymbOfComponent", " - "},
        {"QualSymbOfFunctionalGroup", "#"},
        {"QualSymbOfDevice", "="},
        {"SpGrouping", "0"},
        {"SpNaimByRows", "0"},
        {"SpRefDesByRows", "0"},
        {"SpOneCmpdRefDes", "0"},
        {"SpDelimSingleRecrds", "0"},
        {"SpNoteToSp", "1"},
        {"VpProductsCount", "12"},
        {"VPWithSections", "0"},
        {"VPSectOnNewPage", "1"},
        {"VPListOfSections", "1"},
        {"VPGrouping", "0"},
        {"VPMultiline", "0"},
        {"VPFillProdCode", "1"},
        {"VPFillSupplier", "1"},
        {"VPFillKudaVhodit", "1"},
        {"VPSpecifyTopSpec", "1"},
        {"VPImportDocumToNaim", "1"},
        {"KrrTitOrientation", "0"},
        {"KrrContOrientation", "0"},
        {"KrrContForm2", "2"},
        {"KrrTocKoliView", "1"},
        {"KrrForm4Count", "3"},
        {"KrrForm5Count", "2"},
        {"KrrNaimWithDocum", "1"},
        {"KrrReplaceEmptyWithDash", "1"},
        {"LastDocOut", "3"},
        {"OutPeFor", "1"},
        {"OutSpFor", "1"},
        {"OutVpFor", "1"},
        {"OutCrFor", "0"},
        {"OutRcFor", "1"},
        {"ViewChifers", "1"},
        {"RenewDateDesi", "1"},
        {"RenewDateChec", "1"},
        {"RenewDateAddi", "1"},
        {"RenewDateNcon", "1"},
        {"RenewDateAppr", "1"},
        {"RenewDateIzme", "1"},
    };
    // All the keys, those in the table and the numbered ones after it, are written to this one
    // section.
    const QString section = QStringLiteral("Settings");
    for (const auto& [key, value] : pairs)
        vb::SaveSetting(app, section, QString::fromUtf8(key), QString::fromUtf8(value));
    // Keys that form a series are built from their index, counting from 0: here AttributeName0 to
    // AttributeName8, each with its own text, such as "Атрибут 3" for index 3.
    for (int i = 0; i < 9; ++i)
        vb::SaveSetting(app, section, QStringLiteral("AttributeName%1").arg(i), QStringLiteral("Атрибут %1").arg(i));
    // Indices 0 to 20. If a series in the record grows, its bound here has to grow with it, or the
    // store no longer holds every key.
    for (int i = 0; i < 21; ++i)
        vb::SaveSetting(app, section, QStringLiteral("SpTDocForSectDocumentation%1").arg(i),
                        QStringLiteral("Документ %1").arg(i));
    // SectSp0 to SectSp5, all switched on.
    for (int i = 0; i < 6; ++i)
        vb::SaveSetting(app, section, QStringLiteral("SectSp%1").arg(i), QStringLiteral("1"));
}

// Fills the store once and then reads the whole record again and again. The passes need no reset
// between them, since each reads the same stored values.
void BM_LoadSettings(benchmark::State& state) {
    // The name is set before the store is filled because the keys are written under it.
    Start::sAppEXEName = QStringLiteral("ZeltBench");
    fillStore(Start::sAppEXEName);
    // This untimed call takes that single reading on itself, so the loop measures only what every
    // later load costs.
    Start::LoadSettings(); // the font list is read once per run of the program
    for (auto _ : state)
        Start::LoadSettings();
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The store goes to a private folder, never to the user's own settings.
    QTemporaryDir home;
    // Set before the application object exists and before any setting is written, so that the
    // first access already goes to the private folder. The folder is declared ahead of the
    // application and is therefore removed after it has gone.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // Also read during construction of the application; with it no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The application has already taken Qt's own options out of argv, and this call takes out
    // those of the benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
