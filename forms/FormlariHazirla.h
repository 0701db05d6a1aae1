#pragma once

// Start-up of the form framework, called by the program's main before the first form:
// every message of the program goes to the message dialog, every text through the
// translation dictionary, the data module's wait-end closes the counting wait window, and
// the data module's services that show a form get their windows.
void FormlariHazirla();
