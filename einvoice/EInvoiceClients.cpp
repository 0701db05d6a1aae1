/*
 * Collects the declarations of the e-invoice units and registers them with the SOAP registry in
 * one fixed order. A unit's accessor goes through registeredEInvoiceClient, which completes the
 * whole registration before it asks for its own client.
 */
#include "EInvoiceClients.h"

#include "cybersoft/WSDLCyberSoft.h"
#include "cybersoft/WSDLCyberSoftArsiv.h"
#include "edm/WSDLEDM.h"
#include "edoksis/WSDLEdokSis1.h"
#include "elogo/WSDLeLogo.h"
#include "entegrasyon/WSDLEntegrasyon.h"
#include "ingbank/WSDLIngBank.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"
#include "kocsistem/WSDLKocSistem.h"
#include "kocsistem/WSDLKocSistemArsiv.h"
#include "linkent/WSDLLinkEnt.h"
#include "turkbelge/WSDLTurkBelge.h"
#include "turkbelge/WSDLTurkBelgeArsiv.h"
#include "turkkep/WSDLTurkKEP.h"
#include "uyumsoft/WSDLUyumSoft.h"
#include "wssecurity/EntCyberSoft.h"
#include "wssecurity/EntUyumSoft.h"

#include <mutex>

namespace einvoice {

void registerEInvoiceClients()
{
    // Threads that arrive during the first run wait until it ends, and an exception leaves the
    // flag unset so that the next call tries again. The unit functions run inside this call, so
    // none of them may call registerEInvoiceClients: entering the same flag again can deadlock.
    static std::once_flag once;
    std::call_once(once, [] {
        using Declaration = const soap::ClientDecl &(*)();
        // Link order of the units.
        const Declaration units[] = {
            WSDLEntegrasyonDecl,
            WSDLCyberSoftDecl,
            WSDLCyberSoftArsivDecl,
            EntCyberSoftDecl,
            WSDLUyumSoftDecl,
            EntUyumSoftDecl,
            WSDLIzibizDecl,
            WSDLIziBizArsivDecl,
            WSDLTurkKEPDecl,
            WSDLKocSistemDecl,
            WSDLKocSistemArsivDecl,
            WSDLIngBankDecl,
            WSDLLinkEntDecl,
            WSDLEdokSis1Decl,
            WSDLEDMDecl,
            WSDLeLogoDecl,
            WSDLTurkBelgeDecl,
            WSDLTurkBelgeArsivDecl,
        };
        for (Declaration unit : units)
            soap::SoapRegistry::instance().registerClient(unit());
    });
}

const soap::SoapClient &registeredEInvoiceClient(const soap::ClientDecl &decl)
{
    // This comes first so that the caller's unit cannot get ahead of the fixed order, whichever
    // client the program asks for first.
    registerEInvoiceClients();
    return soap::SoapRegistry::instance().registerClient(decl);
}

}  // namespace einvoice
