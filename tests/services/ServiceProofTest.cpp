/*
 * Compares seven service units with a table of expected counts and checks that registering the
 * services makes ten units findable by name. The table holds function pointers, so a unit's
 * declaration and client are fetched when the loop reaches its row, and proveUnit judges both
 * against the counts. The registry is shared by the two tests.
 */
#include "SoapProofKit.h"

#include "ServiceClients.h"
#include "crm/KWXCRM.h"
#include "invoicesync/WsLorvuOtel.h"
#include "kbs/JandarmaKBS.h"
#include "kps/kpsPublic.h"
#include "nav/NavisionHotelWebService.h"
#include "odeon/OdeonHotel.h"
#include "odeon/OdeonKeyDefinition.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace services;

TEST(ServiceClients, EveryUnitMatchesItsCensusResolvesAndRoundTripsEveryType)
{
    struct Row {
        const ClientDecl &(*decl)();
        const SoapClient &(*client)();
        UnitCensus expected;
    };
    // A row names just the counts it sets, and designated initializers must follow the field order
    // of UnitCensus.
    const Row rows[] = {
        {kpsPublicDecl, kpsPublic, {.ports = 1, .operations = 6, .classes = 8, .arrays = 2, .enumerations = 1, .enumerationValues = 3}},
        {JandarmaKBSDecl, JandarmaKBS,
         {.ports = 1, .operations = 17, .classes = 44, .arrays = 5, .enumerations = 8, .enumerationValues = 293, .aliases = 1,
          .externalNames = 5}},
        {OdeonHotelDecl, OdeonHotel, {.ports = 3, .operations = 12, .classes = 2, .aliases = 1, .registrations = 2}},
        {OdeonKeyDefinitionDecl, OdeonKeyDefinition, {.ports = 3, .operations = 66, .classes = 2, .registrations = 22}},
        {NavisionHotelWebServiceDecl, NavisionHotelWebService, {.ports = 1, .operations = 3, .classes = 2, .arrays = 2, .externalNames = 2}},
        {KWXCRMDecl, KWXCRM, {.ports = 1, .operations = 2, .classes = 3, .arrays = 2, .registrations = 1}},
        {WsLorvuOtelDecl, WsLorvuOtel,
         {.ports = 1, .operations = 3, .classes = 5, .arrays = 1, .enumerations = 5, .enumerationValues = 25, .externalNames = 3}},
    };
    // A fatal assertion inside proveUnit would leave that call alone, so the rows after a failing
    // unit are still proved.
    for (const Row &row : rows)
        proveUnit(row.decl(), row.client(), row.expected);
}

TEST(ServiceClients, RegistrationRegistersEveryUnitOnce)
{
    registerServiceClients();
    // The list goes beyond the table above: ttmesaj and the two PEGAS units must be registered
    // too.
    for (const char *unit : {"ttmesaj", "kpsPublic", "JandarmaKBS", "OdeonHotel", "OdeonKeyDefinition", "NavisionHotelWebService", "KWXCRM",
                             "WsLorvuOtel", "PEGAS_ProviderBookingManagement", "PEGAS_ProviderUser"})
        EXPECT_NE(SoapRegistry::instance().client(QString::fromLatin1(unit)), nullptr) << unit;
    // A unit asked for again is the one registered first.
    EXPECT_EQ(&kpsPublic(), SoapRegistry::instance().client("kpsPublic"));
}
