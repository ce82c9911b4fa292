#pragma once
#include <QDateTime>
#include <optional>

namespace vb {

// VB's Now and Date. Tests fix the time with setNow and go back to the system clock with
// resetNow.
QDateTime Now();
QDate Date();
void setNow(const QDateTime& fixed);
void resetNow();

} // namespace vb
