/*
 * Keeps one replaceable callback for the login dialog and does nothing while none is set.
 */
#include "SuiteLogin.h"

namespace {

std::function<void()> &opener()
{
    static std::function<void()> o;
    return o;
}

} // namespace

void setSuiteLoginOpener(std::function<void()> o)
{
    opener() = std::move(o);
}

void openSuiteLogin()
{
    if (opener())
        opener()();
}
