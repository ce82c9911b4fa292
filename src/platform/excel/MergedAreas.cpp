#include "platform/excel/MergedAreas.h"
#include <algorithm>
#include <tuple>

namespace xl {

std::vector<Rect> MergedAreas::all() const {
    std::vector<Rect> out;
    out.reserve(count_);
    for (size_t b = 0; b < bands_.size(); ++b)
        for (const Rect& m : bands_[b])
            if (band(m.top) == int(b)) out.push_back(m);
    std::sort(out.begin(), out.end(),
              [](const Rect& a, const Rect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    return out;
}

const Rect* MergedAreas::at(CellPos p) const {
    const int b = band(p.row);
    if (b < 0 || b >= int(bands_.size())) return nullptr;
    for (const Rect& m : bands_[b])
        if (m.contains(p)) return &m;
    return nullptr;
}

std::vector<Rect> MergedAreas::intersecting(const Rect& r) const {
    const int first = band(r.top);
    const int last = std::min(band(r.bottom), int(bands_.size()) - 1);
    // Room for every area of the bands asked for, taken at the first area found: a sheet-wide
    // look-up fills one block instead of copying a growing list of many thousands of areas, and
    // one that finds nothing allocates nothing.
    size_t room = 0;
    for (int b = first; b <= last; ++b)
        room += bands_[b].size();
    std::vector<Rect> out;
    for (int b = first; b <= last; ++b)
        for (const Rect& m : bands_[b])
            // An area reaching over several bands is reported from the first one asked for.
            if (m.intersects(r) && b == std::max(first, band(m.top))) {
                if (out.empty()) out.reserve(room);
                out.push_back(m);
            }
    return out;
}

std::vector<Rect> MergedAreas::outreaching(const Rect& r) const {
    // Such an area crosses an edge of `r`, so it holds a cell of r's outer rows or columns; only
    // those are searched. A sheet-wide block has no edge to cross. An area crossing two edges is
    // found twice: sorting drops the second, where a search per area would grow with the square
    // of a column of row merges.
    std::vector<Rect> out;
    auto edge = [&](const Rect& strip) {
        for (const Rect& m : intersecting(strip))
            if (!r.contains(m)) out.push_back(m);
    };
    if (r.top > 1) edge({r.top, r.left, r.top, r.right});
    if (r.bottom < kMaxRows) edge({r.bottom, r.left, r.bottom, r.right});
    if (r.left > 1) edge({r.top, r.left, r.bottom, r.left});
    if (r.right < kMaxColumns) edge({r.top, r.right, r.bottom, r.right});
    const auto order = [](const Rect& a, const Rect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    };
    std::sort(out.begin(), out.end(), order);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void MergedAreas::add(const Rect& r) {
    if (band(r.bottom) >= int(bands_.size())) bands_.resize(band(r.bottom) + 1);
    for (int b = band(r.top); b <= band(r.bottom); ++b)
        bands_[b].push_back(r);
    ++count_;
}

void MergedAreas::removeIntersecting(const Rect& r) {
    for (const Rect& m : intersecting(r)) {
        for (int b = band(m.top); b <= band(m.bottom); ++b)
            std::erase(bands_[b], m);
        --count_;
    }
}

std::vector<Rect> MergedAreas::takeFromRow(int row) {
    std::vector<Rect> out = intersecting(Rect{row, 1, kMaxRows, kMaxColumns});
    const int first = band(row);
    for (const Rect& m : out)
        for (int b = band(m.top); b < first; ++b)
            std::erase(bands_[b], m);
    // Every area of a later band reaches below `row`; those of its own band may end above it.
    if (first < int(bands_.size())) {
        bands_.resize(first + 1);
        std::erase_if(bands_[first], [&](const Rect& m) { return m.bottom >= row; });
    }
    count_ -= out.size();
    return out;
}

void MergedAreas::assign(const std::vector<Rect>& areas) {
    clear();
    for (const Rect& r : areas)
        add(r);
}

void MergedAreas::clear() {
    bands_.clear();
    count_ = 0;
}

} // namespace xl
