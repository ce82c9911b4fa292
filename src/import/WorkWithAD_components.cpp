#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "import/LoadAccount.h"
#include "import/MadeNames.h"
#include "model/FixedNotes.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <algorithm>

namespace WorkWithAD {

using CommonASCII::LineHas;

int SlotOfFile(const QString& sName) {
    const QString sTail = QStringLiteral("/") + QString(sName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (int s = 0; s < SheetSlots; ++s) {
        if (arrSheetLines[s].inUse() && arrSheetLines[s].path.endsWith(sTail, Qt::CaseInsensitive)) return s;
    }
    return -1;
}

namespace {

// An owner written as a plain number (no sign, no leading zero), which indexes the owner lists;
// -1 for any other text.
int ownerNumber(QStringView sOwner) {
    if (sOwner.isEmpty() || sOwner.size() > 9 || (sOwner.size() > 1 && sOwner.front() == u'0')) return -1;
    int n = 0;
    for (const QChar c : sOwner) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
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

QStringList TrimmedNames(const QString& sFileNames) {
    QStringList arrNames = sFileNames.split(QLatin1Char(';'));
    for (QString& sName : arrNames)
        sName = vb::Trim(sName);
    return arrNames;
}

// The parts of a designator row on its k-th sheet: the library reference and the part count of
// the first part's component line, and the part numbers there.
struct SheetParts {
    QString libRef, partCount;
    QStringList parts;
};

// The library reference and part count of the component line of owner `j` in occurrence k.
std::pair<QString, QString> OwnerKind(const RefDesTable::Row& r, int k, int j) {
    bool ok = false;
    const int nSlot = EntryAt(r[1], u';', k).toInt(&ok);
    if (!ok || nSlot < 0 || nSlot >= SheetSlots) return {};
    const SheetSlot& slot = arrSheetLines[nSlot];
    const QStringView sOwner = EntryAt(EntryAt(r[3], u';', k), u',', j);
    // The component line above the owner's first parameter, where its type is read; for a part
    // without parameters the record the owner index names (counted from the line after the header).
    int line = -1;
    const int n = ownerNumber(sOwner);
    if (const std::span<const int> owned = slot.index.linesOf(sOwner); !owned.empty()) {
        line = slot.index.componentAbove.value(owned.front(), -1);
    } else if (n >= 0 && n + 1 < slot.index.kinds.size() && slot.index.kinds[n + 1] == 1) {
        line = n + 1;
    }
    if (line <= 0 || line >= slot.lines.size()) return {};
    return {slot.index.fields.get(slot.lines[line], line, u"LIBREFERENCE="),
            slot.index.fields.get(slot.lines[line], line, u"PARTCOUNT=")};
}

SheetParts PartsAt(const RefDesTable::Row& r, int k) {
    SheetParts parts;
    std::tie(parts.libRef, parts.partCount) = OwnerKind(r, k, 0);
    parts.parts = EntryAt(r[4], u';', k).toString().split(u',');
    return parts;
}

// Whether the owners of occurrence k are the parts of one multi-part component: one library
// reference and part count above 1, each part number once. Otherwise two components share the
// designator on one sheet.
bool OwnersAreOneComponent(const RefDesTable::Row& r, int k) {
    const qsizetype owners = EntryAt(r[3], u';', k).count(u',') + 1;
    if (owners < 2) return true;
    const auto first = OwnerKind(r, k, 0);
    if (first.second.toInt() <= 1) return false;
    const QStringList parts = EntryAt(r[4], u';', k).toString().split(u',');
    for (int j = 1; j < owners; ++j)
        if (OwnerKind(r, k, j) != first) return false;
    for (qsizetype j = 0; j < parts.size(); ++j)
        if (parts[j].isEmpty() || parts.indexOf(parts[j]) != j) return false;
    return true;
}

// The row once for each component owner of occurrence k, that occurrence holding only that owner's
// entries: components that share a designator on one sheet are read each from its own records.
// Empty when the owners are the parts of one component, or sheet symbols, which have no part numbers.
std::vector<RefDesTable::Row> OwnersApart(const RefDesTable::Row& r, int k) {
    const QStringView parts = EntryAt(r[4], u';', k);
    if (OwnersAreOneComponent(r, k) || parts.count(u',') == parts.size()) return {};
    const qsizetype owners = EntryAt(r[3], u';', k).count(u',') + 1;
    std::vector<RefDesTable::Row> apart(std::size_t(owners), r);
    for (const int col : {3, 4, 6, 7}) {
        QStringList sheets = r[col].split(u';');
        if (k >= sheets.size()) continue;
        const QStringList items = sheets[k].split(u',');
        for (qsizetype j = 0; j < owners; ++j) {
            sheets[k] = items.value(j);
            apart[std::size_t(j)][col] = sheets.join(u';');
        }
    }
    return apart;
}

// Whether occurrence k of the row holds further parts of the multi-part component `earlier` was
// read from: one library reference and part count above 1, and no part number held twice.
bool FurtherParts(const RefDesTable::Row& r, int k, const clsComponentSCH& earlier) {
    const SheetParts mine = PartsAt(r, k);
    if (mine.libRef.isEmpty() || mine.partCount.toInt() <= 1) return false;
    const QStringList arrSlots = r[1].split(u';');
    QStringList held;
    for (const int nSlot : QList<int>{earlier.SheetIndex} + arrJoinedSheets.value(earlier.Index)) {
        const int ks = int(arrSlots.indexOf(QString::number(nSlot)));
        if (ks < 0) return false;
        const SheetParts theirs = PartsAt(r, ks);
        if (theirs.libRef != mine.libRef || theirs.partCount != mine.partCount) return false;
        held += theirs.parts;
    }
    for (const QString& part : mine.parts)
        if (part.isEmpty() || held.contains(part)) return false;
    return true;
}

// Altium's own part text ("10k", "STM32F405") as the component's type: only where the component
// has no type of its own and the text is not its value again. "=Name" is that parameter's text.
void CommentAsType(const QString& sComment, const QHash<QString, QString>& parameters, Common::AttrPieces& arrAttr) {
    if (!arrAttr[Common::fType1].isEmpty()) return;
    QString sText = sComment.trimmed();
    if (sText.startsWith(u'=')) sText = parameters.value(sText.mid(1).trimmed().toLower()).trimmed();
    if (sText.isEmpty() || sText.compare(parameters.value(QStringLiteral("value")).trimmed(), Qt::CaseInsensitive) == 0)
        return;
    const QString& sName = Start::arrAttrNames[6][1];
    Common::StoreAttrInList(arrAttr[Common::fType1], sName, sName, sText);
}

// Altium's own mark of a part not fitted: its comment "DNP", in any case.
bool IsNotFittedMark(const QString& sComment) {
    return sComment.trimmed().compare(QStringLiteral("DNP"), Qt::CaseInsensitive) == 0;
}

// A part not fitted takes the not-mounted note in place of its own, as the other sources' marks do:
// printed so in the list of elements, bought by no document.
void NotFitted(Common::AttrPieces& arrAttr) {
    const QString& sName = Start::arrAttrNames[4][1];
    arrAttr[Common::fNote].clear();
    Common::StoreAttrInList(arrAttr[Common::fNote], sName, sName, FixedNotes::kNotMounted);
}

bool SameParameters(const clsComponentSCH& a, const clsComponentSCH& b) {
    const auto texts = [](const clsComponentSCH& c) {
        return QStringList{c.aTitle(), c.aType(),  c.aType1(), c.aSType(), c.aValue(), c.aToler(),
                           c.aAddit(), c.aDocum(), c.aNote(),  c.aSupp(),  c.aCode(),  c.aProdVars()};
    };
    CardFlags flags{};
    bool bOnly = false;
    return texts(a) == texts(b) && a.GetArrayAttrInSch(flags, bOnly) == b.GetArrayAttrInSch(flags, bOnly) &&
           a.GetArrayAttrPins(flags, bOnly) == b.GetArrayAttrPins(flags, bOnly);
}

// The record of the same designator that the record n, read on another sheet of the same group,
// may be a further part of; -1 for none. The sheets of a group placed several times (channels)
// are read once for all its places, so their parts join as well.
int EarlierRecordOf(int n, const QString& sRefDes, int nSheetIndex, int nParentIndex) {
    const auto& arrComponents = Common::arrComponents;
    for (int j = n - 1; j >= 0; --j) {
        const clsComponentSCH* c = arrComponents[size_t(j)].get();
        if (c && !c->ThisFuncGroup && c->RefDes == sRefDes && c->ParentIndex == nParentIndex &&
            c->SheetIndex != nSheetIndex && !arrJoinedSheets.value(j).contains(nSheetIndex))
            return j;
    }
    return -1;
}

} // namespace

std::span<const int> SheetIndex::linesOf(QStringView sOwner) const {
    const int n = ownerNumber(sOwner);
    if (n >= 0 && n + 1 < ownerStart.size()) {
        return std::span<const int>(ownedLines.constData() + ownerStart[n],
                                    std::size_t(ownerStart[n + 1] - ownerStart[n]));
    }
    const auto found = byOwnerText.constFind(sOwner.toString());
    if (found == byOwnerText.constEnd()) return {};
    return std::span<const int>(found->constData(), std::size_t(found->size()));
}

void IndexSheetLines(SheetSlot& slot) {
    static const QString sKey = QStringLiteral("|OWNERINDEX=");
    const QStringList& lines = slot.lines;
    SheetIndex index;
    index.fields = CommonASCII::RecordFields(lines);
    const CommonASCII::RecordFields& fields = index.fields;
    index.kinds.fill(-1, lines.size());
    index.componentAbove.fill(-1, lines.size());
    bool bAboveExact = false;               // the line above holds the owner key as the file writes it
    std::vector<std::pair<int, int>> owned; // (owner, line) in line order
    int nOwners = 0;
    for (int i = 1; i < lines.size(); ++i) {
        // Other spellings of the owner key are looked for only where the answer matters.
        if (i >= 2) {
            if (index.kinds[i - 1] == 1)
                index.componentAbove[i] = i - 1;
            else if (index.componentAbove[i - 1] >= 0 &&
                     (bAboveExact || LineHas(lines[i - 1], QStringLiteral("OWNERINDEX="))))
                index.componentAbove[i] = index.componentAbove[i - 1];
        }
        const QString& sLine = lines[i];
        const int nKind = fields.kind(sLine, i);
        index.kinds[i] = nKind;
        // The owner key as the file writes it begins a field after a separator; the owner is the
        // field's value when another separator follows it.
        const auto enter = [&](QStringView sOwner) {
            // An owner beyond the file's records is kept by its text: no room is made for it.
            const int n = ownerNumber(sOwner);
            if (n < 0 || n >= lines.size()) {
                QList<int>& owned = index.byOwnerText[sOwner.toString()];
                if (owned.isEmpty() || owned.last() != i) owned.append(i);
                return;
            }
            // A line naming its owner twice is one of the owner's lines.
            for (auto p = owned.rbegin(); p != owned.rend() && p->second == i; ++p)
                if (p->first == n) return;
            owned.push_back({n, i});
            nOwners = std::max(nOwners, n + 1);
        };
        bool bExact = false;
        const bool bOwned = nKind == 41 || nKind == 32;
        for (int f = 1; f < fields.count(i); ++f) {
            const QStringView sName = fields.name(sLine, i, f);
            if (sName.size() != 10 || sName != u"OWNERINDEX") continue;
            bExact = true;
            if (!bOwned) break;
            if (f + 1 < fields.count(i)) enter(fields.value(sLine, i, f));
        }
        bAboveExact = bExact;
        if (!bOwned || bExact) continue;
        for (qsizetype at = sLine.indexOf(sKey, 0, Qt::CaseInsensitive); at >= 0;
             at = sLine.indexOf(sKey, at + 1, Qt::CaseInsensitive)) {
            const qsizetype start = at + sKey.size();
            const qsizetype end = sLine.indexOf(QLatin1Char('|'), start);
            if (end < 0) break;
            enter(QStringView(sLine).mid(start, end - start));
        }
    }
    // The lines grouped by owner, each group keeping the line order.
    index.ownerStart.fill(0, nOwners + 1);
    for (const auto& [n, line] : owned)
        ++index.ownerStart[n + 1];
    for (int n = 0; n < nOwners; ++n)
        index.ownerStart[n + 1] += index.ownerStart[n];
    index.ownedLines.resize(qsizetype(owned.size()));
    QList<int> next(index.ownerStart.begin(), index.ownerStart.end() - 1);
    for (const auto& [n, line] : owned)
        index.ownedLines[next[n]++] = line;
    slot.index = std::move(index);
}

void IndexDesignatorRows() {
    for (SheetSlot& slot : arrSheetLines)
        slot.designatorRows.clear();
    const RefDesTable& table = arrRefDesAD;
    for (int row = 0; row <= table.lastRow(); ++row) {
        const QStringList arrSlots = table[row][1].split(QLatin1Char(';'));
        for (int k = 0; k < arrSlots.size(); ++k) {
            bool ok = false;
            const int s = arrSlots[k].toInt(&ok);
            // The first occurrence of a slot decides, as a search of the list would.
            if (ok && s >= 0 && s < SheetSlots && arrSlots.indexOf(arrSlots[k]) == k)
                arrSheetLines[s].designatorRows.append({row, k});
        }
    }
}

bool AttributeCompRead(const QString& sOwners, const QString& sSheets, int& nLine, int nLastLine, QString& sName,
                       QString& sValue, QString& sType, QString& sSheetFileNames, int k, LibReferenceRead& lastRead) {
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
        const int nSlot = EntryAt(sSheets, u';', k).toInt(&ok);
        if (!ok || nSlot < 0 || nSlot >= SheetSlots)
            throw vb::Error(vb::errSubscript, QStringLiteral("нет листа с номером ") + sSheets);
        const QStringView sOwner = EntryAt(sOwnersK, u',', 0);
        const QStringList& lines = arrSheetLines[nSlot].lines;

        const SheetIndex& index = arrSheetLines[nSlot].index;
        const std::span<const int> owned = index.linesOf(sOwner);
        const auto next = std::lower_bound(owned.begin(), owned.end(), nLine);
        if (next == owned.end() || *next > nLastLine) {
            nLine = nLastLine + 1;
            return false;
        }
        const int i = *next;
        const QString& sLine = lines.at(i);

        if (index.kinds.value(i) == 41 && index.componentAbove.value(i, -1) > 0) {
            const int nComponent = index.componentAbove[i];
            if (lastRead.slot != nSlot || lastRead.line != nComponent)
                lastRead = {nSlot, nComponent, index.fields.get(lines.at(nComponent), nComponent, u"LIBREFERENCE=")};
            sType = lastRead.text;
        }
        if (sType.isEmpty()) {
            const QString sOwnerKey = CommonASCII::OwnerKey(sOwner.toString());
            for (int j = i + 1; j <= nLastLine && j < lines.size() && LineHas(lines[j], sOwnerKey); ++j) {
                if (LineHas(lines[j], QStringLiteral("RECORD=33|"))) {
                    sSheetFileNames = index.fields.get(lines[j], j, u"TEXT=");
                    sType = TypeFromFileNames(sSheetFileNames);
                    break;
                }
            }
        }
        if (sType.isEmpty()) sType = QStringLiteral("NoType");

        sValue = index.fields.text(sLine, i);
        sName = index.fields.get(sLine, i, u"NAME=");
        nLine = i + 1;
        return true;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributeCompRead: ") + e.description());
        nLine = nLastLine + 1;
        return false;
    }
}

namespace {

// The file names a sheet symbol's row places; empty for a part.
QString SymbolSheetFiles(const RefDesTable::Row& r, int k, int nLastLine) {
    QString sName, sValue, sType, sSheetFileNames;
    LibReferenceRead libReference;
    for (int nLine = 1; nLine <= nLastLine;)
        if (!AttributeCompRead(r[3], r[1], nLine, nLastLine, sName, sValue, sType, sSheetFileNames, k, libReference))
            break;
    return sSheetFileNames;
}

bool AnySheetRead(const QStringList& arrFileNames) {
    return std::any_of(arrFileNames.cbegin(), arrFileNames.cend(), [](const QString& f) { return SlotOfFile(f) >= 0; });
}

// The sheets a plain sheet symbol (a name that is no designator) places, read as part of the
// sheet that holds it, in its group.
void PlainSymbolSheets(QString& sXmlProds, const QString& sSheetFileNames, int& nExcluded, const QString& sParentRefDes,
                       const QString& sParentFuncGroupNumber, int nParentIndex, int nDepth,
                       const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                       LoadAccount::Account& account) {
    for (const QString& sFile : TrimmedNames(sSheetFileNames)) {
        const int g = SlotOfFile(sFile);
        if (g < 0 || !arrSheetLines[g].groupFiles.isEmpty()) continue;
        if (arrSheetLines[g].bBuilding) {
            ReportSheetCycle(arrSheetLines[g].path);
            continue;
        }
        arrSheetLines[g].groupFiles = sSheetFileNames;
        AttributesFromADComp(sXmlProds, g, nExcluded, sParentRefDes, sParentFuncGroupNumber, nParentIndex, nDepth,
                             panelAll, panelExc, account);
    }
}

// Where a sheet symbol stands: its sheet and the group it is read in.
struct ReadPlace {
    int slot;
    QString parentRefDes, parentGroupNumber;
    int parentIndex;
    int depth;
};

// The sheets a sheet symbol's row places. A sheet the design places more than once is read in
// each channel (in ESKD mode once, its parts named); a sheet placed once is read in place inside a
// channel or a group, else at the top.
void SymbolSheets(QString& sXmlProds, const RefDesTable::Row& r, int k, const QString& sFiles, const ReadPlace& at,
                  int& nExcluded, const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                  LoadAccount::Account& account, const ChannelPath& channels) {
    const bool bInChannel = !channels.levels.isEmpty();
    bool bAnyRepeated = false;
    for (const QStringView owner : EntryAt(r[3], u';', k).split(u',')) {
        const Placement* p = PlacementAt(at.slot, owner, r[0]);
        if (!p) continue;
        SheetSlot& child = arrSheetLines[p->childSlot];
        const bool bRepeated = PlacementsOf(p->childSlot) > 1;
        bAnyRepeated = bAnyRepeated || bRepeated;
        if (!bRepeated && !bInChannel) continue;
        if (child.bBuilding) {
            ReportSheetCycle(child.path);
            continue;
        }
        // A sheet a functional group reads is that group's.
        if (!child.groupFiles.isEmpty() && !child.channelSheet) continue;
        child.groupFiles = sFiles;
        child.channelSheet = true;
        ChannelPath inner = channels;
        if (bRepeated) {
            inner.levels << p->level;
            inner.told = ChannelsTold(p->childSlot);
        }
        AttributesFromADComp(sXmlProds, p->childSlot, nExcluded, at.parentRefDes, at.parentGroupNumber, at.parentIndex,
                             at.depth, panelAll, panelExc, account, inner);
    }
    // A plain sheet symbol inside a group carries the group on to its sheets.
    if (!bAnyRepeated && !bInChannel && Start::bRefDesByGOST && at.parentIndex >= 0)
        PlainSymbolSheets(sXmlProds, sFiles, nExcluded, at.parentRefDes, at.parentGroupNumber, at.parentIndex, at.depth,
                          panelAll, panelExc, account);
}

} // namespace

void AttributesFromADComp(QString& sXmlProds, int nSheetIndex, int& nExcluded, const QString& sParentRefDes,
                          const QString& sParentFuncGroupNumber, int nParentIndex, int nDepth,
                          const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                          LoadAccount::Account& account, const ChannelPath& channels) {
    auto& arrComponents = Common::arrComponents;
    const SheetSlot& sheet = arrSheetLines.at(nSheetIndex);
    if (arrRefDesAD.isEmpty()) {
        Start::ShowError((Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД в файле")
                                               : QStringLiteral("Компоненты в файле")) +
                         vb::vbCrLf + sheet.path + vb::vbCrLf + QStringLiteral("не найдены"));
        return;
    }
    arrSheetLines.at(nSheetIndex).bBuilding = true;
    const bool bInChannel = !channels.levels.isEmpty();
    try {
        ++nDepth;
        int nGroupCounter = 0;
        QString sCurrentGroup;

        // Only the rows that occur on this sheet, in row order.
        for (const auto& [row, k] : sheet.designatorRows) {
            Progress::YieldToEvents();
            // Component reading does not change the table, so its row is read in place.
            const RefDesTable::Row& tableRow = std::as_const(arrRefDesAD)[row];
            const std::vector<RefDesTable::Row> apart = OwnersApart(tableRow, k);
            const std::span<const RefDesTable::Row> readRows =
                apart.empty() ? std::span<const RefDesTable::Row>(&tableRow, 1) : std::span(apart);
            for (const RefDesTable::Row& r : readRows) {
                if (arrComponents.empty()) arrComponents.emplace_back();
                int n = int(arrComponents.size()) - 1;
                if ((n + 1) % 10 == 0) Progress::Show(panelAll, QStringLiteral("Всего ") + QString::number(n + 1));

                const QString& sRowName = r[0];
                if (bInChannel || (Start::bRefDesByGOST && !Start::oRefDes.IsRefDes(sRowName))) {
                    const QString sFiles = SymbolSheetFiles(r, k, sheet.lastLine);
                    if (!sFiles.isEmpty() && !AnySheetRead(TrimmedNames(sFiles))) {
                        account.Name(LoadAccount::Reason::MissingSheet, sRowName, sheet.fileName, sFiles);
                        continue;
                    }
                    if (!sFiles.isEmpty()) {
                        // Plain hierarchy: the symbol's sheets are read in place, or in each channel.
                        if (!bInChannel) account.Exclude(sRowName, sheet.fileName, sFiles);
                        const ReadPlace here{nSheetIndex, sParentRefDes, sParentFuncGroupNumber, nParentIndex,
                                             nDepth - 1};
                        SymbolSheets(sXmlProds, r, k, sFiles, here, nExcluded, panelAll, panelExc, account, channels);
                        continue;
                    }
                    if (Start::bRefDesByGOST) {
                        if (bInChannel) {
                            account.Name(LoadAccount::Reason::Channel, sRowName, sheet.fileName, channels.told);
                            arrChannelDesignators.insert(ChannelDesignator(sRowName, channels.levels));
                        } else {
                            account.Name(LoadAccount::Reason::NotDesignator, sRowName, sheet.fileName);
                        }
                        continue;
                    }
                }
                // A part of a channel sheet read in a channel takes the channel's designator.
                const QString sRefDes = ChannelDesignator(sRowName, channels.levels);

                Common::AttrPieces arrAttr;
                Common::CardPieces arrInSch = Common::NewCardPieces();
                Common::CardPieces arrPins = Common::NewCardPieces();
                QString sType, sSheetFileNames;
                QString sName, sValue, sTypeRead;
                bool bValueEmpty = false;
                LibReferenceRead libReference;
                QHash<QString, QString> parameters;
                std::vector<MadeNames::Field> fields;
                for (int nLine = 1; nLine <= sheet.lastLine;) {
                    if (!AttributeCompRead(r[3], r[1], nLine, sheet.lastLine, sName, sValue, sTypeRead, sSheetFileNames,
                                           k, libReference))
                        break;
                    sName = Common::TextFromEcad(sName);
                    sValue = Common::TextFromEcad(sValue);
                    if (sType.isEmpty() && !sTypeRead.isEmpty()) sType = Common::TextFromEcad(sTypeRead);
                    parameters.insert(sName.trimmed().toLower(), sValue);
                    fields.push_back({sName, sValue});
                    Common::MapEcadAttribute(sName, sValue, sType, arrAttr, arrInSch, arrPins, bValueEmpty);
                }

                const QStringList arrFileNames =
                    sSheetFileNames.isEmpty() ? QStringList() : TrimmedNames(sSheetFileNames);
                // A sheet symbol is never a purchased item: without its sheet it is named instead.
                if (!arrFileNames.isEmpty() && !AnySheetRead(arrFileNames)) {
                    account.Name(LoadAccount::Reason::MissingSheet, sRefDes, sheet.fileName, sSheetFileNames);
                    continue;
                }
                const bool bFuncGroup = Start::bRefDesByGOST && !arrFileNames.isEmpty();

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
                oComp.FuncGroupNumber(sParentFuncGroupNumber);
                oComp.SheetsFileNames = sSheetFileNames;
                oComp.ParentIndex = nParentIndex;
                oComp.FuncGroupsIndexes = QString::number(nParentIndex);
                oComp.Zones = ZonesNames(r[2], r[6], r[7]);
                oComp.ThisFuncGroup = bFuncGroup;

                bool bProduced = true;
                if (bFuncGroup) {
                    auto nextGroupNumber = [&] {
                        ++nGroupCounter;
                        sCurrentGroup =
                            nDepth == 0 ? QString::number(nGroupCounter)
                                        : sParentFuncGroupNumber + QStringLiteral(".") + QString::number(nGroupCounter);
                        oComp.FuncGroupNumber(sCurrentGroup);
                    };
                    QString sFirst;
                    bool bChildTaken = false;
                    for (int f = 0; f < arrFileNames.size() && bProduced; ++f) {
                        const int g = SlotOfFile(arrFileNames[f]);
                        if (g < 0) continue;
                        if (arrSheetLines[g].bBuilding) {
                            ReportSheetCycle(arrSheetLines[g].path);
                            continue;
                        }
                        if (!arrSheetLines[g].groupFiles.isEmpty() && f == 0) {
                            // Channels are the places of one sheet on one parent sheet; the same sheet
                            // placed on another parent is a group of its own there.
                            int j = n - 1;
                            while (j >= 0 && !(arrComponents[j] && arrComponents[j]->ThisFuncGroup &&
                                               arrComponents[j]->SheetIndex == nSheetIndex &&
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
                                             panelExc, account);
                    }
                    // A symbol whose sheets are all its own ancestors has no members and is no item of
                    // its own. A repeated symbol joined the earlier one and is gone.
                    if (bProduced && !bChildTaken) {
                        account.Name(LoadAccount::Reason::SheetLoop, sRefDes, sheet.fileName, sSheetFileNames);
                        arrComponents[n].reset();
                        bProduced = false;
                    }
                }
                // Outside ESKD mode a symbol is a component, and its sheet, when the design places it
                // more than once, is read in each channel.
                if (!Start::bRefDesByGOST && !arrFileNames.isEmpty()) {
                    const ReadPlace here{nSheetIndex, sParentRefDes, sParentFuncGroupNumber, nParentIndex, nDepth - 1};
                    SymbolSheets(sXmlProds, r, k, sSheetFileNames, here, nExcluded, panelAll, panelExc, account,
                                 channels);
                }
                if (bProduced) {
                    const auto comment = parameters.constFind(QStringLiteral("comment"));
                    if (!bFuncGroup && comment != parameters.cend()) {
                        if (IsNotFittedMark(*comment))
                            NotFitted(arrAttr);
                        else
                            CommentAsType(*comment, parameters, arrAttr);
                    }
                    const int nExcludedBefore = nExcluded;
                    Common::ComponentAttrsAdd(oComp, sParentRefDes, sRefDes, sXmlProds, sType, arrAttr, arrInSch,
                                              arrPins, nExcluded, panelExc);
                    MadeNames::Give(oComp, fields, {sType}, account, sheet.fileName);
                    // The parts of one multi-part component standing on two sheets are one component.
                    const int j = bFuncGroup || !r[1].contains(u';') || PartsAt(r, k).partCount.toInt() <= 1
                                      ? -1
                                      : EarlierRecordOf(n, sRefDes, nSheetIndex, nParentIndex);
                    if (j >= 0 && FurtherParts(r, k, *arrComponents[size_t(j)])) {
                        if (SameParameters(*arrComponents[size_t(j)], oComp)) {
                            arrJoinedSheets[j].append(nSheetIndex);
                            arrComponents[n].reset();
                            if (nExcluded != nExcludedBefore) {
                                nExcluded = nExcludedBefore;
                                Progress::Show(panelExc, QStringLiteral("Исключено ") + QString::number(nExcluded));
                            }
                        } else if (!arrPartsApart.contains(sRefDes)) {
                            arrPartsApart.append(sRefDes);
                        }
                    }
                }
            }
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromADComp: ") + e.description());
    }
    arrSheetLines.at(nSheetIndex).bBuilding = false;
}

} // namespace WorkWithAD
