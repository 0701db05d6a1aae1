#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client of the accounting system's codeunit web service HotelWebService, port
// HotelWebService_Port: the customer list, one customer's details, and a list filtered by
// name. The lists travel as the accounting system's XMLports, in the list parameters: a call
// sends the caller's list and replaces it with the list of the reply.
namespace services {

inline const QString NavCodeunitNs = QStringLiteral("urn:microsoft-dynamics-schemas/codeunit/HotelWebService");
// The customer-list XMLport (50070) and the customer-detail XMLport (50071).
inline const QString NavCustomerListNs = QStringLiteral("urn:microsoft-dynamics-nav/xmlports/x50070");
inline const QString NavCustomerDetailNs = QStringLiteral("urn:microsoft-dynamics-nav/xmlports/x50071");

const soap::ClientDecl &NavisionHotelWebServiceDecl();
const soap::SoapClient &NavisionHotelWebService();

}  // namespace services
