#include "webedition/LogClock.h"

namespace {

std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}

} // namespace

QDateTime logClockNow()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setLogClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}
