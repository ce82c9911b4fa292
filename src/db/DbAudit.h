#pragma once
#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"

#include <QString>

namespace db {

// The time of a write as the audit column NOW holds it: the general date-time text.
inline QString auditNow() {
    return vb::Format(vb::Now(), QStringLiteral("General Date"));
}

} // namespace db

namespace db {

// The time of a write as 14 digits "yyyyMMddHHmmss".
inline QString auditStamp() {
    return vb::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace db
