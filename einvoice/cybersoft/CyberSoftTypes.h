#pragma once

#include "soap/SoapDecl.h"

#include <vector>

// The named data types of CyberSoft's connector service, in its namespace and registration
// order: the document, status, user, credit, parameter and key-value records, their two
// enumerations and the service's sixteen array types. The status and list operations answer
// with records derived from the empty serviceReturnType2, told apart by the xsi:type the
// service names.
namespace einvoice::cybersoft {

std::vector<soap::TypeDecl> ConnectorDataTypes();

}  // namespace einvoice::cybersoft
