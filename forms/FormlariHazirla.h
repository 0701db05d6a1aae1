#pragma once

// Start-up of the form framework, called by the program's main before the first form:
// every message of the program goes to the message dialog, every text through the
// translation dictionary, the data module's wait-end closes the counting wait window, and
// the data module's services that show a form get their windows; the rights and dictionary
// editors are known to the opener by class name, and the language-download service's
// declarations are registered with the SOAP runtime.
void FormlariHazirla();
