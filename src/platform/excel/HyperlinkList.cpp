/*
 * Keeps links in order beside a count per anchor, so that link() searches for links to replace
 * only when the anchor is taken; both must change together.
 */
#include "platform/excel/HyperlinkList.h"

namespace xl {

void HyperlinkList::link(const HyperlinkData& h) {
    if (perAnchor_.contains(h.anchor)) eraseIf([&](const HyperlinkData& l) { return l.anchor == h.anchor; });
    append(h);
}

void HyperlinkList::append(const HyperlinkData& h) {
    links_.push_back(h);
    ++perAnchor_[h.anchor];
}

void HyperlinkList::erase(size_t index) {
    const auto it = perAnchor_.find(links_[index].anchor);
    // The entry goes at zero because link() tests for its presence, not its count.
    if (--it->second == 0) perAnchor_.erase(it);
    links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index));
}

void HyperlinkList::assign(std::vector<HyperlinkData> links) {
    links_ = std::move(links);
    reindex();
}

void HyperlinkList::clear() {
    links_.clear();
    perAnchor_.clear();
}

void HyperlinkList::reindex() {
    perAnchor_.clear();
    for (const HyperlinkData& h : links_)
        ++perAnchor_[h.anchor];
}

} // namespace xl
