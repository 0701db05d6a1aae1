/*
 * Declares the definition lists as operations that each return one XML document, then builds the
 * SOAP port, two plain-HTTP ports and the result registrations from that single list. Some
 * operations take a hotel, dates or a staff value as parameters; the others take none.
 */
#include "odeon/OdeonKeyDefinition.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;
using namespace odeon;

const ClientDecl &OdeonKeyDefinitionDecl()
{
    // One entry serves all three ports. Rooms takes an Integer hotelID through SOAP and answers in
    // RoomsResult; on the HTTP ports the same hotelID is a string.
    static const std::vector<OperationDecl> operations{
        xmlOperation("Languages"),
        xmlOperation("Countries"),
        xmlOperation("Hotels"),
        xmlOperation("Airports"),
        xmlOperation("AirportTerminals"),
        xmlOperation("ExtraServices", {{"staff", "Integer"}}),
        xmlOperation("Currency"),
        xmlOperation("Transfers"),
        xmlOperation("Places"),
        xmlOperation("Areas"),
        xmlOperation("Rooms", {{"hotelID", "Integer"}}),
        xmlOperation("Meals",
                     {{"hotelID", "Integer"}, {"resDate", "TXSDateTime"}, {"accBegin", "TXSDateTime"}, {"accEnd", "TXSDateTime"}}),
        xmlOperation("Accomodation",
                     {{"hotelID", "Integer"},
                      {"roomID", "Integer"},
                      {"mealID", "Integer"},
                      {"resDate", "TXSDateTime"},
                      {"accBegin", "TXSDateTime"},
                      {"accEnd", "TXSDateTime"}}),
        xmlOperation("HotelExtraServices", {{"hotelID", "Integer"}, {"staffID", "Integer"}}),
        xmlOperation("VoucherTypes"),
        xmlOperation("TransferDirections"),
        xmlOperation("NotConfirmReasons"),
        xmlOperation("CancelReasons"),
        xmlOperation("Companies"),
        xmlOperation("HotelChildRangeList"),
        xmlOperation("HotelByID", {{"hotelID", "Integer"}}),
        xmlOperation("TransferTypes"),
    };
    // No operation is named as boolean for the HTTP ports, so each result there is Variant and the
    // unit needs no boolean_ alias. A first boolean result would need both the name list and the
    // alias.
    static const ClientDecl decl{
        .unit = "OdeonKeyDefinition",
        .ports =
            {
                Port("KeyDefinitionSoap", "{321F8540-8D69-46F9-B743-64FEA8D98055}", OdeonNs, "utf-8")
                    .withAction(SoapAction::pattern(OdeonNs + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations(operations)
                    .withHeaders({authHeader()}),
                httpPort("KeyDefinitionHttpGet", "{26D8CCF9-C3DE-4406-B340-A51276A9149F}", operations),
                httpPort("KeyDefinitionHttpPost", "{D8BA5B1E-7565-4AB1-97DC-80F343BFB77A}", operations),
            },
        .types = Types({authHeaderPair(), xmlResultNames(operations)}),
    };
    return decl;
}

// Builds the declaration on first use if nothing has called OdeonKeyDefinitionDecl() yet.
const SoapClient &OdeonKeyDefinition()
{
    return registeredServiceClient(OdeonKeyDefinitionDecl());
}

}  // namespace services
