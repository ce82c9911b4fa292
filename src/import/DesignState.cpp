#include "import/DesignState.h"

#include "import/Common_dx.h"
#include "import/DesignSources.h"

#include <tuple>
#include <utility>

namespace DesignState {

namespace {

// A field of a design beside the global that holds it while the design is loaded.
template <class F, class G>
struct Bound {
    F& field;
    G& global;
};
template <class F, class G>
Bound<F, G> bind(F& field, G& global) {
    return {field, global};
}

// The fields of a source and of a design, each beside its global, in the structs' order. The
// structured bindings name every field, so a field added to a struct and not here stops the build.
auto boundSource(Source& s) {
    auto& [bFromAD, bFromDX, bFromOC, bFromPC, bFromEX, bFromKC, ffnAD, fnAD, ffnOC, ffnEX, ffnKC, sPcadTitle, sPcadApp,
           sEcadWindowTitle, hPcadWnd, nDbxVersion, arrAttrNames] = s;
    return std::tuple{bind(bFromAD, Start::bFromAD),
                      bind(bFromDX, Start::bFromDX),
                      bind(bFromOC, Start::bFromOC),
                      bind(bFromPC, Start::bFromPC),
                      bind(bFromEX, Start::bFromEX),
                      bind(bFromKC, WorkWithKC::bFromKC),
                      bind(ffnAD, Start::ffnAD),
                      bind(fnAD, Start::fnAD),
                      bind(ffnOC, Start::ffnOC),
                      bind(ffnEX, DesignState::ffnEX),
                      bind(ffnKC, WorkWithKC::ffnKC),
                      bind(sPcadTitle, Start::sPcadTitle),
                      bind(sPcadApp, Start::sPcadApp),
                      bind(sEcadWindowTitle, Start::sEcadWindowTitle),
                      bind(hPcadWnd, Start::hPcadWnd),
                      bind(nDbxVersion, Start::nDbxVersion),
                      bind(arrAttrNames, Start::arrAttrNames)};
}
auto boundContents(Design& d) {
    [[maybe_unused]] auto& [source, arrComponents, arrNotes, oAttDoc, oAttDocKrr, loadedDocument, arrSheetLines,
                            arrRefDesAD, arrProjectLines, projectEncoding, bProjectChanged, bProjectAD, bSheetAD,
                            arrZones, ffnRefDesScript, arrFileStamps, arrJoinedSheets, variants, kicad, account] = d;
    return std::tuple{bind(arrComponents, Common::arrComponents),
                      bind(arrNotes, Start::arrNotes),
                      bind(oAttDoc, Start::oAttDoc),
                      bind(oAttDocKrr, Start::oAttDocKrr),
                      bind(loadedDocument, WriteBack::loadedDocument),
                      bind(arrSheetLines, WorkWithAD::arrSheetLines),
                      bind(arrRefDesAD, WorkWithAD::arrRefDesAD),
                      bind(arrProjectLines, WorkWithAD::arrProjectLines),
                      bind(projectEncoding, WorkWithAD::projectEncoding),
                      bind(bProjectChanged, WorkWithAD::bProjectChanged),
                      bind(bProjectAD, WorkWithAD::bProjectAD),
                      bind(bSheetAD, WorkWithAD::bSheetAD),
                      bind(arrZones, WorkWithAD::arrZones),
                      bind(ffnRefDesScript, WorkWithAD::ffnRefDesScript),
                      bind(arrFileStamps, WorkWithAD::arrFileStamps),
                      bind(arrJoinedSheets, WorkWithAD::arrJoinedSheets),
                      bind(variants, DesignState::variants),
                      bind(kicad, WorkWithKC::oDesign),
                      bind(account, LoadAccount::loaded)};
}

// The sheets' table is kept aside on the heap: it is large.
void take(auto& field, const auto& global) {
    field = global;
}
void take(std::unique_ptr<WorkWithAD::SheetTable>& field, const WorkWithAD::SheetTable& global) {
    field = std::make_unique<WorkWithAD::SheetTable>(global);
}
void put(auto& field, auto& global) {
    global = std::move(field);
}
void put(std::unique_ptr<WorkWithAD::SheetTable>& field, WorkWithAD::SheetTable& global) {
    if (field) global = std::move(*field);
}

void takeAll(auto bound) {
    std::apply([](auto&... b) { (take(b.field, b.global), ...); }, bound);
}
void putAll(auto bound) {
    std::apply([](auto&... b) { (put(b.field, b.global), ...); }, bound);
}

} // namespace

Source TakeSource() {
    Source source;
    takeAll(boundSource(source));
    return source;
}

void PutSource(Source source) {
    putAll(boundSource(source));
}

Design Take() {
    Design design;
    design.source = TakeSource();
    takeAll(boundContents(design));
    return design;
}

void Put(Design design) {
    PutSource(std::move(design.source));
    putAll(boundContents(design));
}

void Reset() {
    Design empty;
    empty.source.sPcadApp = QStringLiteral("pcb");
    empty.source.arrAttrNames = Start::arrAttrNames;
    empty.arrComponents = {nullptr};
    Put(std::move(empty));
    // A source that joined the table beside the ones kept here is no longer loaded either.
    for (const DesignSources::Source& source : DesignSources::All())
        *source.loaded = false;
    WorkWithAD::ResetTables();
    Common::arrDxComps = {};
    Common::oDxRootBlock = nullptr;
}

QString DesignFile() {
    const DesignSources::Source* source = DesignSources::Loaded();
    return source ? source->file() : QString();
}

Snapshot Current() {
    return {.components = Common::arrComponents,
            .notes = Start::arrNotes,
            .attributes = Start::oAttDoc,
            .cardAttributes = Start::oAttDocKrr,
            .variants = variants,
            .source = DesignSources::Current(),
            .account = LoadAccount::loaded,
            .pcadTitle = Start::sPcadTitle,
            .file = DesignFile(),
            .titleAttribute = Start::arrAttrNames[0][1]};
}

QString Snapshot::NothingToGenerate() const {
    bool untitled = false;
    for (const auto& comp : components) {
        if (!comp) continue;
        if (Common::IsRealComponent(comp->aTitle(), {})) return {};
        untitled = untitled || comp->aTitle().isEmpty();
    }
    // Components that all lack a title would give documents without an entry.
    if (untitled)
        return QStringLiteral("Ни у одного компонента загруженной схемы нет наименования (параметр «%1»): "
                              "документ не создан.")
            .arg(titleAttribute);
    if (account.NamesItems())
        // Every item the design holds was named after the load: the documents would be empty.
        return QStringLiteral("Ни один компонент загруженной схемы не вошёл в документы (%1 — они названы "
                              "после загрузки): документ не создан.")
            .arg(account.NamedReasons());
    return QStringLiteral("В загруженной схеме нет компонентов: документ не создан.");
}

QString Snapshot::EmptyForNamedItems(const QString& document) const {
    if (!account.NamesItems()) return {};
    return QStringLiteral("В документ «%1» не вошёл ни один компонент загруженной схемы (%2 — они названы "
                          "после загрузки): документ не создан.")
        .arg(document, account.NamedReasons());
}

} // namespace DesignState
