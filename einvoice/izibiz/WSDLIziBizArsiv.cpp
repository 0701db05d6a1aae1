/*
 * Describes the e-archive port as one static declaration: its operations, the request and response
 * wrappers they name, its fault, and the content types those wrappers carry. An operation is tied
 * to its messages only by name, so the strings in the operation list and those in the type list
 * have to agree. The content types come from IziBizArsivContentTypes, which in turn reads the
 * e-invoice client's declaration, so building this declaration builds that one first. The accessor
 * at the end hands the finished declaration to the shared registration function and returns the
 * client it gets back.
 */
#include "izibiz/WSDLIziBizArsiv.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/I2iMessages.h"
#include "izibiz/IziBizArsivTypes.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// The namespace of the port, of the fault types and of the one response written out by hand. The
// helpers below do not pass it on, since the I2iArchive functions take only an element name and
// the members.
const QString &archive = ns::I2iArchive;

// The document/literal wrappers of an operation, each the pair X2 / X under the element's name:
// a request opens with the session header, a response closes with its outcome.
std::vector<TypeDecl> requestOf(const char *element, std::vector<MemberDecl> members)
{
    // The element name is passed whole, with its ending: "ArchiveInvoiceReadRequest" gives the
    // types ArchiveInvoiceReadRequest2 and ArchiveInvoiceReadRequest. The e-invoice client's
    // helper of the same name differs here, as it takes the bare operation name.
    return I2iArchiveRequestPair(QLatin1String(element), std::move(members));
}

// With no members the response holds just its outcome, as for ArchiveInvoiceWriteResponse and
// CancelEDefterResponse. Members that are given come ahead of the outcome, so a response with a
// member behind it cannot be built here; ArchiveInvoiceExtendedResponse is therefore spelled out
// with Pair, where the class name has to carry the ending 2 itself.
std::vector<TypeDecl> responseOf(const char *element, std::vector<MemberDecl> members = {})
{
    // The list is taken by value and moved on. For ArchiveGetInvoiceInfoResponse the caller lists
    // PAGE_SIZE, PAGE_NUMBER, TOTAL_INVOICE_COUNT and INVOICE, and REQUEST_RETURN and ERROR_TYPE
    // follow them.
    return I2iArchiveResponsePair(QLatin1String(element), std::move(members));
}

// Declares an operation with one parameter and one result. Operation and message names are given
// separately because they often differ: WriteToArchive takes ArchiveInvoiceWriteRequest, and
// ReadFromArchive takes ArchiveInvoiceReadRequest.
OperationDecl operation(const char *name, const char *request, const char *response)
{
    // The type names are those without the ending 2, the outer half of each pair. They are plain
    // strings, so the C++ compiler does not notice a misspelt one.
    return Op(QLatin1String(name), {{"request", QLatin1String(request)}}, QLatin1String(response));
}

}  // namespace

// Builds the declaration on the first call and returns the same object from then on. The
// initialization calls WSDLIzibizDecl through the content types, so that function must not call
// back into this one: re-entering the initialization of a local static is undefined behaviour.
const ClientDecl &WSDLIziBizArsivDecl()
{
    // The document member that three responses share: by period, by status and by e-mail. It is a
    // single required element, while GenericReadResponse declares the same name as an optional,
    // repeated one, so the two cannot be merged.
    static const MemberDecl documentRequired{"GEN_ARCHIVE_DOC", "base64Binary"};
    // ElementsUnqualified wraps the whole type list, so the content types appended at its end get
    // the same treatment as the wrappers. A list marked Unbounded repeats its element directly in
    // the message, as UUID does in GetEArchiveInvoiceStatusRequest. ArchiveInvoiceWriteContent and
    // ArchiveInvoiceExtendedContent are not marked so, because each is one element around its
    // items; adding Unbounded there would change the message's shape.
    static const ClientDecl decl{
        .unit = "WSDLIziBizArsiv",
        .ports =
            {
                Port("EFaturaArchivePort", "{48D0245B-E692-36B1-5365-B9259A528CAA}", archive, "UTF-8")
                    .withAction(SoapAction::pattern({}))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({
                        operation("WriteToArchive", "ArchiveInvoiceWriteRequest", "ArchiveInvoiceWriteResponse"),
                        operation("ReadFromArchive", "ArchiveInvoiceReadRequest", "ArchiveInvoiceReadResponse"),
                        operation("CopyToArchive", "ArchiveInvoiceCopyRequest", "ArchiveInvoiceCopyResponse"),
                        operation("ArchiveGenericDocument", "ArchiveGenericDocumentRequest", "ArchiveGenericDocumentResponse"),
                        operation("GenericRead", "GenericReadRequest", "GenericReadResponse"),
                        operation("WriteToArchiveExtended", "ArchiveInvoiceExtendedRequest", "ArchiveInvoiceExtendedResponse"),
                        operation("ArchiveGetInvoiceInfo", "ArchiveGetInvoiceInfoRequest", "ArchiveGetInvoiceInfoResponse"),
                        operation("ReadEArchiveReport", "ReadEArchiveReportRequest", "ReadEArchiveReportResponse"),
                        operation("CancelEArchiveInvoice", "CancelEArchiveInvoiceRequest", "CancelEArchiveInvoiceResponse"),
                        operation("GetEArchiveReport", "GetEArchiveReportRequest", "GetEArchiveReportResponse"),
                        operation("GetEArchiveInvoice", "GetEArchiveInvoiceRequest", "GetEArchiveInvoiceResponse"),
                        operation("GetEArchiveInvoiceStatus", "GetEArchiveInvoiceStatusRequest", "GetEArchiveInvoiceStatusResponse"),
                        operation("CancelEDefter", "CancelEDefterRequest", "CancelEDefterResponse"),
                        operation("GetGenericArchiveByPeriod", "GetGenericArchiveByPeriodRequest",
                                  "GetGenericArchiveByPeriodResponse"),
                        operation("GetGenericArchiveStatus", "GetGenericArchiveStatusRequest", "GetGenericArchiveStatusResponse"),
                        operation("GetEmailEarchiveInvoice", "GetEmailEarchiveInvoiceRequest", "GetEmailEarchiveInvoiceResponse"),
                    }),
            },
        .types = ElementsUnqualified(Types({
            requestOf("ArchiveInvoiceWriteRequest", {{"ArchiveInvoiceWriteContent", "ArchiveInvoiceWriteContent"}}),
            responseOf("ArchiveInvoiceWriteResponse"),
            requestOf("ArchiveInvoiceReadRequest",
                      {{"INVOICEID", "string"},
                       {"PORTAL_DIRECTION", "string"},
                       {"EXTERNAL_ID", "Integer", Optional},
                       {"PROFILE", "string", Optional}}),
            responseOf("ArchiveInvoiceReadResponse", {{"INVOICE", "Array_Of_base64Binary", Optional | Unbounded}}),
            requestOf("ArchiveInvoiceCopyRequest",
                      {{"INVOICE_UUID", "Array_Of_string", Unbounded},
                       {"PORTAL_DIRECTION", "string"},
                       {"EXTERNAL_ID", "Integer", Optional},
                       {"ARCHIVE_NOTE", "string", Optional}}),
            responseOf("ArchiveInvoiceCopyResponse"),
            requestOf("ArchiveGenericDocumentRequest", {{"GENERIC_CONTENT", "Array_Of_GENERIC_CONTENT", Unbounded}}),
            responseOf("ArchiveGenericDocumentResponse"),
            requestOf("GenericReadRequest", {{"DOCUMENT", "Array_Of_DOCUMENT", Unbounded}}),
            responseOf("GenericReadResponse", {{"GEN_ARCHIVE_DOC", "Array_Of_base64Binary", Optional | Unbounded}}),
            requestOf("ArchiveInvoiceExtendedRequest", {{"ArchiveInvoiceExtendedContent", "ArchiveInvoiceExtendedContent"}}),
            // The invoice number follows the outcome here.
            Pair(Class("ArchiveInvoiceExtendedResponse2", archive,
                       {{"REQUEST_RETURN", "REQUEST_RETURNType", Optional},
                        {"ERROR_TYPE", "REQUEST_ERRORType", Optional},
                        {"INVOICE_ID", "string", Optional}}),
                 PairStyle::Literal),
            requestOf("ArchiveGetInvoiceInfoRequest", {{"PAGE_SIZE", "Integer"}, {"PAGE_NUMBER", "Integer"}}),
            responseOf("ArchiveGetInvoiceInfoResponse",
                       {{"PAGE_SIZE", "Integer", Optional},
                        {"PAGE_NUMBER", "Integer", Optional},
                        {"TOTAL_INVOICE_COUNT", "Integer", Optional},
                        {"INVOICE", "Array_Of_INVOICE", Optional | Unbounded}}),
            requestOf("ReadEArchiveReportRequest", {{"RAPOR_NO", "string"}}),
            responseOf("ReadEArchiveReportResponse", {{"EARCHIVEREPORT", "Array_Of_base64Binary", Optional | Unbounded}}),
            requestOf("CancelEArchiveInvoiceRequest",
                      {{"CancelEArsivInvoiceContent", "Array_Of_CancelEArsivInvoiceContent", Unbounded}}),
            responseOf("CancelEArchiveInvoiceResponse"),
            requestOf("GetEArchiveReportRequest", {{"REPORT_PERIOD", "string"}, {"REPORT_STATUS_FLAG", "string", Optional}}),
            responseOf("GetEArchiveReportResponse",
                       {{"REPORT", "Array_Of_REPORT", Optional | Unbounded},
                        {"INVOICE", "Array_Of_REPORT_INVOICE", Optional | Unbounded}}),
            requestOf("GetEArchiveInvoiceRequest", {{"WEB_VALIDATION_KEY", "string"}}),
            responseOf("GetEArchiveInvoiceResponse", {{"INVOICE", "Array_Of_base64Binary", Optional | Unbounded}}),
            requestOf("GetEArchiveInvoiceStatusRequest", {{"UUID", "Array_Of_string", Unbounded}}),
            responseOf("GetEArchiveInvoiceStatusResponse", {{"INVOICE", "Array_Of_EARCHIVE_INVOICE", Optional | Unbounded}}),
            requestOf("CancelEDefterRequest", {{"CancelEDefterContent", "Array_Of_CancelEDefterContent", Unbounded}}),
            responseOf("CancelEDefterResponse"),
            requestOf("GetGenericArchiveByPeriodRequest", {{"DONEM", "string"}, {"VKN", "string"}}),
            responseOf("GetGenericArchiveByPeriodResponse", {documentRequired}),
            requestOf("GetGenericArchiveStatusRequest",
                      {{"DONEM", "string"}, {"DONEM_PARCA_SAYISI", "string", Optional}, {"DONEM_PARCA_KODU", "string", Optional}}),
            responseOf("GetGenericArchiveStatusResponse", {documentRequired}),
            requestOf("GetEmailEarchiveInvoiceRequest",
                      {{"FATURA_UUID", "string"}, {"FATURA_ID", "string", Optional}, {"EMAIL", "string", Optional}}),
            responseOf("GetEmailEarchiveInvoiceResponse", {documentRequired}),

            // The fault of the port, and the same content registered as a plain type.
            Class("RequestFault", archive, {{"RequestFaultResponse", "REQUEST_ERRORType"}}).derivesFrom("ERemotableException"),
            Class("RequestFaultType", archive, {{"RequestFaultResponse", "REQUEST_ERRORType"}}),

            IziBizArsivContentTypes(),
        })),
    };
    // Returned by reference, so callers share one object that lasts until the program ends.
    return decl;
}

// Gives the client for this port. The first call may have to build two declarations, this one and
// the e-invoice one it takes types from.
const SoapClient &WSDLIziBizArsiv()
{
    // Only the declaration of the e-invoice client is used on this path; WSDLIzibiz() itself is
    // not called, so a caller that needs a session has to ask for that client separately.
    return registeredEInvoiceClient(WSDLIziBizArsivDecl());
}

}  // namespace einvoice
