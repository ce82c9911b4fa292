#pragma once
#include "platform/excel/CellAddress.h"
#include <vector>

namespace xl {

// The merged areas of a sheet, which never overlap. Areas are found through bands of rows, so
// that a look-up costs the areas near the rows asked for, not a scan of every merged area.
class MergedAreas {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // Every area in reading order of their top-left cells.
    std::vector<Rect> all() const;
    // The area holding a cell, or nullptr.
    const Rect* at(CellPos p) const;
    // The areas that share a cell with `r`, in no particular order.
    std::vector<Rect> intersecting(const Rect& r) const;
    // The areas that share a cell with `r` and reach outside it, in no particular order.
    std::vector<Rect> outreaching(const Rect& r) const;

    // Adds an area that overlaps none of the others.
    void add(const Rect& r);
    void removeIntersecting(const Rect& r);
    // Removes and gives every area that reaches row `row` or a row below it.
    std::vector<Rect> takeFromRow(int row);
    void assign(const std::vector<Rect>& areas);
    void clear();

private:
    static constexpr int kBandShift = 3; // 8 rows a band
    static int band(int row) { return row >> kBandShift; }

    // By band: the areas that reach into its rows.
    std::vector<std::vector<Rect>> bands_;
    size_t count_ = 0;
};

} // namespace xl
