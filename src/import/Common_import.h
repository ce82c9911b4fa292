#pragma once
// Module Common (import part): the source-neutral step between the design readers and the
// component list. A reader hands every attribute of a component to MapEcadAttribute, which files
// it into per-field piece lists; ComponentAttrsAdd then fills the record from them. The module
// also reads the design's document attributes, owns the text escapes of the design sources and
// holds the after-load steps, of which UpdateTypesAndChars is the only database write of a load.
#include "core/Progress.h"
#include "model/clsAttDoc.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

class clsComponentSCH;

namespace Common {

// The eleven piece lists of one component, always in this order. Element n of a list holds piece
// n of the field's text; an empty list is one that was never allocated.
enum AttrField {
    fTitle,
    fType1,
    fSType,
    fValue,
    fToler,
    fAddit,
    fDocum,
    fNote,
    fSupp,
    fCode,
    fProdVars,
    AttrFieldCount
};
using AttrPieces = std::array<QStringList, AttrFieldCount>;

// A card property table: row = property number 0 to 31, element = piece. Every row has
// `pieceCount` pieces (a row holds only those written so far; the rest are empty); a table with
// no piece has no element yet.
struct CardPieces {
    int pieceCount = 0;
    std::array<QStringList, 32> rows;
};
// Both tables sized for property numbers 0 to 31 and piece 0, as a reader starts each component.
CardPieces NewCardPieces();

// The document attribute table of a design: one row per attribute, [0] name, [1] value.
using DocAttrTable = QList<std::array<QString, 2>>;

// ---- Component attributes ----

// Where an attribute of one name is filed, which depends on its name alone: a reader that meets
// the same names on every component finds it once per distinct name.
struct AttrRoute {
    enum Kind { Unnamed, Type, Value, Listed, InSch, Pins, Unfiled };
    Kind kind = Unnamed;
    QString name;             // the name, blanks around it taken off
    QString base;             // the base name a numbered piece is counted from
    AttrField field = fTitle; // Listed: the list it fills
    int property = 0;         // InSch, Pins: the property number, 0 for none
};
AttrRoute AttrRouteOf(const QString& sNameAsTyped);
// Files one attribute by its name; the type candidate and the value-empty flag are in-out.
void MapEcadAttribute(const QString& sName, const QString& sValue, QString& sType, AttrPieces& arrAttr,
                      CardPieces& arrInSch, CardPieces& arrPins, bool& bValueEmpty);
void MapEcadAttribute(const AttrRoute& route, const QString& sValue, QString& sType, AttrPieces& arrAttr,
                      CardPieces& arrInSch, CardPieces& arrPins, bool& bValueEmpty);
// Stores the unescaped value as the piece the name numbers. A store that fails (a number that does
// not read, a negative one) stores nothing.
void StoreAttrInList(QStringList& arrList, const QString& sName, const QString& sBaseName, const QString& sValue);
void StoreAttrInTable(CardPieces& arrTable, int nProp, const QString& sName, const QString& sBaseName,
                      const QString& sValue);
// The name without every occurrence of the base name (letter case ignored), as a whole number; 0
// when nothing is left. vb::Error 13 when the rest is not a whole number.
int VarIndexFromName(const QString& sName, const QString& sBaseName);
// Fills the record from the pieces and empties the lists. Failures are shown as
// "ComponentAttrsAdd: " and the description and end the record's steps.
void ComponentAttrsAdd(clsComponentSCH& oComp, const QString& sParentRefDes, const QString& sRefDes, QString& sXmlProds,
                       const QString& sType, AttrPieces& arrAttr, const CardPieces& arrInSch, const CardPieces& arrPins,
                       int& nExcluded, const Progress::Caption& panelExc);
bool IsRealComponent(const QString& sTitle, const QString& sNote);
// After a load: the compound designator texts of every record.
void SetCompoundRefDesTexts();
// After a load: the types and designator letters of the design into the component database.
void UpdateTypesAndChars();
// Designators that two components use in one place (the same groups) and one execution where
// both are fitted, by their designator's sort key: the designator as the documents print it and
// the sheets (`sheetOf`) that hold the components. Channel members of two groups are none.
using Duplicates = std::map<QString, std::pair<QString, QStringList>>;
Duplicates DuplicateDesignators(const QString& sXmlProds,
                                const std::function<QString(const clsComponentSCH&)>& sheetOf);
// Whether two components are both fitted in one of the executions.
bool FittedTogether(const clsComponentSCH& a, const clsComponentSCH& b, const QStringList& executions);
// The line of the load's box that names the duplicates; empty for none.
QString DuplicatesText(const Duplicates& duplicates);

// ---- Document attributes ----

// Reads the document attributes of the current source into the document attribute set, the
// product-variants string and the notes, and deletes the recognised ones without value from the
// design. Errors (a source without reader, a piece name not in capitals) reach the caller.
void DocAttrsFromEcad(QString& sXmlProds, QStringList& arrNotes);
// The table of the current source; vb::Error when no source flag is set.
DocAttrTable EcadDocAttrTable();
// The document codes read from a design, in the order they are compared, with the field each sets.
struct DocCode {
    const char* code;
    clsAttDoc::Field field;
};
extern const std::array<DocCode, 23> DocCodes;
// True when the name is a document attribute; files its value.
bool DocAttrFromEcadName(const QString& sName, const QString& sValue, QStringList& arrProds, QStringList& arrNotes);
// Deletes the named document attribute from the loaded design; false for a source that has none.
bool EcadDocAttrDelete(const QString& sName);
QString DocAttrMessage(const QString& sName, const QString& sRest);

// ---- Text escapes and small helpers ----

QString TextFromEcad(const QString& text);
QString TextToEcad(const QString& text);
// The database column code of an attribute caption; empty for any other caption.
QString AttrCodeByCaption(const QString& sCaption);
// The keys of the main window's designator icon list, registered by the main window.
inline QStringList ilRefDesIcons;
// The icon key of a component row: its letters when the image list has them, else their first
// letter when the main window's list has it, "empty" otherwise, "nodoc" when not included.
QString RefDesIconKey(const QStringList& imageKeys, const QString& sRefDes, bool bIncluded);
QString UserCaption();

} // namespace Common
