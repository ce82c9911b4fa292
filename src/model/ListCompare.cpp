#include "model/ListCompare.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "model/DbxUtils.h"
#include "model/VarTaggedText.h"
#include "model/clsRefDes.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ListCompare {

namespace {

// A note that marks the component as not mounted in any variant.
bool withoutBlanksContains(QString note) {
    return note.remove(u' ').contains(QStringLiteral("Неустана"), Qt::CaseInsensitive);
}

// The execution numbers either list writes texts for, compared one by one.
QStringList executionsOf(const ComponentList& list1, const ComponentList& list2) {
    QSet<QString> numbers;
    for (const ComponentList* list : {&list1, &list2})
        for (const auto& comp : *list) {
            if (!comp) continue;
            const QString texts = comp->aTitle() + comp->aSType() + comp->aValue() + comp->aToler() + comp->aAddit() +
                                  comp->aDocum() + comp->aNote();
            for (const QString& number : VarTaggedText::VarNumsOfText(texts))
                if (!number.isEmpty()) numbers.insert(number);
        }
    QStringList executions(numbers.cbegin(), numbers.cend());
    executions.sort();
    return executions;
}

// The text a component is compared by: its full name, per execution where the lists have
// executions (each execution it is fitted and mounted in, with its text there; one text for a
// component alike in every execution); empty for a component mounted nowhere. Its groups are those
// of its own list.
QString comparedText(const ComponentList& list, const clsComponentSCH& comp, const QStringList& executions,
                     const ValueNotation& notation) {
    if (executions.isEmpty())
        return withoutBlanksContains(comp.aNote()) ? QString() : comp.NaimForListView(QString(), notation);
    const QStringList fitted = comp.arrVarNums(list);
    const bool bEvery = fitted.first().isEmpty();
    QStringList texts;
    QStringList shown;
    for (const QString& number : executions) {
        if (!bEvery && !fitted.contains(number)) continue;
        if (withoutBlanksContains(comp.TextByVarNum(comp.aNote(), number))) continue;
        texts << comp.NaimForListView(number, notation);
        shown << number + QStringLiteral(": ") + texts.back();
    }
    if (texts.isEmpty()) return {};
    if (texts.size() == executions.size() && texts.count(texts.front()) == texts.size()) return texts.front();
    return shown.join(QStringLiteral("; "));
}

int fill(Result& result, QHash<QString, int>& rowOf, const ComponentList& list, int doc, const QStringList& executions,
         const Failure& failed, bool bWithoutGroups) {
    // The names as the window's lists show them.
    const ValueNotation notation = ValueNotation::FromRecord();
    int count = 0;
    for (const auto& comp : list) {
        if (!comp || (bWithoutGroups && comp->ThisFuncGroup)) continue;
        try {
            const QString naim = comparedText(list, *comp, executions, notation);
            if (naim.isEmpty()) continue;
            // A repeated channel's group is one record for all its designators; a list names each.
            QStringList refDes{comp->RefDes};
            if (comp->StringRefDes.contains(u','))
                refDes = Start::oRefDes.GroupToSingle(comp->StringRefDes).split(u',', Qt::SkipEmptyParts);
            const QString group = comp->FGTitleAdditDocum();
            for (QString one : refDes) {
                // A specification names a channel's member through its channel ("A1-C20"): the member
                // it names is compared.
                const qsizetype dash = one.indexOf(u'-');
                if (dash > 0 && Start::oRefDes.IsRefDes(one.left(dash)) && Start::oRefDes.IsRefDes(one.mid(dash + 1)))
                    one = one.mid(dash + 1);
                const QString key = one.toUpper();
                auto at = rowOf.find(key);
                if (at == rowOf.end()) {
                    at = rowOf.insert(key, int(result.rows.size()));
                    result.rows.append(Row{.refDes = one});
                }
                Row& row = result.rows[*at];
                if (!row.names[size_t(doc)].isEmpty()) continue;
                row.names[size_t(doc)] = naim;
                row.group = group;
                row.sort = one == comp->RefDes ? comp->RefDesForSort : Start::oRefDes.RefDesForSort(one);
                ++count;
            }
        } catch (const std::exception& error) {
            // The component is skipped: trying it again would fail again.
            if (failed) failed(error);
        }
    }
    return count;
}

void markDifferences(Result& result) {
    for (Row& row : result.rows) {
        const QString t1 = DbxUtils::CollapseSpaces(row.names[0]);
        const QString t2 = DbxUtils::CollapseSpaces(row.names[1]);
        row.differs = Start::oFunc.StringForCompare2(t1, true).compare(Start::oFunc.StringForCompare2(t2, true),
                                                                       Qt::CaseInsensitive) != 0;
        if (!row.differs) continue;
        ++result.differing;
        result.sList += (result.sList.isEmpty() ? QString() : QStringLiteral(", ")) + row.refDes;
        const QString f1 = Start::oFunc.StringForCompare2(t1, false);
        const QString f2 = Start::oFunc.StringForCompare2(t2, false);
        const qsizetype longer = std::max(f1.size(), f2.size());
        qsizetype at = 0; // characters alike from the first
        while (at < longer && at < f1.size() && at < f2.size() &&
               QStringView(f1).mid(at, 1).compare(QStringView(f2).mid(at, 1), Qt::CaseInsensitive) == 0)
            ++at;
        if (at > 0) ++result.nCommon;
        const QString mark = QStringLiteral(" • ");
        row.names = {t1.left(at) + mark + t1.mid(at), t2.left(at) + mark + t2.mid(at)};
        row.common = t1.left(at);
    }
    if (!result.sList.isEmpty()) result.sList = u'(' + result.sList + u')';
}

} // namespace

Result Compare(const ComponentList& list1, const ComponentList& list2, const Failure& failed, bool bWithoutGroups) {
    Result result;
    QHash<QString, int> rowOf; // upper-case designator -> row
    const QStringList executions = executionsOf(list1, list2);
    result.counts[0] = fill(result, rowOf, list1, 0, executions, failed, bWithoutGroups);
    result.counts[1] = fill(result, rowOf, list2, 1, executions, failed, bWithoutGroups);
    markDifferences(result);
    return result;
}

} // namespace ListCompare
