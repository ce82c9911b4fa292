// Waits here: the document registry database: no window orders the standard products.
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"

namespace {

// The middle of l and h rounded to the nearest whole number, a half going to the even one.
int middle(int l, int h) {
    const int sum = l + h;
    if (sum % 2 == 0) return sum / 2;
    const int lower = (sum - 1) / 2;
    return lower % 2 == 0 ? lower : lower + 1;
}

// The quicksort of rows l to h by keys held per row (keys[row - l0]); rows and keys move together.
void quickSort(TextArray2D& arr, QStringList& keys, int l0, int ub1, int l, int h) {
    if (l >= h) return;
    const QString pivot = keys[middle(l, h) - l0];
    int i = l;
    int j = h;
    while (i <= j) {
        while (keys[i - l0] < pivot && i < h)
            ++i;
        while (pivot < keys[j - l0] && j > l)
            --j;
        if (i <= j) {
            for (int c = 0; c <= ub1; ++c)
                arr.swapCells(c, i, c, j);
            keys.swapItemsAt(i - l0, j - l0);
            ++i;
            --j;
        }
    }
    if (l < j) quickSort(arr, keys, l0, ub1, l, j);
    if (i < h) quickSort(arr, keys, l0, ub1, i, h);
}

// Calls `each` for every run of rows l to h whose keys are equal.
template <class Key, class Each>
void forEachRun(int l, int h, Key key, Each each) {
    int start = l;
    for (int r = l + 1; r <= h + 1; ++r)
        if (r > h || key(r) != key(start)) {
            each(start, r - 1);
            start = r;
        }
}

} // namespace

bool clsDesiDocDB::NaimHasStd(const QString& name, const QStringList& arrStd) {
    for (const QString& standard : arrStd)
        if (name.contains(standard)) return true;
    return false;
}

void clsDesiDocDB::SortStan(TextArray2D& arrStan, const QStringList& arrStd) {
    const int last = arrStan.UBound(2);
    if (last <= arrStan.LBound(2)) return;
    QStringList products;
    for (int r = arrStan.LBound(2); r <= last; ++r) {
        QString plural, sect;
        products << NameFromNaim(arrStan(2, r), plural, sect);
    }
    const int l0 = arrStan.LBound(2);
    forEachRun(
        l0, last, [&](int r) { return products[r - l0]; },
        [&](int start, int end) { SortByStd(arrStan, arrStd, arrStan.UBound(1), start, end); });
}

void clsDesiDocDB::QuickSortStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h) {
    if (!func_) func_ = std::make_unique<clsFunc>();
    QStringList keys;
    for (int r = l; r <= h; ++r) {
        QString withNumb, before, numb, withoutYear, fromNaim;
        keys << func_->StanForSort(arrStan(2, r), arrStd, withNumb, before, numb, withoutYear, fromNaim);
    }
    quickSort(arrStan, keys, l, ub1, l, h);
}

void clsDesiDocDB::SortByStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h) {
    QuickSortStd(arrStan, arrStd, ub1, l, h);
    if (!func_) func_ = std::make_unique<clsFunc>();
    QStringList keys;
    for (int r = l; r <= h; ++r) {
        QString withNumb, before, numb, withoutYear, fromNaim;
        keys << func_->StanForSort(arrStan(2, r), arrStd, withNumb, before, numb, withoutYear, fromNaim);
    }
    forEachRun(
        l, h, [&](int r) { return keys[r - l]; },
        [&](int start, int end) { SortStanWithoutStd(arrStan, arrStd, ub1, start, end); });
}

void clsDesiDocDB::SortStanWithoutStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h) {
    if (l >= h) return;
    if (!func_) func_ = std::make_unique<clsFunc>();
    QStringList keys;
    for (int r = l; r <= h; ++r)
        keys << func_->NaimWithoutStdForSort(arrStan(2, r), arrStd);
    quickSort(arrStan, keys, l, ub1, l, h);
}
