// Module Sorting: the hierarchical table sort, the sort by column 1 and the card-form key hook.
#include "core/Sorting.h"

#include "core/clsFunc.h"

namespace Sorting {

namespace {

// Calls sortRun(a, b) for every run a..b of rows first..last with equal texts in column col of a
// row-major table, the last run included.
template <class SortRun>
void forEachRun(const TextArray2D& arr, int col, int first, int last, SortRun sortRun) {
    int start = first;
    for (int row = first; row <= last; ++row)
        if (row == last || arr(row, col) != arr(row + 1, col)) {
            sortRun(start, row);
            start = row + 1;
        }
}

} // namespace

void SortTableByKeys(TextArray2D& arr, int iFirst, int iLast, int c1, int c2, int c3, int c4) {
    const clsFunc& func = Start::oFunc;
    const clsFunc::KeyBoxOnce once(func);
    func.SortTwoDimArrayRange(arr, c1, iFirst, iLast, true);
    if (c2 < 1) return;
    forEachRun(arr, c1, iFirst, iLast, [&](int a1, int b1) {
        func.SortTwoDimArrayRange(arr, c2, a1, b1, true);
        if (c3 < 1) return;
        forEachRun(arr, c2, a1, b1, [&](int a2, int b2) {
            func.SortTwoDimArrayRange(arr, c3, a2, b2, true);
            if (c4 < 1) return;
            forEachRun(arr, c3, a2, b2, [&](int a3, int b3) { func.SortTwoDimArrayRange(arr, c4, a3, b3, true); });
        });
    });
}

void SortTableByCol1(TextArray2D& arr, int iFirst, int iLast) {
    QuickSort::checkPositions(iFirst, iLast);
    if (iFirst >= iLast) return;
    QuickSort::sort(
        iFirst, iLast, [&](int row) { return arr(1, row); },
        [&](int a, int b) {
            for (int col = 0; col <= arr.UBound(1); ++col)
                arr.swapCells(col, a, col, b);
        });
}

QString cardFormKeyOf(const QString& sNaim) {
    return cardFormSortKey ? cardFormSortKey(sNaim) : QStringLiteral("999");
}

} // namespace Sorting
