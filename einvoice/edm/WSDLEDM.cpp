/*
 * Declares the EFaturaEDMPort client largely by reusing the type table of the Izibiz client. Types
 * are fetched from that table by name, taken as they are or copied with changes, and joined by the
 * types special to this port. The joined list is then moved into this port's namespace and its
 * elements are marked unqualified, while the internet-sales types are added outside that step.
 * Operations and members refer to types by name, so the strings must agree across the tables. The
 * declaration is built once, on first use, and WSDLEDM() looks up the registered client with it.
 */
#include "edm/WSDLEDM.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/I2iMessages.h"
#include "izibiz/WSDLIzibiz.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Namespace of the port and of most types here. The amount, currency code and MIME binary types
// name their own namespaces instead.
const QString &port = ns::DotNetDefault;

// Izibiz's types of these names, to be moved into this port's namespace.
std::vector<TypeDecl> same(const char *names)
{
    // Takes several names parted by blanks. The types still carry Izibiz's namespaces, so the
    // result has to pass through moved() below. A change to one of these types in Izibiz's table
    // changes this port as well.
    return DeclaredTypes(WSDLIzibizDecl(), QLatin1String(names));
}

// Copies the Izibiz type under its own name and applies the changes to the copy, so Izibiz's table
// stays as it is. A replace entry takes the place of the member with the same name; an append
// entry adds a new one.
TypeDecl changed(const char *name, const MemberChanges &changes)
{
    return CopyOf(DeclaredType(WSDLIzibizDecl(), QLatin1String(name)), QLatin1String(name), changes);
}

// The type with every member optional.
TypeDecl allOptional(TypeDecl type)
{
    // The flag is added with |=, so flags already set survive: a member marked Attribute becomes
    // Optional | Attribute. The type came in by value, which leaves the Izibiz declaration
    // untouched.
    for (MemberDecl &member : type.members)
        member.kind |= Optional;
    return type;
}

// Takes the bare operation name: requestOf("Login", ...) supplies the LoginRequest type that the
// operation table names. The pair is created in this port's namespace from the start.
std::vector<TypeDecl> requestOf(const char *operation, std::vector<MemberDecl> members)
{
    return I2iRequestPair(port, QLatin1String(operation), std::move(members));
}

// The counterpart for replies: responseOf("Login", ...) supplies LoginResponse. Operations that
// return an array, such as GetInvoice, have no such pair; their response type is taken over with
// same().
std::vector<TypeDecl> responseOf(const char *operation, std::vector<MemberDecl> members)
{
    return I2iResponsePair(port, QLatin1String(operation), std::move(members));
}

// Each operation's parameter is named after its type.
OperationDecl operation(const char *name, const char *request, const char *result)
{
    // The request name is passed twice, as parameter name and as type. All three names are spelled
    // out because they can't always be derived from one another: getApplicationResponse takes
    // getAppRespRequest and returns getAppRespResponse.
    return Op(QLatin1String(name), {{QLatin1String(request), QLatin1String(request)}}, QLatin1String(result));
}

// The currency codes of amounts (ISO 4217 as the service's code list has them); "TRY" is a
// keyword clash, so its value is TRY_.
std::vector<EnumValueDecl> currencyCodes()
{
    // The adjacent literals join into one string that is split at blanks, so each line but the
    // last must end with a blank. Without it, CLP and CNY at the first line break would become the
    // single name CLPCNY.
    std::vector<EnumValueDecl> values = ValueNames(
        "AED AFN ALL AMD ANG AOA ARS AUD AWG AZM BAM BBD BDT BGN BHD BIF BMD BND BOB BRL BSD BTN BWP BYR BZD CAD CDF CHF CLP "
        "CNY COP CRC CUP CVE CYP CZK DJF DKK DOP DZD EEK EGP ERN ETB EUR FJD FKP GBP GEL GHC GIP GMD GNF GTQ GYD HKD HNL HRK "
        "HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LTL LVL LYD MAD "
        "MDL MGF MKD MMK MNT MOP MRO MTL MUR MVR MWK MXN MYR MZM NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR PLN PYG QAR "
        "ROL RUB RWF SAR SBD SCR SDD SEK SGD SHP SIT SKK SLL SOS SRG STD SVC SYP SZL THB TJS TMM TND TOP TRL TRY_ TTD TWD TZS "
        "UAH UGX USD USS UYU UZS VEB VND VUV WST XAF XAG XAU XCD XDR XOF XPD XPF XPT YER YUM ZAR ZMK ZWD");
    // ext is the external name of a value: code uses TRY_, while the XML carries TRY. The other
    // codes need no such entry, their names being usable as they stand.
    for (EnumValueDecl &value : values)
        if (value.name == QLatin1String("TRY_"))
            value.ext = QStringLiteral("TRY");
    return values;
}

// The internet-sales details of an invoice header, whose elements are qualified.
std::vector<TypeDecl> internetSalesDetails()
{
    // The types nest: INTERNETSALESDETAILS holds gonderiBilgileri, which holds gonderiTasiyan,
    // which holds tuzelKisi or gercekKisi. Both of the last are optional, and nothing in the
    // declaration demands exactly one of them. gonderimTarihi is the only member here that is not
    // optional. The classes name the port's namespace directly because they don't pass through
    // moved().
    return {
        Class("INTERNETSALESDETAILS", port,
              {{"webAdresi", "string", Optional},
               {"odemeSekli", "string", Optional},
               {"odemeAracisiAdi", "string", Optional},
               {"odemeTarihi", "TXSDate", Optional},
               {"gonderiBilgileri", "gonderiBilgileri", Optional}}),
        Class("gonderiBilgileri", port, {{"gonderimTarihi", "TXSDate"}, {"gonderiTasiyan", "gonderiTasiyan", Optional}}),
        Class("gonderiTasiyan", port, {{"tuzelKisi", "tuzelKisi", Optional}, {"gercekKisi", "gercekKisi", Optional}}),
        Class("gercekKisi", port, {{"tckn", "string", Optional}, {"adiSoyadi", "string", Optional}}),
        Class("tuzelKisi", port, {{"vkn", "string", Optional}, {"unvan", "string", Optional}}),
    };
}

}  // namespace

const ClientDecl &WSDLEDMDecl()
{
    // Shared by the requests and responses that carry a list of invoices. Unbounded lets the
    // INVOICE element repeat, and the item name keeps each array item under INVOICE. The type
    // ArrayOfINVOICE is registered near the end of the table.
    static const MemberDecl invoiceList{"INVOICE", "ArrayOfINVOICE", Optional | Unbounded, I2iItemName("INVOICE")};
    // The outcome in several responses. It is optional, so a caller has to expect a reply without
    // it.
    static const MemberDecl status{"REQUEST_RETURN", "REQUEST_RETURNType", Optional};
    // Unlike its neighbours it is not optional, so GetInvoice and EmailInvoice requests must state
    // a content type: XML, PDF or ALL.
    static const MemberDecl contentType{"INVOICE_CONTENT_TYPE", "INVOICE_CONTENT_TYPE"};
    // One member list for PrepareInvoiceResponse and SendInvoiceResponseWithServerSign, which
    // keeps the two requests alike. It copies invoiceList and so has to come after it.
    static const std::vector<MemberDecl> invoiceResponse{
        {"STATUS", "string", Optional}, invoiceList, {"DESCRIPTION", "Array_Of_string", Optional | Unbounded}};
    // Registered twice below: as the plain record REQUEST_ERRORType and, derived from
    // ERemotableException, as RequestFault. Building both from one declaration keeps their members
    // the same.
    static const TypeDecl errorRecord =
        changed("REQUEST_ERRORType", {.replace = {{"ERROR_SHORT_DES", "string", Optional}}}).inNamespace(port);
    // The tables shared with Izibiz move from its port and entity namespaces into this port's.
    const auto moved = [](std::vector<TypeDecl> types) {
        // The inner call moves the types of Izibiz's port namespace, the outer one those of its
        // entity namespace. Types in other namespaces, such as AmountType and the currency codes,
        // are left where they are.
        return MovedNamespace(MovedNamespace(std::move(types), ns::I2iWsdl, port), ns::I2iEntity, port);
    };
    // The action pattern puts the operation's name before "Request": Login gives LoginRequest, and
    // getApplicationResponse gives getApplicationResponseRequest, although its type is
    // getAppRespRequest. In the type table, ElementsUnqualified wraps the moved list but not
    // internetSalesDetails(), whose elements must stay qualified. HEADER and HEADER2 trade places
    // against Izibiz, as do MARK and MARK2. That works because each copy is read from Izibiz's
    // table and not from this one, and .xml() gives the types ending in 2 their element name
    // without the digit. A new operation needs its entry in the port and its types here.
    static const ClientDecl decl{
        .unit = "WSDLEDM",
        .ports =
            {
                Port("EFaturaEDMPort", "{EB171C5E-26CB-CE65-55D7-B4A73F4E2387}", port, "utf-8")
                    .withAction(SoapAction::pattern("%operationName%Request"))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({
                        operation("Login", "LoginRequest", "LoginResponse"),
                        operation("Logout", "LogoutRequest", "LogoutResponse"),
                        operation("LoadInvoice", "LoadInvoiceRequest", "LoadInvoiceResponse"),
                        operation("SendInvoice", "SendInvoiceRequest", "SendInvoiceResponse"),
                        operation("GetInvoice", "GetInvoiceRequest", "GetInvoiceResponse"),
                        operation("MarkInvoice", "MarkInvoiceRequest", "MarkInvoiceResponse"),
                        operation("GetUserList", "GetUserListRequest", "GetUserListResponse"),
                        operation("GetUserListBinary", "GetUserListBinaryRequest", "GetUserListBinaryResponse"),
                        operation("CheckUser", "CheckUserRequest", "CheckUserResponse"),
                        operation("GetInvoiceStatus", "GetInvoiceStatusRequest", "GetInvoiceStatusResponse"),
                        operation("PrepareInvoiceResponse", "PrepareInvoiceResponseRequest", "PrepareInvoiceResponseResponse"),
                        operation("SendInvoiceResponse", "SendInvoiceResponseRequest", "SendInvoiceResponseResponse"),
                        operation("SendInvoiceResponseWithServerSign", "SendInvoiceResponseWithServerSignRequest",
                                  "SendInvoiceResponseWithServerSignResponse"),
                        operation("GetEnvelope", "GetEnvelopeRequest", "GetEnvelopeResponse"),
                        operation("MarkEnvelope", "MarkEnvelopeRequest", "MarkEnvelopeResponse"),
                        operation("GetEnvelopeStatus", "GetEnvelopeStatusRequest", "GetEnvelopeStatusResponse"),
                        operation("getApplicationResponse", "getAppRespRequest", "getAppRespResponse"),
                        operation("CancelInvoice", "CancelInvoiceRequest", "CancelInvoiceResponse"),
                        operation("GetSessionInfo", "GetSessionInfoRequest", "GetSessionInfoResponse"),
                        operation("EmailInvoice", "EmailInvoiceRequest", "EmailInvoiceResponse"),
                    }),
            },
        .types = Types({
            ElementsUnqualified(moved(Types({
                // The request frame, the return status and the error record: the session is optional here.
                changed("REQUEST", {.replace = {{"REQUEST_HEADER", "REQUEST_HEADERType", Optional}}}),
                changed("REQUEST_HEADERType", {.replace = {{"SESSION_ID", "string", Optional | Secret}}}),
                same("CHANGE_INFOType"),
                changed("ATTRIBUTESTYPE", {.replace = {{"NAME_", "string", Optional | Attribute, "NAME"}}}),
                same("REQUEST_RETURNType"),
                errorRecord,
                CopyOf(errorRecord, "RequestFault").derivesFrom("ERemotableException"),

                // Invoices. INVOICE has a required transaction number and its attributes in another
                // order; HEADER is the invoice's header (Izibiz's HEADER2, and much more), HEADER2
                // the envelope's; HEADER registers first.
                Class("INVOICE", port,
                      {{"TRXID", "Int64", Attribute},
                       {"UUID", "string", Optional | Attribute},
                       {"ID", "string", Optional | Attribute},
                       {"HEADER", "HEADER", Optional},
                       {"CONTENT", "base64Binary", Optional}}),
                allOptional(DeclaredType(WSDLIzibizDecl(), "INVOICE_STATUS")),
                CopyOf(DeclaredType(WSDLIzibizDecl(), "HEADER2"), "HEADER",
                       {.append = {{"INTERNETSALES", "Boolean"},
                                   {"EARCHIVE", "Boolean"},
                                   {"INTERNETSALESDETAILS", "INTERNETSALESDETAILS", Optional},
                                   {"INVOICESERIAL_REQUESTED", "string", Optional},
                                   {"EXPORT_GTB_REFNO", "string", Optional},
                                   {"EXPORT_GTB_GCB_TESCILNO", "string", Optional},
                                   {"EXPORT_GTB_FIILI_IHRACAT_TARIHI", "TXSDate", Optional}}}),
                Class("AmountType", ns::UneceUnqualifiedDataTypes,
                      {{"Text", "TXSDecimal", Text},
                       {"currencyID", "CurrencyCodeContentType", Attribute,
                        QStringLiteral("[Namespace=\"%1\"]").arg(ns::UneceCurrencyCodes)}}),
                Class("base64Binary", ns::XmlMime,
                      {{"Text", "TByteDynArray", Text}, {"contentType", "string", Optional | Attribute | Qualified}}),

                // Envelopes; the senders and receivers of a load request are twins of the send request's.
                changed("ENVELOPE", {.replace = {{"HEADER", "HEADER2", Optional}}}),
                CopyOf(DeclaredType(WSDLIzibizDecl(), "HEADER"), "HEADER2").xml("HEADER"),
                same("ENVELOPE2 ENVELOPE3 SENDER RECEIVER"),
                CopyOf(DeclaredType(WSDLIzibizDecl(), "SENDER"), "SENDER2").xml("SENDER"),
                CopyOf(DeclaredType(WSDLIzibizDecl(), "RECEIVER"), "RECEIVER2").xml("RECEIVER"),
                allOptional(DeclaredType(WSDLIzibizDecl(), "ELEMENT")),
                same("GIBUSER"),
                changed("INVOICE_SEARCH_KEY",
                        {.append = {{"CR_START_DATE", "TXSDateTime", Optional},
                                    {"CR_END_DATE", "TXSDateTime", Optional},
                                    {"CONNECTORSTATUSDESCRIPTION", "string", Optional}}}),
                same("ENVELOPE_SEARCH_KEY"),
                // Unlike Izibiz's, MARK marks invoices and MARK2 envelopes.
                CopyOf(DeclaredType(WSDLIzibizDecl(), "MARK2"), "MARK", {.replace = {invoiceList}}),
                CopyOf(DeclaredType(WSDLIzibizDecl(), "MARK"), "MARK2",
                       {.replace = {{"ENVELOPE", "Array_Of_ENVELOPE2", Optional | Unbounded}}})
                    .xml("MARK"),
                same("USERCONTENT"),

                // The operations' requests and responses, in the port's order.
                requestOf("Login", {{"USER_NAME", "string", Optional}, {"PASSWORD", "string", Optional | Secret}}),
                responseOf("Login", {status, {"SESSION_ID", "string", Optional | Secret}}),
                same("LogoutRequest2 LogoutRequest LogoutResponse2 LogoutResponse"),
                requestOf("LoadInvoice",
                          {invoiceList,
                           {"SENDER", "SENDER2", Optional},
                           {"RECEIVER", "RECEIVER2", Optional},
                           {"GENERATEINVOICEIDONLOAD", "Boolean"}}),
                responseOf("LoadInvoice", {status, invoiceList}),
                requestOf("SendInvoice", {{"SENDER", "SENDER", Optional}, {"RECEIVER", "RECEIVER", Optional}, invoiceList}),
                responseOf("SendInvoice", {status, invoiceList}),
                requestOf("GetInvoice",
                          {{"INVOICE_SEARCH_KEY", "INVOICE_SEARCH_KEY", Optional}, {"HEADER_ONLY", "string", Optional}, contentType}),
                requestOf("MarkInvoice", {{"MARK", "MARK", Optional}}),
                same("MarkInvoiceResponse2 MarkInvoiceResponse GetUserListRequest2 GetUserListRequest"),
                responseOf("GetUserList", {{"Items", "GetUserListResponseX", Optional, I2iItemName("Items")}}),
                same("GetUserListBinaryRequest2 GetUserListBinaryRequest"),
                responseOf("GetUserListBinary", {{"Item", "base64Binary", Optional}}),
                requestOf("CheckUser", {{"USER", "GIBUSER", Optional}}),
                requestOf("GetInvoiceStatus", {{"INVOICE", "INVOICE", Optional}}),
                responseOf("GetInvoiceStatus", {{"INVOICE_STATUS", "INVOICE_STATUS", Optional}}),
                requestOf("PrepareInvoiceResponse", invoiceResponse),
                requestOf("SendInvoiceResponse",
                          {{"APPRESPONSE", "ArrayOfBase64Binary", Optional | Unbounded, I2iItemName("APPRESPONSE")}}),
                same("SendInvoiceResponseResponse2 SendInvoiceResponseResponse"),
                requestOf("SendInvoiceResponseWithServerSign", invoiceResponse),
                same("SendInvoiceResponseWithServerSignResponse2 SendInvoiceResponseWithServerSignResponse"),
                requestOf("GetEnvelope",
                          {{"ENVELOPE_SEARCH_KEY", "ENVELOPE_SEARCH_KEY", Optional}, {"HEADER_ONLY", "string", Optional}}),
                requestOf("GetEnvelopeStatus", {{"ENVELOPE", "Array_Of_ENVELOPE", Optional | Unbounded}}),
                requestOf("MarkEnvelope", {{"MARK", "MARK2", Optional}}),
                same("MarkEnvelopeResponse2 MarkEnvelopeResponse"),
                same("getAppRespRequestType getAppRespRequest getAppRespResponseType getAppRespResponse"),
                requestOf("CancelInvoice", {invoiceList}),
                responseOf("CancelInvoice", {status}),
                // GetSessionInfo names the session in an element of its own, spelled with one S.
                requestOf("GetSessionInfo", {{"SESION_ID", "string", Optional | Secret}}),
                responseOf("GetSessionInfo", {status, {"ISVALID", "Boolean"}, {"EXISTFROM", "TXSDateTime", Nillable}}),
                requestOf("EmailInvoice", {invoiceList, {"EMAILS", "string", Optional}, contentType}),
                responseOf("EmailInvoice", {status, {"REMARK", "string", Optional}}),

                // Requests that no operation takes.
                Class("GetInvoiceStatusAllRequest", port, {{"UUID", "Array_Of_token", Optional | Unbounded}}).derivesFrom("REQUEST"),
                Class("UserRequest", port, {{"USERCONTENT", "Array_Of_USERCONTENT", Optional | Unbounded}}).derivesFrom("REQUEST"),

                same("Array_Of_ENVELOPE Array_Of_ENVELOPE2 Array_Of_ATTRIBUTESTYPE Array_Of_string Array_Of_token"),
                // The array results of GetInvoice, CheckUser, PrepareInvoiceResponse, GetEnvelope and GetEnvelopeStatus.
                same("GetInvoiceResponse CheckUserResponse PrepareInvoiceResponseResponse GetEnvelopeResponse "
                     "GetEnvelopeStatusResponse"),
                ArrayOf("ArrayOfINVOICE", "INVOICE", port).withOptions(xoLiteralParam),
                ArrayOf("ArrayOfBase64Binary", "base64Binary", port).withOptions(xoLiteralParam),
                ArrayOf("GetUserListResponseX", "GIBUSER", port),
                ArrayOf("Array_Of_USERCONTENT", "USERCONTENT", port),
                ArrayOf("ArrayOfENVELOPE", "ENVELOPE", port).withOptions(xoLiteralParam),
                ArrayOf("ArrayOfGIBUSER", "GIBUSER", port).withOptions(xoLiteralParam),

                same("USERCONTENTTYPE SIGNTYPE USERTYPE TYPE_"),
                Enumeration("INVOICE_CONTENT_TYPE", port, ValueNames("XML PDF ALL")),
                Enumeration("CurrencyCodeContentType", ns::UneceCurrencyCodes, currencyCodes()),
            }))),
            internetSalesDetails(),
        }),
    };
    // The same object on each call, valid until the program ends.
    return decl;
}

// Finds the client by its declaration, which is built at this point if it was not needed earlier;
// that in turn calls for Izibiz's declaration.
const SoapClient &WSDLEDM()
{
    return registeredEInvoiceClient(WSDLEDMDecl());
}

}  // namespace einvoice
