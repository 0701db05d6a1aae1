#pragma once

#include "soap/SoapSchema.h"

// The client of the .NET-hosted e-invoice integration service, port EFaturaSoap: document
// upload in the tax authority's form (sendDocument, getApplicationResponse) or with a hash code
// (BelgeGonder), and the state of a document by its number (BelgeSorgula).
namespace einvoice {

const soap::ClientDecl &WSDLEntegrasyonDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLEntegrasyon();

}  // namespace einvoice
