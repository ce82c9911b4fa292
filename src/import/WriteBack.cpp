#include "import/WriteBack.h"

#include "core/Start.h"
#include "model/ProductVariants.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <QMap>
#include <QStringEncoder>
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

// The changed card values, each whole into its attribute "<n>_InSch" or "<n>_Pins"; their count.
int cardValues(const clsComponentSCH& comp, const AttributeWriter& write) {
    int written = 0;
    const auto writeTable = [&](const CardProps& texts, const CardFlags& changed, const QString& sSuffix) {
        for (int i = 1; i < int(texts.size()); ++i) {
            if (!changed[size_t(i)]) continue;
            write(QString::number(i) + sSuffix, {Common::TextToEcad(texts[size_t(i)])}, false);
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

// Numbered pieces of a document text ("PRODS" or "NOTES") by number, each written where the design
// does not hold it as `held` reads it; the pieces of that name the design holds beyond them go empty.
bool docPieces(const QString& sPrefix, const QMap<int, QString>& pieces, const QHash<QString, QString>& design,
               const std::function<bool(const QString& held, const QString& piece)>& holds,
               const DocAttrWriter& write) {
    bool written = false;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
        const QString sName = sPrefix + QString::number(it.key());
        if (holds(design.value(sName), it.value())) continue;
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

// The segments of a variants string in one written form, so that a design's "<01>X</01>" and the
// listed "<01>X,</01>" read as the same variant.
QStringList segmentTexts(const QString& sXmlProds) {
    QStringList texts;
    for (const ProductVariants::Segment& segment : ProductVariants::Read(sXmlProds))
        texts << ProductVariants::SegmentText(segment.number, segment.cipher, segment.literal);
    return texts;
}

// The notes as the design stores them: the lines that hold text.
QStringList noteLines(const QStringList& arrNotes) {
    QStringList lines;
    for (const QString& line : arrNotes)
        if (!line.isEmpty()) lines << line;
    return lines;
}

// The value a document code is written with: the letters as the title block shows them, all three
// cells, so that letters split over the cells keep every one.
QString codeValue(const clsAttDoc& doc, clsAttDoc::Field field) {
    return field == clsAttDoc::aLit1 ? doc.LettersShown() : doc.get(field);
}

} // namespace

int ComponentAttributes(const clsComponentSCH& comp, const AttributeWriter& write) {
    int changed = 0;
    for (const CompAttr& attr : componentAttrs()) {
        if (!(comp.*attr.isChanged)() || attr.base.isEmpty()) continue;
        write(attr.base, Pieces(attr.text(comp)), true);
        ++changed;
    }
    return changed + cardValues(comp, write);
}

int DocumentAttributes(const Common::DocAttrTable& design, const QString& sXmlProds, const QStringList& arrNotes,
                       const DocAttrWriter& write) {
    // The design's texts by upper-case name, as the readers read them.
    QHash<QString, QString> texts;
    for (const auto& row : design)
        if (!row[0].isEmpty()) texts.insert(row[0].toUpper(), Common::TextFromEcad(row[1]));
    const DocumentState& loaded = loadedDocument;
    int changed = 0;
    for (const auto& [code, field] : Common::DocCodes) {
        const QString value = codeValue(Start::oAttDoc, field);
        if (value == codeValue(loaded.doc, field)) continue;
        // Counted once the design holds it.
        if (value != texts.value(QString::fromLatin1(code)) &&
            !write(QString::fromLatin1(code), Common::TextToEcad(value)))
            continue;
        ++changed;
    }
    // The variants string one segment per attribute, numbered by its variant; the notes one line
    // per attribute from NOTES0 on.
    if (segmentTexts(sXmlProds) != segmentTexts(loaded.sXmlProds)) {
        QMap<int, QString> segments;
        for (const ProductVariants::Segment& segment : ProductVariants::Read(sXmlProds))
            segments.insert(segment.number.toInt(),
                            ProductVariants::SegmentText(segment.number, segment.cipher, segment.literal));
        docPieces(
            QStringLiteral("PRODS"), segments, texts,
            [](const QString& held, const QString& piece) { return segmentTexts(held) == QStringList{piece}; }, write);
        ++changed;
    }
    const QStringList lines = noteLines(arrNotes);
    if (lines != noteLines(loaded.notes)) {
        QMap<int, QString> pieces;
        for (const QString& line : lines)
            pieces.insert(int(pieces.size()), line);
        docPieces(
            QStringLiteral("NOTES"), pieces, texts,
            [](const QString& held, const QString& piece) { return held == piece; }, write);
        ++changed;
    }
    return changed;
}

bool DocumentChanged(const clsAttDoc& doc) {
    for (const auto& [code, field] : Common::DocCodes)
        if (codeValue(doc, field) != codeValue(loadedDocument.doc, field)) return true;
    return false;
}

QString CharsOutside(const QString& text, vb::Encoding encoding) {
    if (encoding == vb::Encoding::Utf8) return {};
    QStringEncoder whole("windows-1251");
    [[maybe_unused]] const QByteArray bytes = whole.encode(text);
    QString outside;
    if (!whole.hasError()) return outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, width);
        i += width - 1;
        QStringEncoder encoder("windows-1251");
        [[maybe_unused]] const QByteArray byte = encoder.encode(one);
        if (encoder.hasError() && !outside.contains(one)) outside += one;
    }
    return outside;
}

namespace {

QString unholdableRest(const QString& chars) {
    QStringList listed;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qsizetype width = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
        listed << chars.mid(i, width);
        i += width - 1;
    }
    return QStringLiteral("содержит знаки, которых не может хранить схема: ") + listed.join(u' ') +
           QStringLiteral(". Атрибуты не записаны.");
}

} // namespace

AttributeWriter HoldableCheck(const QString& sRefDes, vb::Encoding encoding) {
    return [sRefDes, encoding](const QString& sBase, const QStringList& pieces, bool) {
        const QString chars = CharsOutside(pieces.join(QString()), encoding);
        if (!chars.isEmpty())
            throw Unholdable(vb::errInvalidCall, QStringLiteral("Атрибут \"") + sBase +
                                                     QStringLiteral("\" компонента ") + sRefDes + u' ' +
                                                     unholdableRest(chars));
        return false;
    };
}

DocAttrWriter HoldableDocCheck(vb::Encoding encoding) {
    return [encoding](const QString& sName, const QString& sValue) {
        const QString chars = CharsOutside(sValue, encoding);
        if (!chars.isEmpty())
            throw Unholdable(vb::errInvalidCall, Common::DocAttrMessage(sName, unholdableRest(chars)));
        return false;
    };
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
