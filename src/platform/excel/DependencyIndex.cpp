#include "platform/excel/DependencyIndex.h"
#include <algorithm>

namespace xl {
namespace {

bool intersects(const CellBlock& a, const CellBlock& b) {
    return a.sheet == b.sheet && a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.col <= b.last.col &&
           b.first.col <= a.last.col;
}

} // namespace

void DependencyIndex::set(const Key& formulaCell, std::vector<CellBlock> precedents) {
    remove(formulaCell);
    for (const CellBlock& b : precedents) {
        if (b.last.row - b.first.row >= kTallBlock) {
            tall_.emplace_back(b, formulaCell);
            continue;
        }
        for (int r = b.first.row; r <= b.last.row; ++r)
            byRow_[{b.sheet, r}].push_back({b.first.col, b.last.col, formulaCell});
    }
    precedents_[formulaCell] = std::move(precedents);
}

void DependencyIndex::remove(const Key& formulaCell) {
    const auto it = precedents_.find(formulaCell);
    if (it == precedents_.end()) return;
    auto isOurs = [&](const Entry& e) { return e.dependent == formulaCell; };
    for (const CellBlock& b : it->second) {
        if (b.last.row - b.first.row >= kTallBlock) {
            std::erase_if(tall_, [&](const auto& t) { return t.second == formulaCell; });
            continue;
        }
        for (int r = b.first.row; r <= b.last.row; ++r) {
            const auto row = byRow_.find({b.sheet, r});
            if (row == byRow_.end()) continue;
            std::erase_if(row->second, isOurs);
            if (row->second.empty()) byRow_.erase(row);
        }
    }
    precedents_.erase(it);
}

void DependencyIndex::clear() {
    precedents_.clear();
    byRow_.clear();
    tall_.clear();
}

const std::vector<CellBlock>* DependencyIndex::precedentsOf(const Key& formulaCell) const {
    const auto it = precedents_.find(formulaCell);
    return it == precedents_.end() ? nullptr : &it->second;
}

void DependencyIndex::forEachFormulaIn(const CellBlock& block, const std::function<void(const Key&)>& f) const {
    auto it = precedents_.lower_bound({block.sheet, {block.first.row, 0}});
    const Key end{block.sheet, {block.last.row + 1, 0}};
    for (; it != precedents_.end() && it->first < end; ++it)
        if (it->first.pos.col >= block.first.col && it->first.pos.col <= block.last.col) f(it->first);
}

void DependencyIndex::forEachDependent(const CellBlock& block, const std::function<void(const Key&)>& f) const {
    auto it = byRow_.lower_bound({block.sheet, block.first.row});
    for (; it != byRow_.end() && it->first.first == block.sheet && it->first.second <= block.last.row; ++it)
        for (const Entry& e : it->second)
            if (e.colFirst <= block.last.col && block.first.col <= e.colLast) f(e.dependent);
    for (const auto& [b, dependent] : tall_)
        if (intersects(b, block)) f(dependent);
}

} // namespace xl
