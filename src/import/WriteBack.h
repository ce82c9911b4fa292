#pragma once
// What a write-back puts into a design, whatever kind of design it is: the changed attributes and
// card values of a component under the attribute names the readers take them from, and the
// document attributes, the variants and the notes that differ from what the design holds. Each
// kind of design writes them its own way through a callback that says whether it changed anything,
// so the three counts of the write-back come from what was written.
#include "import/Common_import.h"
#include "model/clsAttDoc.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbTextFile.h"

#include <QString>
#include <QStringList>
#include <functional>

class clsComponentSCH;

namespace WriteBack {

// A text goes into numbered attributes of at most this many characters each, as the design's
// programs hold them; the readers join the pieces.
inline constexpr int kPieceLength = 255;

// Writes one attribute of a component: its base name, its text in the design's escapes (in pieces
// for a numbered attribute, whole for a card value, which is read from its plain name only).
using AttributeWriter = std::function<bool(const QString& sBase, const QStringList& pieces, bool numbered)>;
// Writes one document attribute, its value in the design's escapes.
using DocAttrWriter = std::function<bool(const QString& sName, const QString& sValue)>;

// The document attributes, the variants string and the notes as the design holds them: taken when
// the design is read and again once a write-back is saved. The write-back writes, and counts, only
// what differs from them, so that a retry after a refusal counts as the first attempt did.
struct DocumentState {
    clsAttDoc doc;
    QString sXmlProds;
    QStringList notes;
};
inline DocumentState loadedDocument;

// The changed attributes and card values of the component, each given to `write`; the count of
// those that differ from the loaded ones, whether or not the design still needed them.
int ComponentAttributes(const clsComponentSCH& comp, const AttributeWriter& write);
// The document attributes of `Start::oAttDoc`, the variants and the notes that differ from the
// loaded ones, given to `write` where the design (name and value as it holds them) does not hold
// them yet. The count: one per document attribute, one for the variants and one for the notes.
int DocumentAttributes(const Common::DocAttrTable& design, const QString& sXmlProds, const QStringList& arrNotes,
                       const DocAttrWriter& write);
// Whether a document attribute, the variants (as listed now) or the notes differ from the loaded ones.
bool DocumentChanged(const clsAttDoc& doc);

// A text the design cannot hold, refused before anything is written; its description names the
// component or the document, the attribute and the characters.
class Unholdable : public vb::Error {
public:
    using vb::Error::Error;
};
// The characters of the text that the encoding cannot hold, each once, in text order.
QString CharsOutside(const QString& text, vb::Encoding encoding);
// Throws Unholdable when any text a write-back would give `write` holds characters the encoding
// cannot hold; `sRefDes` names the component, empty for the document.
AttributeWriter HoldableCheck(const QString& sRefDes, vb::Encoding encoding);
DocAttrWriter HoldableDocCheck(vb::Encoding encoding);

// The text in the design's escapes, cut into pieces of at most kPieceLength characters that each
// hold whole escapes; one empty piece for the empty text.
QStringList Pieces(const QString& text);
// The piece number of an attribute name: 0 for the base name, n for the base followed by n; -1
// for any other name.
int PieceNumber(const QString& sName, const QString& sBase);

} // namespace WriteBack
