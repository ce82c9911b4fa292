#include "import/LetterTitles.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"

#include <QHash>

namespace LetterTitles {

namespace {

// A part that shows nothing but its designator gives a name nobody could buy by; a reader's
// stand-in for a missing type is no text of the part either.
bool holdsText(const clsComponentSCH& comp) {
    const QString type = comp.aType1() == u"NoType" ? QString() : comp.aType1();
    for (const QString& text : {type, comp.aSType(), comp.aValue(), comp.aAddit(), comp.aDocum()})
        if (!text.trimmed().isEmpty()) return true;
    return false;
}

} // namespace

void Give(const std::vector<std::shared_ptr<clsComponentSCH>>& components) {
    if (!Start::UntitledByLetter || !Start::oPCADMSEDB) return;
    // One question to the library for each letter code the design uses.
    QHash<QString, QString> kinds;
    for (const auto& comp : components) {
        // A functional group's title names the group, never a kind of part.
        if (!comp || comp->ThisFuncGroup || !comp->aTitle().isEmpty() || !holdsText(*comp)) continue;
        auto kind = kinds.constFind(comp->Char());
        if (kind == kinds.cend()) kind = kinds.insert(comp->Char(), Start::oPCADMSEDB->KindByChar(comp->Char()));
        if (kind->isEmpty()) continue;
        comp->aTitle(*kind);
        comp->TitleMade = true;
    }
}

} // namespace LetterTitles
