#include "platform/vb/VbClock.h"

#include <mutex>

namespace vb {

namespace {

std::mutex clockMutex;
std::optional<QDateTime> fixedNow;

// A build that must give the same bytes twice names its moment in SOURCE_DATE_EPOCH: seconds since
// 1970 in UTC, as reproducible builds set it.
std::optional<QDateTime> sourceDate() {
    bool number = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").trimmed().toLongLong(&number);
    if (!number || seconds < 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

QDateTime Now() {
    std::lock_guard lock(clockMutex);
    if (fixedNow) return *fixedNow;
    return sourceDate().value_or(QDateTime::currentDateTime());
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
