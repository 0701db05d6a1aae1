/*
 * Gives the service units one registration path: the first request for a client registers the
 * whole list, and the requested unit's client then comes from the shared registry.
 */
#include "ServiceClients.h"

#include "crm/KWXCRM.h"
#include "invoicesync/WsLorvuOtel.h"
#include "kbs/JandarmaKBS.h"
#include "kps/kpsPublic.h"
#include "nav/NavisionHotelWebService.h"
#include "odeon/OdeonHotel.h"
#include "odeon/OdeonKeyDefinition.h"
#include "pegas/PEGAS_ProviderBookingManagement.h"
#include "pegas/PEGAS_ProviderUser.h"
#include "sms/ttmesaj.h"

#include <mutex>

namespace services {

void registerServiceClients()
{
    static std::once_flag once;
    // A unit's Decl function runs inside this call, so it must not ask for a registered client
    // itself: re-entering call_once on the same flag would deadlock.
    std::call_once(once, [] {
        using Declaration = const soap::ClientDecl &(*)();
        // Link order of the units.
        const Declaration units[] = {
            ttmesajDecl,
            kpsPublicDecl,
            JandarmaKBSDecl,
            OdeonHotelDecl,
            OdeonKeyDefinitionDecl,
            NavisionHotelWebServiceDecl,
            KWXCRMDecl,
            WsLorvuOtelDecl,
            PEGAS_ProviderBookingManagementDecl,
            PEGAS_ProviderUserDecl,
        };
        for (Declaration unit : units)
            soap::SoapRegistry::instance().registerClient(unit());
    });
}

const soap::SoapClient &registeredServiceClient(const soap::ClientDecl &decl)
{
    // Comes first, so that asking for one unit early can't put it ahead of the list's order.
    registerServiceClients();
    return soap::SoapRegistry::instance().registerClient(decl);
}

}  // namespace services
