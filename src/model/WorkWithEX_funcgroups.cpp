#include "core/Start.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"

#include <QVarLengthArray>

namespace WorkWithEX {

namespace {

bool inNoGroup(const QString& indexes) {
    return indexes.isEmpty() || indexes == QStringLiteral("-1");
}

const clsComponentSCH* componentAt(DesignComponents design, int i) {
    if (i < 0 || std::size_t(i) >= design.size()) return nullptr;
    return design[std::size_t(i)].get();
}

// Calls fn with every item of a comma-separated list, as splitting it at "," gives them (an empty
// list is one empty item). Every component is joined to its groups at every load: no lists are made.
template <class Fn>
void forEachItem(QStringView list, Fn fn) {
    qsizetype start = 0;
    for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', start)) {
        fn(list.mid(start, comma - start));
        start = comma + 1;
    }
    fn(list.mid(start));
}

// The sign between an item and a group: the component's sign unless the item already holds it
// (an empty item never does).
const QString& symbolAfter(QStringView item) {
    const QString& sComponent = Start::QualSymbOfComponent;
    const bool bHolds = !item.isEmpty() && (sComponent.isEmpty() || item.contains(sComponent));
    return bHolds ? Start::QualSymbOfFunctionalGroup : sComponent;
}

// `chain` holds the positions already on the way from the component outwards.
void withGroups(DesignComponents design, int i, QString& sRefDes, bool bCompFirst, QVarLengthArray<int, 8>& chain) {
    const clsComponentSCH* comp = componentAt(design, i);
    if (!comp || inNoGroup(comp->FuncGroupsIndexes)) return;
    chain.append(i);
    const QString sItems = sRefDes;
    QString result;
    forEachItem(comp->FuncGroupsIndexes, [&](QStringView entry) {
        bool ok = false;
        const int g = entry.trimmed().toInt(&ok);
        const clsComponentSCH* group = ok ? componentAt(design, g) : nullptr;
        if (!group || chain.contains(g)) return;
        QString joined;
        joined.reserve(sItems.size() + group->StringRefDes.size() + 4);
        bool bFirst = true;
        forEachItem(sItems, [&](QStringView c) {
            const QString& symbol = symbolAfter(c);
            forEachItem(group->StringRefDes, [&](QStringView gi) {
                if (!bFirst) joined += QLatin1Char(',');
                bFirst = false;
                joined += bCompFirst ? c : gi;
                joined += symbol;
                joined += bCompFirst ? gi : c;
            });
        });
        withGroups(design, g, joined, bCompFirst, chain);
        if (!result.isEmpty()) result += QLatin1Char(',');
        result += joined;
        sRefDes = result;
    });
    chain.removeLast();
}

// The numbers of the places of component `i`, reached through its groups; `chain` as above.
QStringList placedNumbers(DesignComponents design, int i, QVarLengthArray<int, 8>& chain) {
    const clsComponentSCH* comp = componentAt(design, i);
    if (!comp) return {};
    QStringList numbers;
    if (!inNoGroup(comp->FuncGroupsIndexes) && !chain.contains(i)) {
        chain.append(i);
        // A group is numbered within each place of its groups by its own last level.
        const QString sOwnLevel = comp->FuncGroupNumber().section(u'.', -1);
        for (const int g : GroupsHolding(design, i))
            for (const QString& sNumber : placedNumbers(design, g, chain)) {
                const QString sPlaced = comp->ThisFuncGroup ? sNumber + u'.' + sOwnLevel : sNumber;
                if (!numbers.contains(sPlaced)) numbers << sPlaced;
            }
        chain.removeLast();
    }
    if (numbers.size() < 2) return {comp->FuncGroupNumber()};
    return numbers;
}

} // namespace

QString FuncGroupKey(const QString& sFuncGroupNumber, bool bThisFuncGroup) {
    constexpr qsizetype kLevel = 2;
    QString sKey;
    sKey.reserve(32); // room for the designator key that follows it
    // Two digits a level keep the keys in the numbers' order (1 < 1.1 < 1.10 < 2 < 10) and
    // "1.1" apart from "11".
    if (!sFuncGroupNumber.isEmpty())
        for (const QString& level : sFuncGroupNumber.split(QLatin1Char('.'))) {
            if (level.size() > kLevel)
                throw vb::Error(vb::errSubscript, QStringLiteral("номер функциональной группы ") + sFuncGroupNumber +
                                                      QStringLiteral(" больше 99"));
            sKey += level.rightJustified(kLevel, QLatin1Char('0'));
        }
    if (sKey.size() > 12)
        throw vb::Error(vb::errSubscript, QStringLiteral("номер функциональной группы ") + sFuncGroupNumber +
                                              QStringLiteral(" глубже шести уровней"));
    sKey.resize(12, QLatin1Char('0'));
    sKey += bThisFuncGroup ? QLatin1Char('0') : QLatin1Char('1');
    return sKey;
}

QList<int> GroupsHolding(DesignComponents design, int i) {
    const clsComponentSCH* comp = componentAt(design, i);
    QList<int> groups;
    if (!comp || inNoGroup(comp->FuncGroupsIndexes)) return groups;
    forEachItem(comp->FuncGroupsIndexes, [&](QStringView entry) {
        bool ok = false;
        const int g = entry.trimmed().toInt(&ok);
        const clsComponentSCH* group = ok ? componentAt(design, g) : nullptr;
        if (group && group->ThisFuncGroup && !groups.contains(g)) groups << g;
    });
    return groups;
}

QStringList FuncGroupNumbersOf(DesignComponents design, int i) {
    QVarLengthArray<int, 8> chain;
    return placedNumbers(design, i, chain);
}

void RefDesWithGroups(DesignComponents design, int i, QString& sRefDes, bool bCompFirst) {
    QVarLengthArray<int, 8> chain;
    withGroups(design, i, sRefDes, bCompFirst, chain);
}

QString RefDesInFuncGroups(DesignComponents design, int i, bool bCompFirst) {
    const clsComponentSCH* comp = componentAt(design, i);
    if (!comp) return {};
    QString text = comp->RefDes;
    if (inNoGroup(comp->FuncGroupsIndexes)) return text;
    RefDesWithGroups(design, i, text, bCompFirst);
    return text;
}

std::pair<QString, QString> RefDesInFuncGroupsBothWays(DesignComponents design, int i) {
    // Most components are in no group: their designator alone, read once for both.
    const clsComponentSCH* comp = componentAt(design, i);
    if (comp && inNoGroup(comp->FuncGroupsIndexes)) return {comp->RefDes, comp->RefDes};
    return {RefDesInFuncGroups(design, i, false), RefDesInFuncGroups(design, i, true)};
}

} // namespace WorkWithEX
