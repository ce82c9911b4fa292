#include "platform/vb/VbClock.h"

#include <mutex>

namespace vb {

namespace {

std::mutex clockMutex;
std::optional<QDateTime> fixedNow;

} // namespace

QDateTime Now() {
    std::lock_guard lock(clockMutex);
    return fixedNow ? *fixedNow : QDateTime::currentDateTime();
}

QDate Date() {
    return Now().date();
}

void setNow(const QDateTime& fixed) {
    std::lock_guard lock(clockMutex);
    fixedNow = fixed;
}

void resetNow() {
    std::lock_guard lock(clockMutex);
    fixedNow.reset();
}

} // namespace vb
