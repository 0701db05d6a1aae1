/*
 * Builds the declaration of the ConnectorSoap client: its types, its operations and the
 * credentials header that goes with them. The types() function makes the type list, taking the
 * document types from the integration client's declaration and adding the user, taxpayer and
 * credential types declared here. WSDLKocSistemDecl() joins that list with the port once and keeps
 * it, and WSDLKocSistem() passes the kept declaration to the shared e-invoice registration.
 */
#include "kocsistem/WSDLKocSistem.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "entegrasyon/WSDLEntegrasyon.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// One namespace serves the port, the types declared here, the header and the start of each SOAP
// action, so a change here moves them all together.
const QString &port = ns::TaxEInvoice;

// The members come as one text of "name type" pairs parted by commas. An empty text gives a class
// without members, as for Sql_Gateway.
TypeDecl record(const char *name, const char *members)
{
    return Class(QLatin1String(name), port, Members(QLatin1String(members)));
}

// An operation whose result comes back in the optional element "<operation>Result".
OperationDecl answered(const char *name, std::vector<ParamDecl> params, const char *result)
{
    // The two setAcceptanceStatus operations call Op directly instead, because they declare no
    // result.
    const QString operation = QLatin1String(name);
    return Op(operation, std::move(params), QLatin1String(result)).returnName(operation + QStringLiteral("Result"), Optional);
}

std::vector<TypeDecl> types()
{
    const ClientDecl &integration = WSDLEntegrasyonDecl();
    // Kept apart from the list below so that a flag can be set on one member before the class
    // takes the members over.
    std::vector<MemberDecl> credentials = Members(QStringLiteral("UserName string, Password string"));
    // Index 1 is Password because it stands second in the text above. Reordering that text would
    // mark the user name as the secret and leave the password unmarked.
    credentials[1].kind |= Secret;
    // UserCredentials2 holds the members under the XML name UserCredentials, and the empty class
    // UserCredentials, which the port names as its header, inherits them. The credentials list is
    // moved from here, so it must not be read afterwards.
    return WithArrayItemNames(Types({
        DeclaredTypes(integration, QStringLiteral("base64Binary documentType")),
        Class("UserCredentials2", port, std::move(credentials)).xml("UserCredentials").derivesFrom("TSOAPHeader"),
        DeclaredTypes(integration, QStringLiteral("getAppRespResponseType documentReturnType getAppRespRequestType")),
        ArrayOf("ArrayOfUser", "User", port),
        record("UserList", "userList ArrayOfUser"),
        Class("UserCredentials", port).derivesFrom("UserCredentials2"),
        Enumeration("INVOICE_ACCEPTANCE_STATUS", port, ValueNames("BEKLEMEDE KABUL RED IADE")),
        record("Sql_Gateway", ""),
        ArrayOf("ArrayOfString", "string", port),
        record("User", "Identifier string, Alias string, Title string, Type_ string, RegisterTime string"),
        record("RevenueAdministrationUser",
               "DB_Gateway Sql_Gateway, Identifier string, Alias string, Title string, Type_ string, IsActive boolean!, "
               "IsDeleted boolean!, CreatedDate dateTime!, CreatedBy string, UpdatedDate dateTime?, UpdatedBy string"),
        ArrayOf("ArrayOfRevenueAdministrationUser", "RevenueAdministrationUser", port),
    }));
}

}  // namespace

const ClientDecl &WSDLKocSistemDecl()
{
    // Built on the first call and then shared. Building it runs types(), which calls
    // WSDLEntegrasyonDecl(), so that declaration must never call back into this one: re-entering a
    // static's initialisation is undefined.
    static const ClientDecl decl{
        .unit = "WSDLKocSistem",
        .ports =
            {
                Port("ConnectorSoap", "{9C4E2A71-3B5D-4F08-A6E2-7D1C0B5F3E94}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + QStringLiteral("/%operationName%")))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        answered("getDocumentByUUID", {{"invoiceUUID", "string"}}, "documentType"),
                        Op("setAcceptanceStatusByUUID",
                           {{"uuid", "string"}, {"acceptanceStatus", "INVOICE_ACCEPTANCE_STATUS"}}),
                        Op("setAcceptanceStatusAndDescriptionByUUID",
                           {{"uuid", "string"}, {"acceptanceStatus", "INVOICE_ACCEPTANCE_STATUS"}, {"description", "string"}}),
                        answered("TestServiceChange", {}, "string"),
                        answered("getDocument", {}, "documentType"),
                        answered("setDocumentResponse", {{"invoiceUUID", "string"}}, "string"),
                        answered("sendDocument", {{"documentRequest", "documentType"}}, "documentReturnType"),
                        answered("getApplicationResponse", {{"getAppRespRequest", "getAppRespRequestType"}},
                                 "getAppRespResponseType"),
                        answered("getDocumentStatus", {{"getAppRespRequest", "getAppRespRequestType"}},
                                 "getAppRespResponseType"),
                        answered("getUserList", {}, "UserList"),
                        answered("TaxPayerQuery",
                                 {{"vknList", "ArrayOfString", Required, "[ArrayItemName=\"string\"]"}, {"startDate", "string"}},
                                 "ArrayOfRevenueAdministrationUser")
                            .withResultInfo("[ArrayItemName=\"RevenueAdministrationUser\"]"),
                        answered("GetApplicationResponseStatus", {{"envelopeId", "string"}}, "getAppRespResponseType"),
                    })
                    .withHeaders({{"UserCredentials", "UserCredentials", port}}),
            },
        .types = types(),
    };
    return decl;
}

const SoapClient &WSDLKocSistem()
{
    return registeredEInvoiceClient(WSDLKocSistemDecl());
}

}  // namespace einvoice
