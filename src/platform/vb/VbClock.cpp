#include "platform/vb/VbClock.h"

#include <algorithm>
#include <mutex>

namespace vb {

namespace {

std::mutex clockMutex;
std::optional<QDateTime> fixedNow;

// SOURCE_DATE_EPOCH's seconds: nothing when it is not set, -1 when it is not a whole number of
// seconds from 0 up.
std::optional<qint64> sourceSeconds() {
    const QByteArray text = qgetenv("SOURCE_DATE_EPOCH").trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool number = false;
    const qint64 seconds = text.toLongLong(&number);
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return number && digits ? seconds : -1;
}

} // namespace

std::optional<QDateTime> SourceDate() {
    const std::optional<qint64> seconds = sourceSeconds();
    if (!seconds || *seconds < 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

bool SourceDateMalformed() {
    return sourceSeconds() == -1;
}

QDateTime Now() {
    std::lock_guard lock(clockMutex);
    if (fixedNow) return *fixedNow;
    return SourceDate().value_or(QDateTime::currentDateTime());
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
