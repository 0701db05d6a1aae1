#pragma once

#include "ServiceNamespaces.h"

#include "soap/SoapSchema.h"

#include <QString>

// The client of the invoice synchronisation service, port SyncServiceSoap: takes the hotel's
// sales and purchase invoices into a firm's accounting (an operation with its party, payment
// and lines) and cancels an invoice. CreateOperation2 authenticates with an attached BUsers
// header; the other operations carry the user and password as parameters.
namespace services {

// The ASP.NET default namespace; every type is registered in it.
inline const QString InvoiceSyncNs = ns::DotNetDefault;

const soap::ClientDecl &WsLorvuOtelDecl();
const soap::SoapClient &WsLorvuOtel();

}  // namespace services
