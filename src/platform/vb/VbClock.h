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

} // namespace vb
