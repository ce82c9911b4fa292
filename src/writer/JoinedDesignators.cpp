#include "writer/JoinedDesignators.h"

namespace WorkWithEX {

namespace {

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

void JoinedDesignators::hold() {
    if (made_) return;
    forEachItem(first_, [&](const QString& d) { held_.insert(d); });
    made_ = true;
}

bool JoinedDesignators::repeats(const QString& list) {
    hold();
    bool found = false;
    forEachItem(list, [&](const QString& d) { found = found || held_.contains(d); });
    return found;
}

void JoinedDesignators::add(const QString& list) {
    hold();
    forEachItem(list, [&](const QString& d) { held_.insert(d); });
}

} // namespace WorkWithEX
