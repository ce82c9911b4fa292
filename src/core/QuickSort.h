#pragma once
// The one quicksort behind every table, list and component sort. It is not stable, and callers
// (and their tests) rely on the exact order its steps give to equal keys, so the steps stay as
// they are: middle pivot rounded half to even, the two scans, the swap, then the left part before
// the right one.
#include "platform/error/VbError.h"
#include "platform/excel/CellAddress.h"

#include <QString>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace QuickSort {

// (first + last) / 2 rounded to the nearest whole number, halves to the even one.
inline int middle(int first, int last) {
    const long long sum = (long long)first + last;
    long long mid = sum >> 1; // floor, also for negative sums
    if ((sum & 1) && (mid & 1)) ++mid;
    return int(mid);
}

// Sorts positions first..last, whose keys are keys[position - base], swapping the keys along with
// the elements through swapAt(a, b).
template <class Key, class SwapAt>
void sortKeys(std::vector<Key>& keys, int base, int first, int last, SwapAt& swapAt) {
    const Key pivot = keys[middle(first, last) - base];
    int i = first;
    int j = last;
    while (i <= j) {
        while (keys[i - base] < pivot && i < last)
            ++i;
        while (pivot < keys[j - base] && j > first)
            --j;
        if (i <= j) {
            swapAt(i, j);
            std::swap(keys[i - base], keys[j - base]);
            ++i;
            --j;
        }
    }
    if (first < j) sortKeys(keys, base, first, j, swapAt);
    if (i < last) sortKeys(keys, base, i, last, swapAt);
}

// Takes every key of first..last once through keyAt(position), then sorts. A range of one
// element or none is left alone after its keys were taken (an invalid position still fails). So
// is a range whose keys already ascend strictly, as the steps would only swap each middle element
// with itself: rows that arrive in order cost one pass instead of a sort.
template <class KeyAt, class SwapAt>
void sort(int first, int last, KeyAt keyAt, SwapAt swapAt) {
    using Key = std::remove_cvref_t<decltype(keyAt(first))>;
    std::vector<Key> keys;
    if (last >= first) keys.reserve(std::size_t(last - first + 1));
    for (int k = first; k <= last; ++k)
        keys.push_back(keyAt(k));
    const auto notBefore = [](const Key& a, const Key& b) { return !(a < b); };
    if (std::adjacent_find(keys.begin(), keys.end(), notBefore) == keys.end()) return;
    sortKeys(keys, first, first, last, swapAt);
}

// The element at position k of a list; error 9 outside it.
template <class List>
const auto& at(const List& list, int k) {
    if (k < 0 || (long long)k >= (long long)list.size())
        throw vb::Error(vb::errSubscript, QStringLiteral("Индекс вне границ массива"));
    return list[k];
}

// The limit of the sorts: the rows they order end up on a sheet, which holds xl::kMaxRows rows.
inline void checkPositions(int first, int last) {
    if (first < -xl::kMaxRows || first > xl::kMaxRows || last < -xl::kMaxRows || last > xl::kMaxRows)
        throw vb::Error(vb::errOverflow, QStringLiteral("Позиция больше %1").arg(xl::kMaxRows));
}

} // namespace QuickSort
