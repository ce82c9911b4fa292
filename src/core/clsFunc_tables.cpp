// clsFunc: the table and list sorts, row swaps and the row look-up.
#include "core/QuickSort.h"
#include "core/clsFunc.h"

#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

namespace {

// A failing table sort shows its name and the error, then that sort ends where it was.
void showSortError(const char* name, const vb::Error& e) {
    vb::MsgBox(QString::fromLatin1(name) + u':' + e.description(), vb::vbExclamation);
}

} // namespace

void clsFunc::SortTwoDimArray(TextArray2D& arr, int iCol, int iFirst, int iLast, bool bNumeric) const {
    if (iFirst == iLast) return;
    KeyBoxOnce once(*this);
    try {
        QuickSort::sort(
            iFirst, iLast, [&](int row) { return bNumeric ? StringForNumericSort(arr(iCol, row)) : arr(iCol, row); },
            [&](int a, int b) { RearrangementArrayItems(arr, a, b); });
    } catch (const vb::Error& e) {
        showSortError("SortTwoDimArray", e);
    }
}

void clsFunc::SortTwoDimArrayRange(TextArray2D& arr, int iCol, int iFirst, int iLast, bool bNumeric) const {
    KeyBoxOnce once(*this);
    try {
        QuickSort::sort(
            iFirst, iLast, [&](int row) { return bNumeric ? StringForNumericSort(arr(row, iCol)) : arr(row, iCol); },
            [&](int a, int b) { RearrangementRangeArrayItems(arr, a, b); });
    } catch (const vb::Error& e) {
        showSortError("SortTwoDimArrayRange", e);
    }
}

void clsFunc::RearrangementArrayItems(TextArray2D& arrItems, int i, int j) const {
    for (int col = arrItems.LBound(1); col <= arrItems.UBound(1); ++col)
        arrItems.swapCells(col, i, col, j);
}

void clsFunc::RearrangementRangeArrayItems(TextArray2D& arrItems, int i, int j) const {
    for (int col = arrItems.LBound(2); col <= arrItems.UBound(2); ++col)
        arrItems.swapCells(i, col, j, col);
}

int clsFunc::FindTwoDimArray(const TextArray2D& arr2D, const QString& strFind, int indFind) const {
    for (int row = 0; row <= arr2D.UBound(2); ++row)
        if (vb::Equal(arr2D(indFind, row), strFind, vb::Compare::Text)) return row;
    return -1;
}

void clsFunc::SortString(QStringList& arr, int iFirst, int iLast) const {
    QuickSort::checkPositions(iFirst, iLast);
    if (iFirst >= iLast) return;
    QuickSort::sort(
        iFirst, iLast, [&](int k) { return QuickSort::at(arr, k); }, [&](int a, int b) { arr.swapItemsAt(a, b); });
}

void clsFunc::SortNumber(QList<short>& arr, int iFirst, int iLast) const {
    QuickSort::checkPositions(iFirst, iLast);
    if (iFirst >= iLast) return;
    QuickSort::sort(
        iFirst, iLast, [&](int k) { return QuickSort::at(arr, k); }, [&](int a, int b) { arr.swapItemsAt(a, b); });
}
