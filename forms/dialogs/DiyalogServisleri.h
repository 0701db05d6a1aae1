#pragma once

// Installs the windows of the data module's services that show a form (the check-list
// picker, the text question, the numeric keypad, the mail recipients, the save dialog and
// the operation password prompt) into the data module's form hooks. Called by
// FormlariHazirla; tests that drive these services call it themselves.
void DiyalogServisleriniKur();
