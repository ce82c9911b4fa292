// Writing the edited attributes back into the loaded copy of the design's sheets and project, and
// saving the files it changed.
#include "import/WorkWithAD.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QScopeGuard>
#include <memory>

namespace WorkWithAD {

namespace {

using CommonASCII::FieldGet;

// A parameter text is written in pieces of at most this many characters, as the numbered
// parameters the reader joins.
constexpr int kPieceLength = 255;

// The document codes the reader takes from the design, with the field each one fills.
const std::array<std::pair<const char*, clsAttDoc::Field>, 23> kDocCodes{{
    {"PROJ", clsAttDoc::aProj}, {"PERV", clsAttDoc::aPerv},  {"SPRA", clsAttDoc::aSpra}, {"DESI", clsAttDoc::aDesi},
    {"CHEC", clsAttDoc::aChec}, {"ADDB", clsAttDoc::aAddb},  {"ADDF", clsAttDoc::aAddf}, {"NCON", clsAttDoc::aNcon},
    {"APPR", clsAttDoc::aAppr}, {"OBLU", clsAttDoc::ObozLU}, {"OBOZ", clsAttDoc::aOboz}, {"NAIM", clsAttDoc::aNaim},
    {"LITE", clsAttDoc::aLit1}, {"FIRM", clsAttDoc::aFirm},  {"IZME", clsAttDoc::aIzme}, {"IZML", clsAttDoc::aIzml},
    {"NDOC", clsAttDoc::aNdoc}, {"INPO", clsAttDoc::aInpo},  {"INVZ", clsAttDoc::aInvz}, {"INDU", clsAttDoc::aIndu},
    {"ALIT", clsAttDoc::aAlit}, {"ADOC", clsAttDoc::aAdoc},  {"ICUS", clsAttDoc::aIcus},
}};

std::pair<qint64, qint64> stampOf(const QString& path) {
    const QFileInfo info(path);
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The piece number of a parameter name: 0 for the base name, n for the base followed by n; -1
// for any other name.
int pieceNumber(const QString& sName, const QString& sBase) {
    if (sName.size() < sBase.size() || sName.left(sBase.size()).compare(sBase, Qt::CaseInsensitive) != 0) return -1;
    const QString sRest = vb::Trim(sName.mid(sBase.size()));
    if (sRest.isEmpty()) return 0;
    bool ok = false;
    const int n = sRest.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QStringList piecesOf(const QString& text) {
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += kPieceLength)
        pieces << text.mid(at, kPieceLength);
    if (pieces.isEmpty()) pieces << QString();
    return pieces;
}

// The line with the value of its "TEXT=" field replaced.
QString withText(const QString& sLine, const QString& sText) {
    const qsizetype at = CommonASCII::FindKey(sLine, u"|TEXT=");
    if (at < 0) return sLine + QStringLiteral("|TEXT=") + sText;
    const qsizetype start = at + 6;
    qsizetype end = sLine.indexOf(u'|', start);
    if (end < 0) end = sLine.size();
    return sLine.left(start) + sText + sLine.mid(end);
}

// Writes a text into the numbered parameters of one owner on a sheet: the pieces it has take
// the new pieces (surplus ones go empty), missing pieces become hidden parameters appended at the
// end of the sheet, so that no record changes its index. A card value is read from its plain
// name only, so it goes whole into that one parameter (`numbered` false). True when a line
// changed; `appended` is set when lines were added, after which the sheet's index and header wait
// for `reindex`.
bool writeParameter(SheetSlot& slot, const QString& sOwner, const QString& sBase, const QString& sText, bool& appended,
                    bool numbered = true) {
    QHash<int, int> lineOfPiece;
    for (const int i : slot.index.linesOf(sOwner)) {
        if (slot.index.kinds.value(i) != 41) continue;
        const int n = pieceNumber(FieldGet(slot.lines[i], QStringLiteral("NAME=")), sBase);
        if (n < 0 || (n > 0 && !numbered) || lineOfPiece.contains(n)) continue;
        lineOfPiece.insert(n, i);
    }
    const QStringList pieces = numbered ? piecesOf(sText) : QStringList{sText};
    bool changed = false;
    int maxPiece = int(pieces.size()) - 1;
    for (auto it = lineOfPiece.cbegin(); it != lineOfPiece.cend(); ++it)
        maxPiece = std::max(maxPiece, it.key());
    const QString& ownerLine = slot.lines.value(sOwner.toInt() + 1);
    for (int n = 0; n <= maxPiece; ++n) {
        const QString piece = pieces.value(n);
        if (const auto found = lineOfPiece.constFind(n); found != lineOfPiece.cend()) {
            QString& sLine = slot.lines[*found];
            if (FieldGet(sLine, QStringLiteral("TEXT=")) == piece) continue;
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

// The attributes of a component with the parameter names they are read from.
struct CompAttr {
    bool (clsComponentSCH::*isChanged)() const;
    QString (*text)(const clsComponentSCH&);
    QString base;
};

QList<CompAttr> componentAttrs() {
    const auto& names = Start::arrAttrNames;
    return {
        {&clsComponentSCH::TitleIsChanged, [](const clsComponentSCH& c) { return c.aTitle(); }, names[0][1]},
        {&clsComponentSCH::Type1IsChanged, [](const clsComponentSCH& c) { return c.aType1(); }, names[6][1]},
        {&clsComponentSCH::STypeIsChanged, [](const clsComponentSCH& c) { return c.aSType(); }, names[1][1]},
        {&clsComponentSCH::ValueIsChanged, [](const clsComponentSCH& c) { return c.aValue(); },
         QStringLiteral("Value")},
        {&clsComponentSCH::TolerIsChanged, [](const clsComponentSCH& c) { return c.aToler(); },
         QStringLiteral("Tolerance")},
        {&clsComponentSCH::AdditIsChanged, [](const clsComponentSCH& c) { return c.aAddit(); }, names[2][1]},
        {&clsComponentSCH::DocumIsChanged, [](const clsComponentSCH& c) { return c.aDocum(); }, names[3][1]},
        {&clsComponentSCH::NoteIsChanged, [](const clsComponentSCH& c) { return c.aNote(); }, names[4][1]},
        {&clsComponentSCH::SuppIsChanged, [](const clsComponentSCH& c) { return c.aSupp(); }, names[7][1]},
        {&clsComponentSCH::CodeIsChanged, [](const clsComponentSCH& c) { return c.aCode(); }, names[8][1]},
        {&clsComponentSCH::ProdVarsIsChanged, [](const clsComponentSCH& c) { return c.aProdVars(); },
         QStringLiteral("ProductVars")},
    };
}

// The changed card values of a component, each into its parameter "<n>_InSch" or "<n>_Pins". The
// count of parameters written.
int writeCardValues(const clsComponentSCH& comp, SheetSlot& slot, const QString& sOwner, bool& appended) {
    int written = 0;
    const auto write = [&](const CardProps& texts, const CardFlags& changed, const QString& sSuffix) {
        for (int i = 1; i < int(texts.size()); ++i) {
            if (!changed[size_t(i)]) continue;
            bool grown = false;
            if (writeParameter(slot, sOwner, QString::number(i) + sSuffix, Common::TextToEcad(texts[size_t(i)]), grown,
                               false))
                ++written;
            appended = appended || grown;
        }
    };
    CardFlags changed{};
    bool any = false;
    const CardProps sch = comp.GetArrayAttrInSch(changed, any);
    if (any) write(sch, changed, QStringLiteral("_InSch"));
    const CardProps pins = comp.GetArrayAttrPins(changed, any);
    if (any) write(pins, changed, QStringLiteral("_Pins"));
    return written;
}

// The sheet slot and the owner record the reader took the component's parameters from: its own
// sheet's entry in the designator row, the first part there.
bool componentPlace(const clsComponentSCH& comp, int& nSlot, QString& sOwner) {
    const QStringList slots = comp.SheetsIndexes.split(u';');
    const int k = int(slots.indexOf(QString::number(comp.SheetIndex)));
    if (k < 0) return false;
    sOwner = comp.CompIndexes.split(u';').value(k).section(u',', 0, 0).trimmed();
    nSlot = comp.SheetIndex;
    return !sOwner.isEmpty() && nSlot >= 0 && nSlot < SheetSlots && arrSheetLines[nSlot].inUse();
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
        if (FieldGet(sLine, QStringLiteral("TEXT=")) == sValue) return false;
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

// The document parameters of the design by upper-case name, as their texts read.
QHash<QString, QString> designDocTexts() {
    QHash<QString, QString> texts;
    for (const auto& row : DocAttrNames())
        if (!row[0].isEmpty()) texts.insert(row[0].toUpper(), Common::TextFromEcad(row[1]));
    return texts;
}

// Numbered pieces of a document text ("PRODS" or "NOTES") by number; the pieces of that name
// the design holds beyond them go empty. The count of parameters written.
int writeDocPieces(const QString& sPrefix, const QMap<int, QString>& pieces, const QHash<QString, QString>& design) {
    int written = 0;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
        const QString sName = sPrefix + QString::number(it.key());
        if (design.value(sName) == it.value()) continue;
        written += writeDocParameter(sName, Common::TextToEcad(it.value())) ? 1 : 0;
    }
    for (auto it = design.cbegin(); it != design.cend(); ++it) {
        if (!vb::Like(it.key(), sPrefix + QStringLiteral("#*")) || it.value().isEmpty()) continue;
        bool ok = false;
        const int number = it.key().mid(sPrefix.size()).toInt(&ok);
        if (ok && !pieces.contains(number)) written += writeDocParameter(it.key(), QString()) ? 1 : 0;
    }
    return written;
}

} // namespace

void RememberFileStamps() {
    arrFileStamps.clear();
    for (SheetSlot& slot : arrSheetLines) {
        if (!slot.inUse()) continue;
        slot.changed = false;
        arrFileStamps.insert(slot.path, stampOf(slot.path));
    }
    bProjectChanged = false;
    if (bProjectAD) arrFileStamps.insert(Start::ffnAD, stampOf(Start::ffnAD));
}

bool AttributesToAD(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs) {
    nDocAttrs = nComps = nCompAttrs = 0;
    const QList<CompAttr> attrs = componentAttrs();
    std::array<bool, SheetSlots> grown{};
    const auto reindexGrown = qScopeGuard([&] {
        for (int s = 0; s < SheetSlots; ++s)
            if (grown[size_t(s)]) reindex(arrSheetLines[s]);
    });
    for (const auto& comp : Common::arrComponents) {
        if (!comp || !comp->AttribsIsChanged()) continue;
        int nSlot = 0;
        QString sOwner;
        if (!componentPlace(*comp, nSlot, sOwner)) continue;
        int written = 0;
        for (const CompAttr& attr : attrs) {
            if (!((*comp).*attr.isChanged)() || attr.base.isEmpty()) continue;
            bool appended = false;
            if (writeParameter(arrSheetLines[nSlot], sOwner, attr.base, Common::TextToEcad(attr.text(*comp)), appended))
                ++written;
            grown[size_t(nSlot)] = grown[size_t(nSlot)] || appended;
        }
        written += writeCardValues(*comp, arrSheetLines[nSlot], sOwner, grown[size_t(nSlot)]);
        if (written > 0) ++nComps;
        nCompAttrs += written;
    }
    // Document attributes whose text differs from what the design holds.
    const QHash<QString, QString> design = designDocTexts();
    for (const auto& [code, field] : kDocCodes) {
        const QString value = Start::oAttDoc.get(field);
        if (value == design.value(QString::fromLatin1(code))) continue;
        if (writeDocParameter(QString::fromLatin1(code), Common::TextToEcad(value))) ++nDocAttrs;
    }
    // The variants string one segment per parameter, numbered by its variant; the notes one line
    // per parameter from NOTES0 on.
    QMap<int, QString> segments;
    for (const ProductVariants::Segment& segment : ProductVariants::Read(sXmlProds))
        segments.insert(segment.number.toInt(),
                        ProductVariants::SegmentText(segment.number, segment.cipher, segment.literal));
    if (writeDocPieces(QStringLiteral("PRODS"), segments, design) > 0) ++nDocAttrs;
    QMap<int, QString> lines;
    for (const QString& line : arrNotes)
        if (!line.isEmpty()) lines.insert(int(lines.size()), line);
    if (writeDocPieces(QStringLiteral("NOTES"), lines, design) > 0) ++nDocAttrs;
    return nDocAttrs + nCompAttrs > 0;
}

void SaveChangedFiles() {
    struct Pending {
        QString path;
        vb::TextFile file;
    };
    QList<Pending> pending;
    for (const SheetSlot& slot : arrSheetLines) {
        if (!slot.inUse() || !slot.changed) continue;
        vb::TextFile file;
        file.lines = slot.lines.mid(0, slot.lastLine + 1);
        file.lineEnd = slot.lineEnd;
        file.endsWithLineEnd = slot.endsWithLineEnd;
        pending.append({slot.path, std::move(file)});
    }
    if (bProjectAD && bProjectChanged) {
        // The project's line ends are those of the file as it lies, unchanged since the load.
        vb::TextFile file = vb::TextFile::read(Start::ffnAD, projectEncoding);
        file.lines = arrProjectLines;
        pending.append({Start::ffnAD, std::move(file)});
    }
    for (const Pending& p : pending) {
        if (stampOf(p.path) != arrFileStamps.value(p.path))
            throw vb::Error(vb::errPermissionDenied, QStringLiteral("Файл ") + p.path +
                                                         QStringLiteral(" изменён после загрузки. Загрузите "
                                                                        "проект заново."));
    }
    // Every file is written in full before the first one replaces its original.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Pending& p : pending) {
        auto file = std::make_unique<QSaveFile>(p.path);
        QString text = p.file.lines.join(p.file.lineEnd);
        if (p.file.endsWithLineEnd && !p.file.lines.isEmpty()) text += p.file.lineEnd;
        const QByteArray bytes = vb::encode(text, p.file.encoding);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
            throw vb::Error(vb::errPermissionDenied, QStringLiteral("Файл ") + p.path + QStringLiteral(" не записан"));
        files.push_back(std::move(file));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit())
            throw vb::Error(vb::errPermissionDenied,
                            QStringLiteral("Файл ") + pending[qsizetype(i)].path + QStringLiteral(" не записан"));
    }
    RememberFileStamps();
}

} // namespace WorkWithAD
