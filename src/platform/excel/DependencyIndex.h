#pragma once
#include "platform/excel/Formula.h"
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace xl {

// Which formula cells read which cells, so that a change reaches exactly the formulas that
// depend on it. Cells are found by row, so a look-up costs O(log n) plus the entries of the rows
// concerned; only blocks taller than a few hundred rows are kept in one list that every look-up
// scans.
class DependencyIndex {
public:
    struct Key {
        SheetId sheet = 0;
        CellPos pos;
        bool operator==(const Key&) const = default;
        auto tie() const { return std::tie(sheet, pos.row, pos.col); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };

    // Registers (or replaces) the blocks a formula cell reads.
    void set(const Key& formulaCell, std::vector<CellBlock> precedents);
    void remove(const Key& formulaCell);
    void clear();

    // The blocks a registered formula cell reads; nullptr for a cell without a formula.
    const std::vector<CellBlock>* precedentsOf(const Key& formulaCell) const;
    // Every registered formula cell inside the block.
    void forEachFormulaIn(const CellBlock& block, const std::function<void(const Key&)>& f) const;
    // Every formula cell that reads a cell of the block, possibly more than once.
    void forEachDependent(const CellBlock& block, const std::function<void(const Key&)>& f) const;

private:
    struct Entry {
        int colFirst;
        int colLast;
        Key dependent;
    };
    static constexpr int kTallBlock = 256;

    std::map<Key, std::vector<CellBlock>> precedents_;
    // By sheet and row: the column spans read on that row and by whom.
    std::map<std::pair<SheetId, int>, std::vector<Entry>> byRow_;
    std::vector<std::pair<CellBlock, Key>> tall_;
};

} // namespace xl
