#include "writer/ValueTextMemo.h"

#include "core/Start.h"
#include "model/Common_refdes.h"
#include "model/DbxUtils.h"
#include "model/ValueTolerTexts.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"

namespace WorkWithEX {

namespace {

// A design's distinct values are a few hundred; a generated one may have a new value every few
// components, and a memo started again past this many keeps its memory small all the same.
constexpr qsizetype kMostEntries = 4096;

template <class Memo>
void makeRoom(Memo& memo) {
    if (memo.size() >= kMostEntries) memo.clear();
}

AlternativeTexts readAlternative(const QString& sRefDes, const QString& sAlt) {
    AlternativeTexts texts;
    QString unit;
    texts.normalised = DbxUtils::ValueWithUnits(sRefDes, sAlt, unit);
    texts.sortKey = clsComponentSCH::ValueTolerSort(texts.normalised);
    return texts;
}

} // namespace

ValueTexts& ValueTextMemo::of(const ValueNotation& notation, const clsComponentSCH& comp, const QString& sVN) {
    Key key{Start::oRefDes.Char(comp.RefDes), comp.ValueVarNum(sVN), comp.TolerVarNum(sVN), comp.aAddit()};
    auto found = values_.find(key);
    if (found == values_.end()) {
        makeRoom(values_);
        ValueTexts texts;
        Start::ValueTolerTexts(notation, comp, sVN, comp.RefDes, texts.value, texts.toler, texts.valueToler,
                               texts.sortKey);
        found = values_.insert(std::move(key), std::move(texts));
    }
    return *found;
}

const AlternativeTexts& ValueTextMemo::alternative(const QString& sRefDes, const QString& sAlt) {
    Key key{Start::oRefDes.Char(sRefDes), sAlt, {}, {}};
    auto found = alternatives_.find(key);
    if (found == alternatives_.end()) {
        makeRoom(alternatives_);
        found = alternatives_.insert(std::move(key), readAlternative(sRefDes, sAlt));
    }
    return *found;
}

const AlternativeTexts& ValueTextMemo::asAlternative(ValueTexts& own, const QString& sRefDes) {
    if (!own.asAlternative) own.asAlternative = readAlternative(sRefDes, own.value);
    return *own.asAlternative;
}

const QString& ValueTextMemo::purchaseGroup(const QString& section, const QStringList& sections) {
    auto found = groups_.constFind(section);
    if (found == groups_.cend()) {
        makeRoom(groups_);
        found = groups_.insert(section, Common::PurchaseGroupKey(section, sections));
    }
    return *found;
}

} // namespace WorkWithEX
