#include "ui/GuardedFilter.h"
#include "ui/Guarded.h"

GuardedFilter::GuardedFilter(QObject* owner, const char* handler, Filter filter)
    : QObject(owner), handler_(handler), filter_(std::move(filter)) {}

bool GuardedFilter::eventFilter(QObject* watched, QEvent* event) {
    return guardedHandler(handler_, false, [&] { return filter_(watched, event); });
}
