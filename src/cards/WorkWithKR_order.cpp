#include "cards/WorkWithKR.h"

#include "core/GenerationSettings.h"
#include "core/QuickSort.h"
#include "core/Sorting.h"
#include "core/Start.h"

#include <QHash>
#include <exception>

namespace WorkWithKR {

namespace {

QString describe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// The keys of positions first..last, taken once; keys[k - first] belongs to position k.
using Keys = std::vector<QString>;

// One pass keyed by a hash: the groups collect in the order of their first member, and the range
// is written back only once every key was taken, so a failure loses nothing. The keys move with
// their components; empty positions go to the end of the range.
void Regroup(CompList& list, Keys& keys, int first, int last) {
    QHash<QString, int> groupOf;
    std::vector<std::vector<int>> groups;
    for (int k = first; k <= last; ++k) {
        if (!list[k]) continue;
        auto it = groupOf.constFind(keys[k - first]);
        if (it == groupOf.cend()) {
            it = groupOf.insert(keys[k - first], int(groups.size()));
            groups.emplace_back();
        }
        groups[*it].push_back(k);
    }
    CompList comps;
    Keys moved;
    comps.reserve(std::size_t(last - first + 1));
    moved.reserve(comps.capacity());
    for (const auto& group : groups)
        for (int k : group) {
            comps.push_back(std::move(list[k]));
            moved.push_back(std::move(keys[k - first]));
        }
    moved.resize(keys.size());
    comps.resize(keys.size());
    std::move(comps.begin(), comps.end(), list.begin() + first);
    keys = std::move(moved);
}

template <class KeyOf>
void RegroupBy(CompList& list, int first, int last, KeyOf keyOf) {
    if (first < 0 || last >= int(list.size()) || first > last) return;
    Keys keys(std::size_t(last - first + 1));
    for (int k = first; k <= last; ++k)
        if (list[k]) keys[k - first] = keyOf(*list[k]);
    Regroup(list, keys, first, last);
}

// The ordered list while it is built, with each position's name key and card form taken once.
struct Ordering {
    CompList& list;
    Keys& names;
    Keys& forms;

    void swap(int a, int b) {
        std::swap(list[a], list[b]);
        std::swap(names[a], names[b]);
        std::swap(forms[a], forms[b]);
    }

    // Designator order, then groups of equal names, then within each such stretch groups of equal
    // card values.
    void orderRun(int start, int end, int iVarIndex) {
        QuickSort::checkPositions(start, end);
        QuickSort::sort(
            start, end, [&](int k) { return QString(list[k]->RefDesForSort); }, [&](int a, int b) { swap(a, b); });
        Keys runNames(names.begin() + start, names.begin() + end + 1);
        Regroup(list, runNames, start, end);
        std::move(runNames.begin(), runNames.end(), names.begin() + start);
        for (int s = start; s <= end;) {
            int e = s;
            while (e + 1 <= end && names[e + 1] == names[s])
                ++e;
            if (e > s) GroupingByStrProps(list, s, e, iVarIndex);
            s = e + 1;
        }
    }
};

} // namespace

void GroupingByNaim(CompList& list, int first, int last, const QString& sVarNum, const ValueNotation& notation,
                    GenerationReport& report) {
    try {
        RegroupBy(list, first, last,
                  [&](const clsComponentSCH& comp) { return comp.NaimForSortByVarNumb(sVarNum, notation); });
    } catch (const std::exception& e) {
        report.failure(QStringLiteral("GroupingByNaim: ") + describe(e));
    }
}

void GroupingByStrProps(CompList& list, int first, int last, int iVarIndex) {
    RegroupBy(list, first, last, [&](const clsComponentSCH& comp) { return comp.GetStrPropsByIndexVN(iVarIndex); });
}

void SortingComponentsForKRR(KrrRun& run, const CompList& design, const ProductVariants::VariantList& variants,
                             const PropertiesTable& properties, const QString& sVarNum, int iVarIndex,
                             const ValueNotation& notation, GenerationReport& report) {
    CompList& ordered = run.arrKrrComponents;
    try {
        ordered = design;
        run.arrKrrNames.clear();
        run.arrKrrForms.clear();
        // The set holds the components of its variant, as the documents do. The sorts need a
        // component in every position: the empty slots go last. A component's groups are found
        // in the design's own list, as the set's is reordered here.
        int count = 0;
        for (auto& comp : ordered) {
            QString variant = sVarNum;
            if (comp && !sVarNum.isEmpty() && !comp->CompToPE(design, variant)) comp.reset();
            if (comp) std::swap(ordered[count++], comp);
        }
        // A name's key is also the kind its card form is looked up by.
        run.arrKrrNames.resize(std::size_t(count));
        run.arrKrrForms.resize(std::size_t(count));
        Ordering o{ordered, run.arrKrrNames, run.arrKrrForms};
        for (int k = 0; k < count; ++k) {
            o.names[k] = ordered[k]->NaimForSortByVarNumb(sVarNum, notation);
            const QStringList* row = CardRowOf(properties, variants, *ordered[k], sVarNum, notation);
            o.forms[k] = row ? row->value(32) : QString();
        }
        QuickSort::checkPositions(0, count - 1);
        QuickSort::sort(
            0, count - 1, [&](int k) { return KrrFormKey(o.forms[k]); }, [&](int a, int b) { o.swap(a, b); });
        for (int start = 0; start < count;) {
            int end = start;
            while (end + 1 < count && o.forms[end + 1] == o.forms[start])
                ++end;
            if (end > start) o.orderRun(start, end, iVarIndex);
            start = end + 1;
        }
    } catch (const std::exception& e) {
        report.failure(QStringLiteral("SortingComponentsForKRR: ") + describe(e));
    }
}

} // namespace WorkWithKR
