#pragma once

#include <QString>

// The web edition's endpoints. Each is a setting of section "CorvanaWeb" whose default
// is a placeholder on a reserved example domain: an installation stores its own.
QString corvanaEndpoint();   // the web edition; also the default of "End Point URL"
QString spaEndpoint();       // the web edition of the spa program
QString kpzEndpoint();       // the web edition of the KPZ program

// The file of certificate authorities that https endpoints may be issued by besides the
// system's own: the installation setting "CorvanaWeb" / "CA Sertifika Dosyasi" of
// Kurulum.Ini, a path relative to the program folder unless absolute; empty when unset.
QString trustedCaFile();
