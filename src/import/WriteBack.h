#pragma once
// What a write-back puts into a design, whatever kind of design it is: the changed attributes and
// card values of a component under the attribute names the readers take them from, and the
// document attributes, the variants and the notes that differ from what the design holds. Each
// kind of design writes them its own way through a callback that says whether it changed anything,
// so the three counts of the write-back come from what was written.
#include "import/Common_import.h"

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

// The changed attributes and card values of the component; the count of those written.
int ComponentAttributes(const clsComponentSCH& comp, const AttributeWriter& write);
// The document attributes, variants and notes that differ from the design's document attributes
// (name and value as the design holds them). The count: one per document attribute written, one for
// the variants and one for the notes when any of their pieces was written.
int DocumentAttributes(const Common::DocAttrTable& design, const QString& sXmlProds, const QStringList& arrNotes,
                       const DocAttrWriter& write);

// The text in the design's escapes, cut into pieces of at most kPieceLength characters that each
// hold whole escapes; one empty piece for the empty text.
QStringList Pieces(const QString& text);
// The piece number of an attribute name: 0 for the base name, n for the base followed by n; -1
// for any other name.
int PieceNumber(const QString& sName, const QString& sBase);

} // namespace WriteBack
