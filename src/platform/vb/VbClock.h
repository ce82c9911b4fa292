#pragma once
#include <QDateTime>
#include <optional>

namespace vb {

// VB's Now and Date: SOURCE_DATE_EPOCH's moment (in UTC) where it is set, else the system clock.
// Tests fix the time with setNow and go back with resetNow.
QDateTime Now();
QDate Date();
void setNow(const QDateTime& fixed);
void resetNow();

// A build that must give the same bytes twice names its moment in SOURCE_DATE_EPOCH: seconds since
// 1970 in UTC, as reproducible builds set it. Nothing when it is not set or malformed (not a whole
// number of seconds from 0 up), which SourceDateMalformed tells.
std::optional<QDateTime> SourceDate();
bool SourceDateMalformed();

} // namespace vb
