#include "model/ListCompare.h"

#include "core/Start.h"
#include "core/clsFunc.h"
#include "model/DbxUtils.h"
#include "model/clsRefDes.h"

#include <QHash>
#include <algorithm>

namespace ListCompare {

namespace {

// A note that marks the component as not mounted in any variant.
bool withoutBlanksContains(QString note) {
    return note.remove(u' ').contains(QStringLiteral("Неустана"), Qt::CaseInsensitive);
}

int fill(Result& result, QHash<QString, int>& rowOf, const ComponentList& list, int doc, const Failure& failed) {
    int count = 0;
    for (const auto& comp : list) {
        if (!comp) continue;
        try {
            if (withoutBlanksContains(comp->aNote())) continue;
            // A repeated channel's group is one record for all its designators; a list names each.
            QStringList refDes{comp->RefDes};
            if (comp->StringRefDes.contains(u','))
                refDes = Start::oRefDes.GroupToSingle(comp->StringRefDes).split(u',', Qt::SkipEmptyParts);
            const QString naim = comp->NaimForListView(QString());
            const QString group = comp->FGTitleAdditDocum();
            for (const QString& one : refDes) {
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

Result Compare(const ComponentList& list1, const ComponentList& list2, const Failure& failed) {
    Result result;
    QHash<QString, int> rowOf; // upper-case designator -> row
    result.counts[0] = fill(result, rowOf, list1, 0, failed);
    result.counts[1] = fill(result, rowOf, list2, 1, failed);
    markDifferences(result);
    return result;
}

} // namespace ListCompare
