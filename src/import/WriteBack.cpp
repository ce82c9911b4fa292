#include "import/WriteBack.h"

#include "core/Start.h"
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <QMap>
#include <array>

namespace WriteBack {

namespace {

// The attributes of a component with the attribute names they are read from.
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

// The changed card values, each whole into its attribute "<n>_InSch" or "<n>_Pins".
int cardValues(const clsComponentSCH& comp, const AttributeWriter& write) {
    int written = 0;
    const auto writeTable = [&](const CardProps& texts, const CardFlags& changed, const QString& sSuffix) {
        for (int i = 1; i < int(texts.size()); ++i) {
            if (changed[size_t(i)] &&
                write(QString::number(i) + sSuffix, {Common::TextToEcad(texts[size_t(i)])}, false))
                ++written;
        }
    };
    CardFlags changed{};
    bool any = false;
    const CardProps sch = comp.GetArrayAttrInSch(changed, any);
    if (any) writeTable(sch, changed, QStringLiteral("_InSch"));
    const CardProps pins = comp.GetArrayAttrPins(changed, any);
    if (any) writeTable(pins, changed, QStringLiteral("_Pins"));
    return written;
}

// Numbered pieces of a document text ("PRODS" or "NOTES") by number; the pieces of that name the
// design holds beyond them go empty. True when any was written.
bool docPieces(const QString& sPrefix, const QMap<int, QString>& pieces, const QHash<QString, QString>& design,
               const DocAttrWriter& write) {
    bool written = false;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
        const QString sName = sPrefix + QString::number(it.key());
        if (design.value(sName) == it.value()) continue;
        written = write(sName, Common::TextToEcad(it.value())) || written;
    }
    for (auto it = design.cbegin(); it != design.cend(); ++it) {
        if (!vb::Like(it.key(), sPrefix + QStringLiteral("#*")) || it.value().isEmpty()) continue;
        bool ok = false;
        const int number = it.key().mid(sPrefix.size()).toInt(&ok);
        if (ok && !pieces.contains(number)) written = write(it.key(), QString()) || written;
    }
    return written;
}

} // namespace

int ComponentAttributes(const clsComponentSCH& comp, const AttributeWriter& write) {
    int written = 0;
    for (const CompAttr& attr : componentAttrs()) {
        if (!(comp.*attr.isChanged)() || attr.base.isEmpty()) continue;
        if (write(attr.base, Pieces(attr.text(comp)), true)) ++written;
    }
    return written + cardValues(comp, write);
}

int DocumentAttributes(const Common::DocAttrTable& design, const QString& sXmlProds, const QStringList& arrNotes,
                       const DocAttrWriter& write) {
    // The design's texts by upper-case name, as the readers read them.
    QHash<QString, QString> texts;
    for (const auto& row : design)
        if (!row[0].isEmpty()) texts.insert(row[0].toUpper(), Common::TextFromEcad(row[1]));
    int written = 0;
    for (const auto& [code, field] : Common::DocCodes) {
        const QString value = Start::oAttDoc.get(field);
        if (value == texts.value(QString::fromLatin1(code))) continue;
        if (write(QString::fromLatin1(code), Common::TextToEcad(value))) ++written;
    }
    // The variants string one segment per attribute, numbered by its variant; the notes one line
    // per attribute from NOTES0 on.
    QMap<int, QString> segments;
    for (const ProductVariants::Segment& segment : ProductVariants::Read(sXmlProds))
        segments.insert(segment.number.toInt(),
                        ProductVariants::SegmentText(segment.number, segment.cipher, segment.literal));
    if (docPieces(QStringLiteral("PRODS"), segments, texts, write)) ++written;
    QMap<int, QString> lines;
    for (const QString& line : arrNotes)
        if (!line.isEmpty()) lines.insert(int(lines.size()), line);
    if (docPieces(QStringLiteral("NOTES"), lines, texts, write)) ++written;
    return written;
}

QStringList Pieces(const QString& text) {
    const QString escaped = Common::TextToEcad(text);
    QStringList pieces;
    if (escaped.size() == text.size()) {
        // Nothing grew: the escapes are single characters and any cut keeps them whole.
        for (qsizetype at = 0; at < escaped.size(); at += kPieceLength)
            pieces << escaped.mid(at, kPieceLength);
    } else {
        QString piece;
        for (const QChar c : text) {
            const QString one = Common::TextToEcad(QString(c));
            if (piece.size() + one.size() > kPieceLength) pieces << std::exchange(piece, QString());
            piece += one;
        }
        pieces << piece;
    }
    if (pieces.isEmpty()) pieces << QString();
    return pieces;
}

int PieceNumber(const QString& sName, const QString& sBase) {
    if (sName.size() < sBase.size() || sName.left(sBase.size()).compare(sBase, Qt::CaseInsensitive) != 0) return -1;
    const QString sRest = vb::Trim(sName.mid(sBase.size()));
    if (sRest.isEmpty()) return 0;
    bool ok = false;
    const int n = sRest.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace WriteBack
