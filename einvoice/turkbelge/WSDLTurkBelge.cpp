/*
 * Builds the declaration table of TurkBelge's e-invoice port by copying Izibiz's table and stating
 * the differences. Small helpers fetch Izibiz types by name, change copies of them and make the
 * request and response pairs of the new operations. WSDLTurkBelgeDecl() joins these with the
 * extended operation list into one static table on its first call, and WSDLTurkBelge() hands that
 * table to the client registry. Types refer to each other by name, so a type taken over unchanged
 * uses this table's version of what it names. An edit to Izibiz's table therefore reaches this
 * port as well.
 */
#include "turkbelge/WSDLTurkBelge.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/I2iMessages.h"
#include "izibiz/WSDLIzibiz.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Namespace of the pairs built from an operation name, of the arrays declared here except the
// base64Binary one, and of the USERTYPE and DATE_TYPE enumerations. FLAG_VALUE and SERI_PREFIX
// take the common namespace instead, so check which one a new type needs.
const QString &port = ns::I2iWsdl;

// Shared by the helpers below and by two responses that list it directly. It is optional because a
// response may arrive without an error.
const MemberDecl errorRecord{"ERROR_TYPE", "REQUEST_ERRORType", Optional};

// Izibiz's type of the same name with changes.
TypeDecl changed(const char *name, const MemberChanges &changes)
{
    // The name serves twice, to find Izibiz's type and to name the copy, so references to the old
    // name reach the changed type. Izibiz's own declaration stays as it is. A replacement is
    // matched by member name: INVOICE's new HEADER entry takes the place of the HEADER member that
    // Izibiz declares.
    return CopyOf(DeclaredType(WSDLIzibizDecl(), QLatin1String(name)), QLatin1String(name), changes);
}

// Izibiz's types of these names, unchanged (those they name are this unit's).
std::vector<TypeDecl> same(const char *names)
{
    // Takes names separated by spaces. An unchanged wrapper pair needs both of its names here, as
    // in "LoginRequest2 LoginRequest", while the pair helpers below are given one name and supply
    // both types.
    return DeclaredTypes(WSDLIzibizDecl(), QLatin1String(names));
}

// An Izibiz wrapper pair whose X2 changed.
std::vector<TypeDecl> changedPair(const char *complexType, const MemberChanges &changes)
{
    // Expects the name with its final 2. LoadInvoiceRequest2, for example, yields the changed
    // LoadInvoiceRequest2 and its wrapper LoadInvoiceRequest, so the wrapper must not be listed
    // through same() as well.
    return Pair(changed(complexType, changes), PairStyle::Literal);
}

// A response pair of Izibiz that carries the error record as well.
std::vector<TypeDecl> withErrorRecord(const char *complexType)
{
    // Appending puts the error record after the members Izibiz declares. A response with a further
    // member behind it, such as SendInvoiceResponse2 with its INVOICE_ID, goes through
    // changedPair() directly to keep that order.
    return changedPair(complexType, {.append = {errorRecord}});
}

// A list result: the list, then the error record.
std::vector<TypeDecl> listResponse(const char *operation, MemberDecl list)
{
    // Takes the bare operation name: "GetInvoice" gives the pair for GetInvoiceResponse. The
    // response is declared afresh and not copied from Izibiz, so a later change to Izibiz's
    // response of that name does not reach it.
    return I2iResponsePair(port, QLatin1String(operation), {std::move(list), errorRecord});
}

std::vector<TypeDecl> requestOf(const char *operation, std::vector<MemberDecl> members)
{
    // Takes the bare operation name too, so "CancelDraftInvoice" gives the
    // CancelDraftInvoiceRequest that operations() names as the parameter type. The two spellings
    // must agree, as nothing but the name links them.
    return I2iRequestPair(port, QLatin1String(operation), std::move(members));
}

// The first list comes by value, so a caller's static list such as exportFields is copied and can
// be used again.
std::vector<MemberDecl> joined(std::vector<MemberDecl> members, const std::vector<MemberDecl> &more)
{
    // Order is kept: the three export fields joined with STATUS_CODE, DIRECTION and WEB_KEY give
    // six members, export fields first.
    members.insert(members.end(), more.begin(), more.end());
    return members;
}

// The type with every member optional.
TypeDecl allOptional(TypeDecl type)
{
    // Or-ing the flag in keeps whatever else a member's kind holds, such as Attribute or Secret.
    // The type came by value, so the declaration it was copied from keeps its required members.
    for (MemberDecl &member : type.members)
        member.kind |= Optional;
    return type;
}

// Izibiz's operations in their own order, with one parameter renamed, then the three that
// TurkBelge adds.
std::vector<OperationDecl> operations()
{
    // A copy, so the rename below does not touch Izibiz's port. It relies on Izibiz declaring at
    // least one port and takes the first.
    std::vector<OperationDecl> list = WSDLIzibizDecl().ports.front().operations;
    // This must run before anything is appended, because back() has to be Izibiz's last operation.
    // After the first push_back it would rename the parameter of GetInvoiceWithType instead. It
    // also breaks if Izibiz's table gains an operation at its end.
    list.back().params.front().name = QStringLiteral("request");  // getApplicationResponse's
    list.push_back(Op("GetInvoiceWithType", {{"request", "GetInvoiceWithTypeRequest"}}, "GetInvoiceWithTypeResponse"));
    list.push_back(Op("GetInvoiceCount", {{"request", "GetInvoiceCountRequest"}}, "GetInvoiceCountResponse"));
    list.push_back(Op("CancelDraftInvoice", {{"request", "CancelDraftInvoiceRequest"}}, "CancelDraftInvoiceResponse"));
    return list;
}

}  // namespace

// The statics are built once, on the first call, and in the order written: invoiceStatus reads
// exportFields, and decl reads both. The returned reference stays valid until the program ends.
const ClientDecl &WSDLTurkBelgeDecl()
{
    const QString &common = ns::I2iCommon;
    // The export fields of an invoice header and of a status record.
    static const std::vector<MemberDecl> exportFields{{"GTB_REFNO", "string", Optional},
                                                      {"GTB_GCB_TESCILNO", "string", Optional},
                                                      {"GTB_FIILI_IHRACAT_TARIHI", "string", Optional}};
    // Held apart because the table uses it twice: as INVOICE_STATUS, where STATUS_CODE is not
    // marked optional, and as the source of INVOICE_STATUS2, where allOptional() makes it so. The
    // export fields come before STATUS_CODE in both.
    static const TypeDecl invoiceStatus =
        changed("INVOICE_STATUS", {.append = joined(exportFields, {{"STATUS_CODE", "string"},
                                                                  {"DIRECTION", "string", Optional},
                                                                  {"WEB_KEY", "string", Optional}})});
    // The repeated INVOICE element of requests and of MARK2. It is not optional here, whereas the
    // lists in the GetInvoice and GetInvoiceWithType responses are, since a search may find
    // nothing.
    static const MemberDecl invoiceList{"INVOICE", "Array_Of_INVOICE", Unbounded};
    // Some types share an XML name and are told apart by the name used in this table. Izibiz's
    // HEADER2 becomes HEADER here and its HEADER becomes HEADER2, still written as "HEADER", so
    // INVOICE and ENVELOPE each had to be pointed at the right one. GetInvoice likewise keeps its
    // member INVOICE_SEARCH_KEY but gives it the type INVOICE_SEARCH_KEY2. An insertion may be
    // keyed by a member that the entry before it added: XSLT_NAME enters by RECEIVER, then
    // SERI_PREFIX by XSLT_NAME, so keep such entries in order.
    static const ClientDecl decl{
        .unit = "WSDLTurkBelge",
        .ports = {WSDLIzibizDecl().ports.front().withOperations(operations())},
        .types = ElementsUnqualified(Types({
            // The request frame (its header has the API key), the return status and the error record.
            same("REQUEST"),
            changed("REQUEST_HEADERType", {.append = {{"API_KEY", "string", Optional | Secret}}}),
            same("CHANGE_INFOType ATTRIBUTESTYPE REQUEST_RETURNType ProcessUserResponse CancelUserResponse REQUEST_ERRORType "
                 "RequestFault"),

            same("base64Binary hexBinary AmountType"),
            changed("USERCONTENT", {.append = {{"ALIAS_TYPE", "string", Optional | Attribute}}}),

            // Invoices and envelopes. Unlike Izibiz's, HEADER is the invoice's header and HEADER2 the
            // envelope's; HEADER registers first, so a lookup by the XML name "HEADER" finds it.
            changed("INVOICE", {.replace = {{"HEADER", "HEADER", Optional}},
                                .insert = {{"UUID", {"LIST_ID", "Integer", Optional | Attribute}}}}),
            CopyOf(DeclaredType(WSDLIzibizDecl(), "HEADER2"), "HEADER",
                   {.append = joined(exportFields, {{"STATUS_CODE", "string", Optional}}),
                    .insert = {{"PROFILEID", {"INVOICE_TYPE_CODE", "string", Optional}},
                               {"GIB_STATUS_DESCRIPTION", {"DIRECTION", "string", Optional}}}}),
            // The single status answer, and an item of the status list, whose every element is optional.
            invoiceStatus,
            allOptional(CopyOf(invoiceStatus, "INVOICE_STATUS2")).xml("INVOICE_STATUS"),
            changed("ENVELOPE", {.replace = {{"HEADER", "HEADER2", Optional}}}),
            CopyOf(DeclaredType(WSDLIzibizDecl(), "HEADER"), "HEADER2").xml("HEADER"),
            same("ENVELOPE2 ENVELOPE3 ELEMENT SENDER RECEIVER"),
            changed("GIBUSER", {.append = {{"DOCUMENT_TYPE", "string", Optional}}}),
            // The wide search key of GetInvoiceWithType, and GetInvoice's, which names the date its range applies to.
            changed("INVOICE_SEARCH_KEY",
                    {.append = {{"PAYABLE_AMOUNT", "AmountType", Optional}, {"DRAFT_FLAG", "string", Optional}},
                     .insert = {{"UUID", {"EXTERNAL_ID", "string", Optional}},
                                {"EXTERNAL_ID", {"TYPE_", "string", Optional, "TYPE"}}}}),
            CopyOf(DeclaredType(WSDLIzibizDecl(), "INVOICE_SEARCH_KEY"), "INVOICE_SEARCH_KEY2",
                   {.append = {{"DRAFT_FLAG", "string", Optional}}, .insert = {{"TO_", {"DATE_TYPE", "DATE_TYPE", Optional}}}})
                .xml("INVOICE_SEARCH_KEY"),
            same("ENVELOPE_SEARCH_KEY"),
            changed("MARK", {.replace = {{"ENVELOPE", "Array_Of_ENVELOPE3", Unbounded}}}),
            changed("MARK2", {.replace = {invoiceList}}),

            // The operations' requests and responses, in the port's order.
            same("LoginRequest2 LoginRequest"),
            withErrorRecord("LoginResponse2"),
            same("LogoutRequest2 LogoutRequest"),
            withErrorRecord("LogoutResponse2"),
            changedPair("LoadInvoiceRequest2", {.replace = {invoiceList}, .append = {{"VALIDATION_FLAG", "FLAG_VALUE", Optional}}}),
            withErrorRecord("LoadInvoiceResponse2"),
            changedPair("SendInvoiceRequest2",
                        {.replace = {{"RECEIVER", "RECEIVER", Optional}, invoiceList},
                         .insert = {{"RECEIVER", {"XSLT_NAME", "string", Optional}},
                                    {"XSLT_NAME", {"SERI_PREFIX", "SERI_PREFIX", Optional}},
                                    {"SERI_PREFIX", {"DISABLE_DATE_CONTROL", "FLAG_VALUE", Optional}}}}),
            changedPair("SendInvoiceResponse2", {.append = {errorRecord, {"INVOICE_ID", "string", Optional}}}),
            changedPair("GetInvoiceRequest2", {.replace = {{"INVOICE_SEARCH_KEY", "INVOICE_SEARCH_KEY2"}}}),
            listResponse("GetInvoice", {"INVOICE", "Array_Of_INVOICE", Optional | Unbounded}),
            same("MarkInvoiceRequest2 MarkInvoiceRequest"),
            withErrorRecord("MarkInvoiceResponse2"),
            changedPair("GetUserListRequest2", {.append = {{"DOCUMENT_TYPE", "string", Optional}}}),
            listResponse("GetUserList", {"USER", "Array_Of_GIBUSER", Optional | Unbounded}),
            changedPair("GetUserListBinaryRequest2",
                        {.append = {{"DOCUMENT_TYPE", "string", Optional}, {"REGISTER_TIME_START", "TXSDateTime", Optional}}}),
            withErrorRecord("GetUserListBinaryResponse2"),
            same("CheckUserRequest2 CheckUserRequest"),
            listResponse("CheckUser", {"USER", "Array_Of_GIBUSER", Optional | Unbounded}),
            same("GetInvoiceStatusRequest2 GetInvoiceStatusRequest"),
            withErrorRecord("GetInvoiceStatusResponse2"),
            same("GetInvoiceStatusAllRequest2 GetInvoiceStatusAllRequest"),
            listResponse("GetInvoiceStatusAll", {"INVOICE_STATUS", "Array_Of_INVOICE_STATUS", Optional | Unbounded}),
            changedPair("PrepareInvoiceResponseRequest2", {.replace = {invoiceList}}),
            listResponse("PrepareInvoiceResponse", {"APPRESPONSE", "Array_Of_base64Binary", Unbounded}),
            changedPair("SendInvoiceResponseRequest2", {.replace = {{"APPRESPONSE", "Array_Of_base64Binary", Unbounded}}}),
            withErrorRecord("SendInvoiceResponseResponse2"),
            changedPair("SendInvoiceResponseWithServerSignRequest2", {.replace = {invoiceList}}),
            withErrorRecord("SendInvoiceResponseWithServerSignResponse2"),
            same("GetEnvelopeRequest2 GetEnvelopeRequest"),
            listResponse("GetEnvelope", {"ENVELOPE", "Array_Of_ENVELOPE", Optional | Unbounded}),
            same("MarkEnvelopeRequest2 MarkEnvelopeRequest"),
            withErrorRecord("MarkEnvelopeResponse2"),
            changedPair("GetEnvelopeStatusRequest2", {.replace = {{"ENVELOPE", "Array_Of_ENVELOPE2", Unbounded}}}),
            listResponse("GetEnvelopeStatus", {"ENVELOPE", "Array_Of_ENVELOPE", Unbounded}),
            same("getAppRespRequestType getAppRespRequest getAppRespResponseType getAppRespResponse"),
            requestOf("GetInvoiceWithType", {{"INVOICE_SEARCH_KEY", "INVOICE_SEARCH_KEY"}, {"HEADER_ONLY", "string", Optional}}),
            listResponse("GetInvoiceWithType", {"INVOICE", "Array_Of_INVOICE", Optional | Unbounded}),
            requestOf("GetInvoiceCount",
                      {{"ISSUE_DATE_START", "TXSDate", Optional},
                       {"ISSUE_DATE_END", "TXSDate", Optional},
                       {"CDATE_START", "TXSDate", Optional},
                       {"CDATE_END", "TXSDate", Optional},
                       {"DIRECTION", "string", Optional}}),
            I2iResponsePair(port, "GetInvoiceCount", {{"PORTAL", "Integer", Optional}, {"WS", "Integer", Optional}}),
            requestOf("CancelDraftInvoice", {{"UUID", "string"}}),
            I2iResponsePair(port, "CancelDraftInvoice", {{"REQUEST_RETURN", "REQUEST_RETURNType", Optional}, errorRecord}),

            // User-content requests, which no operation of the port takes.
            same("UserRequest ProcessUserRequest CancelUserRequest PrepareProcessUserRequest PrepareCancelUserRequest"),

            same("Array_Of_ATTRIBUTESTYPE Array_Of_string Array_Of_token"),
            // Three arrays written as "Array_Of_ENVELOPE": full envelopes, and the references of
            // status queries and of marks.
            ArrayOf("Array_Of_ENVELOPE", "ENVELOPE", port),
            same("Array_Of_ENVELOPE2"),
            ArrayOf("Array_Of_ENVELOPE3", "ENVELOPE2", port).xml("Array_Of_ENVELOPE"),
            same("UserResponse"),
            ArrayOf("Array_Of_INVOICE", "INVOICE", port),
            ArrayOf("Array_Of_INVOICE_STATUS", "INVOICE_STATUS2", port),
            ArrayOf("Array_Of_GIBUSER", "GIBUSER", port),
            ArrayOf("Array_Of_base64Binary", "base64Binary", ns::XmlMime),

            Enumeration("USERTYPE", port,
                        ValueNames("USER ARCHIVE EARCHIVE EARCHIVE_ARCHIVE EDESPATCH EDESPATCH_ARCHIVE SERBEST_MESLEK MUSTAHSIL "
                                   "CHANGECUSTOMER ZREPORT")),
            same("USERCONTENTTYPE SIGNTYPE TYPE_"),
            Enumeration("FLAG_VALUE", common, ValueNames("Y N")),
            Enumeration("DATE_TYPE", port, ValueNames("ISSUE CREATE")),
            same("contentType"),
            Alias("SERI_PREFIX", "string", common),
        })),
    };
    return decl;
}

const SoapClient &WSDLTurkBelge()
{
    // Repeated calls pass the same static table, never a rebuilt one.
    return registeredEInvoiceClient(WSDLTurkBelgeDecl());
}

}  // namespace einvoice
