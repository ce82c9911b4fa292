#include "core/Start.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"

#include "platform/vb/VbString.h"

#include <QSet>

namespace WorkWithEX {

namespace {

bool inNoGroup(const QString& indexes) {
    return indexes.isEmpty() || indexes == QStringLiteral("-1");
}

const clsComponentSCH* componentAt(int i) {
    const auto& list = Common::arrComponents;
    if (i < 0 || std::size_t(i) >= list.size()) return nullptr;
    return list[std::size_t(i)].get();
}

// `chain` holds the positions already on the way from the component outwards.
void withGroups(int i, QString& sRefDes, bool bCompFirst, QSet<int>& chain) {
    const clsComponentSCH* comp = componentAt(i);
    if (!comp || inNoGroup(comp->FuncGroupsIndexes)) return;
    chain.insert(i);
    const QStringList compItems = sRefDes.split(QLatin1Char(','));
    QString result;
    for (const QString& entry : comp->FuncGroupsIndexes.split(QLatin1Char(','))) {
        bool ok = false;
        const int g = entry.trimmed().toInt(&ok);
        const clsComponentSCH* group = ok ? componentAt(g) : nullptr;
        if (!group || chain.contains(g)) continue;
        QStringList combos;
        for (const QString& c : compItems) {
            const QString symbol = vb::InStr(c, Start::QualSymbOfComponent) == 0 ? Start::QualSymbOfComponent
                                                                                 : Start::QualSymbOfFunctionalGroup;
            for (const QString& gi : group->StringRefDes.split(QLatin1Char(',')))
                combos.append(bCompFirst ? c + symbol + gi : gi + symbol + c);
        }
        QString joined = combos.join(QLatin1Char(','));
        withGroups(g, joined, bCompFirst, chain);
        result += (result.isEmpty() ? QString() : QStringLiteral(",")) + joined;
        sRefDes = result;
    }
    chain.remove(i);
}

} // namespace

void RefDesWithGroups(int i, QString& sRefDes, bool bCompFirst) {
    QSet<int> chain;
    withGroups(i, sRefDes, bCompFirst, chain);
}

QString RefDesInFuncGroups(int i, bool bCompFirst) {
    const clsComponentSCH* comp = componentAt(i);
    if (!comp) return {};
    QString text = comp->RefDes;
    if (inNoGroup(comp->FuncGroupsIndexes)) return text;
    RefDesWithGroups(i, text, bCompFirst);
    return text;
}

} // namespace WorkWithEX
