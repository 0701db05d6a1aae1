/*
 * Keeps the request to end the program in a flag, so that it also works before the main loop has
 * started.
 */
#include "sdm/Termination.h"

#include <QCoreApplication>

namespace {

bool ending = false;
bool mainLoopRunning = false;

} // namespace

void ProgramiSonlandir()
{
    ending = true;
    // Before the loop runs the flag alone is enough, as AnaDonguyuCalistir then returns 0 at once.
    if (mainLoopRunning)
        QCoreApplication::exit(0);
}

bool ProgramSonlandiriliyor()
{
    return ending;
}

void ProgramSonlandirmaIsaretiniTemizle()
{
    ending = false;
}

int AnaDonguyuCalistir()
{
    if (ending)
        return 0;
    mainLoopRunning = true;
    const int code = QCoreApplication::exec();
    mainLoopRunning = false;
    return code;
}
