#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client of the identity-sharing service's public web service, port
// KPSPublicWebServiceSoap: verifies an identity number, lists provinces and districts, and
// returns a person's identity record found by registry place or by basic personal data.
namespace services {

// The service's namespace (its host followed by "/WS/Public"): a placeholder until the
// service's published description is at hand. Every type of the unit is registered in it.
inline const QString KpsPublicNs = QStringLiteral("http://kps.example.com/WS/Public");

const soap::ClientDecl &kpsPublicDecl();
const soap::SoapClient &kpsPublic();

}  // namespace services
