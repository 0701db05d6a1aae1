/*
 * Builds, as plain data, the declaration of a SOAP client with one port, and turns it into a
 * usable client. WSDLUyumSoft() asks WSDLUyumSoftDecl() for the declaration, which is put together
 * on the first call from the helper functions above it and then kept. The operation table names
 * parameter and result types, and the type tables name each other, by string alone, so a renamed
 * type must be changed in every table that mentions it. Most names are also the names on the wire,
 * so their spelling is part of the contract with the service.
 */
#include "uyumsoft/WSDLUyumSoft.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "ubl/UblModel.h"

#include "soap/SoapDeclRules.h"
#include "soap/SoapObject.h"

namespace einvoice {

using namespace soap;

namespace {

// These short names stand for the bit flags in the third field of a member row. Numbers, booleans,
// dates and enumeration values that travel as attributes use this one, so a PageIndex of 0 is
// still sent.
const unsigned attribute = Attribute;             // always written
// Both bits are needed: one makes the member an XML attribute, the other lets it be absent. The
// tables use it for string attributes only.
const unsigned optionalAttribute = Optional | Attribute;
// The member's type is an array, but its items follow one another directly in the parent, with no
// element wrapped around them.
const unsigned repeated = Unbounded;

// Names the element of each item where an ArrayOfString is used. Two ids in invoiceIds become two
// child elements called string.
const QString itemString = QStringLiteral("[ArrayItemName=\"string\"]");

// The kind is left to the caller because the same text travels in two ways: as an attribute in
// Response and the status infos, and as a child element in LogRecordItem and InvoiceListItemBase.
MemberDecl message(unsigned kind)
{
    // The first field is the name in the program, the fourth the name on the wire. Type_ and To_
    // in the tables below follow the same pattern. The fourth field can instead hold settings in
    // square brackets, such as an ArrayItemName.
    return {"Message_", "string", kind, "Message"};
}

// A page of a listing: its position and counts, then the items.
TypeDecl paged(const QString &name, const QString &itemArray, const QString &itemInfo = {})
{
    // itemArray is the name of an array type, not of the item, and has to match an entry of
    // arrays(). The paging values are attributes of the page element, while Items repeats as child
    // elements. Only the page of InvoiceInfo passes itemInfo, because its array type is also used
    // with a named item element.
    return Class(name, ns::DotNetDefault,
                 {{"PageIndex", "Integer", attribute},
                  {"PageSize", "Integer", attribute},
                  {"TotalCount", "Integer", attribute},
                  {"TotalPages", "Integer", attribute},
                  {"Items", itemArray, repeated, itemInfo}});
}

// A response frame carrying a value.
TypeDecl response(const QString &name, const QString &valueType, unsigned kind = Optional)
{
    // The base class brings IsSucceded and Message_, so a caller can check any of these answers in
    // the same way before it reads Value. With the default kind Value may be absent; answers whose
    // value is an array pass repeated instead. FlagResponse is declared by hand below because its
    // Value is an attribute.
    return Class(name, ns::DotNetDefault, {{"Value", valueType, kind}}).derivesFrom("Response");
}

// Lists the calls of the port, each with its parameters in order and its result type. An
// operation's name also ends up in its SOAP action through the %operationName% pattern of the
// port, so spellings such as GetUserAliasses must stay as they are.
std::vector<OperationDecl> operations()
{
    // Gives every operation the same treatment of its return value, so the table below holds only
    // what differs. The parameter list is taken by value and moved on into the declaration.
    const auto op = [](const char *name, std::vector<ParamDecl> params, const char *result) {
        // The element that holds the return value is named after the operation: SendInvoice
        // answers with SendInvoiceResult. It is optional, so a reply may come without it.
        return Op(name, std::move(params), result).returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional);
    };
    // For calls about a single invoice; the parameter is named invoiceId in all of them. Capturing
    // op by reference is enough, since these lambdas are used only while this function runs.
    const auto byId = [&](const char *name, const char *result) { return op(name, {{"invoiceId", "string"}}, result); };
    // The parameter name is an argument because SetInvoicesTaken calls its list invoices, while
    // the other calls that use this helper say invoiceIds.
    const auto byIds = [&](const char *name, const char *param, const char *result) {
        // The kind is spelled out because the fields are positional and the item setting comes
        // after it.
        return op(name, {{param, "ArrayOfString", Required, itemString}}, result);
    };
    // Shared by SaveAsDraft and SendInvoice, which take the same list. The page type
    // PagedResponseOfInvoiceInfo repeats this text for the same array type, so the two belong
    // together when the item name changes.
    const QString invoiceInfos = QStringLiteral("[ArrayItemName=\"InvoiceInfo\"]");
    // ValidateInvoice takes a bare InvoiceType, so its parameter carries a setting that places it
    // in the UBL invoice namespace; sending and drafting take InvoiceInfo items, which wrap the
    // invoice with customer and scenario. The two Compressed calls replace that list by one
    // BinaryRequestData but give the same result type. The PDF calls share InvoiceDataResponse
    // with the raw data calls, and RetrySendInvoices returns a plain Response, which has no Value.
    return {
        op("IsEInvoiceUser", {{"vknTckn", "string"}, {"alias", "string"}}, "FlagResponse"),
        op("GetEInvoiceUsers", {{"pagination", "PagedQueryContext"}}, "SystemUsersResponse"),
        op("GetUserAliasses", {{"vknTckn", "string"}}, "UserAliassesResponse"),
        op("SetXsltView", {{"type_", "XsltViewType", Required, "type"}, {"fileContent", "string"}}, "FlagResponse"),
        op("ValidateInvoice", {{"invoice", "InvoiceType", Required, QStringLiteral("[Namespace=\"%1\"]").arg(ns::UblInvoice)}},
           "FlagResponse"),
        op("GetInboxInvoices", {{"query", "InboxInvoiceQueryModel"}}, "InvoicesResponse"),
        op("GetInboxInvoiceList", {{"query", "InboxInvoiceListQueryModel"}}, "InboxInvoiceListResponse"),
        byId("GetInboxInvoice", "InvoiceResponse"),
        op("GetInboxInvoicesData", {{"query", "InboxInvoiceQueryModel"}}, "InvoicesDataResponse"),
        byId("GetInboxInvoiceData", "InvoiceDataResponse"),
        byIds("QueryInboxInvoiceStatus", "invoiceIds", "InvoiceStatusResponse"),
        byIds("SetInvoicesTaken", "invoices", "FlagResponse"),
        op("SendDocumentResponse",
           {{"responses", "ArrayOfDocumentResponseInfo", Required, "[ArrayItemName=\"DocumentResponseInfo\"]"}}, "FlagResponse"),
        byIds("QueryDocumentResponseStatus", "invoiceIds", "DocumentResponseStatusResponse"),
        op("GetOutboxInvoices", {{"query", "InvoiceQueryModel"}}, "InvoicesResponse"),
        op("GetOutboxInvoiceList", {{"query", "OutboxInvoiceListQueryModel"}}, "OutboxInvoiceListResponse"),
        byId("GetOutboxInvoice", "InvoiceResponse"),
        op("GetOutboxInvoicesData", {{"query", "InvoiceQueryModel"}}, "InvoicesDataResponse"),
        byId("GetOutboxInvoiceData", "InvoiceDataResponse"),
        byIds("QueryOutboxInvoiceStatus", "invoiceIds", "InvoiceStatusResponse"),
        op("SaveAsDraft", {{"invoices", "ArrayOfInvoiceInfo", Required, invoiceInfos}}, "InvoiceIdentitiesResponse"),
        op("SendInvoice", {{"invoices", "ArrayOfInvoiceInfo", Required, invoiceInfos}}, "InvoiceIdentitiesResponse"),
        op("CompressedSaveAsDraft", {{"data", "BinaryRequestData"}}, "InvoiceIdentitiesResponse"),
        op("CompressedSendInvoice", {{"data", "BinaryRequestData"}}, "InvoiceIdentitiesResponse"),
        byIds("SendDraft", "invoiceIds", "FlagResponse"),
        byIds("CancelDraft", "invoiceIds", "FlagResponse"),
        byId("GetInboxInvoiceView", "InvoiceViewResponse"),
        byId("GetOutboxInvoiceView", "InvoiceViewResponse"),
        byId("GetOutboxInvoiceResponseView", "InvoiceViewResponse"),
        byIds("GetInboxInvoiceStatusWithLogs", "invoiceIds", "InvoiceStatusWithLogResponse"),
        byIds("GetOutboxInvoiceStatusWithLogs", "invoiceIds", "InvoiceStatusWithLogResponse"),
        byIds("RetrySendInvoices", "invoiceIds", "Response"),
        byIds("CloneInvoices", "invoiceIds", "CloneInvoiceServiceResponse"),
        op("CancelEArchiveInvoice", {{"request", "EArchiveCancelInvoiceContext"}}, "FlagResponse"),
        byId("GetInboxInvoicePdf", "InvoiceDataResponse"),
        byId("GetOutboxInvoicePdf", "InvoiceDataResponse"),
        op("ChangeInvoiceArchiveStatus",
           {{"invoiceIds", "ArrayOfString", Required, itemString}, {"isInbox", "Boolean"}, {"isArchived", "Boolean"}},
           "FlagResponse"),
    };
}

// A value given by one name uses it both in the program and on the wire. Texts such as
// AproveInvoice or EnvelopIsQueued therefore have to keep their spelling, or values would no
// longer match those of the service.
std::vector<TypeDecl> enumerations()
{
    const QString dotNet = ns::DotNetDefault;
    // The codes are numbers on the wire, but an identifier cannot begin with a digit. Each one
    // gets an underscore in front for the program and keeps its bare digits as the wire text: 301
    // is declared as _301.
    std::vector<EnumValueDecl> withholdingCodes;
    // The codes are listed one by one because they have gaps: 307 is not among them, and 321 is
    // followed by 350. Adjacent literals are joined without a separator, so each line but the last
    // must end in a blank; without it 350 and 601 would merge into 350601. The longer name lists
    // below depend on the same blanks.
    for (const QString &code : Names("301 302 303 304 305 306 308 309 310 311 312 313 314 315 316 317 318 319 320 321 350 "
                                     "601 602 603 604 605 606 607 608 609 610 611 612 613 614 615 616 617 618 619 620 "
                                     "621 622 623 650"))
        withholdingCodes.emplace_back(QLatin1Char('_') + code, code);
    // InvoiceScenarioChoosen is what a sender puts into an InvoiceInfo and has two values,
    // Automated and MusteArchive, that InvoiceScenarioType lacks; the latter serves identities,
    // outbox items and the outbox query. The two are not interchangeable. The withholding codes
    // are the one enumeration here outside the service's default namespace.
    return {
        Enumeration("XsltViewType", dotNet,
                    ValueNames("Invoice AproveInvoice CancelInvoice eArchiveDefaultInvoice eArchiveInternetSalesInvoice "
                               "EmailBody Ticket PassengerList")),
        Enumeration("DocumentResponseEntityStatus", dotNet, ValueNames("Waiting Queued Processing SentToGib Success Error")),
        Enumeration("DocumentResponseStatus", dotNet, ValueNames("Approved Declined Return")),
        Enumeration("EnvelopeStatus", dotNet,
                    ValueNames("Preparing EnvelopIsQueued EnvelopIsProcessing FileIsNotZip InvalidEnvelopIdLength "
                               "EnvelopCouldNotCopiedFromArchive CouldNotOpenZip ZipIsEmpty FileIsNotXml "
                               "EnvelopeIdAndXmlNameMustBeSame CouldNotParseDocument EnvelopeIdNotFound "
                               "EnvelopeIdAndZipNameMustBeSame InvalidVersion SchematronCheckFailed XmlSchemaCheckFailed "
                               "CouldNotTakeTcknVknForSigner CouldNotSaveSigniture EnvelopeIdIsAlreadyUsed "
                               "CouldNotCheckPermission DoesNotHaveSenderUnitPermission DoesNotHavePostBoxPermission "
                               "CouldNotCheckSignPermission SignerHasNoPermission IllegalSign CouldNotCheckAddress "
                               "AddressNotFound DoesNotHaveEntegratorApplication CouldNotPrepareSystemResponse SystemError "
                               "EnvelopedProcessSuccessfully CouldNotSendDocumentToTheAddress "
                               "DocumentSendingFailedWillNotRetry TargetDoesNotSendSystemResponse "
                               "TargetSendFailedSystemResponse CompletedSuccessfully")),
        Enumeration("InvoiceTypes", dotNet, ValueNames("BaseInvoice ComercialInvoice")),
        Enumeration("InvoiceScenarioType", dotNet, ValueNames("eInvoice eArchive")),
        Enumeration("InvoiceStatus", dotNet,
                    ValueNames("Draft Canceled Queued Processing SentToGib Approved WaitingForAprovement Declined Return "
                               "EArchivedCanceled Error")),
        Enumeration("InvoiceScenarioChoosen", dotNet, {{"Automated_", "Automated"}, {"eInvoice"}, {"eArchive"}, {"MusteArchive"}}),
        Enumeration("InvoiceDeliveryType", dotNet, ValueNames("Paper Electronic")),
        Enumeration("eArsivRaporuFaturaVergiBilgisiTevkifatTevkifatKodu", ns::TaxEArchive, withholdingCodes),
    };
}

// Declares the array types that operations and members refer to by name. A new list in either
// place needs its entry here, under exactly the name used there.
std::vector<TypeDecl> arrays()
{
    const QString dotNet = ns::DotNetDefault;
    std::vector<TypeDecl> result;
    // The arrays with this prefix serve only as repeated members, so no use of them names an item
    // element. SystemUser, for example, becomes Array_Of_SystemUser, the Items of a page of users.
    for (const QString &item : Names("ClonedInvoiceInfo DocumentResponseStatusInfo EArchiveWithHoldingInformation "
                                     "InboxInvoiceListItem InvoiceData InvoiceIdentity InvoiceLogItem InvoiceStatusInfo "
                                     "InvoiceStatusWithLogInfo OutboxInvoiceListItem SystemUser SystemUserAlias"))
        result.push_back(ArrayOf(QStringLiteral("Array_Of_") + item, item, dotNet));
    // These arrays have no underscores in their names, and each use of them gives an
    // ArrayItemName. DocumentResponseInfo and InvoiceInfo are lists passed as parameters;
    // LineResponseInfo is a list inside a DocumentResponseInfo.
    for (const QString &item : Names("DocumentResponseInfo InvoiceInfo LineResponseInfo"))
        result.push_back(ArrayOf(QStringLiteral("ArrayOf") + item, item, dotNet));
    // Also needed by the UBL model, whose X509DataType refers to this name without declaring it,
    // so it has to stay even if no operation here used it.
    result.push_back(ArrayOf("ArrayOfString", "string", dotNet));
    // An array in spite of its name: its items are MailingInformation, and InvoiceInfo's
    // Notification member gives them the element name Mailing.
    result.push_back(ArrayOf("NotificationInformation", "MailingInformation", dotNet));
    return result;
}

// Declares the classes carried by requests and responses. Each base class stands before the
// classes derived from it, and new entries should keep to that; members, in contrast, may name a
// class that comes further down, as SystemUserWithAlias does with SystemUserDefinition.
std::vector<TypeDecl> serviceTypes()
{
    // A row gives the member's name, type, kind and, where needed, a wire name or settings. Rows
    // with two fields leave the kind to its default. Names such as IsSucceded and Carier are wire
    // names too and must not be respelled.
    const QString dotNet = ns::DotNetDefault;
    // For elements that may carry an explicit null: dates, and the status and scenario filters of
    // the list queries. A query can thus state that it has no start date, which a plain date value
    // could not express.
    const unsigned nillable = Nillable;
    // Inherited members add up along the chain: InboxInvoiceQueryModel has two of its own, three
    // from InvoiceQueryModel and two from PagedQueryContext, seven in all. The Entity classes have
    // no members and only form the chain above the user types. InvoiceInfo is used in both
    // directions, in the lists sent and in the answers received, and its Invoice is a UyumInv, so
    // a received invoice keeps its source text.
    return Types({
        Class("SystemUserWithAlias", dotNet,
              {{"Definition", "SystemUserDefinition", Optional},
               {"ReceiverboxAliases", "Array_Of_SystemUserAlias", repeated},
               {"SenderboxAliases", "Array_Of_SystemUserAlias", repeated}}),
        Class("EntityBase", dotNet),
        Class("EntityBaseInt", dotNet).derivesFrom("EntityBase"),
        Class("EntityCreateHistory", dotNet).derivesFrom("EntityBaseInt"),
        Class("SystemUserDefinition", dotNet,
              {{"CreateDateUtc", "TXSDateTime", attribute},
               {"Identifier", "string", optionalAttribute},
               {"Title", "string", optionalAttribute},
               {"Type_", "string", optionalAttribute, "Type"},
               {"SystemCreateDate", "string", optionalAttribute}})
            .derivesFrom("EntityBaseInt"),
        Class("InvoiceIdentity", dotNet,
              {{"Id", "string", optionalAttribute},
               {"Number", "string", optionalAttribute},
               {"InvoiceScenario", "InvoiceScenarioType", attribute}}),
        Class("BinaryRequestData", dotNet, {{"Hash", "string", Optional}, {"Data", "TByteDynArray", Optional}}),
        Class("ClonedInvoiceInfo", dotNet,
              {{"SourceInvoiceId", "string", optionalAttribute}, {"ClonedInvoiceId", "string", optionalAttribute}}),
        Class("EArchiveCancelInvoiceContext", dotNet,
              {{"InvoiceId", "string", optionalAttribute}, {"CancelDate", "TXSDateTime", attribute}}),
        Class("LogRecordItem", dotNet,
              {{"Creator", "string", Optional},
               {"CreateDateUtc", "TXSDateTime"},
               {"RemoteIpAddress", "string", Optional},
               {"LocalIpAddress", "string", Optional},
               {"MachineName", "string", Optional},
               {"Type_", "Byte", Required, "Type"},
               message(Optional)}),
        Class("InvoiceLogItem", dotNet).derivesFrom("LogRecordItem"),
        Class("InvoiceData", dotNet,
              {{"LocalDocumentId", "string", optionalAttribute},
               {"ExtraInformation", "string", optionalAttribute},
               {"InvoiceId", "string", optionalAttribute},
               {"Data", "TByteDynArray", Optional}}),
        Class("DocumentResponseInfo", dotNet,
              {{"LineResponses", "ArrayOfLineResponseInfo", Optional, "[ArrayItemName=\"LineResponseInfo\"]"},
               {"InvoiceId", "string", Optional},
               {"ResponseStatus", "DocumentResponseStatus"},
               {"Reason", "string", Optional}}),
        Class("ViewResult", dotNet,
              {{"Html", "string", Optional}, {"Verification", "VerificationResult", Optional}, {"IsUsingDefaultXslt", "Boolean"}}),
        Class("VerificationResult", dotNet,
              {{"IsVerified", "Boolean", attribute}, {"Data", "string", Optional}, {"SigningDate", "TXSDateTime", nillable}}),
        Class("Response", dotNet, {{"IsSucceded", "Boolean", attribute}, message(optionalAttribute)}),
        Class("FlagResponse", dotNet, {{"Value", "Boolean", attribute}}).derivesFrom("Response"),
        response("InvoicesResponse", "PagedResponseOfInvoiceInfo"),
        response("UserAliassesResponse", "SystemUserWithAlias"),
        response("InvoiceIdentitiesResponse", "Array_Of_InvoiceIdentity", repeated),
        response("InvoiceViewResponse", "ViewResult"),
        response("OutboxInvoiceListResponse", "PagedResponseOfOutboxInvoiceListItem"),
        response("CloneInvoiceServiceResponse", "Array_Of_ClonedInvoiceInfo", repeated),
        response("InvoiceStatusWithLogResponse", "Array_Of_InvoiceStatusWithLogInfo", repeated),
        response("InvoicesDataResponse", "PagedResponseOfInvoiceData"),
        response("InvoiceDataResponse", "InvoiceData"),
        response("InvoiceResponse", "InvoiceInfo"),
        response("DocumentResponseStatusResponse", "Array_Of_DocumentResponseStatusInfo", repeated),
        response("InvoiceStatusResponse", "Array_Of_InvoiceStatusInfo", repeated),
        Class("EntityUpdatedHistory", dotNet).derivesFrom("EntityCreateHistory"),
        Class("SystemUser", dotNet,
              {{"Identifier", "string", optionalAttribute},
               {"PostboxAlias", "string", optionalAttribute},
               {"SenderboxAlias", "string", optionalAttribute},
               {"Title", "string", optionalAttribute},
               {"Type_", "string", optionalAttribute, "Type"},
               {"SystemCreateDate", "string", optionalAttribute},
               {"FirstCreateDate", "string", optionalAttribute},
               {"Enabled", "Boolean", attribute}})
            .derivesFrom("EntityUpdatedHistory"),
        paged("PagedResponseOfSystemUser", "Array_Of_SystemUser"),
        Class("PagedQueryContext", dotNet, {{"PageIndex", "Integer", attribute}, {"PageSize", "Integer", attribute}}),
        Class("InvoiceQueryModel", dotNet,
              {{"ExecutionStartDate", "TXSDateTime", nillable},
               {"ExecutionEndDate", "TXSDateTime", nillable},
               {"InvoiceIds", "ArrayOfString", repeated, itemString}})
            .derivesFrom("PagedQueryContext"),
        Class("InboxInvoiceQueryModel", dotNet, {{"SetTaken", "Boolean", attribute}, {"OnlyNewestInvoices", "Boolean", attribute}})
            .derivesFrom("InvoiceQueryModel"),
        Class("SystemUserAlias", dotNet,
              {{"Alias", "string", optionalAttribute},
               {"Type_", "Integer", attribute, "Type"},
               {"SystemCreateDate", "string", optionalAttribute},
               {"Enabled", "Boolean", attribute}})
            .derivesFrom("EntityBaseInt"),
        paged("PagedResponseOfOutboxInvoiceListItem", "Array_Of_OutboxInvoiceListItem"),
        paged("PagedResponseOfInvoiceData", "Array_Of_InvoiceData"),
        Class("LineResponseInfo", dotNet, {{"LineNumber", "Integer"}, {"Description", "string", Optional}}),
        Class("DocumentResponseStatusInfo", dotNet,
              {{"Status", "DocumentResponseEntityStatus", attribute},
               {"StatusCode", "Integer", attribute},
               {"InvoiceId", "string", optionalAttribute},
               message(optionalAttribute)}),
        response("SystemUsersResponse", "PagedResponseOfSystemUser"),
        paged("PagedResponseOfInvoiceInfo", "ArrayOfInvoiceInfo", "[ArrayItemName=\"InvoiceInfo\"]"),
        Class("MailingInformation", dotNet,
              {{"EnableNotification", "Boolean", attribute},
               {"To_", "string", optionalAttribute, "To"},
               {"BodyXsltIdentifier", "string", optionalAttribute},
               {"EmailAccountIdentifier", "string", optionalAttribute},
               {"Subject", "string", Optional},
               {"Attachment", "MailAttachmentInformation", Optional}}),
        Class("MailAttachmentInformation", dotNet,
              {{"Xml", "Boolean", attribute}, {"Pdf", "Boolean", attribute}, {"Html", "Boolean", attribute}}),
        Class("ShipmentCarier", dotNet,
              {{"SenderTcknVkn", "string", optionalAttribute}, {"SenderName", "string", optionalAttribute}}),
        response("InboxInvoiceListResponse", "PagedResponseOfInboxInvoiceListItem"),
        paged("PagedResponseOfInboxInvoiceListItem", "Array_Of_InboxInvoiceListItem"),
        Class("InvoiceStatusWithLogInfo", dotNet,
              {{"Status", "InvoiceStatus", attribute},
               {"StatusCode", "Integer", attribute},
               {"InvoiceId", "string", optionalAttribute},
               message(optionalAttribute),
               {"EnvelopeStatusCode", "Integer", attribute},
               {"LocalDocumentId", "string", Optional},
               {"Logs", "Array_Of_InvoiceLogItem", repeated}}),
        Class("InvoiceListItemBase", dotNet,
              {{"InvoiceId", "string", Optional},
               {"DocumentId", "string", Optional},
               {"Type_", "InvoiceTypes", Required, "Type"},
               {"TypeCode", "Integer"},
               {"TargetTcknVkn", "string", Optional},
               {"TargetTitle", "string", Optional},
               {"EnvelopeIdentifier", "string", Optional},
               {"Status", "InvoiceStatus"},
               {"StatusCode", "Integer"},
               {"EnvelopeStatus", "EnvelopeStatus"},
               {"EnvelopeStatusCode", "Integer"},
               message(Optional),
               {"CreateDateUtc", "TXSDateTime"},
               {"ExecutionDate", "TXSDateTime", nillable}}),
        Class("InboxInvoiceListItem", dotNet, {{"IsNew", "Boolean"}}).derivesFrom("InvoiceListItemBase"),
        Class("OutboxInvoiceListItem", dotNet,
              {{"Scenario", "InvoiceScenarioType"},
               {"ScenarioCode", "Integer"},
               {"LocalDocumentId", "string", Optional},
               {"ExtraInformation", "string", Optional}})
            .derivesFrom("InvoiceListItemBase"),
        Class("InvoiceStatusInfo", dotNet,
              {{"Status", "InvoiceStatus", attribute},
               {"StatusCode", "Integer", attribute},
               {"InvoiceId", "string", optionalAttribute},
               message(optionalAttribute)}),
        Class("InvoiceListQueryModel", dotNet,
              {{"ExecutionStartDate", "TXSDateTime", nillable},
               {"ExecutionEndDate", "TXSDateTime", nillable},
               {"CreateStartDate", "TXSDateTime", nillable},
               {"CreateEndDate", "TXSDateTime", nillable},
               {"Status", "InvoiceStatus", nillable},
               {"InvoiceIds", "ArrayOfString", repeated, itemString}})
            .derivesFrom("PagedQueryContext"),
        Class("InboxInvoiceListQueryModel", dotNet, {{"OnlyNewestInvoices", "Boolean", attribute}}).derivesFrom("InvoiceListQueryModel"),
        Class("OutboxInvoiceListQueryModel", dotNet, {{"Scenario", "InvoiceScenarioType", nillable}}).derivesFrom("InvoiceListQueryModel"),
        Class("ShipmentInformation", dotNet, {{"SendDate", "TXSDateTime", nillable}, {"Carier", "ShipmentCarier", Optional}}),
        Class("CustomerInfo", dotNet,
              {{"VknTckn", "string", optionalAttribute}, {"Alias", "string", optionalAttribute}, {"Title", "string", optionalAttribute}}),
        Class("InternetSalesInformation", dotNet,
              {{"WebAddress", "string", Optional},
               {"PaymentMidierName", "string", Optional},
               {"PaymentType", "string", Optional},
               {"PaymentDate", "TXSDateTime", nillable},
               {"ShipmentInfo", "ShipmentInformation", Optional}}),
        Class("EArchiveWithHoldingInformation", dotNet,
              {{"Code", "eArsivRaporuFaturaVergiBilgisiTevkifatTevkifatKodu"}, {"Rate", "TXSDecimal"}, {"Total", "TXSDecimal"}}),
        Class("NewGenerationPaymentRecorderInformation", dotNet,
              {{"PaperNumber", "string", optionalAttribute},
               {"PaperDate", "TXSDateTime", attribute},
               {"SerialNumber", "string", optionalAttribute},
               {"ZNumber", "string", optionalAttribute}}),
        Class("InvoiceInfo", dotNet,
              {{"LocalDocumentId", "string", optionalAttribute},
               {"ExtraInformation", "string", optionalAttribute},
               {"Invoice", "UyumInv", Optional},
               {"TargetCustomer", "CustomerInfo", Optional},
               {"EArchiveInvoiceInfo", "EArchiveInvoiceInformation", Optional},
               {"Scenario", "InvoiceScenarioChoosen"},
               {"Notification", "NotificationInformation", Optional, "[ArrayItemName=\"Mailing\"]"}}),
        Class("EArchiveInvoiceInformation", dotNet,
              {{"DeliveryType", "InvoiceDeliveryType", attribute},
               {"NewGenerationPamentRecorderInfo", "NewGenerationPaymentRecorderInformation", Optional},
               {"InternetSalesInfo", "InternetSalesInformation", Optional},
               {"WithHoldings", "Array_Of_EArchiveWithHoldingInformation", repeated}}),
    });
}

// The invoice of an InvoiceInfo: the UBL invoice with the text of the element it was read
// from. It is registered on first use under its own name in the unit's namespace.
TypeDecl uyumInv()
{
    // OffWire keeps OzgunXML out of the written invoice; otherwise passing on a received invoice
    // would send its old XML along with its elements. The hook runs when an invoice is read, so
    // one built by the program has no such text unless it sets it. The hook finds the member by
    // name, so both strings must agree. It captures nothing and can therefore live on in the
    // static declaration.
    return Class("UyumInv", {}, {{"OzgunXML", "string", OffWire}})
        .derivesFrom("InvoiceType")
        .unregistered()
        .readHook([](SoapObject &invoice, const QString &elementXml) { invoice.setText("OzgunXML", elementXml); });
}

}  // namespace

// The declaration is built once, on the first call, and every later call returns the same object.
// Its reference stays valid until the program's statics are destroyed, so callers may hold on to
// it.
const ClientDecl &WSDLUyumSoftDecl()
{
    // Stands before decl because the initialiser below uses it, both as the port's namespace and
    // as the start of the action.
    static const QString dotNet = ns::DotNetDefault;
    // The action pattern puts the operation's name at the end, so SendInvoice gets the namespace
    // followed by IIntegration/SendInvoice. ioDocument selects document style messages. The types
    // are joined in a deliberate sequence: the UBL model comes first, and UyumInv, which derives
    // from its InvoiceType, comes last.
    static const ClientDecl decl{
        .unit = "WSDLUyumSoft",
        .ports = {Port("IIntegration", "{46FC7005-0A31-5705-9E6A-EE413C913D60}", dotNet, "utf-8")
                      .withAction(SoapAction::pattern(dotNet + "IIntegration/%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations(operations())},
        .types = Types({ubl::invoiceModelTypes(), enumerations(), arrays(), serviceTypes(), uyumInv()}),
    };
    return decl;
}

// The entry point for callers; it needs no setup beforehand, since asking for the client also
// builds the declaration.
const SoapClient &WSDLUyumSoft()
{
    // The argument is a function's static object, so whatever refers to it afterwards does not
    // dangle.
    return registeredEInvoiceClient(WSDLUyumSoftDecl());
}

}  // namespace einvoice
