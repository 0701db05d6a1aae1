#pragma once

// Installs the report hosts' services into the data module: FR3RaporGoster,
// FR3RaporYazdir and FRExport (RaporServisleri.h), and the list output's two report engine
// channels, the rendering of a text list design and the design of the same name
// (FormKancalari.h). The program calls it once at start-up.
void RaporHostlariniKur();
