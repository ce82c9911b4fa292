#pragma once
// Module Sorting: the table sorts by key columns and the component sorts of the card-set builder.
// Texts compare by character code (QString's operator<); the order of equal keys is the one the
// shared quicksort gives.
#include "core/QuickSort.h"
#include "core/TextArray2D.h"

#include <QString>
#include <functional>
#include <utility>

struct ValueNotation;

namespace Sorting {

// Sorts rows iFirst..iLast of a row-major table number-aware by key column c1, then each run of
// equal c1 texts by c2, each run of equal c2 texts within those by c3, and then by c4; a key
// column below 1 ends the list. A failing sort shows its box and ends; a key column or row outside
// the table then raises error 9 when the runs are cut.
void SortTableByKeys(TextArray2D& arr, int iFirst, int iLast, int c1, int c2, int c3, int c4);
// Sorts rows iFirst..iLast of a column-major table by the text in column 1; every column from 0
// moves. Error 9 for a row or column outside the table, error 6 for a position beyond a sheet's rows.
void SortTableByCol1(TextArray2D& arr, int iFirst, int iLast);

// The card-form key of a component's full name, given by the card-set builder when it is made.
// Until then no name has a card form, and every key is "999".
inline std::function<QString(const QString& sNaim)> cardFormSortKey;
QString cardFormKeyOf(const QString& sNaim);

// The component at position k; error 9 outside the array, error 424 for an empty slot.
template <class CompArray>
const auto& componentAt(const CompArray& arrComp, int k) {
    const auto& comp = QuickSort::at(arrComp, k);
    if (!comp) throw vb::Error(vb::errObjectRequired, QStringLiteral("Позиция не содержит компонента"));
    return comp;
}

// Sorts positions iFirst..iLast of a component array by the card-form key of each component's
// full name for variant sVarNum in the notation given. Every position of the range must hold a component (error 9 or
// 424, see componentAt); error 6 for a position beyond a sheet's rows.
template <class CompArray>
void SortCompsByNaim(CompArray& arrComp, int iFirst, int iLast, const QString& sVarNum, const ValueNotation& notation) {
    QuickSort::checkPositions(iFirst, iLast);
    if (iFirst >= iLast) return;
    QuickSort::sort(
        iFirst, iLast,
        [&](int k) {
            QString sNaimWithoutDoc;
            return cardFormKeyOf(componentAt(arrComp, k)->NaimForListView(sVarNum, sNaimWithoutDoc, notation));
        },
        [&](int a, int b) { std::swap(arrComp[a], arrComp[b]); });
}

// Sorts positions iFirst..iLast of a component array by the components' designator sort keys; it
// fails as SortCompsByNaim does.
template <class CompArray>
void SortCompsByRefDes(CompArray& arrComp, int iFirst, int iLast) {
    QuickSort::checkPositions(iFirst, iLast);
    if (iFirst >= iLast) return;
    QuickSort::sort(
        iFirst, iLast, [&](int k) { return QString(componentAt(arrComp, k)->RefDesForSort); },
        [&](int a, int b) { std::swap(arrComp[a], arrComp[b]); });
}

} // namespace Sorting
