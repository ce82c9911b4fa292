#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "model/Common_refdes.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbString.h"

#include <utility>

namespace WorkWithAD {

using CommonASCII::FieldGet;
using CommonASCII::LineHas;

namespace {

bool isParameterHeader(const QString& sLine) {
    return vb::Like(vb::UCase(sLine), QStringLiteral("[[]PARAMETER#*[]]"));
}

bool isProjectName(const QString& ffn) {
    return vb::Like(ffn, QStringLiteral("*.[Pp][Rr][Jj][Pp][Cc][Bb]"));
}

bool isSheetName(const QString& ffn) {
    return vb::Like(ffn, QStringLiteral("*.[Ss][Cc][Hh][Dd][Oo][Cc]"));
}

bool isSheetParameter(const QString& sLine) {
    return LineHas(sLine, QStringLiteral("RECORD=41|")) && LineHas(sLine, QStringLiteral("OWNERPARTID=-1"));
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
    QList<int> newRow(rows_.size());
    for (int row = 0; row <= lastRow(); ++row)
        newRow[order[row]] = row;
    // The designators stay as they are: the index only changes the rows it points to.
    for (Slot& slot : slots_)
        if (slot.row >= 0) slot.row = newRow[slot.row];
    // The rows swapped into place along the order's cycles: a sorted copy would take megabytes
    // more of a large design.
    for (int row = 0; row <= lastRow(); ++row)
        while (newRow[row] != row) {
            const int to = newRow[row];
            std::swap(rows_[row], rows_[to]);
            std::swap(newRow[row], newRow[to]);
        }
}

namespace {

// One box for the designators the load could not read as one component each: the parts of a
// multi-part component that disagree, and the designators two components share.
void TellDesignatorFaults(const QString& sXmlProds) {
    const auto sheetOf = [](const clsComponentSCH& c) {
        return c.SheetIndex >= 0 && c.SheetIndex < SheetSlots ? arrSheetLines[c.SheetIndex].fileName : QString();
    };
    Common::Duplicates duplicates = Common::DuplicateDesignators(sXmlProds, sheetOf);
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

bool IsDesignFileName(const QString& ffn) {
    if (isProjectName(ffn) || isSheetName(ffn)) return true;
    Start::ShowError(QStringLiteral("Выбран не файл проекта и не файл схемы AD"));
    return false;
}

void AttributesFromAD(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account) {
    try {
        if (!IsDesignFileName(Start::ffnAD)) return;
        bProjectAD = isProjectName(Start::ffnAD);
        bSheetAD = !bProjectAD;
        // A write-back a crash cut off between its renames is completed before any file is read,
        // or the user told why not; the design is read as its files stand.
        QString notices;
        if (const QString told =
                vb::completeInterruptedWrites(QFileInfo(Start::ffnAD).absolutePath(), DesignFiles(), &notices);
            !told.isEmpty())
            Start::ShowError(told);
        if (!notices.isEmpty()) Start::ShowInfo(notices);
        ResetTables();
        if (!SheetsRead(account)) return;
        if (arrRefDesAD.isEmpty()) {
            Start::ShowError(Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД не найдены")
                                                  : QStringLiteral("Компоненты не найдены"));
            return;
        }
        arrRefDesAD.sortByRefDes();
        IndexDesignatorRows();
        IndexPlacements();
        Common::DocAttrsFromEcad(sXmlProds, arrNotes);

        Progress::Show(panelAll, QStringLiteral("Всего 0"));
        Progress::Show(panelExc, QStringLiteral("Исключено 0"));
        if (Common::arrComponents.empty()) Common::arrComponents.emplace_back();
        int nExcluded = 0;
        for (int nSlot = 0; nSlot < SheetSlots && !arrSheetLines[nSlot].lines.value(0).isEmpty(); ++nSlot) {
            if (!arrSheetLines[nSlot].groupFiles.isEmpty()) continue;
            Progress::Show(Progress::lblState, QStringLiteral("Обработка данных...  ") + arrSheetLines[nSlot].fileName);
            AttributesFromADComp(sXmlProds, nSlot, nExcluded, QString(), QString(), -1, -1, panelAll, panelExc,
                                 account);
        }
        Progress::Show(Progress::lblState, QStringLiteral("Окончание обработки данных ..."));
        Progress::Show(panelAll, QStringLiteral("Всего ") + QString::number(Common::arrComponents.size()));

        ApplyProjectVariants(sXmlProds);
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
                arrAttrs.append(
                    {FieldGet(slot.lines[i], QStringLiteral("NAME=")), CommonASCII::TextGet(slot.lines[i])});
        }
    }
    if (arrAttrs.isEmpty()) arrAttrs.append({QString(), QString()});
    return arrAttrs;
}

} // namespace WorkWithAD
