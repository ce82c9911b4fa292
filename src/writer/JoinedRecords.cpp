#include "writer/JoinedRecords.h"

#include "platform/excel/Collation.h"
#include "platform/vb/VbNumber.h"
#include "writer/JoinedDesignators.h"
#include "writer/RecordLines.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <numeric>

namespace WorkWithEX {

namespace {

// A cell's text as the sheet holds it, folded so that texts a sort holds equal or the passes read
// as one text fold alike: letter case aside, "ё" read as "е", any character beyond the basic plane
// read as one and the same.
QString folded(const QString& text) {
    QString f = recordlines::printableText(text);
    for (QChar& c : f) {
        if (c.unicode() < 128) {
            if (c >= u'A' && c <= u'Z') c = QChar(char16_t(c.unicode() + 32));
            continue;
        }
        c = c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c.toLower().toCaseFolded();
        if (c == u'ё') c = u'е';
    }
    return f;
}

// Each row's text of one column numbered by its distinct texts. False when two texts differ that
// fold alike: the sheet would hold them equal where the numbers do not.
bool Numbered(const std::vector<RecordRow>& rows, int col, std::vector<int>& ids) {
    ids.resize(rows.size());
    QHash<QString, int> idOf, byFold;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString& text = rows[i].cells[size_t(col)];
        // A column mostly repeats the row above.
        if (i > 0 && text == rows[i - 1].cells[size_t(col)]) {
            ids[i] = ids[i - 1];
            continue;
        }
        auto found = idOf.constFind(text);
        if (found == idOf.cend()) {
            const int id = int(idOf.size());
            const QString fold = folded(text);
            if (byFold.contains(fold)) return false;
            byFold.insert(fold, id);
            found = idOf.insert(text, id);
        }
        ids[i] = *found;
    }
    return true;
}

// The rows' indices in the order of their numbers in the columns given, stably: rows of equal
// numbers stand together in the order they were made. Counted out a column at a time from the last.
std::vector<int> OrderBy(const std::vector<std::vector<int>>& ids, const std::vector<int>& cols) {
    std::vector<int> order(ids[size_t(cols.back())].size()), next(order.size());
    std::iota(order.begin(), order.end(), 0);
    for (auto c = cols.rbegin(); c != cols.rend(); ++c) {
        const std::vector<int>& key = ids[size_t(*c)];
        std::vector<int> start(size_t(*std::max_element(key.begin(), key.end())) + 2);
        for (const int i : order)
            ++start[size_t(key[size_t(i)]) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const int i : order)
            next[size_t(start[size_t(key[size_t(i)])]++)] = i;
        order.swap(next);
    }
    return order;
}

bool SameIds(const std::vector<std::vector<int>>& ids, const std::vector<int>& cols, int a, int b) {
    return std::all_of(cols.begin(), cols.end(),
                       [&](int c) { return ids[size_t(c)][size_t(a)] == ids[size_t(c)][size_t(b)]; });
}

// Whether the record may be joined at all: a component's named record with designators, and a
// quantity, if any, the summing adds as a positive number.
bool Joinable(const ColumnNumbers& cols, const RecordRow& row, int qtyCol) {
    if (row.cells[size_t(cols.name)].isEmpty() || row.cells[size_t(cols.refDes)].isEmpty()) return false;
    const QString& qty = row.cells[size_t(qtyCol)];
    if (qty.isEmpty()) return true;
    try {
        return vb::CDbl(qty) > 0;
    } catch (const std::exception&) {
        // Left to the sheet, which meets the text in its turn.
        return false;
    }
}

// Whether two records hold the same texts in the columns given.
bool SameTexts(const std::vector<int>& cols, const RecordRow& a, const RecordRow& b) {
    return std::all_of(cols.begin(), cols.end(), [&](int c) { return a.cells[size_t(c)] == b.cells[size_t(c)]; });
}

// The run's records, in the order the sort by designators leaves them, joined into the first as
// the summing joins them; nothing when a designator repeats and the summing would part the run.
std::optional<RecordRow> Joined(const ColumnNumbers& cols, const std::vector<RecordRow>& rows, std::vector<int> run,
                                int qtyCol) {
    const auto text = [&](int i, int col) -> const QString& { return rows[size_t(i)].cells[size_t(col)]; };
    std::stable_sort(run.begin(), run.end(), [&](int a, int b) {
        return xl::compareSortTexts(recordlines::printableText(text(a, cols.sortKey)),
                                    recordlines::printableText(text(b, cols.sortKey))) < 0;
    });
    JoinedDesignators held(recordlines::printableText(text(run[0], cols.refDes)));
    QString list = text(run[0], cols.refDes);
    double sum = 0;
    bool counted = false;
    for (size_t k = 0; k < run.size(); ++k) {
        if (k > 0) {
            const QString shown = recordlines::printableText(text(run[k], cols.refDes));
            if (held.repeats(shown)) return std::nullopt;
            held.add(shown);
            list += u',';
            list += text(run[k], cols.refDes);
        }
        if (const QString& qty = text(run[k], qtyCol); !qty.isEmpty()) {
            sum += vb::CDbl(qty);
            counted = true;
        }
    }
    RecordRow row = rows[size_t(run[0])];
    row.cells[size_t(cols.refDes)] = list;
    if (counted) row.summed = sum;
    return row;
}

} // namespace

void JoinEqualRecords(const ColumnNumbers& cols, const PassColumns& passes, std::vector<RecordRow>& rows) {
    if (rows.size() < 2) return;
    const int qtyCol = cols.adjQty > 0 ? cols.adjQty : cols.qty;
    std::vector<std::vector<int>> ids(size_t(cols.last) + 1);
    std::vector<int> read = passes.sorted;
    read.push_back(cols.name);
    for (const int c : read)
        if (ids[size_t(c)].empty() && !Numbered(rows, c, ids[size_t(c)])) return;
    // The texts a run's records must share besides those numbered: all but the designators, their
    // sort key and the quantity.
    std::vector<int> rest;
    for (int c = 1; c <= cols.last; ++c)
        if (ids[size_t(c)].empty() && c != cols.refDes && c != cols.sortKey && c != qtyCol) rest.push_back(c);

    // Records every sort holds equal keep the order they were made in and stand together at the
    // end: a record between two of them would be held equal too.
    const std::vector<int> bySort = OrderBy(ids, passes.sorted);
    std::vector<int> setOf(rows.size());
    for (size_t k = 0; k < bySort.size(); ++k)
        setOf[size_t(bySort[k])] =
            k > 0 && SameIds(ids, passes.sorted, bySort[k - 1], bySort[k]) ? setOf[size_t(bySort[k - 1])] : int(k);
    // Records of one name that no blank row parts are joined by the summing wherever they meet:
    // a name shared by two such sets is left to it.
    std::vector<int> nameCols = passes.parted;
    nameCols.push_back(cols.name);
    const std::vector<int> byName = OrderBy(ids, nameCols);
    std::vector<char> shared(rows.size());
    for (size_t k = 1; k < byName.size(); ++k) {
        const int a = byName[k - 1], b = byName[k];
        if (setOf[size_t(a)] != setOf[size_t(b)] && SameIds(ids, nameCols, a, b))
            shared[size_t(setOf[size_t(a)])] = shared[size_t(setOf[size_t(b)])] = true;
    }

    // Within a set, each run of one name is one run of the summing, sorted by designators.
    std::vector<char> dropped(rows.size());
    const std::vector<int>& names = ids[size_t(cols.name)];
    for (size_t k = 0; k < bySort.size();) {
        size_t end = k + 1;
        while (end < bySort.size() && setOf[size_t(bySort[end])] == setOf[size_t(bySort[k])] &&
               names[size_t(bySort[end])] == names[size_t(bySort[k])])
            ++end;
        const std::vector<int> run(bySort.begin() + std::ptrdiff_t(k), bySort.begin() + std::ptrdiff_t(end));
        k = end;
        if (run.size() < 2 || shared[size_t(setOf[size_t(run[0])])]) continue;
        const RecordRow& first = rows[size_t(run[0])];
        if (!std::all_of(run.begin(), run.end(), [&](int i) {
                return Joinable(cols, rows[size_t(i)], qtyCol) && SameTexts(rest, first, rows[size_t(i)]);
            }))
            continue;
        std::optional<RecordRow> row = Joined(cols, rows, run, qtyCol);
        if (!row) continue;
        rows[size_t(run[0])] = std::move(*row);
        for (size_t m = 1; m < run.size(); ++m)
            dropped[size_t(run[m])] = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!dropped[i]) {
            if (kept != i) rows[kept] = std::move(rows[i]);
            ++kept;
        }
    rows.resize(kept);
}

} // namespace WorkWithEX
