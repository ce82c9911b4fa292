#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/Collation.h"
#include "platform/excel/Range.h"
#include "platform/excel/Worksheet.h"
#include <QHash>
#include <algorithm>
#include <numeric>

namespace xl {
namespace {

// With letter case counting, a small letter comes before its capital.
int caseOrder(const QString& a, const QString& b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return a[i].isLower() ? -1 : 1;
    return 0;
}

// A row's key: a plain text shared with its cell, any other value as a copy. Sorting a long
// table copies no text. A text's rank is its place among the column's texts in their order,
// texts the order holds equal sharing one.
struct Key {
    std::optional<QString> text;
    int rank = 0;
    Value value;

    Value taken() const { return text ? Value(*text) : value; }
};

// Ranks the texts of one key column: each distinct text ordered once, so that the rows compare
// numbers; a column repeats its texts, and a text comparison costs far more than a number's.
void rankTexts(std::vector<Key>& keys, size_t column, size_t nKeys) {
    // Each text's number among the distinct texts first; a row mostly repeats the row above.
    QHash<QStringView, int> distinct;
    std::vector<const QString*> texts;
    const QString* above = nullptr;
    for (size_t i = column; i < keys.size(); i += nKeys) {
        const QString* t = keys[i].text ? &*keys[i].text : nullptr;
        if (above && t && *above == *t) {
            keys[i].rank = keys[i - nKeys].rank;
        } else if (t) {
            auto found = distinct.constFind(*t);
            if (found == distinct.cend()) {
                found = distinct.insert(*t, int(texts.size()));
                texts.push_back(t);
            }
            keys[i].rank = *found;
        }
        above = t;
    }
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(), [&](int a, int b) { return compareText(*texts[a], *texts[b]) < 0; });
    std::vector<int> rankOf(texts.size());
    int rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        if (i > 0 && compareText(*texts[byText[i - 1]], *texts[byText[i]]) != 0) ++rank;
        rankOf[byText[i]] = rank;
    }
    for (size_t i = column; i < keys.size(); i += nKeys)
        if (keys[i].text) keys[i].rank = rankOf[keys[i].rank];
}

// Empty cells go last in either direction.
int compareKey(const Key& a, const Key& b, bool descending, bool matchCase, bool ranked) {
    int c = 0;
    if (a.text && b.text) {
        if (ranked)
            c = a.rank == b.rank ? 0 : a.rank < b.rank ? -1 : 1;
        else
            c = compareText(*a.text, *b.text);
        if (c == 0 && matchCase) c = caseOrder(*a.text, *b.text);
    } else {
        const Value x = a.taken(), y = b.taken();
        if (isEmpty(x) || isEmpty(y)) return isEmpty(x) == isEmpty(y) ? 0 : isEmpty(x) ? 1 : -1;
        c = compareForSort(x, y);
        if (c == 0 && matchCase && std::holds_alternative<QString>(x) && std::holds_alternative<QString>(y))
            c = caseOrder(std::get<QString>(x), std::get<QString>(y));
    }
    return descending ? -c : c;
}

} // namespace

// Sorts the rows of the first area by up to three key columns, stably; values, formulas and
// formats move with their rows, inside the area's columns only.
void Range::Sort(const std::vector<SortKey>& keys, int header, bool matchCase) {
    if (isNothing()) throw vb::Error(vb::errObjectRequired, QStringLiteral("Диапазон не задан"));
    const Rect a = area();
    if (keys.empty() || keys.size() > 3)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Неверные ключи сортировки"));
    std::vector<int> columns;
    for (const SortKey& k : keys) {
        if (k.key.isNothing() || k.key.Column() < a.left || k.key.Column() > a.right)
            throw vb::Error(vb::errApplicationDefined, QStringLiteral("Ключ сортировки вне диапазона"));
        columns.push_back(k.key.Column());
    }
    Grid& grid = sheet_->grid();
    // Rows below the last record are empty and would stay last.
    const int bottom = std::min(a.bottom, grid.rowEnd() - 1);
    const int top = a.top + (header == xlYes ? 1 : 0);
    if (top >= bottom) return;
    const int n = bottom - top + 1;
    const Application& app = *sheet_->Application();

    const size_t nKeys = columns.size();
    std::vector<Key> keyValues(size_t(n) * nKeys);
    for (int i = 0; i < n; ++i)
        for (size_t k = 0; k < nKeys; ++k) {
            const CellPos p{top + i, columns[k]};
            const Cell* c = grid.cell(p);
            Key& key = keyValues[size_t(i) * nKeys + k];
            if (!c) continue;
            if (c->formula())
                key.value = app.cellValue(sheet_->id(), p);
            else if (!(key.text = c->text()))
                key.value = c->value();
        }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    bool ranked = false;
    const auto before = [&](int x, int y) {
        for (size_t k = 0; k < nKeys; ++k) {
            const int c = compareKey(keyValues[size_t(x) * nKeys + k], keyValues[size_t(y) * nKeys + k],
                                     keys[k].order == xlDescending, matchCase, ranked);
            if (c != 0) return c < 0;
        }
        return false;
    };
    // Rows written in their order already are only checked: one comparison a row. A few rows
    // sort by their texts; ranking them would cost more than it saves.
    constexpr int kFewRows = 64;
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        if (n >= kFewRows) {
            for (size_t k = 0; k < nKeys; ++k)
                rankTexts(keyValues, k, nKeys);
            ranked = true;
        }
        std::stable_sort(order.begin(), order.end(), before);
    }
    keyValues = {};
    if (std::is_sorted(order.begin(), order.end())) return;

    if (a.wholeRows()) {
        // Whole rows move as their rows of cells, not a cell at a time; a row without a record
        // stays without one where no cell comes.
        std::vector<std::vector<Cell>> rows(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (grid.row(top + i)) rows[size_t(i)] = std::move(grid.rowRecord(top + i).cells);
        for (int i = 0; i < n; ++i) {
            std::vector<Cell>& source = rows[size_t(order[i])];
            const int r = top + i;
            if (!grid.row(r) && std::none_of(source.begin(), source.end(), [](const Cell& c) { return c.exists(); }))
                continue;
            std::vector<Cell>& cells = grid.rowRecord(r).cells;
            cells = std::move(source);
            for (size_t col = 0; col < cells.size(); ++col)
                if (cells[col].exists() && cells[col].formula()) sheet_->noteFormula({r, int(col) + 1});
        }
        sheet_->Application()->contentChanged(*sheet_, Rect{top, a.left, bottom, a.right});
        return;
    }
    // Right of the last cell record of these rows there is nothing to move.
    int right = a.left - 1;
    for (int i = 0; i < n; ++i)
        if (const RowData* data = grid.row(top + i)) right = std::max(right, static_cast<int>(data->cells.size()));
    right = std::min(right, a.right);
    // The cells are moved out of their rows and back in their new order, never copied.
    const int width = right - a.left + 1;
    std::vector<Cell> cells(size_t(n) * size_t(std::max(width, 0)));
    for (int i = 0; i < n; ++i) {
        RowData* data = grid.row(top + i) ? &grid.rowRecord(top + i) : nullptr;
        if (!data) continue;
        const int last = std::min(right, static_cast<int>(data->cells.size()));
        for (int col = a.left; col <= last; ++col)
            cells[size_t(i) * width + (col - a.left)] = std::move(data->cells[col - 1]);
    }
    for (int i = 0; i < n; ++i)
        for (int col = a.left; col <= right; ++col) {
            const CellPos p{top + i, col};
            Cell& source = cells[size_t(order[i]) * width + (col - a.left)];
            if (source.exists()) {
                const bool formula = source.formula() != nullptr;
                grid.cellRecord(p) = std::move(source);
                if (formula) sheet_->noteFormula(p);
            } else {
                grid.clearCell(p);
            }
        }
    sheet_->Application()->contentChanged(*sheet_, Rect{top, a.left, bottom, a.right});
}

} // namespace xl
