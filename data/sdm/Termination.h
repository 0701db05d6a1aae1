#pragma once

// Ending the program from inside a dialog (the login cancelled or closed without a
// login). The mark is what the start-up checks before it enters the main loop; once the
// main loop runs, ending it leaves every running event loop.
void ProgramiSonlandir();
bool ProgramSonlandiriliyor();
// Clears the mark (tests run many programs in one process).
void ProgramSonlandirmaIsaretiniTemizle();

// Runs the application's main loop unless the program is ending already; its exit code.
int AnaDonguyuCalistir();
