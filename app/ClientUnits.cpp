/*
 * Calls the three registration functions one after another, language client first.
 */
#include "ClientUnits.h"

#include "EInvoiceClients.h"
#include "ServiceClients.h"
#include "lang/WS_LangExport.h"

void registerClientUnits()
{
    WS_LangExport();
    services::registerServiceClients();
    einvoice::registerEInvoiceClients();
}
