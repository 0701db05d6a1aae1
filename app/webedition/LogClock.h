#pragma once

#include <QDateTime>
#include <functional>

// The clock that names the migration's daily log files. Tests move it across midnight.
QDateTime logClockNow();
// Replaces the clock; an empty function restores the system clock.
void setLogClock(std::function<QDateTime()> clock);
