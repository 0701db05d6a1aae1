#pragma once

#include "ServiceNamespaces.h"

#include "soap/SoapSchema.h"

#include <QString>

// The client of the accommodation identity-notification service's facility port
// ISrvShsYtkTml: a lodging facility notifies the arrival, departure and correction of its
// guests and staff (Turkish citizens by identity number, foreigners by document), lists what
// it has notified and reads the service's parameter tables. Every operation takes the facility
// user's identity number, the facility code and the user's password first.
namespace services {

// The port and its operations.
inline const QString KbsServiceNs = ns::DotNetDefault;
// The message types, their arrays, the error-code type and the operations' request and result elements.
inline const QString KbsContractsNs = ns::dataContract(QStringLiteral("KBS_Tesis_Servis"));
// The enumerations and the parameter-table argument.
inline const QString KbsModelNs = ns::dataContract(QStringLiteral("KBS_Model"));

const soap::ClientDecl &JandarmaKBSDecl();
const soap::SoapClient &JandarmaKBS();

}  // namespace services
