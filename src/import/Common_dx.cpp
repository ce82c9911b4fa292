// Reading a DxDesigner board into the component records, its document attributes, and the
// cross-probing commands.
#include "import/Common_dx.h"

#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "platform/cad/Cad.h"
#include "platform/error/VbError.h"

namespace Common {

namespace {

// The text of a component attribute: the first reading, else the second, else the value.
QString ComponentText(const cad::dx::Attribute& attr) {
    if (const QString first = attr.FirstReading(); !first.isEmpty()) return first;
    if (const QString second = attr.SecondReading(); !second.isEmpty()) return second;
    return attr.Value();
}

// The component object at the first position of a comma-separated position list, or nullptr.
cad::dx::ComponentPtr ComponentAtFirstPosition(const QString& sPositions) {
    // Positions count from 1 and only the first is used: "12,40" gives arrDxComps[11]. A blank or
    // non-numeric text, or a position beyond the last query, gives nullptr instead of an index out
    // of range.
    bool ok = false;
    const qsizetype comma = sPositions.indexOf(QLatin1Char(','));
    const int position = QStringView(sPositions).left(comma < 0 ? sPositions.size() : comma).toInt(&ok);
    if (!ok || position < 1 || position > int(arrDxComps.size())) return nullptr;
    return arrDxComps[position - 1];
}

} // namespace

bool ConnectDxDesigner(bool bShowMessage) {
    // Attaches anew on every call, so a failed attempt also drops the connection held before.
    oDxApp = cad::AttachDx();
    if (oDxApp) return true;
    if (bShowMessage) Start::ShowError(QStringLiteral("Нет доступа к DxDesigner"));
    return false;
}

bool DxProjectBoards(QString& sProject, QList<std::array<QString, 2>>& arrBoards) {
    sProject.clear();
    arrBoards = {{}};
    if (!ConnectDxDesigner(false)) return false;
    const cad::dx::ProjectPtr project = oDxApp->GetProject();
    sProject = project->Name();
    if (sProject.isEmpty()) return false;
    const QStringList boards = project->BoardNames();
    // A project without boards is still a success; the caller then finds no board to offer in row
    // 0.
    if (boards.isEmpty()) return true;
    for (const QString& board : boards)
        arrBoards.append({board, project->RootSchematic(board)});
    const QString active = oDxApp->ActiveBoardName();
    arrBoards[0] = {active, active.isEmpty() ? QString() : project->RootSchematic(active)};
    // The active board is offered if it has a root schematic. Otherwise the choice falls to the
    // first board whose root schematic is in the open design with at least one sheet, and failing
    // that to row 1, which exists because the board list was not empty.
    if (!arrBoards[0][0].isEmpty() && !arrBoards[0][1].isEmpty()) return true;
    const cad::dx::SchematicDesignPtr design = oDxApp->Design();
    const QStringList schematics = design->SchematicNames();
    for (int i = 1; i < arrBoards.size(); ++i) {
        if (schematics.contains(arrBoards[i][1]) && !design->SheetNames(arrBoards[i][1]).isEmpty()) {
            arrBoards[0] = arrBoards[i];
            break;
        }
    }
    if (arrBoards[0][1].isEmpty()) arrBoards[0] = arrBoards[1];
    return true;
}

void AttributesFromDX(QString& sXmlProds, QStringList& arrNotes, const QString& sBoard,
                      const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                      const Progress::Caption& lblState, LoadAccount::Account& account) {
    if (!ConnectDxDesigner(true)) return;
    if (sBoard.isEmpty()) {
        Start::ShowError(QStringLiteral("Не выбрана плата"));
        return;
    }
    // Starts with one blank row, which AddCompToArray fills first. A blank designator in row 0
    // after the walk therefore means that no component was found.
    DxCompTable arrComps(1);
    // Cleared so that a walk that fails or finds nothing cannot leave the previous board's root
    // block for DocAttrNames and DocAttrDelete.
    oDxRootBlock = nullptr;
    // From here a failing step is passed over and the next one runs.
    const auto step = [](const auto& run) {
        try {
            run();
        } catch (const vb::Error&) {
        }
    };
    step([&] { FindBoardComponents(sBoard, arrComps, lblState, account); });
    if (arrComps.isEmpty() || arrComps[0][5].isEmpty()) {
        Start::ShowError(QStringLiteral("Не найдены компоненты платы \"") + sBoard + QStringLiteral("\""));
        return;
    }
    int nExcluded = 0;
    // Runs after the walk, which sets the root block, and before the records are made: it assigns
    // sXmlProds anew, while the next step passes that same text on to ComponentAttrsAdd.
    step([&] { DocAttrsFromEcad(sXmlProds, arrNotes); });
    step([&] { AttributesFromDXComp(sXmlProds, arrComps, nExcluded, panelAll, panelExc); });
    step([&] { SetPanelText(panelAll, QStringLiteral("Всего ") + QString::number(arrComponents.size())); });
    step([&] { SetCompoundRefDesTexts(); });
    step([&] {
        const QString told =
            DuplicatesText(DuplicateDesignators(sXmlProds, [](const clsComponentSCH& c) { return c.SheetsNumbers; }));
        if (!told.isEmpty()) Start::ShowError(told);
    });
    step([&] { UpdateTypesAndChars(); });
}

void AttributesFromDXComp(QString& sXmlProds, const DxCompTable& arrComps, int& nExcluded,
                          const Progress::Caption& panelAll, const Progress::Caption& panelExc) {
    try {
        // The list starts with a single null slot. The first component takes slot 0 and later ones
        // are appended, so the list is never empty and a null slot 0 means no records.
        arrComponents = {nullptr};
        SetPanelText(panelExc, QStringLiteral("Исключено 0"));
        for (const auto& row : arrComps) {
            if (row[0].isEmpty()) continue;
            const cad::dx::ComponentPtr oObj = ComponentAtFirstPosition(row[0]);
            // The throw leaves the loop, not just this row: the handler shows the message, and the
            // records made so far remain.
            if (!oObj) throw vb::Error(vb::errSubscript, QStringLiteral("Нет компонента в позиции ") + row[0]);
            AttrPieces arrAttr;
            CardPieces arrInSch = NewCardPieces();
            CardPieces arrPins = NewCardPieces();
            QString sType = PackageType(*oObj);
            // The caption changes only when the list size is a multiple of ten, which spares a
            // redraw for each component.
            if (arrComponents.size() % 10 == 0)
                SetPanelText(panelAll, QStringLiteral("Всего ") + QString::number(arrComponents.size()));
            bool bValueEmpty = false;
            for (const cad::dx::AttributePtr& attr : oObj->Attributes())
                MapEcadAttribute(attr->Name(), ComponentText(*attr), sType, arrAttr, arrInSch, arrPins, bValueEmpty);
            if (arrComponents[0]) arrComponents.emplace_back();
            const int n = arrComponents[0] ? int(arrComponents.size()) - 1 : 0;
            arrComponents[n] = std::make_shared<clsComponentSCH>();
            clsComponentSCH& oComp = *arrComponents[n];
            oComp.Index = n;
            oComp.CompID(n);
            // All positions are kept: "3,17" is one component drawn as two symbols, and
            // SelectCompInDX goes to the first.
            oComp.CompIndexes = row[0];
            oComp.SheetsNumbers = row[13];
            oComp.FuncGroupNumber(row[10]);
            oComp.SheetsFileNames = row[11];
            // Holds row numbers of the ordered table. With "4,9" the groups in rows 4 and 9 both
            // hold the component and row 4 becomes its parent; with no group the parent comes from
            // column 1.
            oComp.FuncGroupsIndexes = row[2];
            // A member's parent is the first group holding it; the walk's own row numbers are gone.
            oComp.ParentIndex = row[2].isEmpty() ? row[1].toInt() : row[2].section(u',', 0, 0).toInt();
            oComp.StringRefDes = row[5];
            // A symbol with a schematic below it is a functional group, never a part of its own.
            oComp.ThisFuncGroup = !row[9].isEmpty();
            ComponentAttrsAdd(oComp, QString(), row[5], sXmlProds, sType, arrAttr, arrInSch, arrPins, nExcluded,
                              panelExc);
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromDXComp: ") + e.description());
    }
}

QString PackageType(const cad::dx::Component& oComp) {
    // If the attribute exists its readings decide, even when both are empty; the symbol's name is
    // used only when there is no PKG_TYPE at all.
    if (const cad::dx::AttributePtr attr = oComp.FindAttribute(QStringLiteral("PKG_TYPE"))) {
        const QString first = attr->FirstReading();
        return first.isEmpty() ? attr->SecondReading() : first;
    }
    const cad::dx::BlockPtr symbol = oComp.SymbolBlock();
    return symbol ? symbol->Name(1) : QString();
}

void SetPanelText(const Progress::Caption& panel, const QString& text) {
    Progress::Show(panel, text);
}

DocAttrTable DocAttrNames() {
    DocAttrTable arrDocAttrs;
    if (oDxRootBlock)
        for (const cad::dx::AttributePtr& attr : oDxRootBlock->Attributes())
            arrDocAttrs.append({attr->Name(), attr->Value()});
    // DocAttrsFromEcad throws on an empty table but skips a row without a name, so a block with no
    // attributes gives one blank row.
    if (arrDocAttrs.isEmpty()) arrDocAttrs.append(std::array<QString, 2>{});
    return arrDocAttrs;
}

// Success means the attribute is gone, checked by looking it up again after Delete. A name that
// was not there counts as deleted; without a root block the answer is false.
bool DocAttrDelete(const QString& sName) {
    if (!oDxRootBlock) return false;
    cad::dx::AttributePtr attr = oDxRootBlock->FindAttribute(sName);
    if (attr) {
        attr->Delete();
        attr = oDxRootBlock->FindAttribute(sName);
    }
    return !attr;
}

// The positions refer to arrDxComps as the last query left it, so they fit only the records of
// that same load. The holding block's view is activated before the component is selected, and the
// current view is redrawn last to show the selection.
void SelectCompInDX(const QString& sCompIndexes) {
    const cad::dx::ComponentPtr oObj = ComponentAtFirstPosition(sCompIndexes);
    if (!oObj) return;
    const cad::dx::BlockPtr holding = oObj->HoldingBlock();
    if (holding) {
        if (const cad::dx::ViewPtr view = holding->GetView()) view->Activate();
        holding->Further();
    }
    oObj->SetSelected(true);
    if (oDxApp)
        if (const cad::dx::ViewPtr view = oDxApp->CurrentView()) view->Redraw();
}

// Gives the 1-based position of the first selected component, in the same numbering as
// CompIndexes. A component that is not in the last query gives an empty text without a message;
// the message is for no selection or no connection.
QString SelectedCompIndexFromDX() {
    const cad::dx::ComponentList selected = oDxApp ? oDxApp->QueryComponents(true) : cad::dx::ComponentList();
    if (selected.empty()) {
        Start::ShowError(QStringLiteral("Выделенный в файле компонент не найден"));
        return {};
    }
    for (size_t i = 0; i < arrDxComps.size(); ++i)
        if (arrDxComps[i] == selected[0]) return QString::number(i + 1);
    return {};
}

} // namespace Common
