/*
 * Describes the e-invoice port as one static declaration, from login and invoice exchange to
 * envelopes and user lists. Operations name their messages by string; the helpers declare those
 * messages as pairs, and the records, enumerations and arrays around them fill in the member
 * types. A session starts with Login, whose response yields the SESSION_ID that later requests
 * carry in their REQUEST_HEADER. The e-archive client copies several of these types by name, so
 * renaming or changing one of them here reaches that client too.
 */
#include "izibiz/WSDLIzibiz.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/I2iMessages.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// The service's own namespace, used for the port, its messages and the records that belong to it
// alone. It is at file level because the helpers below pass it on; the namespaces of the shared
// records are local to WSDLIzibizDecl.
const QString &port = ns::I2iWsdl;

// The document/literal wrappers of an operation: its request (a REQUEST, so it carries the
// session header) and its response, each the pair X2 / X under the element's name.
std::vector<TypeDecl> requestOf(const char *operation, std::vector<MemberDecl> members = {})
{
    // The ending is added for the caller: "Login" gives LoginRequest2 and LoginRequest, so the
    // argument must be the bare operation name. Without members, as for Logout, the request
    // consists of what it takes from REQUEST, the session header.
    return I2iRequestPair(port, QLatin1String(operation), std::move(members));
}

// The member list has no default here, unlike in requestOf, because nothing is added to it: an
// outcome has to be listed by the caller, as Login does with REQUEST_RETURN. Operations whose
// result is a list do not come through here but through resultArray.
std::vector<TypeDecl> responseOf(const char *operation, std::vector<MemberDecl> members)
{
    // The ending "Response" is added even where the operation's name already has it.
    // "SendInvoiceResponse" is an operation that sends an answer, so its response is
    // SendInvoiceResponseResponse; the doubled word is intended and matches the operation list.
    return I2iResponsePair(port, QLatin1String(operation), std::move(members));
}

// The response that carries only the request's status.
std::vector<TypeDecl> statusResponseOf(const char *operation)
{
    // The status is optional, so code that reads such a response has to expect it to be absent.
    // Logout, the load, send and mark operations and both ways of sending an invoice response use
    // this form, and the operation list names the result as usual, for example "LogoutResponse".
    return responseOf(operation, {{"REQUEST_RETURN", "REQUEST_RETURNType", Optional}});
}

// An operation's array result: the array X2 under the element's name, and X, which the operation returns.
std::vector<TypeDecl> resultArray(const char *name, const char *item)
{
    // The caller passes the full element name without the 2, which is added here:
    // "GetInvoiceResponse" with the item "INVOICE" gives GetInvoiceResponse2 and
    // GetInvoiceResponse. The inner array is more than a detail of the pair. Requests such as
    // LoadInvoice and SendInvoice use GetInvoiceResponse2 as the type of their own INVOICE lists,
    // and SendInvoiceResponse uses PrepareInvoiceResponseResponse2 for APPRESPONSE, so removing or
    // renaming a result array also breaks those requests.
    return Pair(ArrayOf(QLatin1String(name) + QLatin1Char('2'), QLatin1String(item), port), PairStyle::Literal);
}

// The service's literal wrappers whose element is not named after the type.
TypeDecl literalParameter(TypeDecl type)
{
    // The option is set both on the type and on its constructor, and the two belong together. The
    // tax authority's messages need this helper because their base types are called
    // getAppRespRequestType and getAppRespResponseType, which does not fit the X2 / X naming that
    // Pair works with. The classes getAppRespRequest and getAppRespResponse then derive from them
    // without adding members, and those are the names the operation uses.
    return type.withOptions(xoLiteralParam).constructorOptions(xoLiteralParam);
}

}  // namespace

// Builds the declaration on the first call and returns the same object afterwards. The error
// record and the answer's member list are statics set up before it, because its initializer reads
// both. The e-archive declaration calls this function while it is itself being initialized, so
// nothing here may ask for that declaration in return.
const ClientDecl &WSDLIzibizDecl()
{
    // The namespace of the request frame, the session header, the return status and the error
    // record. RequestFault starts as a copy of the error record but is moved to the port's
    // namespace.
    const QString &entity = ns::I2iEntity;
    // Holds the records that are not specific to invoices: the change information, the attributes
    // with their array, and the amount with its currency.
    const QString &common = ns::I2iCommon;
    // Holds the binary and hexadecimal content types and contentType. USERCONTENT derives from
    // base64Binary but lives in the port's namespace, so base and derived type differ in
    // namespace.
    const QString &mime = ns::XmlMime;
    // Used only for the application-response query. Its request does not derive from REQUEST and
    // so has no place for a session header, and its operation calls its one parameter "response"
    // although the type is getAppRespRequest. The error record that follows is kept in a variable
    // because it is used twice, as a type of its own and as the source of RequestFault; a member
    // added to it therefore appears in the fault as well.
    const QString &tax = ns::TaxEInvoice;
    // The error record, whose members the fault RequestFault carries as its own.
    static const TypeDecl errorRecord = Class("REQUEST_ERRORType", entity,
                                              {{"INTL_TXN_ID", "Int64"},
                                               {"CLIENT_TXN_ID", "string", Optional},
                                               {"ERROR_CODE", "Integer"},
                                               {"ERROR_SHORT_DES", "string"},
                                               {"ERROR_LONG_DES", "string", Optional},
                                               {"STACKTRACE", "string", Optional},
                                               {"ERROR_ELEMENT_INDEX", "Integer", Optional}});
    // The answer to received invoices, prepared or sent with the service's signature.
    static const std::vector<MemberDecl> invoiceResponse{{"STATUS", "string"},
                                                         {"INVOICE", "GetInvoiceResponse2", Unbounded, I2iItemName("INVOICE")},
                                                         {"DESCRIPTION", "Array_Of_string", Optional | Unbounded}};
    // Several types stand for the same XML name and are told apart by a number: ENVELOPE,
    // ENVELOPE2 and ENVELOPE3 are all written as ENVELOPE, the later two through .xml. Likewise
    // MarkInvoice takes MARK2 and MarkEnvelope takes MARK, both written as MARK. Members with a
    // trailing underscore, such as TYPE_, TO_ and NAME_, give the real element or attribute name
    // as their fourth value; leaving it out would lose the mapping to TYPE, TO and NAME. Secret
    // marks the password and the session number wherever they are declared here.
    static const ClientDecl decl{
        .unit = "WSDLIzibiz",
        .ports =
            {
                Port("EFaturaOIBPort", "{78A5D2BC-2D11-6A64-DB25-37E881787C35}", port, "UTF-8")
                    .withAction(SoapAction::pattern({}))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({
                        Op("Login", {{"request", "LoginRequest"}}, "LoginResponse"),
                        Op("Logout", {{"request", "LogoutRequest"}}, "LogoutResponse"),
                        Op("LoadInvoice", {{"request", "LoadInvoiceRequest"}}, "LoadInvoiceResponse"),
                        Op("SendInvoice", {{"request", "SendInvoiceRequest"}}, "SendInvoiceResponse"),
                        Op("GetInvoice", {{"request", "GetInvoiceRequest"}}, "GetInvoiceResponse"),
                        Op("MarkInvoice", {{"request", "MarkInvoiceRequest"}}, "MarkInvoiceResponse"),
                        Op("GetUserList", {{"request", "GetUserListRequest"}}, "GetUserListResponse"),
                        Op("GetUserListBinary", {{"request", "GetUserListBinaryRequest"}}, "GetUserListBinaryResponse"),
                        Op("CheckUser", {{"request", "CheckUserRequest"}}, "CheckUserResponse"),
                        Op("GetInvoiceStatus", {{"request", "GetInvoiceStatusRequest"}}, "GetInvoiceStatusResponse"),
                        Op("GetInvoiceStatusAll", {{"request", "GetInvoiceStatusAllRequest"}}, "GetInvoiceStatusAllResponse"),
                        Op("PrepareInvoiceResponse", {{"request", "PrepareInvoiceResponseRequest"}},
                           "PrepareInvoiceResponseResponse"),
                        Op("SendInvoiceResponse", {{"request", "SendInvoiceResponseRequest"}}, "SendInvoiceResponseResponse"),
                        Op("SendInvoiceResponseWithServerSign", {{"request", "SendInvoiceResponseWithServerSignRequest"}},
                           "SendInvoiceResponseWithServerSignResponse"),
                        Op("GetEnvelope", {{"request", "GetEnvelopeRequest"}}, "GetEnvelopeResponse"),
                        Op("MarkEnvelope", {{"request", "MarkEnvelopeRequest"}}, "MarkEnvelopeResponse"),
                        Op("GetEnvelopeStatus", {{"request", "GetEnvelopeStatusRequest"}}, "GetEnvelopeStatusResponse"),
                        Op("getApplicationResponse", {{"response", "getAppRespRequest"}}, "getAppRespResponse"),
                    }),
            },
        .types = ElementsUnqualified(Types({
            // The request frame, the return status and the error record.
            Class("REQUEST", entity, {{"REQUEST_HEADER", "REQUEST_HEADERType"}}),
            Class("REQUEST_HEADERType", entity,
                  {{"SESSION_ID", "string", Secret},
                   {"CLIENT_TXN_ID", "string", Optional},
                   {"INTL_TXN_ID", "Int64", Optional},
                   {"INTL_PARENT_TXN_ID", "Int64", Optional},
                   {"ACTION_DATE", "TXSDateTime", Optional},
                   {"CHANGE_INFO", "CHANGE_INFOType", Optional},
                   {"REASON", "string", Optional},
                   {"APPLICATION_NAME", "string", Optional},
                   {"HOSTNAME", "string", Optional},
                   {"CHANNEL_NAME", "string", Optional},
                   {"SIMULATION_FLAG", "string", Optional},
                   {"COMPRESSED", "string", Optional},
                   {"ATTRIBUTES", "Array_Of_ATTRIBUTESTYPE", Optional | Unbounded}}),
            Class("CHANGE_INFOType", common,
                  {{"CDATE", "TXSDate"},
                   {"CPOSITION_ID", "Int64"},
                   {"CUSER_ID", "Int64"},
                   {"UDATE", "TXSDate", Optional},
                   {"UPOSITION_ID", "Int64", Optional},
                   {"UUSER_ID", "Int64", Optional}}),
            Class("ATTRIBUTESTYPE", common, {{"NAME_", "string", Attribute, "NAME"}}),
            Class("REQUEST_RETURNType", entity,
                  {{"INTL_TXN_ID", "Int64"},
                   {"CLIENT_TXN_ID", "string", Optional},
                   {"RETURN_CODE", "Integer"},
                   {"WARNINGS", "Array_Of_string", Optional | Unbounded}}),
            Memberless("ProcessUserResponse CancelUserResponse", "REQUEST_RETURNType", port),
            errorRecord,
            CopyOf(errorRecord, "RequestFault").derivesFrom("ERemotableException").inNamespace(port),

            // Content: binary and hexadecimal text with its content type, amounts, user lists.
            Class("base64Binary", mime, {{"Text", "TByteDynArray", Text}, {"contentType", "contentType", Optional | Attribute}}),
            Class("hexBinary", mime, {{"Text", "string", Text}, {"contentType", "contentType", Optional | Attribute}}),
            Class("AmountType", common,
                  {{"Text", "TXSDecimal", Text},
                   {"currencyID", "string", Optional | Attribute},
                   {"currencyCodeListVersionID", "string", Optional | Attribute}}),
            Class("USERCONTENT", port,
                  {{"USERID", "string", Optional | Attribute},
                   {"USERTYPE", "USERTYPE", Optional | Attribute},
                   {"SIGNTYPE", "SIGNTYPE", Optional | Attribute},
                   {"TYPE_", "USERCONTENTTYPE", Optional | Attribute, "TYPE"}})
                .derivesFrom("base64Binary"),

            // Envelopes and invoices. HEADER is the envelope's header, HEADER2 the invoice's; HEADER
            // registers first, so a lookup by the XML name "HEADER" finds it.
            Class("ENVELOPE", port,
                  {{"INSTANCEIDENTIFIER", "string", Optional | Attribute},
                   {"HEADER", "HEADER", Optional},
                   {"CONTENT", "base64Binary", Optional}}),
            Class("HEADER", port,
                  {{"SENDER", "string", Optional},
                   {"RECEIVER", "string", Optional},
                   {"FROM", "string", Optional},
                   {"TO_", "string", Optional, "TO"},
                   {"DATE", "TXSDate", Optional},
                   {"STATUS", "string", Optional},
                   {"STATUS_DESCRIPTION", "string", Optional},
                   {"GIB_STATUS_CODE", "Integer", Optional},
                   {"GIB_STATUS_DESCRIPTION", "string", Optional},
                   {"TYPE_", "string", Optional, "TYPE"}}),
            // The envelope references of status queries and of marks.
            Class("ENVELOPE2", port, {{"INSTANCEIDENTIFIER", "string", Optional | Attribute}}).xml("ENVELOPE"),
            Class("ENVELOPE3", port, {{"INSTANCEIDENTIFIER", "string", Optional | Attribute}}).xml("ENVELOPE"),
            Class("INVOICE", port,
                  {{"ID", "string", Optional | Attribute},
                   {"UUID", "string", Optional | Attribute},
                   {"HEADER", "HEADER2", Optional},
                   {"CONTENT", "base64Binary", Optional}}),
            Class("HEADER2", port,
                  {{"SENDER", "string", Optional},
                   {"RECEIVER", "string", Optional},
                   {"SUPPLIER", "string", Optional},
                   {"CUSTOMER", "string", Optional},
                   {"ISSUE_DATE", "TXSDate", Optional},
                   {"PAYABLE_AMOUNT", "AmountType", Optional},
                   {"FROM", "string", Optional},
                   {"TO_", "string", Optional, "TO"},
                   {"PROFILEID", "string", Optional},
                   {"STATUS", "string", Optional},
                   {"STATUS_DESCRIPTION", "string", Optional},
                   {"GIB_STATUS_CODE", "Integer", Optional},
                   {"GIB_STATUS_DESCRIPTION", "string", Optional},
                   {"RESPONSE_CODE", "string", Optional},
                   {"RESPONSE_DESCRIPTION", "string", Optional},
                   {"FILENAME", "string", Optional},
                   {"HASH", "string", Optional},
                   {"CDATE", "TXSDateTime", Optional},
                   {"ENVELOPE_IDENTIFIER", "string", Optional}})
                .xml("HEADER"),
            Class("INVOICE_STATUS", port,
                  {{"STATUS", "string"},
                   {"STATUS_DESCRIPTION", "string"},
                   {"GIB_STATUS_CODE", "Integer", Optional},
                   {"GIB_STATUS_DESCRIPTION", "string", Optional},
                   {"RESPONSE_CODE", "string", Optional},
                   {"RESPONSE_DESCRIPTION", "string", Optional},
                   {"CDATE", "TXSDateTime", Optional},
                   {"ENVELOPE_IDENTIFIER", "string", Optional}})
                .derivesFrom("INVOICE"),
            Class("ELEMENT", port, {{"TYPE_", "string", Required, "TYPE"}, {"UUID", "string"}}),
            Class("SENDER", port, {{"vkn", "string", Optional | Attribute}, {"alias", "string", Optional | Attribute}}),
            Class("RECEIVER", port, {{"vkn", "string", Optional | Attribute}, {"alias", "string", Optional | Attribute}}),
            Class("GIBUSER", port,
                  {{"IDENTIFIER", "string", Optional},
                   {"ALIAS", "string", Optional},
                   {"TITLE", "string", Optional},
                   {"TYPE_", "string", Optional, "TYPE"},
                   {"REGISTER_TIME", "string", Optional},
                   {"UNIT_", "string", Optional, "UNIT"},
                   {"ALIAS_CREATION_TIME", "string", Optional}}),
            Class("INVOICE_SEARCH_KEY", port,
                  {{"LIMIT", "Integer", Optional},
                   {"ID", "string", Optional},
                   {"UUID", "string", Optional},
                   {"FROM", "string", Optional},
                   {"TO_", "string", Optional, "TO"},
                   {"START_DATE", "TXSDate", Optional},
                   {"END_DATE", "TXSDate", Optional},
                   {"READ_INCLUDED", "Boolean", Optional},
                   {"DIRECTION", "string", Optional},
                   {"SENDER", "string", Optional},
                   {"RECEIVER", "string", Optional}}),
            Class("ENVELOPE_SEARCH_KEY", port,
                  {{"LIMIT", "Integer", Optional},
                   {"IDENTIFIER", "string", Optional},
                   {"FROM", "string", Optional},
                   {"TO_", "string", Optional, "TO"},
                   {"START_DATE", "TXSDate", Optional},
                   {"END_DATE", "TXSDate", Optional},
                   {"READ_INCLUDED", "Boolean", Optional},
                   {"DIRECTION", "string", Optional},
                   {"SENDER", "string", Optional},
                   {"RECEIVER", "string", Optional},
                   {"TYPE_", "string", Optional, "TYPE"},
                   {"ELEMENT", "ELEMENT", Optional}}),
            // A mark on envelopes, and one on invoices.
            Class("MARK", port, {{"value", "string", Optional | Attribute}, {"ENVELOPE", "Array_Of_ENVELOPE2", Unbounded}}),
            Class("MARK2", port,
                  {{"value", "string", Optional | Attribute}, {"INVOICE", "GetInvoiceResponse2", Unbounded, I2iItemName("INVOICE")}})
                .xml("MARK"),

            // The operations' requests and responses, in the port's order.
            requestOf("Login", {{"USER_NAME", "string"}, {"PASSWORD", "string", Secret}}),
            responseOf("Login", {{"REQUEST_RETURN", "REQUEST_RETURNType", Optional}, {"SESSION_ID", "string", Secret}}),
            requestOf("Logout"),
            statusResponseOf("Logout"),
            requestOf("LoadInvoice", {{"INVOICE", "GetInvoiceResponse2", Unbounded, I2iItemName("INVOICE")}}),
            statusResponseOf("LoadInvoice"),
            requestOf("SendInvoice",
                      {{"SENDER", "SENDER", Optional},
                       {"RECEIVER", "RECEIVER"},
                       {"INVOICE", "GetInvoiceResponse2", Unbounded, I2iItemName("INVOICE")}}),
            statusResponseOf("SendInvoice"),
            requestOf("GetInvoice", {{"INVOICE_SEARCH_KEY", "INVOICE_SEARCH_KEY"}, {"HEADER_ONLY", "string", Optional}}),
            requestOf("MarkInvoice", {{"MARK", "MARK2"}}),
            statusResponseOf("MarkInvoice"),
            requestOf("GetUserList", {{"REGISTER_TIME_START", "TXSDateTime", Optional}}),
            requestOf("GetUserListBinary", {{"TYPE_", "TYPE_", Optional, "TYPE"}}),
            responseOf("GetUserListBinary", {{"CONTENT", "base64Binary", Optional}}),
            requestOf("CheckUser", {{"USER", "GIBUSER"}}),
            requestOf("GetInvoiceStatus", {{"INVOICE", "INVOICE"}}),
            responseOf("GetInvoiceStatus", {{"INVOICE_STATUS", "INVOICE_STATUS"}}),
            requestOf("GetInvoiceStatusAll", {{"UUID", "Array_Of_token", Unbounded}}),
            requestOf("PrepareInvoiceResponse", invoiceResponse),
            requestOf("SendInvoiceResponse", {{"APPRESPONSE", "PrepareInvoiceResponseResponse2", Unbounded, I2iItemName("APPRESPONSE")}}),
            statusResponseOf("SendInvoiceResponse"),
            requestOf("SendInvoiceResponseWithServerSign", invoiceResponse),
            statusResponseOf("SendInvoiceResponseWithServerSign"),
            requestOf("GetEnvelope", {{"ENVELOPE_SEARCH_KEY", "ENVELOPE_SEARCH_KEY"}, {"HEADER_ONLY", "string", Optional}}),
            requestOf("MarkEnvelope", {{"MARK", "MARK"}}),
            statusResponseOf("MarkEnvelope"),
            requestOf("GetEnvelopeStatus", {{"ENVELOPE", "Array_Of_ENVELOPE", Unbounded}}),
            // The application-response query is the tax authority's and carries no session.
            literalParameter(Class("getAppRespRequestType", tax, {{"instanceIdentifier", "string", Optional}})),
            Class("getAppRespRequest", tax).derivesFrom("getAppRespRequestType"),
            literalParameter(Class("getAppRespResponseType", tax, {{"applicationResponse", "string", Optional}})),
            Class("getAppRespResponse", tax).derivesFrom("getAppRespResponseType"),

            // User-content requests, which no operation of the port takes.
            Class("UserRequest", port, {{"USERCONTENT", "UserResponse", Unbounded, I2iItemName("USERCONTENT")}}).derivesFrom("REQUEST"),
            Memberless("ProcessUserRequest CancelUserRequest PrepareProcessUserRequest PrepareCancelUserRequest", "UserRequest",
                       port),

            ArrayOf("Array_Of_ATTRIBUTESTYPE", "ATTRIBUTESTYPE", common),
            ArrayOf("Array_Of_string", "string", XmlSchemaNs),
            ArrayOf("Array_Of_token", "string", XmlSchemaNs),
            ArrayOf("Array_Of_ENVELOPE", "ENVELOPE2", port),
            ArrayOf("Array_Of_ENVELOPE2", "ENVELOPE3", port).xml("Array_Of_ENVELOPE"),
            ArrayOf("UserResponse", "USERCONTENT", port),
            resultArray("GetInvoiceResponse", "INVOICE"),
            resultArray("GetInvoiceStatusAllResponse", "INVOICE"),
            resultArray("GetUserListResponse", "GIBUSER"),
            resultArray("CheckUserResponse", "GIBUSER"),
            resultArray("PrepareInvoiceResponseResponse", "base64Binary"),
            resultArray("GetEnvelopeResponse", "ENVELOPE"),
            resultArray("GetEnvelopeStatusResponse", "ENVELOPE"),

            Enumeration("USERTYPE", port, ValueNames("USER ARCHIVE EARCHIVE")),
            Enumeration("USERCONTENTTYPE", port, ValueNames("PROCESSUSER CANCELUSER")),
            Enumeration("SIGNTYPE", port, ValueNames("HSM_CUSTOMER HSM_ENTEGRATOR HSM_CLIENT_SIGNED TOKEN_CUSTOMER TOKEN_ENTEGRATOR")),
            Enumeration("TYPE_", port, ValueNames("CSV XML")).xml("TYPE"),
            Alias("contentType", "string", mime),
        })),
    };
    // The e-archive types hold on to this reference while they copy from it, which works because
    // the object is static and is not rebuilt.
    return decl;
}

// Gives the client for the e-invoice port. It is the one to ask for Login, also when the session
// is meant for e-archive calls.
const SoapClient &WSDLIzibiz()
{
    // Passes the same declaration object on each call, since WSDLIzibizDecl builds it only once.
    return registeredEInvoiceClient(WSDLIzibizDecl());
}

}  // namespace einvoice
