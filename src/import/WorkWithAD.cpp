#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "model/Common_refdes.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/SafeFile.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

namespace WorkWithAD {

using CommonASCII::FieldGet;
using CommonASCII::LineHas;

namespace {

bool isParameterHeader(const QString& sLine) {
    return vb::Like(vb::UCase(sLine), QStringLiteral("[[]PARAMETER#*[]]"));
}

bool isSheetParameter(const QString& sLine) {
    return LineHas(sLine, QStringLiteral("RECORD=41|")) && LineHas(sLine, QStringLiteral("OWNERPARTID=-1"));
}

// An owner number above the removed record, one less; any other text as it is.
QString ownerAfterRemoval(const QString& sOwner, int nRemoved) {
    bool ok = false;
    const int n = sOwner.toInt(&ok);
    return ok && n > nRemoved ? QString::number(n - 1) : sOwner;
}

// After record nRemoved of slot 0 is gone, the records below it are numbered one less: the owner
// fields of the sheet and the owners the designator table took from it follow, so that the sheet
// written back still ties every record to its owner.
void renumberOwners(SheetSlot& slot, int nRemoved) {
    static const QString sKey = QStringLiteral("|OWNERINDEX=");
    for (int i = 1; i < slot.lines.size(); ++i) {
        QString& sLine = slot.lines[i];
        const qsizetype at = CommonASCII::FindKey(sLine, sKey);
        if (at < 0) continue;
        const qsizetype start = at + sKey.size();
        qsizetype end = sLine.indexOf(u'|', start);
        if (end < 0) end = sLine.size();
        const QString sOwner = sLine.mid(start, end - start);
        const QString sNew = ownerAfterRemoval(sOwner, nRemoved);
        if (sNew != sOwner) sLine.replace(start, end - start, sNew);
    }
    for (int row = 0; row <= arrRefDesAD.lastRow(); ++row) {
        RefDesTable::Row& r = arrRefDesAD[row];
        const QStringList sheets = r[1].split(u';');
        QStringList owners = r[3].split(u';');
        for (int k = 0; k < sheets.size() && k < owners.size(); ++k) {
            if (sheets[k] != u'0') continue;
            QStringList parts = owners[k].split(u',');
            for (QString& sOwner : parts)
                sOwner = ownerAfterRemoval(sOwner, nRemoved);
            owners[k] = parts.join(u',');
        }
        r[3] = owners.join(u';');
    }
    bool ok = false;
    const int nZoneLine = slot.zoneStartLine.toInt(&ok);
    if (ok && nZoneLine > nRemoved + 1) slot.zoneStartLine = QString::number(nZoneLine - 1);
}

} // namespace

void UpdateWeight(SheetSlot& slot) {
    if (slot.lines.isEmpty()) return;
    int nRecords = 0;
    for (int i = 1; i < slot.lines.size(); ++i)
        nRecords += LineHas(slot.lines[i], QStringLiteral("RECORD=")) ? 1 : 0;
    QStringList fields = slot.lines[0].split(QLatin1Char('|'));
    for (QString& sField : fields) {
        if (sField.startsWith(QStringLiteral("WEIGHT="), Qt::CaseInsensitive))
            sField = sField.left(7) + QString::number(nRecords);
    }
    slot.lines[0] = fields.join(QLatin1Char('|'));
}

qsizetype RefDesTable::slotOf(QStringView sRefDes, size_t hash) const {
    const qsizetype mask = qsizetype(slots_.size()) - 1;
    for (qsizetype at = qsizetype(hash) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[std::size_t(at)];
        if (slot.row < 0 || (slot.hash == hash && rows_[slot.row][0] == sRefDes)) return at;
    }
}

void RefDesTable::growIndex(qsizetype nSlots) {
    std::vector<Slot> old(static_cast<std::size_t>(nSlots));
    old.swap(slots_);
    const qsizetype mask = nSlots - 1;
    for (const Slot& slot : old) {
        if (slot.row < 0) continue;
        qsizetype at = qsizetype(slot.hash) & mask;
        while (slots_[std::size_t(at)].row >= 0)
            at = (at + 1) & mask;
        slots_[std::size_t(at)] = slot;
    }
}

int RefDesTable::find(const QString& sRefDes) const {
    if (slots_.empty()) return -1;
    return slots_[std::size_t(slotOf(sRefDes, qHash(sRefDes, QHashSeed::globalSeed())))].row;
}

int RefDesTable::findOrAppend(const QString& sRefDes, bool& bAppended) {
    // One hash and one probe sequence: the slot it ends on holds the designator or takes it.
    if (2 * (rows_.size() + 1) > qsizetype(slots_.size())) reserve(int(rows_.size()) + 1);
    const size_t hash = qHash(sRefDes, QHashSeed::globalSeed());
    Slot& slot = slots_[std::size_t(slotOf(sRefDes, hash))];
    bAppended = slot.row < 0;
    if (bAppended) {
        slot = {hash, int(rows_.size())};
        Row newRow;
        newRow[0] = sRefDes;
        rows_.append(std::move(newRow));
    }
    return slot.row;
}

void RefDesTable::reserve(int nRows) {
    // At least doubled, so that a load reserving sheet by sheet grows it a few times only.
    if (2 * qsizetype(nRows) <= qsizetype(slots_.size())) return;
    qsizetype nSlots = std::max<qsizetype>(16, 2 * qsizetype(slots_.size()));
    while (nSlots < 2 * qsizetype(nRows))
        nSlots *= 2;
    growIndex(nSlots);
}

void RefDesTable::clear() {
    rows_.clear();
    slots_.clear();
}

void RefDesTable::sortByRefDes() {
    if (rows_.size() < 2) return;
    QStringList arrRefDes;
    arrRefDes.reserve(rows_.size());
    for (const Row& row : std::as_const(rows_))
        arrRefDes.append(row[0]);
    const QList<int> order = Common::RefDesOrder(arrRefDes);
    QList<Row> sorted;
    sorted.reserve(rows_.size());
    QList<int> newRow(rows_.size());
    for (int row = 0; row <= lastRow(); ++row) {
        sorted.append(std::move(rows_[order[row]]));
        newRow[order[row]] = row;
    }
    rows_ = std::move(sorted);
    // The designators stay as they are: the index only changes the rows it points to.
    for (Slot& slot : slots_)
        if (slot.row >= 0) slot.row = newRow[slot.row];
}

namespace {

// One box for the designators the load could not read as one component each: the parts of a
// multi-part component that disagree, and the designators two components share.
void TellDesignatorFaults(const QString& sXmlProds) {
    const auto sheetOf = [](const clsComponentSCH& c) {
        return c.SheetIndex >= 0 && c.SheetIndex < SheetSlots ? arrSheetLines[c.SheetIndex].fileName : QString();
    };
    Common::Duplicates duplicates = Common::DuplicateDesignators(sXmlProds, sheetOf);
    for (const auto& [i, fileName] : arrTwiceOnOneSheet) {
        const auto& comp = Common::arrComponents.at(size_t(i));
        if (!comp) continue;
        auto& [name, sheets] = duplicates[comp->RefDesForSort];
        name = comp->StringCompoundRefDes.section(u',', 0, 0);
        sheets << fileName;
    }
    // A split component whose parts disagree is named as such, not again as a duplicate.
    std::erase_if(duplicates, [](const auto& d) {
        return std::any_of(arrPartsApart.cbegin(), arrPartsApart.cend(),
                           [&](const QString& r) { return d.second.first == r || d.second.first.endsWith(u'-' + r); });
    });
    QStringList lines;
    if (!arrPartsApart.isEmpty())
        lines << QStringLiteral("Части компонентов на разных листах различаются параметрами, "
                                "компоненты загружены раздельно: ") +
                     arrPartsApart.join(QStringLiteral(", "));
    if (const QString text = Common::DuplicatesText(duplicates); !text.isEmpty()) lines << text;
    if (!lines.isEmpty()) Start::ShowError(lines.join(vb::vbCrLf));
}

} // namespace

void AttributesFromAD(QString& sXmlProds, QStringList& arrNotes, const WorkWithPC::Caption& panelAll,
                      const WorkWithPC::Caption& panelExc) {
    try {
        bProjectAD = vb::Like(Start::ffnAD, QStringLiteral("*.[Pp][Rr][Jj][Pp][Cc][Bb]"));
        bSheetAD = vb::Like(Start::ffnAD, QStringLiteral("*.[Ss][Cc][Hh][Dd][Oo][Cc]"));
        if (!bProjectAD && !bSheetAD) {
            Start::ShowError(QStringLiteral("Выбран не файл проекта и не файл схемы AD"));
            return;
        }
        // A write-back a crash cut off between its renames is completed before any file is read,
        // or the user told why not; the design is read as its files stand.
        if (const QString told = vb::completeInterruptedWrites(QFileInfo(Start::ffnAD).absolutePath(), DesignFiles());
            !told.isEmpty())
            Start::ShowError(told);
        ResetTables();
        if (!SheetsRead()) return;
        if (arrRefDesAD.isEmpty()) {
            Start::ShowError(Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД не найдены")
                                                  : QStringLiteral("Компоненты не найдены"));
            return;
        }
        arrRefDesAD.sortByRefDes();
        IndexDesignatorRows();
        Common::DocAttrsFromEcad(sXmlProds, arrNotes);

        WorkWithPC::ShowProgress(panelAll, QStringLiteral("Всего 0"));
        WorkWithPC::ShowProgress(panelExc, QStringLiteral("Исключено 0"));
        if (Common::arrComponents.empty()) Common::arrComponents.emplace_back();
        int nExcluded = 0;
        for (int nSlot = 0; nSlot < SheetSlots && !arrSheetLines[nSlot].lines.value(0).isEmpty(); ++nSlot) {
            if (!arrSheetLines[nSlot].groupFiles.isEmpty()) continue;
            WorkWithPC::ShowProgress(WorkWithPC::lblState,
                                     QStringLiteral("Обработка данных...  ") + arrSheetLines[nSlot].fileName);
            AttributesFromADComp(sXmlProds, nSlot, nExcluded, QString(), QString(), -1, -1, panelAll, panelExc);
        }
        WorkWithPC::ShowProgress(WorkWithPC::lblState, QStringLiteral("Окончание обработки данных ..."));
        WorkWithPC::ShowProgress(panelAll, QStringLiteral("Всего ") + QString::number(Common::arrComponents.size()));

        Common::SetCompoundRefDesTexts();
        TellDesignatorFaults(sXmlProds);
        Common::UpdateTypesAndChars();
        RememberFileStamps();
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromAD: ") + e.description());
    }
}

Common::DocAttrTable DocAttrNames() {
    Common::DocAttrTable arrAttrs;
    if (bProjectAD) {
        for (int i = 1; i < arrProjectLines.size(); ++i) {
            if (!isParameterHeader(arrProjectLines[i])) continue;
            if (i + 2 >= arrProjectLines.size()) break;
            arrAttrs.append({CommonASCII::ValueAfterKey(arrProjectLines[i + 1], QStringLiteral("Name=")),
                             CommonASCII::ValueAfterKey(arrProjectLines[i + 2], QStringLiteral("Value="))});
            i += 2;
        }
    } else if (bSheetAD) {
        const SheetSlot& slot = arrSheetLines[0];
        for (int i = 1; i <= slot.lastLine && i < slot.lines.size(); ++i) {
            if (isSheetParameter(slot.lines[i]))
                arrAttrs.append({FieldGet(slot.lines[i], QStringLiteral("NAME=")),
                                 FieldGet(slot.lines[i], QStringLiteral("TEXT="))});
        }
    }
    if (arrAttrs.isEmpty()) arrAttrs.append({QString(), QString()});
    return arrAttrs;
}

bool DocAttrDelete(const QString& sName) {
    if (bProjectAD) {
        for (int i = 0; i + 2 < arrProjectLines.size(); ++i) {
            if (!isParameterHeader(arrProjectLines[i])) continue;
            if (arrProjectLines[i + 1].compare(QStringLiteral("Name=") + sName, Qt::CaseInsensitive) != 0) continue;
            arrProjectLines.remove(i, 3);
            return true;
        }
        return false;
    }
    if (bSheetAD) {
        SheetSlot& slot = arrSheetLines[0];
        const QString sField = QStringLiteral("|NAME=") + sName;
        for (int i = 1; i <= slot.lastLine && i < slot.lines.size(); ++i) {
            const QString& sLine = slot.lines[i];
            if (!isSheetParameter(sLine)) continue;
            if (!sLine.contains(sField + QStringLiteral("|")) && !sLine.endsWith(sField)) continue;
            slot.lines.removeAt(i);
            --slot.lastLine;
            renumberOwners(slot, i - 1);
            UpdateWeight(slot);
            IndexSheetLines(slot);
            return true;
        }
    }
    return false;
}

} // namespace WorkWithAD
