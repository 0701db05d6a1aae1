#pragma once

// Registers the SOAP client units of the suite with the SOAP runtime, once, before the
// data module and the main form exist: the language-download client of the form framework,
// then the outside service clients, then the e-invoice integrator clients. The order is
// the program's link order, which decides the registration that answers a lookup two
// units share.
void registerClientUnits();
