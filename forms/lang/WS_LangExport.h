#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client declarations of the language-download service, port LangExportSoap: the
// language codes, the sentences and the sentence translations of the sentence tables. The
// program registers them at start-up; nothing binds the port or calls it.

// The service's namespace: the default namespace ASP.NET gives its web services.
inline const QString LangExportNs = QStringLiteral("http://tempuri.org/");

const soap::ClientDecl &WS_LangExportDecl();
// Registers the unit once (at start-up) and returns its client.
const soap::SoapClient &WS_LangExport();
