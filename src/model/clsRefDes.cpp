#include "model/clsRefDes.h"

#include "core/QuickSort.h"
#include "core/Start.h"
#include "core/clsFunc.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isCapital(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool isLatin(QChar c) {
    return isCapital(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

qsizetype firstLatin(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i)
        if (isLatin(s.at(i))) return i;
    return -1;
}

qsizetype lastLatin(QStringView s) {
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (isLatin(s.at(i))) return i;
    return -1;
}

// Length of the run of characters of `s` from `from` on that satisfy `test`.
template <class Test>
qsizetype runFrom(QStringView s, qsizetype from, Test test) {
    qsizetype i = from;
    while (i < s.size() && test(s.at(i)))
        ++i;
    return i - from;
}

// The designator without the trailing "*" of a value chosen at adjustment, as a view: every
// loaded designator is asked whether it is one and for its letters.
QStringView withoutAsterisks(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char('*'))
        --n;
    return s.left(n);
}

QString pad5(const QString& number) {
    return number.rightJustified(5, QLatin1Char('0'));
}

// A plain part's key: its letters, then both numbers padded with zeros to five digits. Every loaded
// designator takes one, so it is written in place, its length known first.
qsizetype plainPartLength(QStringView left, QStringView chr, QStringView right) {
    return chr.size() + std::max<qsizetype>(left.size(), 5) + std::max<qsizetype>(right.size(), 5);
}

QChar* writePad5(QChar* out, QStringView number) {
    out = std::fill_n(out, std::max<qsizetype>(5 - number.size(), 0), QLatin1Char('0'));
    return std::copy(number.begin(), number.end(), out);
}

QChar* writePlainPart(QChar* out, QStringView left, QStringView chr, QStringView right) {
    out = std::copy(chr.begin(), chr.end(), out);
    return writePad5(writePad5(out, left), right);
}

// NumRight on a view: the digits after the last Latin letter (then `letters` is the text up to that
// letter), or the whole text of one to three digits.
QStringView numRight(QStringView s, QStringView& letters) {
    const QStringView t = withoutAsterisks(s);
    if (!t.isEmpty() && t.size() <= 3 && runFrom(t, 0, isDigit) == t.size()) return t;
    const qsizetype q = lastLatin(t);
    if (q < 0 || !isDigit(t.back())) return {};
    letters = t.left(q + 1);
    return t.mid(q + 1, runFrom(t, q + 1, isDigit));
}

// The decimal digits of a number not below zero, with no text made for them: written from the
// last one back, then appended in one piece.
void appendNumber(QString& text, int number) {
    constexpr qsizetype kMostDigits = 10;
    char16_t digits[kMostDigits];
    qsizetype first = kMostDigits;
    do {
        digits[--first] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    text.append(QStringView(digits + first, kMostDigits - first));
}

// The number a run of digits writes; none for an empty run or one beyond a whole number.
std::optional<int> wholeNumber(QStringView digits) {
    if (digits.isEmpty()) return std::nullopt;
    qint64 number = 0;
    for (const QChar c : digits) {
        number = number * 10 + (c.unicode() - u'0');
        if (number > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return int(number);
}

// The range marks read in a list, in the order they are looked for.
const QString kRangeMarks[] = {QStringLiteral("..."), QStringLiteral("-"), QStringLiteral("–"), QStringLiteral("—")};

// Designators by the standard carry at most four digits, so no sound range names more than ten
// thousand of them; a longer one is a typing error that would otherwise expand for ever. A list
// is capped as a whole as well: many long ranges in a short text must not flood the program.
constexpr qint64 kMaxRangeLength = 10000;
constexpr qint64 kMaxExpanded = 10 * kMaxRangeLength;

} // namespace

QString clsRefDes::WithoutAsterics(const QString& sRefDes, QString& sAsterics) const {
    const qsizetype n = withoutAsterisks(sRefDes).size();
    sAsterics = sRefDes.mid(n);
    return sRefDes.left(n);
}

QString clsRefDes::WithoutAsterics(const QString& sRefDes) const {
    QString asterics;
    return WithoutAsterics(sRefDes, asterics);
}

QString clsRefDes::RefDesAsterics(const QString& sRefDes) const {
    QString asterics;
    WithoutAsterics(sRefDes, asterics);
    return asterics;
}

bool clsRefDes::IsRefDes(QStringView sRefDes) const {
    const QStringView t = withoutAsterisks(sRefDes);
    const qsizetype lead = runFrom(t, 0, isDigit);
    const qsizetype letters = runFrom(t, lead, isCapital);
    const qsizetype trail = runFrom(t, lead + letters, isDigit);
    return lead <= 4 && letters >= 1 && letters <= 2 && trail >= 1 && trail <= 4 && lead + letters + trail == t.size();
}

QStringView clsRefDes::Letters(QStringView sRefDes) {
    const QStringView t = withoutAsterisks(sRefDes);
    const qsizetype f = firstLatin(t);
    if (f >= 0 && runFrom(t, f, [](QChar c) { return !isDigit(c); }) < t.size() - f)
        return t.mid(f, runFrom(t, f, isLatin));
    return {};
}

QString clsRefDes::Char(const QString& sRefDes) const {
    if (sRefDes.isEmpty()) return {};
    if (const QStringView letters = Letters(sRefDes); !letters.isEmpty()) return letters.toString();
    return vb::IsNumeric(sRefDes) ? QStringLiteral("No") : sRefDes;
}

void clsRefDes::RefDesTypeNumber(const QString& sRefDes, QString& sRefDesType, QString& sRefDesNumber) const {
    sRefDesType = sRefDes;
    sRefDesNumber = QStringLiteral("0");
    const QString t = WithoutAsterics(sRefDes);
    qsizetype k = t.size();
    while (k > 0 && isDigit(t.at(k - 1)))
        --k;
    if (k == t.size()) return;
    sRefDesNumber = t.mid(k);
    sRefDesType = t.left(k);
}

QString clsRefDes::NumLeft(const QString& sRefDes) const {
    const QString t = WithoutAsterics(sRefDes);
    const qsizetype f = firstLatin(t);
    if (t.isEmpty() || !isDigit(t.at(0)) || f < 0) return {};
    qsizetype k = f;
    while (k > 0 && isDigit(t.at(k - 1)))
        --k;
    return t.mid(k, f - k);
}

QString clsRefDes::NumRight(const QString& sRefDes, QString& sRefDesLeft) const {
    QStringView left;
    const QStringView number = numRight(sRefDes, left);
    if (!left.isEmpty()) sRefDesLeft = left.toString();
    return number.toString();
}

QString clsRefDes::NumRight(const QString& sRefDes) const {
    QString left;
    return NumRight(sRefDes, left);
}

bool clsRefDes::SplitPlain(QStringView sRefDes, QStringView& sLeft, QStringView& sChar, QStringView& sRight) {
    const qsizetype n = sRefDes.size();
    qsizetype i = 0;
    while (i < n && isDigit(sRefDes[i]))
        ++i;
    qsizetype j = i;
    while (j < n && isLatin(sRefDes[j]))
        ++j;
    qsizetype k = j;
    while (k < n && isDigit(sRefDes[k]))
        ++k;
    if (j == i || k == j || k != n) return false;
    sLeft = sRefDes.left(i);
    sChar = sRefDes.mid(i, j - i);
    sRight = sRefDes.mid(j);
    return true;
}

void clsRefDes::AppendPartForSort(QString& key, const QString& sPart) const {
    // A load takes the key of every designator; most are plain and need no part texts.
    QStringView left, chr, right;
    if (SplitPlain(withoutAsterisks(sPart), left, chr, right)) {
        const qsizetype at = key.size();
        key.resize(at + plainPartLength(left, chr, right));
        writePlainPart(key.data() + at, left, chr, right);
        return;
    }
    key += Char(sPart) + pad5(NumLeft(sPart)) + pad5(NumRight(sPart));
}

QString clsRefDes::RefDesForSort(const QString& sRefDes) const {
    QString key;
    AppendRefDesForSort(key, sRefDes);
    return key;
}

void clsRefDes::AppendRefDesForSort(QString& key, const QString& sRefDes) const {
    if (sRefDes.isEmpty()) return;
    // Most designators are one plain part: the key is grown to its length once and written in place.
    QStringView left, chr, right;
    if (SplitPlain(withoutAsterisks(sRefDes), left, chr, right)) {
        const qsizetype start = key.size();
        const qsizetype length = start + 5 + plainPartLength(left, chr, right);
        if (start == 0)
            key = QString(length, Qt::Uninitialized);
        else
            key.resize(length);
        writePlainPart(std::fill_n(key.data() + start, 5, QLatin1Char('0')), left, chr, right);
        return;
    }
    if (!sRefDes.contains(QLatin1Char('-'))) {
        key += QLatin1String("00000");
        AppendPartForSort(key, sRefDes);
        return;
    }
    const QStringList parts = sRefDes.split(QLatin1Char('-'));
    if (parts.size() == 1) key += QLatin1String("00000");
    key.reserve(key.size() + 16 * parts.size());
    for (const QString& part : parts)
        AppendPartForSort(key, part);
}

void clsRefDes::SortByRefDes(QStringList& arrRefDes, int l, int h) const {
    if (l >= h) return;
    if (l < 0 || h >= arrRefDes.size()) throw vb::Error(vb::errSubscript, QStringLiteral("Индекс вне границ массива"));
    const clsFunc::KeyBoxOnce oneBox(Start::oFunc);
    QuickSort::sort(
        l, h, [&](int k) { return Start::oFunc.StringForNumericSort(arrRefDes.at(k)); },
        [&](int a, int b) { arrRefDes.swapItemsAt(a, b); });
}

template <class Add>
void clsRefDes::expandItems(const QString& sStringRefDes, Add add) const {
    // A line break inside a list separates items like ","; blanks inside an item go. The items and
    // the letters a range hands on to the next are views of this one text.
    QString list = sStringRefDes;
    if (list.contains(vb::vbCrLf)) list.replace(vb::vbCrLf, QStringLiteral(","));
    if (list.contains(QLatin1Char(' '))) list.remove(QLatin1Char(' '));
    QStringList badRuns;
    QStringView prefix;
    qint64 expanded = 0;
    for (qsizetype from = 0; from <= list.size();) {
        qsizetype comma = list.indexOf(QLatin1Char(','), from);
        if (comma < 0) comma = list.size();
        const QStringView item = QStringView(list).sliced(from, comma - from);
        from = comma + 1;
        qsizetype p = -1;
        QStringView mark;
        for (const QString& m : kRangeMarks) {
            p = item.indexOf(m);
            if (p >= 0) {
                mark = m;
                break;
            }
        }
        if (p < 0) {
            add(item, -1);
            continue;
        }
        QStringView firstLetters;
        QStringView lastLetters;
        const QStringView firstNumber = numRight(item.left(p), firstLetters);
        const QStringView lastNumber = numRight(item.sliced(p + mark.size()), lastLetters);
        // Two different letter codes make no run but one compound designator (A1-R5, 2-R5).
        if (!firstNumber.isEmpty() && !lastLetters.isEmpty() && lastLetters != firstLetters) {
            add(item, -1);
            continue;
        }
        // A number missing or too long for a whole number makes no run; the item is reported with
        // the bad runs.
        const std::optional<int> first = wholeNumber(firstNumber);
        const std::optional<int> last = wholeNumber(lastNumber);
        if (!first || !last) {
            badRuns.append(item.toString());
            continue;
        }
        const int start = std::min(*first, *last);
        const int end = *last;
        const qint64 length = qint64(end) - start + 1;
        if (length > kMaxRangeLength || expanded + length > kMaxExpanded) {
            badRuns.append(item.toString());
            continue;
        }
        expanded += length;
        if (!firstLetters.isEmpty()) prefix = firstLetters;
        // Counted wide: a range may end at the largest whole number.
        for (qint64 n = start; n <= end; ++n)
            add(prefix, int(n));
    }
    if (!badRuns.isEmpty())
        Start::ShowError(QStringLiteral("clsRefDes.GroupToSingle:") +
                         QStringLiteral("Неверный диапазон позиционных обозначений: ") +
                         badRuns.join(QStringLiteral(", ")));
}

QString clsRefDes::GroupToSingle(const QString& sStringRefDes) const {
    if (sStringRefDes.isEmpty()) return {};
    // Without a range mark, a blank or a line break every item is a single designator already:
    // looked for in one pass, as every row of a list is asked.
    const QStringView typed(sStringRefDes);
    bool bSingles = true;
    for (qsizetype at = 0; bSingles && at < typed.size(); ++at)
        bSingles = typed[at] != QLatin1Char(' ') && typed[at] != QLatin1Char('\r') &&
                   std::none_of(std::cbegin(kRangeMarks), std::cend(kRangeMarks), [&](const QString& mark) {
                       return typed[at] == mark.front() && typed.sliced(at).startsWith(mark);
                   });
    if (bSingles) return sStringRefDes;
    // Most ranges are short: the singles take about the room of the text.
    QString singles;
    singles.reserve(typed.size());
    bool bFirst = true;
    expandItems(sStringRefDes, [&](QStringView text, int number) {
        if (!bFirst) singles += QLatin1Char(',');
        bFirst = false;
        singles += text;
        if (number >= 0) appendNumber(singles, number);
    });
    return singles;
}

QString clsRefDes::SingleToGroup(const QString& sStringRefDes, const QString& sRefDesDelim,
                                 const QString& sQualSymbComp) const {
    if (sStringRefDes.isEmpty() || !sStringRefDes.contains(QLatin1Char(','))) return sStringRefDes;
    try {
        // The expanded items hold no blanks.
        QStringList items;
        expandItems(sStringRefDes, [&](QStringView text, int number) {
            items.append(number < 0 ? text.toString() : text.toString() + QString::number(number));
        });
        if (items.size() <= 1 && items.value(0).isEmpty()) return sStringRefDes;
        const int n = int(items.size());
        SortByRefDes(items, 0, n - 1);

        // Type and number of every item, taken once; the walk below looks at each item twice.
        QStringList types(n);
        QStringList numbers(n);
        for (int k = 0; k < n; ++k)
            RefDesTypeNumber(items.at(k), types[k], numbers[k]);

        const QChar star = QLatin1Char('*');
        QString collected;
        QString prevType;
        int i = 0;
        while (i < n) {
            const QString& type = types.at(i);
            int j = i;
            const bool alone =
                vb::InStr(items.at(i), sQualSymbComp) > 0 || (items.at(i).endsWith(star) && type == prevType);
            if (!alone) {
                qint64 current = vb::CLng(numbers.at(i));
                while (j < n - 1) {
                    if (items.at(j + 1).endsWith(star) || types.at(j + 1) != type) break;
                    const qint64 next = vb::CLng(numbers.at(j + 1));
                    // A designator listed twice starts anew, so the list keeps its count of items.
                    if (next - current != 1) break;
                    j = j + 1;
                    current = next;
                }
            }
            const QString sep = QStringLiteral(", ");
            if (j >= i + 2)
                collected += items.at(i) + sRefDesDelim + items.at(j) + sep;
            else if (j == i + 1)
                collected += items.at(i) + sep + items.at(j) + sep;
            else
                collected += items.at(i) + sep;
            prevType = type;
            i = j + 1;
        }
        collected = vb::Trim(collected);
        if (collected.endsWith(QLatin1Char(','))) collected.chop(1);
        return collected;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("clsRefDes.SingleToGroup:") + e.description());
        return sStringRefDes;
    }
}

bool clsRefDes::StartsWithRefDes(const QString& strRefDes) const {
    if (strRefDes.isEmpty()) return false;
    // The first separator or range mark ends the first designator: found in one pass, asked of
    // every row of a list.
    qsizetype end = 0;
    while (end < strRefDes.size()) {
        const QChar c = strRefDes.at(end);
        if (c == QLatin1Char(',') || c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014) ||
            (c == QLatin1Char('.') && QStringView(strRefDes).sliced(end).startsWith(u"...")))
            break;
        ++end;
    }
    return IsRefDes(QStringView(strRefDes).left(end));
}

QStringList clsRefDes::RefDesByRows(const QString& sStrRefDes, bool bSpaceAfterComma, const QString&) const {
    QStringList rows{QString()};
    if (sStrRefDes.isEmpty()) return rows;
    // Each piece keeps the blank that followed its comma.
    const QStringList pieces =
        SingleToGroup(sStrRefDes, QStringLiteral("-"), QStringLiteral("•")).split(QLatin1Char(','));
    const QString separator = bSpaceAfterComma ? QStringLiteral(" ") : QString();
    const QString ellipsis = QStringLiteral("...");
    bool open = false;   // the current row holds one item and may take a second
    bool newRow = false; // the next piece starts a new row
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const QString& piece = pieces.at(k);
        if (piece.isEmpty()) continue;
        const QString comma = k == pieces.size() - 1 ? QString() : QStringLiteral(",");
        if (newRow) {
            rows.append(QString());
            newRow = false;
        }
        if (!open) {
            rows.last() = piece + comma;
            open = !piece.contains(ellipsis);
            newRow = !open && !comma.isEmpty();
            continue;
        }
        if (piece.contains(ellipsis))
            rows.append(piece + comma);
        else
            rows.last() += separator + piece + comma;
        open = false;
        newRow = !comma.isEmpty();
    }
    if (rows.size() > 1 && rows.last().isEmpty()) rows.removeLast();
    return rows;
}
