#include "cards/WorkWithKR.h"

#include "core/Sorting.h"
#include "core/Start.h"

#include <QHash>
#include <exception>

namespace WorkWithKR {

namespace {

QString describe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// One pass keyed by a hash: the groups collect in the order of their first member, and the range
// is written back only once every key was taken, so a failure loses nothing.
template <class KeyOf>
void Regroup(CompList& list, int first, int last, KeyOf keyOf) {
    if (first < 0 || last >= int(list.size()) || first > last) return;
    QHash<QString, int> groupOf;
    std::vector<std::vector<std::shared_ptr<clsComponentSCH>>> groups;
    for (int k = first; k <= last; ++k) {
        if (!list[k]) continue;
        const QString key = keyOf(*list[k]);
        auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            it = groupOf.insert(key, int(groups.size()));
            groups.emplace_back();
        }
        groups[*it].push_back(list[k]);
    }
    int at = first;
    for (auto& group : groups)
        for (auto& comp : group)
            list[at++] = std::move(comp);
    while (at <= last)
        list[at++] = nullptr;
}

} // namespace

void GroupingByNaim(CompList& list, int first, int last, const QString& sVarNum) {
    try {
        Regroup(list, first, last, [&](const clsComponentSCH& comp) { return comp.NaimForSortByVarNumb(sVarNum); });
    } catch (const std::exception& e) {
        Start::ShowError(QStringLiteral("GroupingByNaim: ") + describe(e));
    }
}

void GroupingByStrProps(CompList& list, int first, int last, int iVarIndex) {
    Regroup(list, first, last, [&](const clsComponentSCH& comp) { return comp.GetStrPropsByIndexVN(iVarIndex); });
}

void SortingComponentsForKRR(const QString& sVarNum, int iVarIndex) {
    try {
        const PropertiesIndex index(Start::arrProperties);
        arrKrrComponents = Common::arrComponents;
        // The sorts need a component in every position: the empty slots go last.
        int count = 0;
        for (auto& comp : arrKrrComponents)
            if (comp) std::swap(arrKrrComponents[count++], comp);
        Sorting::SortCompsByNaim(arrKrrComponents, 0, count - 1, sVarNum);
        std::vector<QString> forms(count);
        for (int k = 0; k < count; ++k)
            forms[k] = CardFormOf(*arrKrrComponents[k], sVarNum);
        for (int start = 0; start < count;) {
            int end = start;
            while (end + 1 < count && forms[end + 1] == forms[start])
                ++end;
            if (end > start) {
                Sorting::SortCompsByRefDes(arrKrrComponents, start, end);
                GroupingByNaim(arrKrrComponents, start, end, sVarNum);
                for (int s = start; s <= end;) {
                    const QString key = arrKrrComponents[s]->NaimForSortByVarNumb(sVarNum);
                    int e = s;
                    while (e + 1 <= end && arrKrrComponents[e + 1]->NaimForSortByVarNumb(sVarNum) == key)
                        ++e;
                    if (e > s) GroupingByStrProps(arrKrrComponents, s, e, iVarIndex);
                    s = e + 1;
                }
            }
            start = end + 1;
        }
    } catch (const std::exception& e) {
        Start::ShowError(QStringLiteral("SortingComponentsForKRR: ") + describe(e));
    }
}

} // namespace WorkWithKR
