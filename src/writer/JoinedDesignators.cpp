#include "writer/JoinedDesignators.h"

#include <algorithm>

namespace WorkWithEX {

namespace {

// Beyond this many designators a run holds them in a set.
constexpr size_t kFew = 16;

// Each designator of a list; one alone is given as it is, without a list made for it.
template <class Call>
void forEachItem(const QString& list, Call&& call) {
    if (!list.contains(u',')) {
        call(list);
        return;
    }
    for (const QString& item : list.split(u','))
        call(item);
}

} // namespace

void JoinedDesignators::take(const QString& designator) {
    if (!many_.isEmpty()) {
        many_.insert(designator);
        return;
    }
    few_.push_back(designator);
    if (few_.size() <= kFew) return;
    for (const QString& d : few_)
        many_.insert(d);
    few_.clear();
}

void JoinedDesignators::hold() {
    if (made_) return;
    forEachItem(first_, [&](const QString& d) { take(d); });
    made_ = true;
}

bool JoinedDesignators::repeats(const QString& list) {
    hold();
    bool found = false;
    forEachItem(list, [&](const QString& d) {
        found = found || (many_.isEmpty() ? std::find(few_.begin(), few_.end(), d) != few_.end() : many_.contains(d));
    });
    return found;
}

void JoinedDesignators::add(const QString& list) {
    hold();
    forEachItem(list, [&](const QString& d) { take(d); });
}

} // namespace WorkWithEX
