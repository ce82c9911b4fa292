#include "model/Common_refdes.h"

#include "core/QuickSort.h"
#include "core/Start.h"
#include "model/clsRefDes.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

namespace Common {

namespace {

// The parts of a designator that order it, the letters a view into the designator or into `owned`.
// A designator whose numbers could not be read compares equal to every other.
struct RefDesParts {
    bool valid = true;
    int left = 0;
    QStringView chr;
    int right = 0;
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

RefDesParts partsOf(const QString& sRefDes, QString& owned) {
    // Most designators of a design are plain: their parts need no intermediate texts.
    QStringView left, chr, right;
    if (clsRefDes::SplitPlain(sRefDes, left, chr, right)) {
        const int nLeft = shortNumber(left);
        const int nRight = shortNumber(right);
        if (nLeft >= 0 && nRight >= 0) return RefDesParts{true, nLeft, chr, nRight};
    }
    QString s = vb::Replace(sRefDes, QStringLiteral("*"), QString());
    const int comma = vb::InStr(s, QStringLiteral(","));
    if (comma > 0) s = vb::Trim(vb::Left(s, comma - 1));
    const clsRefDes& rd = Start::oRefDes;
    RefDesParts parts;
    owned = rd.Char(s);
    parts.chr = owned;
    try {
        parts.left = number(rd.NumLeft(s));
        parts.right = number(rd.NumRight(s));
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("CompareRefDes: ") + e.description());
        parts.valid = false;
    }
    return parts;
}

// A designator's place among those sorted with it: its letters stand as their rank among the
// letters of them all, so that a comparison reads numbers only.
struct OrderKey {
    bool valid = true;
    int left = 0;
    int chr = 0;
    int right = 0;

    bool operator<(const OrderKey& other) const {
        if (!valid || !other.valid) return false;
        if (left != other.left) return left < other.left;
        if (chr != other.chr) return chr < other.chr;
        return right < other.right;
    }
};

// The keys of positions first..last, each designator read once through textAt(position). The
// letters are ranked once for each distinct run of them: a design holds few.
template <class TextAt>
std::vector<OrderKey> orderKeys(int first, int last, TextAt textAt) {
    std::vector<OrderKey> keys;
    if (last < first) return keys;
    keys.reserve(std::size_t(last - first + 1));
    std::vector<QString> owned;
    QHash<QStringView, int> ids;
    std::vector<QStringView> letters;
    for (int k = first; k <= last; ++k) {
        QString text;
        const RefDesParts parts = partsOf(textAt(k), text);
        // The letters read into a text of their own stay with it while the table is in use.
        QStringView chr = parts.chr;
        if (!text.isNull()) chr = owned.emplace_back(std::move(text));
        int id = ids.value(chr, -1);
        if (id < 0) {
            id = int(letters.size());
            ids.insert(chr, id);
            letters.push_back(chr);
        }
        keys.push_back(OrderKey{parts.valid, parts.left, id, parts.right});
    }
    std::vector<int> byLetters(letters.size());
    std::iota(byLetters.begin(), byLetters.end(), 0);
    std::sort(byLetters.begin(), byLetters.end(),
              [&](int a, int b) { return letters[std::size_t(a)].compare(letters[std::size_t(b)]) < 0; });
    std::vector<int> rank(letters.size());
    for (std::size_t r = 0; r < byLetters.size(); ++r)
        rank[std::size_t(byLetters[r])] = int(r);
    for (OrderKey& key : keys)
        key.chr = rank[std::size_t(key.chr)];
    return keys;
}

// Sorts positions first..last by their designators through swapAt.
template <class TextAt, class SwapAt>
void sortByRefDes(int first, int last, TextAt textAt, SwapAt swapAt) {
    const std::vector<OrderKey> keys = orderKeys(first, last, textAt);
    QuickSort::sort(
        first, last, [&](int k) { return keys[std::size_t(k - first)]; }, swapAt);
}

} // namespace

int CompareRefDes(const QString& sRefDes1, const QString& sRefDes2) {
    QString owned1, owned2;
    const RefDesParts a = partsOf(sRefDes1, owned1);
    const RefDesParts b = partsOf(sRefDes2, owned2);
    if (!a.valid || !b.valid) return 0;
    if (a.left != b.left) return a.left < b.left ? -1 : 1;
    const int nChr = a.chr.compare(b.chr);
    if (nChr != 0) return nChr < 0 ? -1 : 1;
    return a.right < b.right ? -1 : (b.right < a.right ? 1 : 0);
}

void SortRefDesArray(QStringList& arrRefDes, int iFirst, int iLast) {
    if (iFirst >= iLast) return;
    if (iFirst < 0 || iLast >= arrRefDes.size())
        throw vb::Error(vb::errSubscript, QStringLiteral("Индекс вне границ массива"));
    sortByRefDes(
        iFirst, iLast, [&](int k) -> const QString& { return arrRefDes.at(k); },
        [&](int a, int b) { arrRefDes.swapItemsAt(a, b); });
}

QList<int> RefDesOrder(const QStringList& arrRefDes) {
    QList<int> order(arrRefDes.size());
    int* const at = order.data();
    std::iota(at, at + order.size(), 0);
    sortByRefDes(
        0, int(order.size()) - 1, [&](int k) -> const QString& { return arrRefDes.at(k); },
        [&](int a, int b) { std::swap(at[a], at[b]); });
    return order;
}

void SortTwoDimArrRefDes(TextArray2D& arr, int iField, int iFirst, int iLast) {
    try {
        sortByRefDes(
            iFirst, iLast, [&](int k) -> const QString& { return arr(iField, k); },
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
