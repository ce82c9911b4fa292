#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

#include <algorithm>

namespace WorkWithAD {

using CommonASCII::FieldGet;
using CommonASCII::LineHas;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// What the component reading looks up on one sheet, worked out in one pass over its lines rather
// than by scanning the sheet for every component: the parameter and sheet-symbol name lines by
// owner record, in line order, and for every line the component line that a backward search from
// the line before it finds (-1 when the search ends without one). Rebuilt when the lines change.
struct SheetLookup {
    QStringList lines;
    // Keys are views into `lines`, which this lookup holds, so no owner text is copied.
    QHash<QStringView, QList<int>> byOwner;
    QList<int> componentAbove;
    QList<int> kinds;                 // record kind of every line
    QHash<int, QString> libReference; // of the component lines
};

const SheetLookup& LookupOf(int nSlot) {
    static std::array<SheetLookup, SheetSlots> cache;
    SheetLookup& lookup = cache.at(nSlot);
    const SheetSlot& slot = arrSheetLines[nSlot];
    const QStringList& lines = slot.lines;
    const bool bKindsRead = slot.kindsOf.isSharedWith(lines) && slot.kinds.size() == lines.size();
    if (lookup.lines.isSharedWith(lines) && lookup.lines.size() == lines.size()) return lookup;

    lookup.byOwner.clear();
    lookup.lines = lines;
    lookup.componentAbove.fill(-1, lines.size());
    lookup.kinds.fill(-1, lines.size());
    lookup.libReference.clear();
    static const QString sKey = QStringLiteral("|OWNERINDEX=");
    const QStringList& held = lookup.lines; // read only: the views must not be detached from it
    bool bAboveExact = false;               // the line above holds the owner key as the file writes it
    for (int i = 1; i < lines.size(); ++i) {
        // The other spellings of the key are looked for only when the answer matters.
        if (i - 1 >= 1) {
            if (lookup.kinds[i - 1] == 1)
                lookup.componentAbove[i] = i - 1;
            else if (lookup.componentAbove[i - 1] >= 0 &&
                     (bAboveExact || LineHas(held[i - 1], QStringLiteral("OWNERINDEX="))))
                lookup.componentAbove[i] = lookup.componentAbove[i - 1];
        }
        const QString& sLine = held[i];
        const int nKind = bKindsRead ? slot.kinds[i] : CommonASCII::RecordKind(sLine);
        lookup.kinds[i] = nKind;
        // The key as the file writes it; other spellings of it only when that is missing.
        const qsizetype firstExact = CommonASCII::FindKey(sLine, sKey);
        bAboveExact = firstExact >= 0;
        if (nKind == 1) lookup.libReference.insert(i, FieldGet(sLine, QStringLiteral("LIBREFERENCE=")));
        if (nKind != 41 && nKind != 32) continue;
        const bool bExact = firstExact >= 0;
        const auto find = [&](qsizetype from) {
            return bExact ? CommonASCII::FindKey(sLine, sKey, from) : sLine.indexOf(sKey, from, Qt::CaseInsensitive);
        };
        for (qsizetype at = bExact ? firstExact : find(0); at >= 0; at = find(at + 1)) {
            const qsizetype start = at + sKey.size();
            const qsizetype end = sLine.indexOf(QLatin1Char('|'), start);
            if (end < 0) break;
            QList<int>& owned = lookup.byOwner[QStringView(sLine).mid(start, end - start)];
            if (owned.isEmpty() || owned.last() != i) owned.append(i);
        }
    }
    return lookup;
}

// A sheet slot entry as a number. The plain digits the tables write are read directly, being read
// for every parameter line; any other text as the general conversion reads it.
int slotNumber(QStringView sEntry, bool& ok) {
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (sEntry.isEmpty() || sEntry.size() > 9 || !std::all_of(sEntry.begin(), sEntry.end(), isDigit))
        return sEntry.toInt(&ok);
    int n = 0;
    for (const QChar c : sEntry)
        n = n * 10 + (c.unicode() - u'0');
    ok = true;
    return n;
}

// The designator rows that occur on each sheet, in row order, with the occurrence of the sheet in
// the row. Rebuilt when the designator table changes.
const QList<std::pair<int, int>>& RowsOfSheet(int nSlot) {
    static quint64 generation = ~quint64(0);
    static std::array<QList<std::pair<int, int>>, SheetSlots> bySlot;
    if (generation != arrRefDesAD.generation()) {
        for (auto& rows : bySlot)
            rows.clear();
        const RefDesTable& table = arrRefDesAD;
        for (int row = 0; row <= table.lastRow(); ++row) {
            const QString& sSlots = table[row][1];
            // Most designators stand on one sheet: nothing to split.
            if (!sSlots.contains(QLatin1Char(';'))) {
                bool ok = false;
                const int s = slotNumber(sSlots, ok);
                if (ok && s >= 0 && s < SheetSlots) bySlot[s].append({row, 0});
                continue;
            }
            const QStringList arrSlots = sSlots.split(QLatin1Char(';'));
            for (int k = 0; k < arrSlots.size(); ++k) {
                bool ok = false;
                const int s = slotNumber(arrSlots[k], ok);
                // The first occurrence of a slot decides, as a search of the list would.
                if (ok && s >= 0 && s < SheetSlots && arrSlots.indexOf(arrSlots[k]) == k) bySlot[s].append({row, k});
            }
        }
        generation = arrRefDesAD.generation();
    }
    return bySlot.at(nSlot);
}

// Entry k of a separated list, as a view; empty beyond the last entry.
QStringView EntryAt(QStringView list, char16_t separator, int k) {
    qsizetype start = 0;
    for (int n = 0; n < k; ++n) {
        start = list.indexOf(QChar(separator), start);
        if (start < 0) return {};
        ++start;
    }
    const qsizetype end = list.indexOf(QChar(separator), start);
    return end < 0 ? list.mid(start) : list.mid(start, end - start);
}

// Child sheet file names as a type: each name without folder and extension.
QString TypeFromFileNames(const QString& sFileNames) {
    QStringList arrNames = sFileNames.split(QLatin1Char(';'));
    for (QString& sName : arrNames) {
        sName = vb::Trim(sName);
        sName = sName.mid(std::max(sName.lastIndexOf(QLatin1Char('\\')), sName.lastIndexOf(QLatin1Char('/'))) + 1);
        const qsizetype dot = sName.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) sName = sName.left(dot);
    }
    return arrNames.join(QLatin1Char(';'));
}

// The first slot whose path ends with the separator and the file name.
int SlotOfFile(const QString& sName) {
    const QString sTail = QStringLiteral("/") + QString(sName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (int s = 0; s < SheetSlots; ++s) {
        if (arrSheetLines[s].inUse() && arrSheetLines[s].path.endsWith(sTail, Qt::CaseInsensitive)) return s;
    }
    return -1;
}

QStringList TrimmedNames(const QString& sFileNames) {
    QStringList arrNames = sFileNames.split(QLatin1Char(';'));
    for (QString& sName : arrNames)
        sName = vb::Trim(sName);
    return arrNames;
}

// The sheets whose components are being built, outermost first.
QList<int>& SheetChain() {
    static QList<int> chain;
    return chain;
}

} // namespace

bool AttributeCompRead(const QString& sOwners, const QString& sSheets, int& nLine, int nLastLine, QString& sName,
                       QString& sValue, QString& sType, QString& sSheetFileNames, int k) {
    sName.clear();
    sValue.clear();
    sType.clear();
    try {
        const QStringView sOwnersK = EntryAt(sOwners, u';', k);
        if (sOwners.isEmpty() || sOwnersK.isEmpty()) {
            nLine = nLastLine + 1;
            return false;
        }
        bool ok = false;
        const int nSlot = slotNumber(EntryAt(sSheets, u';', k), ok);
        if (!ok || nSlot < 0 || nSlot >= SheetSlots)
            throw vb::Error(vb::errSubscript, QStringLiteral("нет листа с номером ") + sSheets);
        const QStringView sOwner = EntryAt(sOwnersK, u',', 0);
        const QStringList& lines = arrSheetLines[nSlot].lines;

        const SheetLookup& lookup = LookupOf(nSlot);
        static const QList<int> none;
        const auto found = lookup.byOwner.constFind(sOwner);
        const QList<int>& owned = found == lookup.byOwner.constEnd() ? none : *found;
        const auto next = std::lower_bound(owned.begin(), owned.end(), nLine);
        if (next == owned.end() || *next > nLastLine) {
            nLine = nLastLine + 1;
            return false;
        }
        const int i = *next;
        const QString& sLine = lines.at(i);

        if (lookup.kinds.value(i) == 41 && lookup.componentAbove.value(i, -1) > 0)
            sType = lookup.libReference.value(lookup.componentAbove[i]);
        if (sType.isEmpty()) {
            const QString sOwnerKey = CommonASCII::OwnerKey(sOwner.toString());
            for (int j = i + 1; j <= nLastLine && j < lines.size() && LineHas(lines[j], sOwnerKey); ++j) {
                if (LineHas(lines[j], QStringLiteral("RECORD=33|"))) {
                    sSheetFileNames = FieldGet(lines[j], QStringLiteral("TEXT="));
                    sType = TypeFromFileNames(sSheetFileNames);
                    break;
                }
            }
        }
        if (sType.isEmpty()) sType = QStringLiteral("NoType");

        sValue = FieldGet(sLine, QStringLiteral("TEXT="));
        sName = FieldGet(sLine, QStringLiteral("NAME="));
        nLine = i + 1;
        return true;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributeCompRead: ") + e.description());
        nLine = nLastLine + 1;
        return false;
    }
}

void AttributesFromADComp(QString& sXmlProds, int nSheetIndex, int& nExcluded, const QString& sParentRefDes,
                          const QString& sParentFuncGroupNumber, int nParentIndex, int nDepth,
                          const WorkWithPC::Caption& panelAll, const WorkWithPC::Caption& panelExc) {
    auto& arrComponents = Common::arrComponents;
    const SheetSlot& sheet = arrSheetLines.at(nSheetIndex);
    if (arrRefDesAD.isEmpty()) {
        Start::ShowError((Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД в файле")
                                               : QStringLiteral("Компоненты в файле")) +
                         CRLF + sheet.path + CRLF + QStringLiteral("не найдены"));
        return;
    }
    QList<int>& chain = SheetChain();
    chain.append(nSheetIndex);
    try {
        ++nDepth;
        int nGroupCounter = 0;
        QString sCurrentGroup;

        // Only the rows that occur on this sheet, in row order.
        const QList<std::pair<int, int>> rows = RowsOfSheet(nSheetIndex);
        for (const auto& [row, k] : rows) {
            WorkWithPC::YieldToEvents();
            // Component reading does not change the table, so its row is read in place.
            const RefDesTable::Row& r = std::as_const(arrRefDesAD)[row];

            if (arrComponents.empty()) arrComponents.emplace_back();
            int n = int(arrComponents.size()) - 1;
            if ((n + 1) % 10 == 0)
                WorkWithPC::ShowProgress(panelAll, QStringLiteral("Всего ") + QString::number(n + 1));

            const QString& sRefDes = r[0];
            if (Start::bRefDesByGOST && !Start::oRefDes.IsRefDes(sRefDes)) continue;

            Common::AttrPieces arrAttr;
            Common::CardPieces arrInSch = Common::NewCardPieces();
            Common::CardPieces arrPins = Common::NewCardPieces();
            QString sType, sSheetFileNames;
            QString sName, sValue, sTypeRead;
            bool bValueEmpty = false;
            for (int nLine = 1; nLine <= sheet.lastLine;) {
                if (!AttributeCompRead(r[3], r[1], nLine, sheet.lastLine, sName, sValue, sTypeRead, sSheetFileNames, k))
                    break;
                sName = Common::TextFromEcad(sName);
                sValue = Common::TextFromEcad(sValue);
                if (sType.isEmpty() && !sTypeRead.isEmpty()) sType = Common::TextFromEcad(sTypeRead);
                Common::MapEcadAttribute(sName, sValue, sType, arrAttr, arrInSch, arrPins, bValueEmpty);
            }

            const QStringList arrFileNames = sSheetFileNames.isEmpty() ? QStringList() : TrimmedNames(sSheetFileNames);
            bool bFuncGroup = false;
            if (Start::bRefDesByGOST && !sSheetFileNames.isEmpty()) {
                for (const QString& sFile : arrFileNames)
                    bFuncGroup = bFuncGroup || SlotOfFile(sFile) >= 0;
            }

            if (arrComponents[n]) {
                arrComponents.emplace_back();
                ++n;
            }
            arrComponents[n] = std::make_shared<clsComponentSCH>();
            clsComponentSCH& oComp = *arrComponents[n];
            oComp.Index = n;
            oComp.CompID(n);
            oComp.CompIndexes = r[3];
            oComp.SheetIndex = nSheetIndex;
            oComp.SheetsIndexes = r[1];
            oComp.SheetsNumbers = r[2];
            oComp.FuncGroupNumber = sParentFuncGroupNumber;
            oComp.SheetsFileNames = sSheetFileNames;
            oComp.ParentIndex = nParentIndex;
            oComp.FuncGroupsIndexes = QString::number(nParentIndex);
            oComp.Zones = ZonesNames(r[2], r[6], r[7]);
            oComp.ThisFuncGroup = bFuncGroup;

            bool bProduced = true;
            if (bFuncGroup) {
                auto nextGroupNumber = [&] {
                    ++nGroupCounter;
                    sCurrentGroup = nDepth == 0
                                        ? QString::number(nGroupCounter)
                                        : sParentFuncGroupNumber + QStringLiteral(".") + QString::number(nGroupCounter);
                    oComp.FuncGroupNumber = sCurrentGroup;
                };
                QString sFirst;
                bool bChildTaken = false;
                for (int f = 0; f < arrFileNames.size() && bProduced; ++f) {
                    const int g = SlotOfFile(arrFileNames[f]);
                    if (g < 0) continue;
                    if (chain.contains(g)) {
                        ReportSheetCycle(arrSheetLines[g].path);
                        continue;
                    }
                    if (!arrSheetLines[g].groupFiles.isEmpty() && f == 0) {
                        int j = n - 1;
                        while (j >= 0 && !(arrComponents[j] && arrComponents[j]->SheetIndexIsExist(nSheetIndex) &&
                                           arrComponents[j]->SheetsFileNames == arrFileNames[f]))
                            --j;
                        if (j >= 0) {
                            arrComponents[j]->StringRefDes += QStringLiteral(",") + ExpandRepeat(sRefDes, sFirst);
                            arrComponents[n].reset();
                            bProduced = false;
                        } else {
                            bChildTaken = true;
                            nextGroupNumber();
                            oComp.StringRefDes = sRefDes;
                            for (int c = 0; c < n; ++c) {
                                if (arrComponents[c] && arrComponents[c]->SheetIndex == g)
                                    arrComponents[c]->FuncGroupsIndexes += QStringLiteral(",") + QString::number(n);
                            }
                        }
                        continue;
                    }
                    if (f == 0) {
                        arrSheetLines[g].groupFiles = sSheetFileNames;
                        nextGroupNumber();
                        oComp.StringRefDes = ExpandRepeat(sRefDes, sFirst);
                    }
                    bChildTaken = true;
                    AttributesFromADComp(sXmlProds, g, nExcluded, sRefDes, sCurrentGroup, n, nDepth, panelAll,
                                         panelExc);
                }
                // A symbol whose sheets are all its own ancestors has no members: no group.
                if (!bChildTaken) oComp.ThisFuncGroup = false;
            }
            if (bProduced)
                Common::ComponentAttrsAdd(oComp, sParentRefDes, sRefDes, sXmlProds, sType, arrAttr, arrInSch, arrPins,
                                          nExcluded, panelExc);
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromADComp: ") + e.description());
    }
    chain.removeLast();
}

} // namespace WorkWithAD
