#pragma once

#include <QtGlobal>

// The e-invoice working mode of the program: 0 none, 1 integrator, 2 portal, 3 direct
// integration. Read once at start-up from CONFIG.
extern quint8 EFaturaCalismaYontemi;

// Reads "EFatura" / "EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)",
// whose default is the older "EFaturaEnt" / "Entegratör Kullanılıyor" (default "0"), and
// keeps its low eight bits. A stored value that is not a whole number counts as 0 and is
// reported.
void EFaturaCalismaYontemiOku();
