#include "import/DesignState.h"

#include "import/Common_dx.h"

#include <tuple>
#include <utility>

namespace DesignState {

namespace {

// The globals of a design and the fields that keep them, in one order.
auto sourceGlobals() {
    return std::tie(Start::bFromAD, Start::bFromDX, Start::bFromOC, Start::bFromPC, Start::bFromEX, Start::ffnAD,
                    Start::fnAD, Start::ffnOC, ffnEX, Start::sPcadTitle, Start::sPcadApp, Start::sEcadWindowTitle,
                    Start::hPcadWnd, Start::nDbxVersion, Start::arrAttrNames);
}
template <class S>
auto sourceFields(S& s) {
    return std::tie(s.bFromAD, s.bFromDX, s.bFromOC, s.bFromPC, s.bFromEX, s.ffnAD, s.fnAD, s.ffnOC, s.ffnEX,
                    s.sPcadTitle, s.sPcadApp, s.sEcadWindowTitle, s.hPcadWnd, s.nDbxVersion, s.arrAttrNames);
}
auto contentGlobals() {
    using namespace WorkWithAD;
    return std::tie(Common::arrComponents, Start::arrNotes, Start::oAttDoc, Start::oAttDocKrr,
                    WriteBack::loadedDocument, arrRefDesAD, arrProjectLines, projectEncoding, bProjectChanged,
                    bProjectAD, bSheetAD, arrZones, ffnRefDesScript, arrFileStamps);
}
template <class D>
auto contentFields(D& d) {
    return std::tie(d.arrComponents, d.arrNotes, d.oAttDoc, d.oAttDocKrr, d.loadedDocument, d.arrRefDesAD,
                    d.arrProjectLines, d.projectEncoding, d.bProjectChanged, d.bProjectAD, d.bSheetAD, d.arrZones,
                    d.ffnRefDesScript, d.arrFileStamps);
}

} // namespace

Source TakeSource() {
    Source source;
    sourceFields(source) = sourceGlobals();
    return source;
}

void PutSource(const Source& source) {
    sourceGlobals() = sourceFields(source);
}

Design Take() {
    Design design;
    design.source = TakeSource();
    contentFields(design) = contentGlobals();
    design.arrSheetLines = std::make_unique<WorkWithAD::SheetTable>(WorkWithAD::arrSheetLines);
    return design;
}

void Put(Design design) {
    PutSource(design.source);
    contentGlobals() = contentFields(std::as_const(design));
    if (design.arrSheetLines) WorkWithAD::arrSheetLines = std::move(*design.arrSheetLines);
}

void Reset() {
    Source empty;
    empty.sPcadApp = QStringLiteral("pcb");
    empty.arrAttrNames = Start::arrAttrNames;
    PutSource(empty);
    Common::arrComponents = {nullptr};
    Start::arrNotes.clear();
    Start::oAttDoc = clsAttDoc();
    Start::oAttDocKrr = clsAttDoc();
    WriteBack::loadedDocument = {};
    WorkWithAD::ResetTables();
    WorkWithAD::arrProjectLines.clear();
    WorkWithAD::projectEncoding = vb::Encoding::Windows1251;
    WorkWithAD::bProjectChanged = false;
    WorkWithAD::bProjectAD = WorkWithAD::bSheetAD = false;
    WorkWithAD::ffnRefDesScript.clear();
    WorkWithAD::arrFileStamps.clear();
    Common::arrDxComps = {};
    Common::oDxRootBlock = nullptr;
}

QString DesignFile() {
    if (Start::bFromAD) return Start::ffnAD;
    if (Start::bFromOC) return Start::ffnOC;
    if (Start::bFromEX) return ffnEX;
    return {};
}

bool ComponentsToGenerate() {
    for (const auto& comp : Common::arrComponents)
        if (comp) return true;
    Start::ShowError(QStringLiteral("В загруженной схеме нет компонентов: документ не создан."));
    return false;
}

} // namespace DesignState
