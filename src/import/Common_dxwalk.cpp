// The walk through a DxDesigner board's hierarchy into the component table: rows per component,
// functional groups followed by their members, hierarchical group numbers and the root block.
#include "import/Common_dx.h"

#include "core/QuickSort.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "import/LoadAccount.h"
#include "model/DbxUtils.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"

#include <algorithm>
#include <numeric>

namespace Common {

namespace {

// The numbers are the table's column layout and are also written as plain indexes in
// AttributesFromDXComp, so a column moved here must be moved there too.
enum Col {
    cPositions = 0,
    cParent = 1,
    cGroups = 2,
    cSchematic = 3,
    cRefDes = 5,
    cKey = 8,
    cBelow = 9,
    cGroup = 10,
    cSheets = 11,
    cNumericKey = 12,
    cSheetNumber = 13
};

// Sorts rows first..last by column 8, with the numeric sort key or as plain text. A row's numeric
// key is made once and kept in column 12, as the ordering sorts most rows twice; a number too
// long for its field shows one box per sort. The keys are copied side by side into one text, so
// the comparisons read one block instead of a block per row. The sort swaps row numbers, and each
// row then moves once to its place, following the cycles of the order.
void SortRowsByKey(DxCompTable& arrComps, int nFirst, int nLast, bool bNumeric) {
    // Besides saving work for a single row, this keeps an empty range, where nLast is below
    // nFirst, from turning into a huge unsigned row count.
    if (nFirst >= nLast) return;
    const clsFunc::KeyBoxOnce once(Start::oFunc);
    const std::size_t nRows = std::size_t(nLast - nFirst + 1);
    const auto keyOf = [&](int nRow) -> const QString& {
        auto& row = arrComps[nRow];
        if (!bNumeric) return row[cKey];
        // The cached key travels with its row when rows move. It is not renewed if column 8
        // changes afterwards, so a row's path key has to be final before its first numeric sort.
        if (row[cNumericKey].isEmpty()) row[cNumericKey] = Start::oFunc.StringForNumericSort(row[cKey]);
        return row[cNumericKey];
    };
    qsizetype nChars = 0;
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        nChars += keyOf(nRow).size();
    QString sKeys;
    sKeys.reserve(nChars);
    std::vector<qsizetype> ends(nRows); // where the key of each row ends in sKeys
    for (std::size_t k = 0; k < nRows; ++k) {
        sKeys += keyOf(nFirst + int(k));
        // Keys "A1" and "B12" give ends 2 and 5, so the second key is the characters from 2 up to
        // 5.
        ends[k] = sKeys.size();
    }
    std::vector<int> from(nRows); // the row each place takes, from nFirst
    std::iota(from.begin(), from.end(), 0);
    QuickSort::sort(
        nFirst, nLast,
        [&](int nRow) {
            const std::size_t k = std::size_t(nRow - nFirst);
            const qsizetype start = k == 0 ? 0 : ends[k - 1];
            return QStringView(sKeys).sliced(start, ends[k] - start);
        },
        [&](int a, int b) { std::swap(from[std::size_t(a - nFirst)], from[std::size_t(b - nFirst)]); });
    // Each cycle lifts out one row, fills the gap from the place that belongs there and puts the
    // lifted row in the last gap. With from = {2, 0, 1}, row 0 is held, row 2 goes to 0, row 1
    // goes to 2, and the held row ends at 1. Setting from[j] = j marks a place as done, so the
    // outer loop does not move it again.
    for (int k = 0; k < int(from.size()); ++k) {
        if (from[std::size_t(k)] == k) continue;
        std::array<QString, 14> held = std::move(arrComps[nFirst + k]);
        int j = k;
        while (from[std::size_t(j)] != k) {
            const int next = from[std::size_t(j)];
            arrComps[nFirst + j] = std::move(arrComps[nFirst + next]);
            from[std::size_t(j)] = j;
            j = next;
        }
        arrComps[nFirst + j] = std::move(held);
        from[std::size_t(j)] = j;
    }
}

} // namespace

// The index is only a hint: rows get reordered, removed or given joined designators without it
// being told. A hit is therefore checked against the row itself, including the range, since the
// table may have shrunk.
int DxCompTable::FindRow(const QString& sSchematic, const QString& sRefDes) {
    const RowKey key(sSchematic, sRefDes);
    const auto holds = [&](int nRow) {
        return nRow >= 0 && nRow < size() && at(nRow)[cSchematic] == sSchematic && at(nRow)[cRefDes] == sRefDes;
    };
    auto found = rowsByRefDes_.constFind(key);
    if (found != rowsByRefDes_.cend() && holds(*found)) return *found;
    // Only a hit that no longer fits causes a rebuild. A plain miss is trusted, because
    // AddCompToArray enters each row it fills, and this keeps the usual case of a new component
    // cheap.
    if (found != rowsByRefDes_.cend()) {
        IndexAllRows();
        found = rowsByRefDes_.constFind(key);
        if (found != rowsByRefDes_.cend() && holds(*found)) return *found;
    }
    return -1;
}

void DxCompTable::EnterRow(int nRow) {
    rowsByRefDes_.insert(RowKey(at(nRow)[cSchematic], at(nRow)[cRefDes]), nRow);
}

void DxCompTable::IndexAllRows() {
    rowsByRefDes_.clear();
    // Runs backwards because insert replaces an earlier entry: if two rows share schematic and
    // designator, the lower row number wins.
    for (int i = size() - 1; i >= 0; --i)
        if (!at(i)[cRefDes].isEmpty()) EnterRow(i);
}

// Keeps a reference to the table and a fixed last row, so the table must outlive this object and
// must not shrink while it is in use.
DxSchematicRows::DxSchematicRows(const DxCompTable& arrComps, int nLast) : table_(arrComps), first_(0), last_(nLast) {
    for (int i = first_; i <= last_; ++i)
        Count(i, 1);
}

void DxSchematicRows::From(int nStart) {
    if (nStart < first_) {
        counts_.clear();
        for (int i = nStart; i <= last_; ++i)
            Count(i, 1);
    }
    // Going from start 0 to 3 takes out rows 0, 1 and 2 as they read now. That is correct only if
    // rows have been moved solely within the counted range; moving one across the start would
    // leave the counts wrong. After a fresh count above this loop does nothing.
    for (int i = first_; i < nStart && i <= last_; ++i)
        Count(i, -1);
    first_ = nStart;
}

// A row with an empty column 9 is a plain member of its schematic, any other is a group row; nBy
// is 1 to count the row and -1 to take it out.
void DxSchematicRows::Count(int nRow, int nBy) {
    const auto& row = table_.at(nRow);
    auto& counts = counts_[row[cSchematic]];
    (row[cBelow].isEmpty() ? counts.first : counts.second) += nBy;
}

// Fills the table in stages that depend on each other: the walk adds rows in the order the sheets
// open, a sort by path key brings the group rows together, and OrderFuncGroups then sets the final
// order and numbers. The root block is looked for last, and only if the walk met any components.
void FindBoardComponents(const QString& sBoard, DxCompTable& arrComps, const Progress::Caption& lblState,
                         LoadAccount::Account& account) {
    if (!ConnectDxDesigner(true)) return;
    Progress::Show(lblState, QStringLiteral("Поиск компонентов..."));
    const QString sRoot = oDxApp->GetProject()->RootSchematic(sBoard);
    const cad::dx::SchematicDesignPtr oDesign = oDxApp->Design();
    oDesign->Prepare();
    // Shared by all root sheets, so each walk starts at the first component its own sheet has
    // added.
    int nHandled = 0;
    if (oDesign->SchematicNames().contains(sRoot))
        for (const QString& sSheet : oDesign->SheetNames(sRoot))
            if (oDesign->OpenSheet(sRoot, sSheet))
                OpenSheets(*oDesign, arrComps, sRoot, nHandled, {}, {}, -1, -1, {}, account);
    Progress::YieldToEvents();
    if (nHandled == 0) return;
    // The rows that came from a group walk lose their number until the ordering gives it back.
    int nRunFirst = -1, nRunLast = -1;
    // Every row numbered by the walk is blanked, but the sort covers only the first unbroken run.
    // With rows 4 to 7 and row 9 numbered, the run closes at 7 when row 8 is met, and row 9 is
    // blanked in place. SetSectNumbers skips rows that have a number, so blanking must come before
    // the ordering.
    for (int i = 0; i < arrComps.size(); ++i) {
        if (arrComps[i][cGroup].isEmpty()) {
            if (nRunFirst >= 0 && nRunLast < 0) nRunLast = i - 1;
            continue;
        }
        if (nRunFirst < 0) nRunFirst = i;
        arrComps[i][cGroup].clear();
        // The parent was a row number at the time of the walk and would point to some other row
        // after the sort. FuncGroupMembers later records the holding groups in column 2.
        arrComps[i][cParent] = QStringLiteral("-1");
    }
    if (nRunFirst >= 0 && nRunLast < 0) nRunLast = int(arrComps.size()) - 1;
    if (nRunFirst >= 0) SortRowsByKey(arrComps, nRunFirst, nRunLast, true);
    OrderFuncGroups(arrComps, sRoot);
    for (const cad::dx::BlockPtr& block : oDxApp->QueryBlocks(false)) {
        const cad::dx::AttributePtr sheet = block->FindAttribute(QStringLiteral("@SHEET"));
        if (sheet && sheet->Value() == QStringLiteral("1")) {
            oDxRootBlock = block;
            break;
        }
        Progress::YieldToEvents();
    }
    Progress::Show(lblState, {});
}

// Handles the components that the sheet just opened has added, and calls itself for each sheet
// below a group. If the root has 20 components and the group at position 5 opens a sheet with 8,
// the inner call handles 21 to 28 and raises nHandled to 28, then this call goes on with position
// 6. An error ends only the call it occurs in; the callers continue.
void OpenSheets(cad::dx::SchematicDesign& oDesign, DxCompTable& arrComps, const QString& sRootSchematic, int& nHandled,
                const QString& sParentKey, const QString& sGroupNumber, int nParentRow, int nDepth,
                const QString& sInstancePath, LoadAccount::Account& account) {
    try {
        // Opening a sheet adds its components after those already there, so a deeper walk leaves
        // the positions of this one in place.
        arrDxComps = oDxApp->QueryComponents(false);
        const int nCount = int(arrDxComps.size());
        // Below the first level of groups, an unchanged count means the opened sheet brought
        // nothing new.
        if (nCount == 0 || (nCount == nHandled && nDepth > 0)) return;
        const int nFirst = nHandled + 1;
        // Has to be raised before the loop, since the inner calls take it as the end of what is
        // already handled.
        nHandled = nCount;
        int nGroups = 0;
        const QStringList schematics = oDesign.SchematicNames();
        for (int pos = nFirst; pos <= nCount; ++pos) {
            // Holds its own pointer, because an inner call assigns a new list to arrDxComps while
            // oComp is still in use.
            const cad::dx::ComponentPtr oCompObject = arrDxComps[pos - 1];
            const cad::dx::Component& oComp = *oCompObject;
            const bool bAdded = WorkWithDX::AddCompToArray(arrComps, oComp, QString::number(pos), nParentRow,
                                                           sGroupNumber, sParentKey, account);
            const cad::dx::BlockPtr symbol = oComp.SymbolBlock();
            const cad::dx::BlockPtr below = symbol ? symbol->Below() : nullptr;
            // Only a component that has just got its own row is entered. A further symbol of a
            // known component, or a block without an accepted designator, is not walked.
            if (bAdded && below && schematics.contains(below->Name(1))) {
                const QString sGroupSchematic = below->Name(1);
                const int nRow = int(arrComps.size()) - 1;
                ++nGroups;
                // The second group at the top gets "2", and the third one inside it "2.3". These
                // numbers mark rows that came through a group; the final ones are given by
                // SetSectNumbers.
                const QString sNumber = sGroupNumber.isEmpty()
                                            ? QString::number(nGroups)
                                            : sGroupNumber + QStringLiteral(".") + QString::number(nGroups);
                // Replaces the surrounding group's number, which AddCompToArray has put into the
                // row.
                arrComps[nRow][cGroup] = sNumber;
                const QString sElement = InstancePathElement(oComp);
                const QString sPath =
                    sInstancePath.isEmpty() ? sElement : sInstancePath + QStringLiteral("\\") + sElement;
                bool bOpened = false;
                for (const QString& sSheet : oDesign.SheetNames(sGroupSchematic)) {
                    const QString sFull = sGroupSchematic + QStringLiteral(".") + sSheet;
                    const QString sSheets = arrComps[nRow][cSheets];
                    arrComps[nRow][cSheets] = (sSheets.isEmpty() ? sFull : sSheets + QStringLiteral(";") + sFull);
                    bool bOpen = false;
                    // Sheets are counted from 1 here. A sheet that is already open was reached
                    // through another instance of the same schematic, and walking it again would
                    // add its components twice.
                    for (int k = 1; k <= oDesign.OpenSheetCount() && !bOpen; ++k)
                        if (const cad::dx::SheetPtr s = oDesign.OpenSheetAt(k)) bOpen = s->Name() == sFull;
                    if (bOpen) continue;
                    // Set before the attempt, so a sheet that fails to open does not make this
                    // group look like a repeated instance.
                    bOpened = true;
                    // The group's key is copied: the rows it is read from move as the walk adds rows.
                    const QString sGroupKey = arrComps[nRow][cKey];
                    if (oDxApp->OpenInstanceSheet(sRootSchematic, sPath, sSheet) &&
                        oDesign.OpenSheetAt(oDesign.OpenSheetCount()))
                        OpenSheets(oDesign, arrComps, sRootSchematic, nHandled, sGroupKey, sNumber, nRow, nDepth + 1,
                                   sPath, account);
                }
                // Nothing was walked, so this group's row is still the last one. If "A1" already
                // stands for the same schematic and this is "A2", the earlier row becomes "A1,A2"
                // and this one is removed. FindRow copes with the index entry left behind.
                if (!bOpened) {
                    // A further instance of a group already walked: its designator joins the first row.
                    const int nLast = int(arrComps.size()) - 1;
                    for (int j = 0; j <= nLast; ++j)
                        if (arrComps[j][cBelow] == arrComps[nLast][cBelow]) {
                            arrComps[j][cRefDes] += QStringLiteral(",") + arrComps[nLast][cRefDes];
                            break;
                        }
                    arrComps.removeLast();
                }
            }
            Progress::YieldToEvents();
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("OpenSheets: ") + e.description());
    }
}

// Puts the root's own rows in order first, then goes down the table and arranges the rows after
// each group it meets. Membership and numbers come last because both are tied to final row
// positions.
void OrderFuncGroups(DxCompTable& arrComps, const QString& sRootSchematic) {
    const int n = int(arrComps.size()) - 1;
    // Counted once for the whole ordering. This pays off because the start rows asked for only
    // move down the table, so From mostly just takes out the rows passed.
    DxSchematicRows rows(arrComps, n);
    int s = 0;
    ReplaceRefDesInFG(arrComps, sRootSchematic, s, n, rows);
    int nFirstGroup = -1;
    for (int a = 0; a <= n;) {
        if (arrComps.at(a)[cBelow].isEmpty()) {
            ++a;
            continue;
        }
        if (nFirstGroup < 0) nFirstGroup = a;
        s = a + 1;
        ReplaceRefDesInFG(arrComps, arrComps.at(a)[cBelow], s, n, rows);
        // The call may leave s where it was, so the maximum ensures that the loop always gets past
        // the current group.
        a = std::max(s, a + 1);
    }
    // Without groups the order of the plain rows is final and columns 2 and 10 stay blank.
    if (nFirstGroup < 0) return;
    // Writes row numbers into column 2, so no row may move from here on.
    FuncGroupMembers(arrComps, nFirstGroup, n);
    int r = nFirstGroup;
    SetSectNumbers(arrComps, sRootSchematic, {}, r, n);
}

// Works on rows nStart to nLast in two steps: the schematic's plain members are brought to the
// front and sorted by numeric key, then the stretch that holds its group rows is sorted as text.
// nStart is handed back moved on, and OrderFuncGroups continues from there.
void ReplaceRefDesInFG(DxCompTable& arrComps, const QString& sSchematic, int& nStart, int nLast,
                       DxSchematicRows& rows) {
    try {
        // The schematic's plain members move ahead of the other rows, both keeping their order. Only
        // the rows from the first one out of place to the last member move; the counts end each
        // search at the last row it looks for.
        const auto isMember = [&](const std::array<QString, 14>& row) {
            return row[cBelow].isEmpty() && row[cSchematic] == sSchematic;
        };
        rows.From(nStart);
        const int nMembers = rows.Members(sSchematic);
        int nLastMember = -1;
        for (int i = nStart, nSeen = 0; nSeen < nMembers && i <= nLast; ++i)
            if (isMember(arrComps.at(i))) {
                ++nSeen;
                nLastMember = i;
            }
        // With nStart 4 and three members, a last member in row 6 means they already stand
        // together and nothing moves; a last member in row 8 means rows 4 to 8 are partitioned. No
        // row before nStart is touched, as the counts require.
        if (nLastMember >= nStart + nMembers)
            std::stable_partition(arrComps.begin() + nStart, arrComps.begin() + nLastMember + 1, isMember);
        // Two members from row 4 give 5, so rows 4 and 5 are sorted and the start becomes 6. A
        // single member needs no sorting and the start stays on it; the group search below passes
        // over it, as its column 9 is empty.
        const int nStopped = nMembers > 1 ? nStart + nMembers - 1 : 0;
        if (nStopped > nStart) {
            SortRowsByKey(arrComps, nStart, nStopped, true);
            nStart = nStopped + 1;
        }
        // The rows just passed are plain members, so the group count still holds from here.
        const int nGroups = rows.Groups(sSchematic);
        int nGroup = -1;
        for (int i = nStart, nSeen = 0; nSeen < nGroups && i <= nLast; ++i) {
            const auto& row = arrComps.at(i);
            if (!row[cBelow].isEmpty() && row[cSchematic] == sSchematic) {
                ++nSeen;
                nGroup = i;
            }
        }
        if (nGroup >= nStart) {
            // The path keys make plain text order useful here: "G1" comes before "G1-R1", and that
            // before "G10", because the hyphen precedes the digits. A group's rows thus follow the
            // group itself.
            SortRowsByKey(arrComps, nStart, std::min(nGroup + 1, nLast), false);
            nStart = nGroup;
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ReplaceRefDesInFG: ") + e.description());
    }
}

// Writes into each row the numbers of the group rows whose schematic below is the row's own
// schematic. Groups are taken in rising order, so groups in rows 4 and 9 give "4,9", and the first
// entry, later used as the parent, is the lowest row. Collecting the rows by schematic first
// avoids a pass over the table for each group.
void FuncGroupMembers(DxCompTable& arrComps, int nFirst, int nLast) {
    QHash<QString, QList<int>> rowsBySchematic;
    for (int j = nFirst; j <= nLast; ++j)
        rowsBySchematic[arrComps[j][cSchematic]].append(j);
    for (int i = nFirst; i <= nLast; ++i) {
        if (arrComps[i][cBelow].isEmpty()) continue;
        const QString sIndex = QString::number(i);
        for (const int j : rowsBySchematic.value(arrComps[i][cBelow])) {
            QString& sGroups = arrComps[j][cGroups];
            if (!sGroups.isEmpty()) sGroups += QLatin1Char(',');
            sGroups += sIndex;
        }
    }
}

// Numbers a schematic's rows and goes into each group, with all levels sharing nRow. Take row 3 as
// a root group, 4 its member and 5 another root group. Row 3 gets "1" and the inner call gives row
// 4 the same "1". At row 5 the inner call meets a foreign schematic and returns, and the outer
// level gives it "2". It relies on members standing directly after their group.
void SetSectNumbers(DxCompTable& arrComps, const QString& sSchematic, const QString& sPrefix, int& nRow, int nLast) {
    try {
        int nCounter = 0;
        for (; nRow <= nLast; ++nRow) {
            auto& row = arrComps[nRow];
            // The inner call starts on the group's own row, which has its number already, and
            // passes over it here.
            if (!row[cGroup].isEmpty()) continue;
            if (row[cSchematic] != sSchematic) {
                // Steps back one row because the caller's loop advances nRow right after the
                // return; otherwise the foreign row would be skipped without a number.
                --nRow;
                return;
            }
            if (row[cBelow].isEmpty()) {
                // A plain member carries the number of the group around it; on the root schematic
                // the prefix is empty, so it stays blank.
                row[cGroup] = sPrefix;
                continue;
            }
            ++nCounter;
            const QString sNumber = sPrefix.isEmpty() ? QString::number(nCounter)
                                                      : sPrefix + QStringLiteral(".") + QString::number(nCounter);
            row[cGroup] = sNumber;
            SetSectNumbers(arrComps, row[cBelow], sNumber, nRow, nLast);
            if (nRow > nLast) return;
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("SetSectNumbers: ") + e.description());
    }
}

QString InstancePathElement(const cad::dx::Component& oComp) {
    QString sBefore, sAfter;
    const QString sRun = DbxUtils::FirstDigitRun(oComp.InstanceText(), sBefore, sAfter);
    // A digit run that is exactly "0" is dropped, so "X0Y" becomes "XY", while "X10Y" stays whole
    // because its run is "10".
    return sBefore + (sRun == QStringLiteral("0") ? QString() : sRun) + sAfter;
}

} // namespace Common

namespace WorkWithDX {

using namespace Common;

// Returns true only when the component got a new row, and OpenSheets relies on this to take the
// last row as that component's. A missing or refused designator and a further symbol of a known
// component both give false.
bool AddCompToArray(DxCompTable& arrComps, const cad::dx::Component& oComp, const QString& sPosition, int nParentRow,
                    const QString& sGroupNumber, const QString& sParentKey, LoadAccount::Account& account) {
    try {
        const cad::dx::AttributePtr ref = oComp.FindAttribute(QStringLiteral("Ref Designator"));
        if (!ref) return false;
        const QString sRefDes = ref->FirstReading();
        const cad::dx::BlockPtr holding = oComp.HoldingBlock();
        const cad::dx::AttributePtr sheet = holding ? holding->FindAttribute(QStringLiteral("@SHEET")) : nullptr;
        if (sRefDes.isEmpty()) {
            account.Name(LoadAccount::Reason::NotDesignator, {}, sheet ? sheet->Value() : QString(),
                         PackageType(oComp));
            return false;
        }
        // Named, a block too: the walk goes below a designated block only.
        if (Start::bRefDesByGOST && !Start::oRefDes.IsRefDes(sRefDes)) {
            account.Name(LoadAccount::Reason::NotDesignator, sRefDes, sheet ? sheet->Value() : QString());
            return false;
        }
        const QString sSchematic = holding ? holding->Name(1) : QString();
        // The same designator on the same schematic is another symbol of one component: position
        // 17 turns "3" into "3,17" and no row is added.
        if (const int nFound = arrComps.FindRow(sSchematic, sRefDes); nFound >= 0) {
            arrComps[nFound][cPositions] += QStringLiteral(",") + sPosition;
            return false;
        }
        // The blank row the table starts with is used before any is appended. The first component
        // goes into row 0, and the second appends and gets row 1. An empty table is given its row
        // 0 here.
        if (arrComps.isEmpty() || !arrComps[0][cRefDes].isEmpty()) arrComps.append(std::array<QString, 14>{});
        const int nRow = arrComps[0][cRefDes].isEmpty() ? 0 : int(arrComps.size()) - 1;
        auto& row = arrComps[nRow];
        row[cPositions] = sPosition;
        row[cSheetNumber] = sheet ? sheet->Value() : QStringLiteral("zzzzzzzzzz");
        row[cRefDes] = sRefDes;
        // The key is the path of designators from the top, such as "G1-G2-R5". Both sorts depend
        // on it, as a member's key begins with that of its group.
        row[cKey] = sParentKey.isEmpty() ? sRefDes : sParentKey + QStringLiteral("-") + sRefDes;
        row[cParent] = QString::number(nParentRow);
        const cad::dx::BlockPtr symbol = oComp.SymbolBlock();
        const cad::dx::BlockPtr below = symbol ? symbol->Below() : nullptr;
        row[cBelow] = below ? below->Name(1) : QString();
        row[cSchematic] = sSchematic;
        row[cGroup] = sGroupNumber;
        // Must follow the assignments of schematic and designator, since the index key is read
        // from the row.
        arrComps.EnterRow(nRow);
        Progress::YieldToEvents();
        return true;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AddCompToArray: ") + e.description());
        return false;
    }
}

} // namespace WorkWithDX
