#pragma once

// The schema work of the migration, on the main connection through the data module's
// helpers, each reporting its own failures.

// At every start: the migration procedure (once per version), HOTEL_DAILY when missing
// and its two defaults (once), ACENTA.KONTRATIVAR brought up to date, MISUNVAN made and
// filled with the guest titles it lacks. The caller switches the drop protection off
// around it and closes the wait form afterwards.
void createStartupSchema();

// Once: QMUH_HESAPISL_AKTAR as a copy of the view QMUH_HESAPISL, its index, its key.
void copyAccountingLinesOnce();
