#pragma once
// Titles made for the components a design leaves without one: the kind of component their
// designator's letter code stands for in the component library's letter tables, the standard's
// (PCBCHARS) and the other standards' and CAD libraries' (FOREIGNCHARS). Where a code gives several
// kinds, the part's own texts (its library symbol, description, value, footprint, part number)
// decide; where they decide none, the first kind is a guess, of the standard's table while
// designators are read by the standard and of the other table while all are read. A made title is
// a proposal, marked as made in the record, until the user edits or confirms it.
#include "db/clsPCADMSEDB.h"
#include "import/LoadAccount.h"

#include <QStringList>
#include <memory>
#include <vector>

class clsComponentSCH;

namespace LetterTitles {

// The kind of a part whose letter code the tables give `kinds`, by its texts; `eskd` while
// designators are read by the standard. `designator` gives the proposal of a kind from another
// standard's code. Empty kind: the tables give none.
LoadAccount::LetterKind Decide(const clsPCADMSEDB::LetterKinds& kinds, const QStringList& texts, bool eskd,
                               const QString& designator);

// The designator written with the standard's codes ("DA, DD", parted by commas) in place of its letters: "U1" gives
// "DA1 или DD1"; a designator not of the plain form letters and digits gives the codes alone.
QString EskdDesignator(const QString& designator, const QString& eskdCodes);

// Titles every component whose title is empty, whose letter code the library gives a kind for and
// that holds some text beside its designator, while the load setting asks for it; the others keep
// their empty title and are named as untitled. The account learns how each was named, and its
// designators not by the standard learn the standard's one ("LED1 → HL1"); those whose code is no
// element of a circuit are left out.
void Give(const std::vector<std::shared_ptr<clsComponentSCH>>& components, LoadAccount::Account& account);

} // namespace LetterTitles
