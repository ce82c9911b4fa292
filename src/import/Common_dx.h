#pragma once
// Module Common (DxDesigner part): the reader of a board of the project open in a running
// DxDesigner. It walks the board's root schematic through every hierarchical instance into the
// component table, makes one component record per row, reads and deletes the document attributes
// of the root block, and serves the two cross-probing commands.
#include "import/Common_import.h"
#include "import/LoadAccount.h"
#include "platform/cad/Dx.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace Common {

// One row per component, columns 0 to 13: 0 positions of its symbols among the component objects,
// 1 parent row, 2 rows of the groups that hold it, 3 its schematic, 5 designator, 6 and 7 the
// designator attribute's position (not used), 8 path key, 9 a group's schematic, 10 group number,
// 11 a group's sheets, 12 the numeric sort key of column 8 (made when a sort first needs it), 13
// sheet number.
class DxCompTable : public QList<std::array<QString, 14>> {
public:
    using QList::QList;
    // The row of a schematic's designator (columns 3 and 5), or -1. Rows are found through an index
    // of the rows entered with EnterRow; after the rows were reordered the index is made afresh.
    int FindRow(const QString& sSchematic, const QString& sRefDes);
    // Enters the row's schematic and designator into the index.
    void EnterRow(int nRow);

private:
    // A schematic and designator with their hash, kept so that growing the index hashes no text again.
    struct RowKey {
        RowKey(const QString& sSchematic, const QString& sRefDes)
            : schematic(sSchematic), refDes(sRefDes), hash(qHashMulti(QHashSeed::globalSeed(), sSchematic, sRefDes)) {}
        QString schematic, refDes;
        size_t hash;
        friend bool operator==(const RowKey& a, const RowKey& b) {
            return a.hash == b.hash && a.schematic == b.schematic && a.refDes == b.refDes;
        }
        friend size_t qHash(const RowKey& key, size_t) { return key.hash; }
    };

    void IndexAllRows();

    QHash<RowKey, int> rowsByRefDes_;
};

// How many plain members and group rows of each schematic (columns 3 and 9) lie from a start row
// to the last row. The ordering asks for ever later start rows and moves rows only at or after the
// start it asked for last, so the counts follow by taking out the rows the start passes.
class DxSchematicRows {
public:
    DxSchematicRows(const DxCompTable& arrComps, int nLast);
    // Counts rows nStart to the last row from here on; a start before the last one counts afresh.
    void From(int nStart);
    int Members(const QString& sSchematic) const { return counts_.value(sSchematic).first; }
    int Groups(const QString& sSchematic) const { return counts_.value(sSchematic).second; }

private:
    void Count(int nRow, int nBy);

    const DxCompTable& table_;
    int first_;
    int last_;
    QHash<QString, std::pair<int, int>> counts_;
};

// The reader state kept from one load to the next.
inline cad::dx::ApplicationPtr oDxApp;
inline cad::dx::ComponentList arrDxComps; // the component objects of the last query
inline cad::dx::BlockPtr oDxRootBlock;

bool ConnectDxDesigner(bool bShowMessage);
// Row 0 of the table is the board to offer first, rows 1 to n the project's boards; column 0 the
// board, 1 its root schematic. False without a connection or a project name.
bool DxProjectBoards(QString& sProject, QList<std::array<QString, 2>>& arrBoards);
void AttributesFromDX(QString& sXmlProds, QStringList& arrNotes, const QString& sBoard,
                      const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                      const Progress::Caption& lblState, LoadAccount::Account& account);
void AttributesFromDXComp(QString& sXmlProds, const DxCompTable& arrComps, int& nExcluded,
                          const Progress::Caption& panelAll, const Progress::Caption& panelExc);
QString PackageType(const cad::dx::Component& oComp);
void SetPanelText(const Progress::Caption& panel, const QString& text);
// The root block's attributes (name, plain value), in collection order.
DocAttrTable DocAttrNames();
bool DocAttrDelete(const QString& sName);
void SelectCompInDX(const QString& sCompIndexes);
QString SelectedCompIndexFromDX();

// ---- The hierarchy walk ----
void FindBoardComponents(const QString& sBoard, DxCompTable& arrComps, const Progress::Caption& lblState,
                         LoadAccount::Account& account);
void OpenSheets(cad::dx::SchematicDesign& oDesign, DxCompTable& arrComps, const QString& sRootSchematic, int& nHandled,
                const QString& sParentKey, const QString& sGroupNumber, int nParentRow, int nDepth,
                const QString& sInstancePath, LoadAccount::Account& account);
void OrderFuncGroups(DxCompTable& arrComps, const QString& sRootSchematic);
void ReplaceRefDesInFG(DxCompTable& arrComps, const QString& sSchematic, int& nStart, int nLast, DxSchematicRows& rows);
void FuncGroupMembers(DxCompTable& arrComps, int nFirst, int nLast);
void SetSectNumbers(DxCompTable& arrComps, const QString& sSchematic, const QString& sPrefix, int& nRow, int nLast);
QString InstancePathElement(const cad::dx::Component& oComp);

} // namespace Common

namespace WorkWithDX {

bool AddCompToArray(Common::DxCompTable& arrComps, const cad::dx::Component& oComp, const QString& sPosition,
                    int nParentRow, const QString& sGroupNumber, const QString& sParentKey,
                    LoadAccount::Account& account);

} // namespace WorkWithDX
