// Writing the edited attributes back into the loaded copy of the design's sheets and project, and
// saving the files it changed.
#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "import/WriteBack.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbString.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <memory>
#include <sys/stat.h>

namespace WorkWithAD {

namespace {

using CommonASCII::FieldGet;

// The line with the value of its "TEXT=" field replaced. A "%UTF8%TEXT=" twin of the field goes:
// it would hold the old text, which the reader prefers.
QString withText(const QString& sLine, const QString& sText) {
    QString line = sLine;
    const qsizetype twin = line.indexOf(QStringLiteral("|%UTF8%TEXT="), 0, Qt::CaseInsensitive);
    if (twin >= 0) {
        const qsizetype twinEnd = line.indexOf(u'|', twin + 1);
        line.remove(twin, (twinEnd < 0 ? line.size() : twinEnd) - twin);
    }
    const qsizetype at = CommonASCII::FindKey(line, u"|TEXT=");
    if (at < 0) return line + QStringLiteral("|TEXT=") + sText;
    const qsizetype start = at + 6;
    qsizetype end = line.indexOf(u'|', start);
    if (end < 0) end = line.size();
    return line.left(start) + sText + line.mid(end);
}

// Writes the pieces of a text into the parameters of one owner on a sheet: the pieces it has take
// the new pieces (surplus numbered ones go empty), missing pieces become hidden parameters
// appended after the sheet's lines, so that no line changes its index (a binary sheet's file holds
// them among their owner's records). A parameter that is not
// `numbered` is read from its plain name only. True when a line changed; `appended` is set when
// lines were added, after which the sheet's index and header wait for `reindex`.
bool writeParameter(SheetSlot& slot, const QString& sOwner, const QString& sBase, const QStringList& pieces,
                    bool numbered, bool& appended) {
    QHash<int, int> lineOfPiece;
    for (const int i : slot.index.linesOf(sOwner)) {
        if (slot.index.kinds.value(i) != 41) continue;
        const int n = WriteBack::PieceNumber(FieldGet(slot.lines[i], QStringLiteral("NAME=")), sBase);
        if (n < 0 || (n > 0 && !numbered) || lineOfPiece.contains(n)) continue;
        lineOfPiece.insert(n, i);
    }
    bool changed = false;
    int maxPiece = int(pieces.size()) - 1;
    for (auto it = lineOfPiece.cbegin(); it != lineOfPiece.cend(); ++it)
        maxPiece = std::max(maxPiece, it.key());
    const QString& ownerLine = slot.lines.value(sOwner.toInt() + 1);
    for (int n = 0; n <= maxPiece; ++n) {
        const QString piece = pieces.value(n);
        if (const auto found = lineOfPiece.constFind(n); found != lineOfPiece.cend()) {
            QString& sLine = slot.lines[*found];
            if (CommonASCII::TextGet(sLine) == piece) continue;
            sLine = withText(sLine, piece);
            changed = true;
            continue;
        }
        if (piece.isEmpty()) continue;
        const QString sName = n == 0 ? sBase : sBase + QString::number(n);
        const QString sLine = QStringLiteral("|RECORD=41|OWNERINDEX=") + sOwner +
                              QStringLiteral("|OWNERPARTID=-1|LOCATION.X=") +
                              FieldGet(ownerLine, QStringLiteral("LOCATION.X=")) + QStringLiteral("|LOCATION.Y=") +
                              FieldGet(ownerLine, QStringLiteral("LOCATION.Y=")) + QStringLiteral("|ISHIDDEN=T|NAME=") +
                              sName + QStringLiteral("|TEXT=") + piece;
        slot.lines.insert(slot.lastLine + 1, sLine);
        ++slot.lastLine;
        changed = true;
        appended = true;
    }
    if (changed) slot.changed = true;
    return changed;
}

void reindex(SheetSlot& slot) {
    UpdateWeight(slot);
    IndexSheetLines(slot);
}

// The owner records of the component's parts on a sheet: the sheet's entry in the designator row.
// The reader takes the parameters from the first; every part takes an edit, so that the parts
// still agree when the design is read again.
QStringList componentOwners(const clsComponentSCH& comp, int nSheet) {
    const QStringList slots = comp.SheetsIndexes.split(u';');
    const int k = int(slots.indexOf(QString::number(nSheet)));
    if (k < 0 || nSheet < 0 || nSheet >= SheetSlots || !arrSheetLines[nSheet].inUse()) return {};
    QStringList owners;
    for (const QString& owner : comp.CompIndexes.split(u';').value(k).split(u','))
        if (const QString o = owner.trimmed(); !o.isEmpty() && !owners.contains(o)) owners << o;
    return owners;
}

// A document parameter of the project (name and value lines) or of the single sheet set to a
// value; a missing one is added. True when a line changed.
bool writeDocParameter(const QString& sName, const QString& sValue) {
    if (bProjectAD) {
        int last = 0;
        for (int i = 0; i + 2 < arrProjectLines.size(); ++i) {
            const QString& header = arrProjectLines[i];
            if (!vb::Like(vb::UCase(header), QStringLiteral("[[]PARAMETER#*[]]"))) continue;
            last = std::max(last, header.mid(10, header.size() - 11).toInt());
            if (CommonASCII::ValueAfterKey(arrProjectLines[i + 1], QStringLiteral("Name="))
                    .compare(sName, Qt::CaseInsensitive) != 0)
                continue;
            const QString line = QStringLiteral("Value=") + sValue;
            if (arrProjectLines[i + 2] == line) return false;
            arrProjectLines[i + 2] = line;
            bProjectChanged = true;
            return true;
        }
        if (sValue.isEmpty()) return false;
        while (!arrProjectLines.isEmpty() && arrProjectLines.last().isEmpty())
            arrProjectLines.removeLast();
        arrProjectLines << QStringLiteral("[Parameter%1]").arg(last + 1) << QStringLiteral("Name=") + sName
                        << QStringLiteral("Value=") + sValue;
        bProjectChanged = true;
        return true;
    }
    SheetSlot& slot = arrSheetLines[0];
    if (!slot.inUse()) return false;
    for (int i = 1; i <= slot.lastLine && i < slot.lines.size(); ++i) {
        const QString& sLine = slot.lines[i];
        if (slot.index.kinds.value(i) != 41 || !sLine.contains(QStringLiteral("OWNERPARTID=-1"))) continue;
        if (FieldGet(sLine, QStringLiteral("NAME=")).compare(sName, Qt::CaseInsensitive) != 0) continue;
        if (CommonASCII::TextGet(sLine) == sValue) return false;
        slot.lines[i] = withText(sLine, sValue);
        slot.changed = true;
        return true;
    }
    if (sValue.isEmpty()) return false;
    slot.lines.insert(slot.lastLine + 1, QStringLiteral("|RECORD=41|OWNERINDEX=0|OWNERPARTID=-1|LOCATION.X=0|"
                                                        "LOCATION.Y=0|ISHIDDEN=T|NAME=") +
                                             sName + QStringLiteral("|TEXT=") + sValue);
    ++slot.lastLine;
    reindex(slot);
    slot.changed = true;
    return true;
}

} // namespace

FileStamp StampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

void RememberFileStamps() {
    arrFileStamps.clear();
    for (SheetSlot& slot : arrSheetLines) {
        if (!slot.inUse()) continue;
        slot.changed = false;
        arrFileStamps.insert(slot.path, StampOf(slot.path));
    }
    bProjectChanged = false;
    if (bProjectAD) arrFileStamps.insert(Start::ffnAD, StampOf(Start::ffnAD));
}

LoadedCopy KeepLoadedCopy() {
    return {std::make_unique<SheetTable>(arrSheetLines), arrProjectLines, bProjectChanged};
}

void RestoreLoadedCopy(LoadedCopy&& copy) {
    if (copy.sheets) arrSheetLines = std::move(*copy.sheets);
    arrProjectLines = std::move(copy.projectLines);
    bProjectChanged = copy.projectChanged;
}

bool AttributesToAD(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs) {
    nDocAttrs = nComps = nCompAttrs = 0;
    // Every text is checked against what its file can hold before any line changes.
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->AttribsIsChanged())
            WriteBack::ComponentAttributes(*comp, WriteBack::HoldableCheck(comp->RefDes, vb::Encoding::Windows1251));
    WriteBack::DocumentAttributes(
        DocAttrNames(), sXmlProds, arrNotes,
        WriteBack::HoldableDocCheck(bProjectAD ? projectEncoding : vb::Encoding::Windows1251));
    std::array<bool, SheetSlots> grown{};
    const auto reindexGrown = qScopeGuard([&] {
        for (int s = 0; s < SheetSlots; ++s)
            if (grown[size_t(s)]) reindex(arrSheetLines[s]);
    });
    for (const auto& comp : Common::arrComponents) {
        if (!comp || !comp->AttribsIsChanged()) continue;
        // The parts joined from further sheets take the same parameters, so that the component
        // is read as one again.
        int written = 0;
        for (const int nSheet : QList<int>{comp->SheetIndex} + arrJoinedSheets.value(comp->Index)) {
            const QStringList owners = componentOwners(*comp, nSheet);
            if (owners.isEmpty()) continue;
            SheetSlot& slot = arrSheetLines[nSheet];
            bool& appended = grown[size_t(nSheet)];
            // Appended lines go after the last record, so the index still holds for the next part.
            for (const QString& sOwner : owners) {
                const int n = WriteBack::ComponentAttributes(
                    *comp, [&](const QString& sBase, const QStringList& pieces, bool numbered) {
                        bool added = false;
                        const bool changed = writeParameter(slot, sOwner, sBase, pieces, numbered, added);
                        appended = appended || added;
                        return changed;
                    });
                if (nSheet == comp->SheetIndex && sOwner == owners.first()) written = n;
            }
        }
        if (written > 0) ++nComps;
        nCompAttrs += written;
    }
    nDocAttrs = WriteBack::DocumentAttributes(DocAttrNames(), sXmlProds, arrNotes, writeDocParameter);
    return nDocAttrs + nCompAttrs > 0;
}

void RefuseTextWrite(const SheetSlot& slot) {
    if (slot.binary)
        throw vb::Error(vb::errPermissionDenied, QStringLiteral("Лист ") + slot.path +
                                                     QStringLiteral(" сохранён в двоичном формате, запись в него "
                                                                    "не выполняется."));
}

void SaveChangedFiles() {
    struct Pending {
        QString path;
        QByteArray bytes;
    };
    QList<Pending> pending;
    // The binary sheets as written, to be the loaded ones once every file is saved.
    QList<std::pair<SheetSlot*, std::shared_ptr<const SchSheetFile::Binary>>> binaries;
    for (SheetSlot& slot : arrSheetLines) {
        if (!slot.inUse() || !slot.changed) continue;
        const QStringList lines = slot.lines.mid(0, slot.lastLine + 1);
        if (slot.binary) {
            SchSheetFile::Binary written;
            try {
                written = SchSheetFile::Written(*slot.binary, lines);
            } catch (const vb::Error& e) {
                throw vb::Error(vb::errPermissionDenied, QStringLiteral("Лист ") + slot.path +
                                                             QStringLiteral(" сохранён в двоичном формате и не "
                                                                            "записан: ") +
                                                             e.description() + u'.');
            }
            QByteArray bytes = written.file.toBytes();
            // A sheet whose records all read as loaded is left as it lies.
            if (bytes == slot.binary->file.toBytes()) continue;
            pending.append({slot.path, std::move(bytes)});
            binaries.append({&slot, std::make_shared<const SchSheetFile::Binary>(std::move(written))});
            continue;
        }
        // Each file as it lies, unchanged since the load, so that the lines nobody edited keep
        // their bytes and line ends.
        vb::TextFile file = SchSheetFile::TextSheet(slot.path);
        file.lines = lines;
        pending.append({slot.path, file.bytes()});
    }
    if (bProjectAD && bProjectChanged) {
        vb::TextFile file = vb::TextFile::read(Start::ffnAD, projectEncoding);
        file.lines = arrProjectLines;
        pending.append({Start::ffnAD, file.bytes()});
    }
    vb::FileSet set;
    for (const Pending& p : pending)
        set.files.append({p.path, p.bytes});
    set.home = QFileInfo(Start::ffnAD).absolutePath();
    // Under the folders' lock: another instance that saved the same files since the load is seen
    // here, and none saves between this check and the renames.
    set.check = [&] {
        for (const Pending& p : pending) {
            if (StampOf(p.path) != arrFileStamps.value(p.path))
                throw vb::Error(vb::errPermissionDenied, QStringLiteral("Файл ") + p.path +
                                                             QStringLiteral(" изменён после загрузки. Загрузите "
                                                                            "проект заново."));
        }
    };
    vb::writeFiles(set);
    for (auto& [slot, written] : binaries)
        slot->binary = std::move(written);
    RememberFileStamps();
}

} // namespace WorkWithAD
