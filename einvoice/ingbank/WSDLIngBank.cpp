/*
 * Builds the declaration of a document/literal SOAP service from compact text tables and hands out
 * its registered client. Small helpers turn each text into a type declaration: record for element
 * lists, message for an operation's body element, simpleContent for text with attributes and list
 * for arrays. types() gathers the results, and bankRules goes over the whole set to add the
 * namespace and repetition rules that the tables don't spell out. The declaration then joins those
 * types, by name, to the operations of one port. It is built on the first call and shared by later
 * ones.
 */
#include "ingbank/WSDLIngBank.h"

#include "EInvoiceClients.h"

#include "soap/SoapConstants.h"
#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Binding the reference doesn't read the string; its text is read when a type or the port is
// built. Array_Of_string is the one type declared outside this namespace, in that of XML Schema.
const QString &bank = ns::IngBankEInvoice;

// Turns a text such as "Code int!, Message_ string!" into a class in the bank's namespace: commas
// part the members, and each gives its name and then its type. Type names are plain text, so the
// C++ compiler can't catch a misspelt one. The text is read as Latin-1, so a name with letters
// outside that set can't be written here.
TypeDecl record(const char *name, const char *members)
{
    return Class(QLatin1String(name), bank, Members(QLatin1String(members)));
}

// A message that is the global element of a document/literal operation.
TypeDecl message(const char *name, const char *members)
{
    // The option goes on both the type and its constructor options, so the tables need only choose
    // between message and record.
    return record(name, members).withOptions(xoLiteralParam).constructorOptions(xoLiteralParam);
}

// A simple-content type: its text and its attributes ("?" after an optional one).
TypeDecl simpleContent(const char *name, const char *textType, const char *attributes)
{
    // The content comes first, as the member Text, and the attributes follow in the order given.
    // textType sets how the content is held: TXSDecimal for measures, amounts and quantities,
    // TByteDynArray for the embedded document, string for IDType.
    std::vector<MemberDecl> members{{"Text", QLatin1String(textType), Text}};
    for (QString attribute : Names(QLatin1String(attributes))) {
        // The mark has to be noted before it is cut off, since it chooses the member's kind below.
        // In "format? mimeCode", format becomes an Optional attribute without its mark and
        // mimeCode a Required one. The loop works on its own copy of each name, so chop changes
        // nothing else.
        const bool optional = attribute.endsWith(QLatin1Char('?'));
        if (optional)
            attribute.chop(1);
        members.emplace_back(attribute, QStringLiteral("string"), Attribute | (optional ? Optional : Required));
    }
    return Class(QLatin1String(name), bank, std::move(members));
}

// The lists that form an operation's whole answer pass xoLiteralParam; the Array_Of_ lists, which
// occur only as members of classes, leave the options at 0. The item is given by its type name,
// which has to be declared in types() or be a basic type.
TypeDecl list(const char *name, const char *item, unsigned options = 0)
{
    return ArrayOf(QLatin1String(name), QLatin1String(item), bank).withOptions(options);
}

// The bank's lists inside the invoice model (Array_Of_...) are repeated elements without a
// wrapper, and every class reads its elements only from the bank's namespace.
std::vector<TypeDecl> bankRules(std::vector<TypeDecl> types)
{
    for (TypeDecl &type : types) {
        // Declarations of another form skip both rules but stay in the set that goes on to
        // WithArrayItemNames.
        if (type.form != TypeForm::Class)
            continue;
        // Adds to the options instead of replacing them, so the xoLiteralParam set by message() is
        // kept.
        type.options |= xoExactNamespaces;
        // The prefix of the member's type name alone selects a repeated element. In InvoiceType,
        // InvoiceLine has the type Array_Of_InvoiceLine and becomes Unbounded; in
        // getInvoiceListResponse, InvoiceList has the type InvoiceListType and is left as it is. A
        // new list in the invoice model therefore needs a name with this prefix, or its items
        // would not be declared as repeated elements.
        for (MemberDecl &m : type.members)
            if (m.type.startsWith(QLatin1String("Array_Of_")))
                m.kind |= Unbounded;
    }
    return WithArrayItemNames(std::move(types));
}

// The twins hold the same elements under the same XML name.
const char *const communication = "ChannelCode string!, Channel string, Value string!";
// The numbering of the twins crosses over between the two kinds of party. PartyType uses Person2
// and Contact, and Contact leads to OtherCommunication2; AgentParty uses Person and Contact2, and
// Contact2 leads to OtherCommunication. Sharing the text keeps both twins alike, so an added
// element reaches the party and its agent together.
const char *const person = "FirstName string!, FamilyName string!, Title string, MiddleName string, NameSuffix string";

// Type names have to be unique within this set because members and operations find types by them;
// where two types share an XML name, xml() supplies it and the type name takes a "2". The renaming
// covers the list as well as its item, as with Array_Of_PartyIdentification2 and
// PartyIdentification2. Invoice adds no members of its own to InvoiceType, which is itself written
// as "Invoice". ProcessingFault derives from ERemotableException so that it can be raised as an
// exception.
std::vector<TypeDecl> types()
{
    // bankRules wraps the whole set, so a type added between the braces gets the rules without
    // further work.
    return bankRules(Types({
        message("sendARRequest", "UUID string!, Identifier string!, VKN_TCKN string!, AR string!, Note Array_Of_string"),
        message("sendARResponse", "EnvUUID string!"),
        message("getInvoiceListRequest",
                "Identifier string!, VKN_TCKN string!, UUID string, Status string, FromDate dateTime, ToDate dateTime"),
        message("getInvoiceListResponse", "InvoiceList InvoiceListType!, LastDate dateTime!, Pending long!"),
        record("InvoiceListResponseType", "UUID string!, EnvUUID string!, ID string!, CustInvID string!"),
        record("InvoiceStatusRequestType", "UUID string!, CustInvID string!, Identifier string!, VKN_TCKN string!, Type_ string!"),
        record("InvoiceStatusResponseType",
               "UUID string!, CustInvID string!, StatusCode string!, StatusDescription string!, StatusDate dateTime!"),
        message("getInvoiceViewRequest",
                "UUID string!, CustInvID string!, Identifier string!, VKN_TCKN string!, Type_ string!, DocType string!"),
        message("getInvoiceViewResponse", "DocData TByteDynArray!"),
        message("getUserListRequest", "Identifier string!, VKN_TCKN string!, Role string!"),
        record("UserType", "Identifier string!, Alias string!, Title string!, Type_ string!, RegisterTime dateTime!"),
        message("getUBLRequest", "Identifier string!, VKN_TCKN string!, UUID string!, DocType string!, Type_ string!"),
        message("getUBLResponse", "DocData TByteDynArray!"),
        message("storeUBLRequest", "Identifier string!, VKN_TCKN string!, Type_ string!, DocData TByteDynArray!"),
        message("storeUBLResponse", "InsertDateTime dateTime!"),
        record("ProcessingFault", "Code int!, Message_ string!").derivesFrom("ERemotableException"),
        record("InvoiceType",
               "UUID string, EnvUUID string, ID string, ProfileID string!, CopyIndicator boolean!, IssueDate date!, "
               "IssueTime time, InvoiceTypeCode string!, Note Array_Of_string, DocumentCurrencyCode string!, "
               "TaxCurrencyCode string, PricingCurrencyCode string, PaymentCurrencyCode string, "
               "PaymentAlternativeCurrencyCode string, LineCountNumeric decimal!, InvoicePeriod InvoicePeriod, "
               "OrderReference OrderReference, DespatchDocumentReference Array_Of_DocumentReferenceType, "
               "ReceiptDocumentReference Array_Of_DocumentReferenceType, "
               "AdditionalDocumentReference Array_Of_DocumentReferenceType, AccountingSupplierParty PartyType!, "
               "AccountingCustomerParty PartyType!, PaymentMeans Array_Of_PaymentMeans, PaymentTerms PaymentTerms, "
               "AllowanceCharge AllowanceChargeType, TaxExchangeRate ExchangeRateType, PricingExchangeRate ExchangeRateType, "
               "PaymentExchangeRate ExchangeRateType, PaymentAlternativeExchangeRate ExchangeRateType, "
               "TaxTotal Array_Of_TaxTotalType!, LegalMonetaryTotal LegalMonetaryTotal!, InvoiceLine Array_Of_InvoiceLine!, "
               "Extensions Extensions")
            .xml("Invoice"),
        Class("Invoice", bank).derivesFrom("InvoiceType"),
        record("InvoicePeriod", "StartDate date, EndDate date, DurationMeasure MeasureType, Description string"),
        simpleContent("MeasureType", "TXSDecimal", "unitCode"),
        record("OrderReference", "ID string!, IssueDate date!, DocumentReference DocumentReferenceType"),
        record("DocumentReferenceType",
               "ID string!, IssueDate date!, DocumentTypeCode string, DocumentType string, Attachment Attachment"),
        record("Attachment", "ExternalReference ExternalReference, EmbeddedDocumentBinaryObject EmbeddedDocumentBinaryObjectType"),
        record("ExternalReference", "URI string!"),
        simpleContent("EmbeddedDocumentBinaryObjectType", "TByteDynArray",
                      "format? mimeCode encodingCode? characterSetCode? uri? filename?"),
        record("PartyType",
               "Identifier string, WebsiteURI string, PartyIdentification Array_Of_PartyIdentification!, PartyName string, "
               "PostalAddress PostalAddressType!, TaxScheme TaxSchemeType, Contact Contact, Person Person2, "
               "AgentParty AgentParty"),
        record("AgentParty",
               "WebsiteURI string, PartyIdentification Array_Of_PartyIdentification2!, PartyName string, "
               "PostalAddress PostalAddressType!, TaxScheme TaxSchemeType, Contact Contact2, Person Person"),
        record("PartyIdentification", "ID IDType!"),
        record("PartyIdentification2", "ID IDType!").xml("PartyIdentification"),
        simpleContent("IDType", "string", "schemeID?"),
        record("PostalAddressType",
               "ID string, Room string, StreetName string, BuildingName string, BuildingNumber string, "
               "CitySubdivisionName string!, CityName string!, PostalZone string, Region string, CountryCode string, "
               "Country string!"),
        record("TaxSchemeType", "Name_ string, TaxTypeCode string"),
        record("Contact",
               "Telephone string, Telefax string, ElectronicMail string, OtherCommunication Array_Of_OtherCommunication2"),
        record("Contact2",
               "Telephone string, Telefax string, ElectronicMail string, OtherCommunication Array_Of_OtherCommunication")
            .xml("Contact"),
        record("OtherCommunication", communication),
        record("OtherCommunication2", communication).xml("OtherCommunication"),
        record("Person", person),
        record("Person2", person).xml("Person"),
        record("PaymentMeans",
               "PaymentMeansCode string!, PaymentDueDate date, PaymentChannelCode string, InstructionNote string, "
               "PayeeFinancialAccount PayeeFinancialAccount"),
        record("PayeeFinancialAccount", "ID string!, CurrencyCode string, PaymentNote string"),
        record("PaymentTerms", "Note string, PenaltySurchargePercent decimal, Amount AmountType"),
        record("AllowanceChargeType",
               "ChargeIndicator boolean!, AllowanceChargeReason string, MultiplierFactorNumeric decimal, "
               "Amount AmountType!, BaseAmount AmountType"),
        simpleContent("AmountType", "TXSDecimal", "currencyID"),
        record("ExchangeRateType",
               "SourceCurrencyCode string!, TargetCurrencyCode string!, CalculationRate decimal!, Date date"),
        record("TaxTotalType", "TaxAmount AmountType!, TaxSubTotal Array_Of_TaxSubTotal!"),
        record("TaxSubTotal",
               "TaxableAmount AmountType, TaxAmount AmountType!, CalculationSequenceNumeric decimal, "
               "TransactionCurrencyTaxAmount AmountType, Percent decimal, BaseUnitMeasure MeasureType, "
               "PerUnitAmount AmountType, TaxCategory TaxCategory!"),
        record("TaxCategory", "TaxExemptionReason string, TaxScheme TaxSchemeType!"),
        record("LegalMonetaryTotal",
               "LineExtensionAmount AmountType!, TaxExclusiveAmount AmountType!, TaxInclusiveAmount AmountType!, "
               "AllowanceTotalAmount AmountType, ChargeTotalAmount AmountType, PayableRoundingAmount AmountType, "
               "PayableAmount AmountType!"),
        record("InvoiceLine",
               "ID string!, Note string, InvoicedQuantity QuantityType!, LineExtensionAmount AmountType!, "
               "AllowanceCharge AllowanceChargeType, TaxTotal TaxTotalType, Item Item!, Price Price!"),
        simpleContent("QuantityType", "TXSDecimal", "unitCode"),
        record("Item",
               "Description string, Name_ string!, BrandName string, ModelName string, BuyersItemIdentification IDType, "
               "SellersItemIdentification IDType, ManufacturersItemIdentification IDType, CommodityClassificationCode string"),
        record("Price", "PriceAmount AmountType!"),
        record("Extensions",
               "CustInvID string, CustInvType string, IsOnBehalf boolean, Source string, SystemID string, Agent string, "
               "Other Array_Of_string"),
        list("sendInvoiceListRequest", "InvoiceType"),
        list("sendInvoiceListResponse", "InvoiceListResponseType", xoLiteralParam),
        list("getInvoiceStatusRequest", "InvoiceStatusRequestType", xoLiteralParam),
        list("getInvoiceStatusResponse", "InvoiceStatusResponseType", xoLiteralParam),
        list("getUserListResponse", "UserType", xoLiteralParam),
        list("InvoiceListType", "InvoiceType", xoLiteralParam),
        list("Array_Of_DocumentReferenceType", "DocumentReferenceType"),
        list("Array_Of_PaymentMeans", "PaymentMeans"),
        list("Array_Of_TaxTotalType", "TaxTotalType"),
        list("Array_Of_InvoiceLine", "InvoiceLine"),
        list("Array_Of_TaxSubTotal", "TaxSubTotal"),
        list("Array_Of_PartyIdentification", "PartyIdentification"),
        list("Array_Of_PartyIdentification2", "PartyIdentification2").xml("Array_Of_PartyIdentification"),
        list("Array_Of_OtherCommunication", "OtherCommunication"),
        list("Array_Of_OtherCommunication2", "OtherCommunication2").xml("Array_Of_OtherCommunication"),
        ArrayOf("Array_Of_string", "string", XmlSchemaNs),
    }));
}

// Gives the element name of a list's items where it differs from their type name. itemName("User")
// yields [ArrayItemName="User"], used for getUserListResponse, whose items are of type UserType.
// The text is attached to the operation's parameter or result, not to the list type.
QString itemName(const char *name)
{
    return QStringLiteral("[ArrayItemName=\"%1\"]").arg(QLatin1String(name));
}

}  // namespace

// decl is built on the first call, which is when types() runs, and lasts until the program ends,
// so callers may keep the reference. If building it throws, it stays unbuilt and the next call
// starts again.
const ClientDecl &WSDLIngBankDecl()
{
    // The fields have to keep ClientDecl's order. The action pattern holds the operation's name
    // alone, without the namespace, so renaming an operation changes its action too. The type
    // names given to the operations have to match those in types().
    static const ClientDecl decl{
        .unit = "WSDLIngBank",
        .ports =
            {
                Port("ClientEInvoiceServicesPort", "{FE159D7A-1B10-D5B1-03C4-2943E7470E2D}", bank, "UTF-8")
                    .withAction(SoapAction::pattern(QStringLiteral("%operationName%")))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({
                        Op("sendInvoiceList", {{"parameter", "sendInvoiceListRequest"}}, "sendInvoiceListResponse")
                            .withResultInfo(itemName("InvoiceListResponse")),
                        Op("getInvoiceList", {{"parameter", "getInvoiceListRequest"}}, "getInvoiceListResponse"),
                        Op("sendAR", {{"parameter", "sendARRequest"}}, "sendARResponse"),
                        Op("getInvoiceStatus",
                           {{"parameter", "getInvoiceStatusRequest", Required, itemName("InvoiceStatusRequest")}},
                           "getInvoiceStatusResponse")
                            .withResultInfo(itemName("InvoiceStatusResponse")),
                        Op("getInvoiceView", {{"parameter", "getInvoiceViewRequest"}}, "getInvoiceViewResponse"),
                        Op("getUserList", {{"parameter", "getUserListRequest"}}, "getUserListResponse")
                            .withResultInfo(itemName("User")),
                        Op("getUBL", {{"parameter", "getUBLRequest"}}, "getUBLResponse"),
                        Op("storeUBL", {{"parameter", "storeUBLRequest"}}, "storeUBLResponse"),
                    }),
            },
        .types = types(),
    };
    return decl;
}

// Passes the same declaration object on each call, because decl is static.
const SoapClient &WSDLIngBank()
{
    return registeredEInvoiceClient(WSDLIngBankDecl());
}

}  // namespace einvoice
