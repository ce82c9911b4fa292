#include "import/DesignState.h"

#include "import/Common_dx.h"

namespace DesignState {

Source TakeSource() {
    return {Start::bFromAD,  Start::bFromDX,     Start::bFromOC,     Start::bFromPC,
            Start::bFromEX,  Start::ffnAD,       Start::fnAD,        Start::ffnOC,
            ffnEX,           Start::sPcadTitle,  Start::sPcadApp,    Start::sEcadWindowTitle,
            Start::hPcadWnd, Start::nDbxVersion, Start::arrAttrNames};
}

void PutSource(const Source& source) {
    Start::bFromAD = source.bFromAD;
    Start::bFromDX = source.bFromDX;
    Start::bFromOC = source.bFromOC;
    Start::bFromPC = source.bFromPC;
    Start::bFromEX = source.bFromEX;
    Start::ffnAD = source.ffnAD;
    Start::fnAD = source.fnAD;
    Start::ffnOC = source.ffnOC;
    ffnEX = source.ffnEX;
    Start::sPcadTitle = source.sPcadTitle;
    Start::sPcadApp = source.sPcadApp;
    Start::sEcadWindowTitle = source.sEcadWindowTitle;
    Start::hPcadWnd = source.hPcadWnd;
    Start::nDbxVersion = source.nDbxVersion;
    Start::arrAttrNames = source.arrAttrNames;
}

Design Take() {
    Design design;
    design.source = TakeSource();
    design.arrComponents = Common::arrComponents;
    design.arrNotes = Start::arrNotes;
    design.oAttDoc = Start::oAttDoc;
    design.oAttDocKrr = Start::oAttDocKrr;
    design.loadedDocument = WriteBack::loadedDocument;
    design.arrSheetLines = std::make_unique<WorkWithAD::SheetTable>(WorkWithAD::arrSheetLines);
    design.arrRefDesAD = WorkWithAD::arrRefDesAD;
    design.arrProjectLines = WorkWithAD::arrProjectLines;
    design.projectEncoding = WorkWithAD::projectEncoding;
    design.bProjectChanged = WorkWithAD::bProjectChanged;
    design.bProjectAD = WorkWithAD::bProjectAD;
    design.bSheetAD = WorkWithAD::bSheetAD;
    design.arrZones = WorkWithAD::arrZones;
    design.ffnRefDesScript = WorkWithAD::ffnRefDesScript;
    design.arrFileStamps = WorkWithAD::arrFileStamps;
    return design;
}

void Put(Design design) {
    PutSource(design.source);
    Common::arrComponents = std::move(design.arrComponents);
    Start::arrNotes = std::move(design.arrNotes);
    Start::oAttDoc = std::move(design.oAttDoc);
    Start::oAttDocKrr = std::move(design.oAttDocKrr);
    WriteBack::loadedDocument = std::move(design.loadedDocument);
    if (design.arrSheetLines) WorkWithAD::arrSheetLines = std::move(*design.arrSheetLines);
    WorkWithAD::arrRefDesAD = std::move(design.arrRefDesAD);
    WorkWithAD::arrProjectLines = std::move(design.arrProjectLines);
    WorkWithAD::projectEncoding = design.projectEncoding;
    WorkWithAD::bProjectChanged = design.bProjectChanged;
    WorkWithAD::bProjectAD = design.bProjectAD;
    WorkWithAD::bSheetAD = design.bSheetAD;
    WorkWithAD::arrZones = std::move(design.arrZones);
    WorkWithAD::ffnRefDesScript = std::move(design.ffnRefDesScript);
    WorkWithAD::arrFileStamps = std::move(design.arrFileStamps);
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
