/*
 * Builds the declaration table of TurkBelge's e-archive port from Izibiz's e-archive table. Most
 * request and response types are taken over by name, two requests are changed copies, and the five
 * added operations get pairs of their own. The records these messages carry come from
 * TurkBelgeArsivContentTypes(), and references by name tie the parts together inside one table.
 * WSDLTurkBelgeArsivDecl() assembles it once, and WSDLTurkBelgeArsiv() passes it to the client
 * registry.
 */
#include "turkbelge/WSDLTurkBelgeArsiv.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/I2iMessages.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "turkbelge/TurkBelgeArsivTypes.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Needed for the pairs spelled out with Class() below. The I2iArchive helpers are given no
// namespace, so a pair moved from one form to the other gains or loses this argument.
const QString &archive = ns::I2iArchive;

// Izibiz's e-archive types of these names, unchanged (those they name are this unit's).
std::vector<TypeDecl> same(const char *names)
{
    // Reads Izibiz's e-archive table, not its e-invoice table, so a name found in the latter alone
    // cannot be fetched here. Both halves of a pair have to be listed.
    return DeclaredTypes(WSDLIziBizArsivDecl(), QLatin1String(names));
}

// An Izibiz e-archive request pair whose X2 changed.
std::vector<TypeDecl> changedPair(const char *complexType, const MemberChanges &changes)
{
    const QString name = QLatin1String(complexType);
    // The copy keeps the name it was found under, and Pair() adds the wrapper without the 2. For
    // ArchiveInvoiceReadRequest2, INVOICEID and PORTAL_DIRECTION are replaced by optional members
    // of the same names, and ArchiveInvoiceReadRequest comes along with it.
    return Pair(CopyOf(DeclaredType(WSDLIziBizArsivDecl(), name), name, changes), PairStyle::Literal);
}

// Izibiz's e-archive operations come first and unchanged; the added ones follow.
std::vector<OperationDecl> operations()
{
    // Works on a copy of the first port's list, so appending leaves Izibiz's port with its own
    // operations.
    std::vector<OperationDecl> list = WSDLIziBizArsivDecl().ports.front().operations;
    // Both message names are derived from the operation name: MarkEArchiveInvoice takes a
    // MarkEArchiveInvoiceRequest and returns a MarkEArchiveInvoiceResponse. They must match the
    // pairs in the type table letter for letter, including the small "a" in
    // SendSmsEarchiveInvoice.
    for (const char *name : {"SendSmsEarchiveInvoice", "GetEArchiveInvoiceList", "MarkEArchiveInvoice"})
        list.push_back(Op(QLatin1String(name), {{"request", QLatin1String(name) + QStringLiteral("Request")}},
                          QLatin1String(name) + QStringLiteral("Response")));
    // This and the next operation follow the same naming rule, written out in full.
    list.push_back(Op("EArchiveInvoiceCount", {{"request", "EArchiveInvoiceCountRequest"}}, "EArchiveInvoiceCountResponse"));
    list.push_back(Op("GetELedgerStatus", {{"request", "GetELedgerStatusRequest"}}, "GetELedgerStatusResponse"));
    return list;
}

}  // namespace

// Replacing the operations keeps the rest of Izibiz's port, its name and interface identifier
// included. The table is built on the first call and the same object is returned from then on.
const ClientDecl &WSDLTurkBelgeArsivDecl()
{
    // Declared ahead of decl, whose initializer copies it into two responses written out by hand:
    // the invoice list and the invoice count.
    static const MemberDecl errorRecord{"ERROR_TYPE", "REQUEST_ERRORType", Optional};
    // Member order differs between the hand-written responses and has to be kept. The invoice list
    // gives REQUEST_RETURN, then the error record, then the invoices; the count gives PORTAL and
    // WS before the error record and has no REQUEST_RETURN. REPORT_ID_ is the name used in the
    // table, while its fourth value, REPORT_ID, is the one written in the XML. Types that these
    // pairs name but this list does not spell out, such as MARK, Array_Of_EARCHIVEINV and
    // Array_Of_ELEDGER, have to come from TurkBelgeArsivContentTypes(), so renaming one there
    // means renaming it here.
    static const ClientDecl decl{
        .unit = "WSDLTurkBelgeArsiv",
        .ports = {WSDLIziBizArsivDecl().ports.front().withOperations(operations())},
        .types = ElementsUnqualified(Types({
            // Izibiz's requests and responses, but for the read request, whose invoice and direction
            // are optional here, and the report request, which adds a date range.
            same("ArchiveInvoiceWriteRequest2 ArchiveInvoiceWriteRequest ArchiveInvoiceWriteResponse2 "
                 "ArchiveInvoiceWriteResponse"),
            changedPair("ArchiveInvoiceReadRequest2",
                        {.replace = {{"INVOICEID", "string", Optional}, {"PORTAL_DIRECTION", "string", Optional}}}),
            same("ArchiveInvoiceReadResponse2 ArchiveInvoiceReadResponse ArchiveInvoiceCopyRequest2 ArchiveInvoiceCopyRequest "
                 "ArchiveInvoiceCopyResponse2 ArchiveInvoiceCopyResponse ArchiveGenericDocumentRequest2 "
                 "ArchiveGenericDocumentRequest ArchiveGenericDocumentResponse2 ArchiveGenericDocumentResponse GenericReadRequest2 "
                 "GenericReadRequest GenericReadResponse2 GenericReadResponse ArchiveInvoiceExtendedRequest2 "
                 "ArchiveInvoiceExtendedRequest ArchiveInvoiceExtendedResponse2 ArchiveInvoiceExtendedResponse "
                 "ArchiveGetInvoiceInfoRequest2 ArchiveGetInvoiceInfoRequest ArchiveGetInvoiceInfoResponse2 "
                 "ArchiveGetInvoiceInfoResponse ReadEArchiveReportRequest2 ReadEArchiveReportRequest ReadEArchiveReportResponse2 "
                 "ReadEArchiveReportResponse CancelEArchiveInvoiceRequest2 CancelEArchiveInvoiceRequest "
                 "CancelEArchiveInvoiceResponse2 CancelEArchiveInvoiceResponse"),
            changedPair("GetEArchiveReportRequest2",
                        {.replace = {{"REPORT_PERIOD", "string", Optional}},
                         .append = {{"START_DATE", "TXSDate", Optional}, {"END_DATE", "TXSDate", Optional}}}),
            same("GetEArchiveReportResponse2 GetEArchiveReportResponse GetEArchiveInvoiceRequest2 GetEArchiveInvoiceRequest "
                 "GetEArchiveInvoiceResponse2 GetEArchiveInvoiceResponse GetEArchiveInvoiceStatusRequest2 "
                 "GetEArchiveInvoiceStatusRequest GetEArchiveInvoiceStatusResponse2 GetEArchiveInvoiceStatusResponse "
                 "CancelEDefterRequest2 CancelEDefterRequest CancelEDefterResponse2 CancelEDefterResponse "
                 "GetGenericArchiveByPeriodRequest2 GetGenericArchiveByPeriodRequest GetGenericArchiveByPeriodResponse2 "
                 "GetGenericArchiveByPeriodResponse GetGenericArchiveStatusRequest2 GetGenericArchiveStatusRequest "
                 "GetGenericArchiveStatusResponse2 GetGenericArchiveStatusResponse GetEmailEarchiveInvoiceRequest2 "
                 "GetEmailEarchiveInvoiceRequest GetEmailEarchiveInvoiceResponse2 GetEmailEarchiveInvoiceResponse"),

            // The five operations of TurkBelge's own. Marking and counting carry no session header.
            I2iArchiveRequestPair("SendSmsEarchiveInvoiceRequest", {{"FATURA_UUID", "string"}, {"TELEFON_NO", "string"}}),
            I2iArchiveResponsePair("SendSmsEarchiveInvoiceResponse", {{"GEN_ARCHIVE_DOC", "base64Binary"}}),
            I2iArchiveRequestPair("GetEArchiveInvoiceListRequest",
                                    {{"LIMIT", "Integer", Optional},
                                     {"ID", "string", Optional},
                                     {"UUID", "string", Optional},
                                     {"START_DATE", "TXSDateTime", Optional},
                                     {"END_DATE", "TXSDateTime", Optional},
                                     {"PERIOD", "string", Optional},
                                     {"PREFIX", "string", Optional},
                                     {"REPORT_ID_", "Integer", Optional, "REPORT_ID"},
                                     {"REPORT_INCLUDED", "Boolean", Optional},
                                     {"REPORT_FLAG", "string", Optional},
                                     {"HEADER_ONLY", "string", Optional},
                                     {"CONTENT_TYPE", "string", Optional},
                                     {"READ_INCLUDED", "string", Optional}}),
            // The invoices follow the outcome here.
            Pair(Class("GetEArchiveInvoiceListResponse2", archive,
                       {{"REQUEST_RETURN", "REQUEST_RETURNType", Optional},
                        errorRecord,
                        {"INVOICE", "Array_Of_EARCHIVEINV", Optional | Unbounded}}),
                 PairStyle::Literal),
            Pair(Class("MarkEArchiveInvoiceRequest2", archive, {{"MARK", "MARK"}}), PairStyle::Literal),
            I2iArchiveResponsePair("MarkEArchiveInvoiceResponse"),
            Pair(Class("EArchiveInvoiceCountRequest2", archive), PairStyle::Literal),
            Pair(Class("EArchiveInvoiceCountResponse2", archive,
                       {{"PORTAL", "Integer", Optional}, {"WS", "Integer", Optional}, errorRecord}),
                 PairStyle::Literal),
            I2iArchiveRequestPair("GetELedgerStatusRequest", {{"PERIOD", "string"}, {"PART_NO", "string", Optional}}),
            I2iArchiveResponsePair("GetELedgerStatusResponse", {{"ELEDGER", "Array_Of_ELEDGER", Optional | Unbounded}}),

            same("RequestFault RequestFaultType"),

            TurkBelgeArsivContentTypes(),
        })),
    };
    return decl;
}

const SoapClient &WSDLTurkBelgeArsiv()
{
    // The first call builds the declaration before the registry sees it; later calls pass that
    // same object.
    return registeredEInvoiceClient(WSDLTurkBelgeArsivDecl());
}

}  // namespace einvoice
