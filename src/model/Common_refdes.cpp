#include "model/Common_refdes.h"

#include "core/QuickSort.h"
#include "core/Start.h"
#include "model/clsRefDes.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace Common {

namespace {

// The parts of a designator that order it. A key whose numbers could not be read compares equal
// to every other key.
struct RefDesKey {
    bool valid = true;
    int left = 0;
    QString chr;
    int right = 0;

    bool operator<(const RefDesKey& other) const {
        if (!valid || !other.valid) return false;
        if (left != other.left) return left < other.left;
        // One comparison of the letters, where the tuple order makes two when they are equal.
        const int nChr = chr.compare(other.chr);
        return nChr != 0 ? nChr < 0 : right < other.right;
    }
};

int number(const QString& text) {
    return text.isEmpty() ? 0 : vb::CLng(text);
}

// A plain run of at most nine digits as a number; -1 for a longer one, left to the general reading.
int shortNumber(QStringView digits) {
    if (digits.size() > 9) return -1;
    int n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

RefDesKey keyOf(const QString& sRefDes) {
    // Most designators of a design are plain: their key needs no intermediate texts.
    QStringView left, chr, right;
    if (clsRefDes::SplitPlain(sRefDes, left, chr, right)) {
        const int nLeft = shortNumber(left);
        const int nRight = shortNumber(right);
        if (nLeft >= 0 && nRight >= 0) return RefDesKey{true, nLeft, chr.toString(), nRight};
    }
    QString s = vb::Replace(sRefDes, QStringLiteral("*"), QString());
    const int comma = vb::InStr(s, QStringLiteral(","));
    if (comma > 0) s = vb::Trim(vb::Left(s, comma - 1));
    const clsRefDes& rd = Start::oRefDes;
    RefDesKey key;
    key.chr = rd.Char(s);
    try {
        key.left = number(rd.NumLeft(s));
        key.right = number(rd.NumRight(s));
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("CompareRefDes: ") + e.description());
        key.valid = false;
    }
    return key;
}

} // namespace

int CompareRefDes(const QString& sRefDes1, const QString& sRefDes2) {
    const RefDesKey a = keyOf(sRefDes1);
    const RefDesKey b = keyOf(sRefDes2);
    return a < b ? -1 : (b < a ? 1 : 0);
}

void SortRefDesArray(QStringList& arrRefDes, int iFirst, int iLast) {
    if (iFirst >= iLast) return;
    if (iFirst < 0 || iLast >= arrRefDes.size())
        throw vb::Error(vb::errSubscript, QStringLiteral("Индекс вне границ массива"));
    QuickSort::sort(
        iFirst, iLast, [&](int k) { return keyOf(arrRefDes.at(k)); },
        [&](int a, int b) { arrRefDes.swapItemsAt(a, b); });
}

QList<int> RefDesOrder(const QStringList& arrRefDes) {
    QList<int> order(arrRefDes.size());
    for (int k = 0; k < order.size(); ++k)
        order[k] = k;
    QuickSort::sort(
        0, int(order.size()) - 1, [&](int k) { return keyOf(arrRefDes.at(k)); },
        [&](int a, int b) { order.swapItemsAt(a, b); });
    return order;
}

void SortTwoDimArrRefDes(TextArray2D& arr, int iField, int iFirst, int iLast) {
    try {
        QuickSort::sort(
            iFirst, iLast, [&](int k) { return keyOf(arr(iField, k)); },
            [&](int a, int b) {
                for (int f = arr.LBound(1); f <= arr.UBound(1); ++f)
                    arr.swapCells(f, a, f, b);
            });
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("SortTwoDimArrRefDes: ") + e.description());
    }
}

QString ZeroPad4(int n) {
    if (n < 0 || n > 9999) throw vb::Error(vb::errOverflow, QStringLiteral("Номер раздела больше четырёх цифр"));
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

QString PurchaseGroupKey(const QString& sGroup, const QStringList& sections) {
    const QString other = QStringLiteral("Прочие изделия");
    QString name = sGroup.isEmpty() ? other : sGroup;
    qsizetype pos = sections.indexOf(name);
    if (pos < 0) {
        // An unknown group joins the listed "Прочие изделия" section rather than a second one.
        name = other;
        pos = sections.indexOf(name);
        if (pos < 0) pos = sections.size();
    }
    return ZeroPad4(int(pos)) + QStringLiteral("__") + name;
}

} // namespace Common
