/*
 * Declares the voucher operations once and builds three ports from that list: one SOAP port with
 * the authentication header and two plain-HTTP ports. The result registrations follow from the
 * same list, so a new XML operation needs no further entry.
 */
#include "odeon/OdeonHotel.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;
using namespace odeon;

const ClientDecl &OdeonHotelDecl()
{
    // Local statics are initialised in order of declaration, so this list is complete before decl
    // is built from it.
    static const std::vector<OperationDecl> operations{
        xmlOperation("VoucherExport"),
        Op("VoucherExportStatus", {{"xml", "string"}}, "string").returnName("VoucherExportStatusResult"),
        Op("VoucherConfirm", {{"xml", "string"}}, "string").returnName("VoucherConfirmResult"),
        xmlOperation("ConfirmReason"),
    };
    // These return a string through SOAP but boolean_ on the HTTP ports, which is why the unit
    // declares that alias.
    static const QStringList statusOperations{QStringLiteral("VoucherExportStatus"), QStringLiteral("VoucherConfirm")};
    static const ClientDecl decl{
        .unit = "OdeonHotel",
        .ports =
            {
                Port("HotelSoap", "{328B3CCD-B7AA-42A4-BF3C-71059CCAF411}", OdeonNs, "utf-8")
                    .withAction(SoapAction::pattern(OdeonNs + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations(operations)
                    .withHeaders({authHeader()}),
                httpPort("HotelHttpGet", "{864F09EE-3EB5-4D45-A258-B03528FDA6B2}", operations, statusOperations),
                httpPort("HotelHttpPost", "{5427864D-9EF6-4082-A9B3-952402F66C5C}", operations, statusOperations),
            },
        .types = Types({
            authHeaderPair(),
            xmlResultNames(operations),
            Alias("boolean_", "Boolean", OdeonNs).xml("boolean"),
        }),
    };
    return decl;
}

const SoapClient &OdeonHotel()
{
    return registeredServiceClient(OdeonHotelDecl());
}

}  // namespace services
