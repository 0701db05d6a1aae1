/*
 * Tells the logs' time from the function given to setLogClock(), or the system clock while none is
 * set.
 */
#include "webedition/LogClock.h"

namespace {

std::function<QDateTime()> &logClock()
{
    static std::function<QDateTime()> c;
    return c;
}

} // namespace

QDateTime logClockNow()
{
    return logClock() ? logClock()() : QDateTime::currentDateTime();
}

void setLogClock(std::function<QDateTime()> c)
{
    logClock() = std::move(c);
}
