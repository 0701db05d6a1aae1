#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client of the CRM contacts service, port CRMWS (RPC style with SOAP encoding): finds
// contacts by name on a site and creates a contact from lists of field names and values.
namespace services {

// Every type of the unit is registered in the port's namespace.
inline const QString CrmNs = QStringLiteral("urn:DefaultNamespace");

const soap::ClientDecl &KWXCRMDecl();
const soap::SoapClient &KWXCRM();

}  // namespace services
