#include "platform/excel/Application.h"
#include "platform/excel/DependencyIndex.h"
#include <QHash>
#include <QSet>
#include <algorithm>

// Recalculation. Every formula cell is registered with the cells it reads; a change marks the
// formulas that depend on it stale, following the index rather than scanning the sheets. With
// automatic calculation the stale formulas are evaluated at once, so the values kept in the cells
// (and saved as the formulas' results) are current; with manual calculation they wait until the
// application calculates or their value is read. Formulas are evaluated from their parsed form,
// never parsed again.

namespace xl {

using Key = DependencyIndex::Key;

inline size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.sheet, k.pos.row, k.pos.col);
}

struct RecalcState {
    DependencyIndex index;
    QSet<Key> stale;
    QSet<Key> evaluating;           // formulas being evaluated: a circular reference reads their old value
    std::vector<CellBlock> changed; // changes not yet followed through the index
    bool rebuild = true;            // the index must be built afresh from the formula cells (cells moved)
    bool allStale = true;           // every formula must be evaluated afresh (new state, sheets changed)
};

namespace {

RecalcState& state(const Application& app) {
    auto& recalc = const_cast<Application&>(app).recalc;
    if (!recalc) recalc = std::make_shared<RecalcState>();
    return *recalc;
}

CellBlock blockOf(SheetId sheet, const Rect& r) {
    return {sheet, {r.top, r.left}, {r.bottom, r.right}};
}

void registerFormula(RecalcState& st, const Key& key, const Formula& formula) {
    st.index.set(key, formula.precedents(key.sheet, key.pos));
    st.stale.insert(key);
}

void rebuildIndex(const Application& app, RecalcState& st) {
    st.index.clear();
    if (st.allStale) st.changed.clear();
    for (const auto& book : const_cast<Application&>(app).books())
        for (const auto& sheet : book->sheets())
            for (const FormulaCell& f : sheet->formulaCells()) {
                const Key key{sheet->id(), f.pos};
                const Formula& formula = *sheet->grid().cell(f.pos)->formula();
                if (st.allStale)
                    registerFormula(st, key, formula);
                else
                    st.index.set(key, formula.precedents(key.sheet, key.pos));
            }
    st.rebuild = false;
    st.allStale = false;
}

// Re-registers the formula cells of a changed block and marks everything that depends on it,
// directly or through other formulas, stale.
void followChange(const Application& app, RecalcState& st, const CellBlock& block) {
    std::vector<Key> gone;
    st.index.forEachFormulaIn(block, [&](const Key& k) { gone.push_back(k); });
    for (const Key& k : gone)
        st.index.remove(k);
    if (const Worksheet* sheet = app.sheetById(block.sheet))
        sheet->grid().forEachCell(Rect{block.first.row, block.first.col, block.last.row, block.last.col},
                                  [&](CellPos p, const Cell& c) {
                                      if (c.formula()) registerFormula(st, {block.sheet, p}, *c.formula());
                                  });
    std::vector<CellBlock> queue{block};
    while (!queue.empty()) {
        const CellBlock b = queue.back();
        queue.pop_back();
        st.index.forEachDependent(b, [&](const Key& k) {
            if (st.stale.contains(k)) return;
            st.stale.insert(k);
            queue.push_back({k.sheet, k.pos, k.pos});
        });
    }
}

void bringUpToDate(const Application& app, RecalcState& st) {
    // The index waits until something needs it, so runs of row insertions build it once.
    if (st.rebuild && (st.allStale || !st.stale.isEmpty() || !st.changed.empty())) rebuildIndex(app, st);
    while (!st.changed.empty()) {
        const CellBlock b = st.changed.back();
        st.changed.pop_back();
        followChange(app, st, b);
    }
}

// Evaluates a stale formula cell after the stale formulas it reads, depth first without
// recursion, so long chains of formulas do not exhaust the stack.
void evaluateCell(const Application& app, RecalcState& st, const Key& target) {
    std::vector<std::pair<Key, bool>> todo{{target, false}};
    QSet<Key> onPath;
    while (!todo.empty()) {
        const auto [key, ready] = todo.back();
        todo.pop_back();
        if (!st.stale.contains(key) || st.evaluating.contains(key)) continue;
        Worksheet* sheet = app.sheetById(key.sheet);
        const Cell* cell = sheet ? sheet->grid().cell(key.pos) : nullptr;
        if (!cell || !cell->formula()) {
            st.stale.remove(key);
            continue;
        }
        if (ready) {
            const std::shared_ptr<const Formula> formula = cell->formula();
            if (!formula->evaluable() && !isEmpty(cell->value())) {
                st.stale.remove(key); // keeps the result it was loaded with
                continue;
            }
            st.evaluating.insert(key);
            Value v;
            try {
                v = formula->evaluate(key.sheet, key.pos, app);
            } catch (...) {
                // A sheet it reads may fail to load on first use.
                st.evaluating.remove(key);
                throw;
            }
            st.evaluating.remove(key);
            sheet->grid().cellRecord(key.pos).setValue(v);
            st.stale.remove(key);
            continue;
        }
        if (onPath.contains(key)) continue;
        onPath.insert(key);
        todo.push_back({key, true});
        if (const auto* blocks = st.index.precedentsOf(key))
            for (const CellBlock& b : *blocks)
                st.index.forEachFormulaIn(b, [&](const Key& k) {
                    if (st.stale.contains(k) && !onPath.contains(k)) todo.push_back({k, false});
                });
    }
}

} // namespace

void Application::setCalculation(int mode) {
    calculation_ = mode;
    if (mode == xlCalculationAutomatic) Calculate();
}

void Application::Calculate() {
    RecalcState& st = state(*this);
    bringUpToDate(*this, st);
    // In sheet order, so that the cells the formulas read are met as they lie in memory, not in
    // the hash's scattered order.
    QList<Key> stale = st.stale.values();
    std::sort(stale.begin(), stale.end());
    for (const Key& k : stale)
        evaluateCell(*this, st, k);
}

Value Application::cellValue(SheetId sheet, CellPos pos) const {
    RecalcState& st = state(*this);
    bringUpToDate(*this, st);
    const Worksheet* ws = sheetById(sheet);
    if (!ws) return ErrorValue::Ref;
    const Cell* cell = ws->grid().cell(pos);
    if (!cell) return {};
    const Key key{sheet, pos};
    if (cell->formula() && st.stale.contains(key) && !st.evaluating.contains(key)) {
        evaluateCell(*this, st, key);
        cell = ws->grid().cell(pos);
    }
    return cell->value();
}

void Application::contentChanged(Worksheet& sheet, const Rect& cells) {
    RecalcState& st = state(*this);
    if (!st.allStale) st.changed.push_back(blockOf(sheet.id(), cells));
    if (calculation_ == xlCalculationAutomatic) Calculate();
}

void Application::partWritten(Worksheet& sheet, const Rect& part) {
    RecalcState& st = state(*this);
    const CellBlock block = blockOf(sheet.id(), part);
    if (!st.allStale) st.changed.push_back(block);
    if (calculation_ != xlCalculationAutomatic) return;
    bringUpToDate(*this, st);
    std::vector<Key> inside;
    st.index.forEachFormulaIn(block, [&](const Key& k) {
        if (st.stale.contains(k)) inside.push_back(k);
    });
    try {
        for (const Key& k : inside)
            evaluateCell(*this, st, k);
    } catch (...) {
        // The formula stays stale: blockWritten evaluates it again and raises the error once
        // the whole block is written.
    }
}

void Application::blockWritten() {
    if (calculation_ == xlCalculationAutomatic) Calculate();
}

// Stale formulas keep their mark at their new place; a formula whose references changed is a
// changed cell, which reaches the formulas that read it. No function evaluated here depends on
// the formula's own position, so a formula that only moved keeps its value.
void Application::cellsShifted(const std::vector<FormulaMove>& moves) {
    RecalcState& st = state(*this);
    st.rebuild = true;
    // Changes not yet followed name cells where they were before the shift.
    if (!st.changed.empty()) st.allStale = true;
    if (!st.allStale) {
        std::vector<bool> wasStale;
        wasStale.reserve(moves.size());
        for (const FormulaMove& m : moves)
            wasStale.push_back(st.stale.remove({m.sheet, m.from}));
        for (size_t i = 0; i < moves.size(); ++i) {
            const FormulaMove& m = moves[i];
            if (!m.to) continue;
            if (wasStale[i]) st.stale.insert({m.sheet, *m.to});
            if (m.changed) st.changed.push_back({m.sheet, *m.to, *m.to});
        }
    }
    if (calculation_ == xlCalculationAutomatic) Calculate();
}

bool Application::followsMovedFormulas() const {
    const RecalcState& st = state(*this);
    return !st.allStale && st.changed.empty();
}

void Application::structureChanged(Workbook&) {
    RecalcState& st = state(*this);
    st.rebuild = true;
    st.allStale = true;
    if (calculation_ == xlCalculationAutomatic) Calculate();
}

} // namespace xl
