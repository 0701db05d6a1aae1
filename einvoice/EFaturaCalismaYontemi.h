#pragma once

#include <QtGlobal>

// The e-invoice working mode: 0 none, 1 integrator, 2 portal, 3 direct integration.
extern quint8 EFaturaCalismaYontemi;

// Reads the working mode from the settings (once, while the data module is created). The older
// switch "Entegratör Kullanılıyor" is the default of the newer setting, so the first start on a
// database stores both. A stored value that is not a whole number counts as 0, with a message.
void EFaturaCalismaYontemiOku();
