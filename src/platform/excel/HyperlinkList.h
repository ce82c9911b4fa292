#pragma once
#include "platform/excel/CellAddress.h"
#include <QString>
#include <map>
#include <tuple>
#include <vector>

namespace xl {

struct HyperlinkData {
    Rect anchor;
    QString address;    // an outside target, empty for a place in the workbook
    QString subAddress; // a place in the workbook: "Лист1!A1"
    QString screenTip;
    bool operator==(const HyperlinkData&) const = default;
};

// The hyperlinks of a sheet in the order they were made, with a count of links per anchor so
// that linking a cell does not scan every link of the sheet.
class HyperlinkList {
public:
    using const_iterator = std::vector<HyperlinkData>::const_iterator;
    const_iterator begin() const { return links_.begin(); }
    const_iterator end() const { return links_.end(); }
    size_t size() const { return links_.size(); }
    bool empty() const { return links_.empty(); }
    const HyperlinkData& operator[](size_t index) const { return links_[index]; }
    bool operator==(const HyperlinkList& o) const { return links_ == o.links_; }

    // Appends a link, replacing those anchored on exactly the same area.
    void link(const HyperlinkData& h);
    // Appends a link as it stands, even beside another on the same area.
    void append(const HyperlinkData& h);
    void erase(size_t index);
    template <class Pred>
    void eraseIf(Pred pred) {
        std::erase_if(links_, pred);
        reindex();
    }
    void assign(std::vector<HyperlinkData> links);
    void clear();

private:
    struct RectLess {
        bool operator()(const Rect& a, const Rect& b) const {
            return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
        }
    };
    void reindex();

    std::vector<HyperlinkData> links_;
    std::map<Rect, int, RectLess> perAnchor_; // mirrors links_: how many links each anchor holds
};

} // namespace xl
