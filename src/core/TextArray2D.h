#pragma once
// A two-dimensional array of texts with its own lower and upper bound per dimension, as the
// program's working tables are kept: a column-major table is indexed (column, row), a row-major
// one (row, column), the layout of a worksheet range's values. An index outside the bounds raises
// error 9, as VB does.
#include "platform/error/VbError.h"

#include <QList>
#include <QString>
#include <utility>

class TextArray2D {
public:
    // An array without elements: both upper bounds lie below their lower bounds.
    TextArray2D() = default;
    // Every entry empty. The entries are made at the first one written: a table sized ahead for
    // rows it may never get (a dictionary's cache) costs no memory until then.
    TextArray2D(int lBound1, int uBound1, int lBound2, int uBound2)
        : lb1_(lBound1), ub1_(uBound1), lb2_(lBound2), ub2_(uBound2) {}

    // dimension is 1 or 2.
    int LBound(int dimension) const { return dimension == 1 ? lb1_ : lb2_; }
    int UBound(int dimension) const { return dimension == 1 ? ub1_ : ub2_; }

    QString& operator()(int i1, int i2) {
        const qsizetype at = offset(i1, i2);
        return cells()[at];
    }
    const QString& operator()(int i1, int i2) const {
        const qsizetype at = offset(i1, i2);
        return cells_.isEmpty() ? kEmpty : cells_[at];
    }

    // Swaps two entries; both indexes are checked before anything moves.
    void swapCells(int i1a, int i2a, int i1b, int i2b) {
        const qsizetype a = offset(i1a, i2a);
        const qsizetype b = offset(i1b, i2b);
        std::swap(cells()[a], cells()[b]);
    }

private:
    inline static const QString kEmpty;

    int count1() const { return ub1_ - lb1_ + 1; }
    int count2() const { return ub2_ - lb2_ + 1; }
    qsizetype offset(int i1, int i2) const {
        if (i1 < lb1_ || i1 > ub1_ || i2 < lb2_ || i2 > ub2_)
            throw vb::Error(vb::errSubscript, QStringLiteral("Индекс вне границ массива"));
        return qsizetype(i1 - lb1_) * count2() + (i2 - lb2_);
    }
    // The entries, made empty when none is yet; only an array with entries gets here.
    QList<QString>& cells() {
        if (cells_.isEmpty()) cells_.resize(qsizetype(count1()) * count2());
        return cells_;
    }

    int lb1_ = 0;
    int ub1_ = -1;
    int lb2_ = 0;
    int ub2_ = -1;
    QList<QString> cells_;
};
