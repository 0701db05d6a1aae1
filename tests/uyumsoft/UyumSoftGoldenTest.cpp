/*
 * Pins the XML that the registered types produce and the values that replies are read into. Most
 * tests are tables: a row builds an object or arguments, or gives a reply, and its outcome is
 * compared as text, with placeholders such as {cac} and {cbc} expanded by withNamespaces. Objects
 * and requests are compared by their exact markup, replies by the text describe makes of them. One
 * test checks the type registrations themselves, and the last compares a whole SendInvoice request
 * with a fixture file and reads that fixture back into an equal object.
 */
#include "SampleInvoice.h"
#include "SoapTestHelpers.h"
#include "UyumSoftTestSupport.h"

#include "EInvoiceNamespaces.h"
#include "uyumsoft/WSDLUyumSoft.h"

#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace soap;

namespace {

using Build = std::function<std::unique_ptr<SoapObject>()>;

// Lets a row fill an invoice in place through a reference and still return the owning pointer that
// Build asks for.
std::unique_ptr<SoapObject> invoiceWith(const std::function<void(SoapObject &)> &fill)
{
    auto invoice = create("InvoiceType");
    fill(*invoice);
    return invoice;
}

// Each call appends a further item to UBLExtensions and returns the XML Signature inside it, so
// calling twice gives two extensions. The reference points into `invoice` and must not outlive it.
SoapObject &extension(SoapObject &invoice)
{
    return invoice.appendObject("UBLExtensions").create("ExtensionContent").create("Signature");
}

}  // namespace

TEST(UyumSoftGolden, ObjectsAreWrittenUnderTheirWireNames)
{
    // `fault` names the mistake a row guards against, not the behaviour expected, and is printed
    // when the row fails. `build` runs only when the row is compared.
    struct Row {
        const char *fault;
        Build build;
        QString expected;
    };
    // Rows made by a bare create() show what becomes of members that were not set. Some attributes
    // are still written with a default (IsSucceded="false", PageIndex="0", CancelDate=""), the
    // query models' dates, Status and Scenario become elements with xsi:nil="true", and an empty
    // invoice is a single empty element.
    const Row rows[] = {
        {"Name held in Name_ written under the identifier",
         [] {
             auto party = create("PartyNameType");
             // The member is called Name_, yet the element must be Name: the wire name comes from
             // the registration, not from the identifier.
             basic(*party, "Name_", "Demo Otel");
             return party;
         },
         "<NS1:PartyNameType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:Name>Demo Otel</NS2:Name></NS1:PartyNameType>"},
        {"code attribute name_ written under the identifier",
         [] {
             auto c = create("CommodityClassificationType");
             // The same rule for an attribute: name_ is set and name is written, on the code
             // element itself.
             basic(*c, "ItemClassificationCode", "63.11", {{"name_", "NACE Rev.2"}});
             return c;
         },
         "<NS1:CommodityClassificationType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:ItemClassificationCode name=\"NACE Rev.2\">"
         "63.11</NS2:ItemClassificationCode></NS1:CommodityClassificationType>"},
        {"basic Date and the data type DateType taken for one another",
         [] {
             auto rate = create("ExchangeRateType");
             basic(*rate, "SourceCurrencyCode", "EUR");
             basic(*rate, "CalculationRate", "36.1234");
             // The element Date must come out in the basic namespace {cbc}; a data type of the
             // same XML name exists in another one, as the registration test below shows.
             basic(*rate, "Date", "2024-05-02");
             return rate;
         },
         "<NS1:ExchangeRateType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:SourceCurrencyCode>EUR</NS2:SourceCurrencyCode>"
         "<NS2:CalculationRate>36.1234</NS2:CalculationRate><NS2:Date>2024-05-02</NS2:Date></NS1:ExchangeRateType>"},
        {"amounts and quantities passed through a double",
         [] {
             auto l = create("InvoiceLineType");
             // Trailing zeros are part of the expected text: a trip through a number would turn
             // 0.000001000 into something like 1e-06.
             basic(*l, "InvoicedQuantity", "0.000001000", {{"unitCode", "KGM"}});
             // Nineteen significant digits, which a double would round.
             basic(*l, "LineExtensionAmount", "1234567890.123456789", {{"currencyID", "TRY"}});
             return l;
         },
         "<NS1:InvoiceLineType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:InvoicedQuantity unitCode=\"KGM\">0.000001000"
         "</NS2:InvoicedQuantity><NS2:LineExtensionAmount currencyID=\"TRY\">1234567890.123456789</NS2:LineExtensionAmount>"
         "</NS1:InvoiceLineType>"},
        {"element whose attributes were never set written with empty attributes",
         [] {
             auto totals = create("MonetaryTotalType");
             // No attribute is given here, so the element must carry none, unlike the paging
             // attributes further down, which are written even when unset.
             basic(*totals, "PayableAmount", "10.00");
             return totals;
         },
         "<NS1:MonetaryTotalType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:PayableAmount>10.00</NS2:PayableAmount>"
         "</NS1:MonetaryTotalType>"},
        {"line's single TaxTotal repeated or its WithholdingTaxTotal wrapped",
         [] {
             auto l = create("InvoiceLineType");
             // On a line TaxTotal is a single object, hence create, while WithholdingTaxTotal is
             // repeated, hence appendObject. The repeated items follow one another under their own
             // name, without an element around them.
             basic(l->create("TaxTotal"), "TaxAmount", "8");
             basic(l->appendObject("WithholdingTaxTotal"), "TaxAmount", "4");
             // {cbc} is declared again on each total, since the declaration of the sibling before
             // has ended, but it keeps the prefix NS2.
             basic(l->appendObject("WithholdingTaxTotal"), "TaxAmount", "2");
             return l;
         },
         "<NS1:InvoiceLineType xmlns:NS1=\"{cac}\"><NS1:TaxTotal xmlns:NS2=\"{cbc}\"><NS2:TaxAmount>8</NS2:TaxAmount></NS1:TaxTotal>"
         "<NS1:WithholdingTaxTotal xmlns:NS2=\"{cbc}\"><NS2:TaxAmount>4</NS2:TaxAmount></NS1:WithholdingTaxTotal>"
         "<NS1:WithholdingTaxTotal xmlns:NS2=\"{cbc}\"><NS2:TaxAmount>2</NS2:TaxAmount></NS1:WithholdingTaxTotal></NS1:InvoiceLineType>"},
        {"UBLExtensions items named after their type, or other arrays wrapped",
         [] {
             return invoiceWith([](SoapObject &i) {
                 // UBLExtensions is the array that does get an element around its items, and these
                 // are called UBLExtension. Note and TaxTotal below are repeated directly in the
                 // invoice. Both extensions are empty and must still be written.
                 i.appendObject("UBLExtensions");
                 i.appendObject("UBLExtensions");
                 addBasic(i, "Note", "a");
                 addBasic(i, "Note", "b");
                 basic(i.appendObject("TaxTotal"), "TaxAmount", "1");
             });
         },
         "<NS1:InvoiceType xmlns:NS1=\"{inv}\" xmlns:NS2=\"{ext}\" xmlns:NS3=\"{cbc}\" xmlns:NS4=\"{cac}\"><NS2:UBLExtensions>"
         "<NS2:UBLExtension/><NS2:UBLExtension/></NS2:UBLExtensions><NS3:Note>a</NS3:Note><NS3:Note>b</NS3:Note>"
         "<NS4:TaxTotal><NS3:TaxAmount>1</NS3:TaxAmount></NS4:TaxTotal></NS1:InvoiceType>"},
        {"aggregate Signature and XML Signature Signature taken for one another",
         [] {
             return invoiceWith([](SoapObject &i) {
                 // The two signatures differ by namespace alone: this one is written in {ds}
                 // within the extension, the next in {cac} directly under the invoice. The row
                 // also fixes the prefix numbering: NS4 went to {ds} and is out of scope by the
                 // second signature, yet {cbc} there becomes NS5 and does not take NS4 again.
                 extension(i).setText("Id", "S1");
                 basic(i.appendObject("Signature"), "ID", "1234567890");
             });
         },
         "<NS1:InvoiceType xmlns:NS1=\"{inv}\" xmlns:NS2=\"{ext}\" xmlns:NS3=\"{cac}\"><NS2:UBLExtensions><NS2:UBLExtension>"
         "<NS2:ExtensionContent xmlns:NS4=\"{ds}\"><NS4:Signature Id=\"S1\"/></NS2:ExtensionContent></NS2:UBLExtension>"
         "</NS2:UBLExtensions><NS3:Signature xmlns:NS5=\"{cbc}\"><NS5:ID>1234567890</NS5:ID></NS3:Signature></NS1:InvoiceType>"},
        {"empty invoice not written as an empty element", [] { return create("InvoiceType"); }, "<NS1:InvoiceType xmlns:NS1=\"{inv}\"/>"},
        {"communication value written as a number",
         [] {
             auto c = create("CommunicationType");
             basic(*c, "ChannelCode", "TE");
             // A phone number with a plus sign and spaces has to pass as plain text, so this
             // member cannot be of a numeric kind.
             basic(*c, "Value", "+90 212 555 01 02", {{"languageID", "tr"}});
             return c;
         },
         "<NS1:CommunicationType xmlns:NS1=\"{cac}\" xmlns:NS2=\"{cbc}\"><NS2:ChannelCode>TE</NS2:ChannelCode>"
         "<NS2:Value languageID=\"tr\">+90 212 555 01 02</NS2:Value></NS1:CommunicationType>"},
        {"response frame without IsSucceded when never set", [] { return create("Response"); },
         "<NS1:Response xmlns:NS1=\"{tmp}\" IsSucceded=\"false\"/>"},
        {"paging attributes left out when never set", [] { return create("PagedQueryContext"); },
         "<NS1:PagedQueryContext xmlns:NS1=\"{tmp}\" PageIndex=\"0\" PageSize=\"0\"/>"},
        {"alias type and enabled flag left out when never set", [] { return create("SystemUserAlias"); },
         "<NS1:SystemUserAlias xmlns:NS1=\"{tmp}\" Type=\"0\" Enabled=\"false\"/>"},
        {"cancel date left out when never set", [] { return create("EArchiveCancelInvoiceContext"); },
         "<NS1:EArchiveCancelInvoiceContext xmlns:NS1=\"{tmp}\" CancelDate=\"\"/>"},
        {"unset nillable dates of a query left out", [] { return create("InvoiceQueryModel"); },
         "<NS1:InvoiceQueryModel xmlns:NS1=\"{tmp}\" xmlns:xsi=\"{xsi}\" PageIndex=\"0\" PageSize=\"0\"><NS1:ExecutionStartDate xsi:nil=\"true\"/>"
         "<NS1:ExecutionEndDate xsi:nil=\"true\"/></NS1:InvoiceQueryModel>"},
        {"unset status and scenario of a list query left out", [] { return create("OutboxInvoiceListQueryModel"); },
         "<NS1:OutboxInvoiceListQueryModel xmlns:NS1=\"{tmp}\" xmlns:xsi=\"{xsi}\" PageIndex=\"0\" PageSize=\"0\"><NS1:ExecutionStartDate xsi:nil=\"true\"/>"
         "<NS1:ExecutionEndDate xsi:nil=\"true\"/><NS1:CreateStartDate xsi:nil=\"true\"/><NS1:CreateEndDate xsi:nil=\"true\"/>"
         "<NS1:Status xsi:nil=\"true\"/><NS1:Scenario xsi:nil=\"true\"/></NS1:OutboxInvoiceListQueryModel>"},
        {"received XML text sent again with the invoice, or the automatic scenario written as its identifier",
         [] {
             auto info = create("InvoiceInfo");
             SoapObject &invoice = info->create("Invoice");
             basic(invoice, "ID", "GIB2024000000001");
             // This member holds the text of a received invoice. It is set here on purpose and is
             // absent from the expected XML, so an invoice that was read can be sent again without
             // carrying its old text along.
             invoice.setText("OzgunXML", "<Invoice><ID>GIB2024000000001</ID></Invoice>");
             // "Automated_" is the identifier of the enumeration value; the wire form has no
             // underscore.
             info->setText("Scenario", "Automated_");
             return info;
         },
         "<NS1:InvoiceInfo xmlns:NS1=\"{tmp}\"><NS1:Invoice xmlns:NS2=\"{cbc}\"><NS2:ID>GIB2024000000001</NS2:ID></NS1:Invoice>"
         "<NS1:Scenario>Automated</NS1:Scenario></NS1:InvoiceInfo>"},
        {"withholding code written with its underscore",
         [] {
             auto w = create("EArchiveWithHoldingInformation");
             // The identifier of a numeric code begins with an underscore, so "_301" must be
             // written as 301. The reply test below checks the way back with 650.
             w->setText("Code", "_301");
             w->setText("Rate", "50");
             w->setText("Total", "92.00");
             return w;
         },
         "<NS1:EArchiveWithHoldingInformation xmlns:NS1=\"{tmp}\"><NS1:Code>301</NS1:Code><NS1:Rate>50</NS1:Rate>"
         "<NS1:Total>92.00</NS1:Total></NS1:EArchiveWithHoldingInformation>"},
    };
    // The expected text is expanded by the same helper for every row, and EXPECT_EQ lets the
    // remaining rows run after one has failed.
    for (const Row &row : rows)
        EXPECT_EQ(xmlOf(*row.build()), withNamespaces(row.expected)) << row.fault;
}

TEST(UyumSoftGolden, OperationsWriteTheirParametersAsRegistered)
{
    struct Row {
        const char *fault;
        QString operation;
        // A function and not a ready list, so that the argument objects are made when the row runs
        // and can be moved into the vector.
        std::function<std::vector<SoapValue>()> args;
        QString expected;
    };
    // Makes a list of strings for the identifier parameters. The rows capture this lambda by
    // reference, so it must be declared before them and live as long.
    const auto ids = [](std::initializer_list<const char *> values) {
        SoapValue list = SoapValue::array();
        for (const char *v : values)
            list.items().emplace_back(v);
        return list;
    };
    // Parameter names and namespaces belong to the operation: the view kind is `type` on the wire,
    // and `invoice` of ValidateInvoice is in {inv} although the element around it is in {tmp}.
    // List parameters get an element of their own with items named after the item type, such as
    // `string` inside `invoiceIds`, while plain flags are written directly.
    const Row rows[] = {
        {"view kind written as type_", "SetXsltView", [] { return soapArgs("EmailBody", "<xsl:stylesheet/>"); },
         "<NS1:SetXsltView xmlns:NS1=\"{tmp}\"><NS1:type>EmailBody</NS1:type><NS1:fileContent>&lt;xsl:stylesheet/&gt;"
         "</NS1:fileContent></NS1:SetXsltView>"},
        {"invoice to validate written in the port's namespace", "ValidateInvoice", [] { return soapArgs(create("InvoiceType")); },
         "<NS1:ValidateInvoice xmlns:NS1=\"{tmp}\" xmlns:NS2=\"{inv}\"><NS2:invoice/></NS1:ValidateInvoice>"},
        {"identifier list items named after their type", "QueryInboxInvoiceStatus", [&] { return soapArgs(ids({"a", "b"})); },
         "<NS1:QueryInboxInvoiceStatus xmlns:NS1=\"{tmp}\"><NS1:invoiceIds><NS1:string>a</NS1:string><NS1:string>b</NS1:string>"
         "</NS1:invoiceIds></NS1:QueryInboxInvoiceStatus>"},
        {"answers not named DocumentResponseInfo", "SendDocumentResponse",
         [] {
             SoapValue list = SoapValue::array();
             auto answer = create("DocumentResponseInfo");
             // LineResponses is wrapped in its turn: the appended object becomes a
             // LineResponseInfo inside a LineResponses element.
             answer->appendObject("LineResponses").setInteger("LineNumber", 2);
             answer->setText("InvoiceId", "8b2f");
             answer->setText("ResponseStatus", "Return");
             list.items().emplace_back(std::move(answer));
             return soapArgs(std::move(list));
         },
         "<NS1:SendDocumentResponse xmlns:NS1=\"{tmp}\"><NS1:responses><NS1:DocumentResponseInfo><NS1:LineResponses>"
         "<NS1:LineResponseInfo><NS1:LineNumber>2</NS1:LineNumber></NS1:LineResponseInfo></NS1:LineResponses>"
         "<NS1:InvoiceId>8b2f</NS1:InvoiceId><NS1:ResponseStatus>Return</NS1:ResponseStatus></NS1:DocumentResponseInfo>"
         "</NS1:responses></NS1:SendDocumentResponse>"},
        {"drafts not named InvoiceInfo", "SaveAsDraft",
         [] {
             SoapValue list = SoapValue::array();
             auto info = create("InvoiceInfo");
             // LocalDocumentId ends up as an attribute of InvoiceInfo, while Scenario is a child
             // element.
             info->setText("LocalDocumentId", "L-1");
             // This value has no trailing underscore, so identifier and wire text are the same.
             info->setText("Scenario", "eArchive");
             list.items().emplace_back(std::move(info));
             return soapArgs(std::move(list));
         },
         "<NS1:SaveAsDraft xmlns:NS1=\"{tmp}\"><NS1:invoices><NS1:InvoiceInfo LocalDocumentId=\"L-1\"><NS1:Scenario>eArchive"
         "</NS1:Scenario></NS1:InvoiceInfo></NS1:invoices></NS1:SaveAsDraft>"},
        {"archive flags given item names", "ChangeInvoiceArchiveStatus", [&] { return soapArgs(ids({"x"}), true, false); },
         "<NS1:ChangeInvoiceArchiveStatus xmlns:NS1=\"{tmp}\"><NS1:invoiceIds><NS1:string>x</NS1:string></NS1:invoiceIds>"
         "<NS1:isInbox>true</NS1:isInbox><NS1:isArchived>false</NS1:isArchived></NS1:ChangeInvoiceArchiveStatus>"},
        {"unset status of a list query written as its first value", "GetInboxInvoiceList",
         [] {
             // Status is left unset and must be written as nil, because a default value would
             // narrow the query to one status. The three dates not set are nil as well, and
             // PageIndex is written as 0 beside the PageSize of 50.
             auto query = create("InboxInvoiceListQueryModel");
             query->setInteger("PageSize", 50);
             query->setBoolean("OnlyNewestInvoices", true);
             query->setText("CreateStartDate", "2024-05-01T00:00:00+03:00");
             // InvoiceIds of the query model is repeated without a wrapper, so the item appears as
             // InvoiceIds itself, unlike the `invoiceIds` parameter above with its `string` items.
             query->append("InvoiceIds", SoapValue("a"));
             return soapArgs(std::move(query));
         },
         "<NS1:GetInboxInvoiceList xmlns:NS1=\"{tmp}\"><NS1:query PageIndex=\"0\" PageSize=\"50\" OnlyNewestInvoices=\"true\">"
         "<NS1:ExecutionStartDate xsi:nil=\"true\"/><NS1:ExecutionEndDate xsi:nil=\"true\"/>"
         "<NS1:CreateStartDate>2024-05-01T00:00:00+03:00</NS1:CreateStartDate><NS1:CreateEndDate xsi:nil=\"true\"/>"
         "<NS1:Status xsi:nil=\"true\"/><NS1:InvoiceIds>a</NS1:InvoiceIds></NS1:query></NS1:GetInboxInvoiceList>"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(requestBody(row.operation, row.args()), withNamespaces(row.expected)) << row.fault;
}

TEST(UyumSoftGolden, RepliesAreReadIntoTheirTypes)
{
    // `result` is the Result element of the operation's reply, and `expected` is written in the
    // notation of describe, where members that were not read do not appear.
    struct Row {
        const char *fault;
        QString operation;
        QString result;
        QString expected;  // the result described; empty: the reply is refused
    };
    // Filled in two steps: arg puts a row's content at the marker, and withNamespaces expands the
    // braces later, so the inserted content may use placeholders too, as the row with {cac} does.
    // The prefixes c and x differ from those the client writes, which shows that reading goes by
    // namespace.
    const QString invoiceResult = QStringLiteral(
        "<GetInboxInvoiceResult IsSucceded=\"true\"><Value><Invoice xmlns:c=\"{cbc}\" xmlns:x=\"{ext}\">%1</Invoice>"
        "<Scenario>eInvoice</Scenario></Value></GetInboxInvoiceResult>");
    // What the rows fix: items of UBLExtensions are taken whatever their name, so UBLExtensionType
    // and Other give two items. An element without a member is passed over, and the UUID after it
    // is still read. Number texts keep their form, so 0012.500 stays as it is. Code 650 becomes
    // "_650", while 307, which the enumeration lacks, makes the whole reply fail. A boolean
    // attribute may be 1 as well as true.
    const Row rows[] = {
        {"extensions whose items carry another name dropped", "GetInboxInvoice",
         invoiceResult.arg("<x:UBLExtensions><x:UBLExtensionType/><x:Other/></x:UBLExtensions>"),
         "InvoiceResponse{IsSucceded=true, Value=InvoiceInfo{Invoice=UyumInv{UBLExtensions=[UBLExtensionType{}, UBLExtensionType{}]},"
         " Scenario=\"eInvoice\"}}"},
        {"element the model lacks stops the reading", "GetInboxInvoice",
         invoiceResult.arg("<c:ID>A1</c:ID><c:Unknown>z</c:Unknown><c:UUID>u</c:UUID>"),
         "InvoiceResponse{IsSucceded=true, Value=InvoiceInfo{Invoice=UyumInv{ID=ID{Text=\"A1\"}, UUID=UUID{Text=\"u\"}},"
         " Scenario=\"eInvoice\"}}"},
        {"communication value read as a number", "GetInboxInvoice",
         invoiceResult.arg("<cac:AccountingCustomerParty xmlns:cac=\"{cac}\"><cac:Party><cac:Contact><cac:OtherCommunication>"
                           "<c:Value languageID=\"tr\">+90 (212) 555 01 02</c:Value></cac:OtherCommunication></cac:Contact>"
                           "</cac:Party></cac:AccountingCustomerParty>"),
         "InvoiceResponse{IsSucceded=true, Value=InvoiceInfo{Invoice=UyumInv{AccountingCustomerParty=AccountingCustomerParty{"
         "Party=PartyType{Contact=ContactType{OtherCommunication=[CommunicationType{Value=Value{Text=\"+90 (212) 555 01 02\", "
         "languageID=\"tr\"}}]}}}}, Scenario=\"eInvoice\"}}"},
        {"numbers read through a double", "GetInboxInvoice",
         invoiceResult.arg("<c:LineCountNumeric>0012.500</c:LineCountNumeric>"),
         "InvoiceResponse{IsSucceded=true, Value=InvoiceInfo{Invoice=UyumInv{LineCountNumeric=LineCountNumeric{Text=\"0012.500\"}},"
         " Scenario=\"eInvoice\"}}"},
        {"withholding code read as its digits", "GetInboxInvoice",
         "<GetInboxInvoiceResult IsSucceded=\"1\"><Value><EArchiveInvoiceInfo DeliveryType=\"Paper\"><WithHoldings><Code>650</Code>"
         "<Rate>90</Rate><Total>1.5</Total></WithHoldings></EArchiveInvoiceInfo><Scenario>Automated</Scenario></Value>"
         "</GetInboxInvoiceResult>",
         "InvoiceResponse{IsSucceded=true, Value=InvoiceInfo{EArchiveInvoiceInfo=EArchiveInvoiceInformation{DeliveryType=\"Paper\","
         " WithHoldings=[EArchiveWithHoldingInformation{Code=\"_650\", Rate=\"90\", Total=\"1.5\"}]}, Scenario=\"Automated_\"}}"},
        {"withholding code the enumeration lacks accepted", "GetInboxInvoice",
         "<GetInboxInvoiceResult IsSucceded=\"true\"><Value><EArchiveInvoiceInfo><WithHoldings><Code>307</Code><Rate>1</Rate>"
         "<Total>1</Total></WithHoldings></EArchiveInvoiceInfo><Scenario>eArchive</Scenario></Value></GetInboxInvoiceResult>",
         {}},
        {"status lists not read as repeated elements", "QueryOutboxInvoiceStatus",
         "<QueryOutboxInvoiceStatusResult IsSucceded=\"true\" Message=\"tamam\"><Value Status=\"SentToGib\" StatusCode=\"4\""
         " InvoiceId=\"i1\"/><Value Status=\"Error\" StatusCode=\"10\" Message=\"Şema hatası\"/></QueryOutboxInvoiceStatusResult>",
         "InvoiceStatusResponse{IsSucceded=true, Message_=\"tamam\", Value=[InvoiceStatusInfo{Status=\"SentToGib\", StatusCode=4,"
         " InvoiceId=\"i1\"}, InvoiceStatusInfo{Status=\"Error\", StatusCode=10, Message_=\"Şema hatası\"}]}"},
    };
    for (const Row &row : rows) {
        // Adds the row's `fault` to each failure inside the loop body, including the expectation
        // about the exception.
        SCOPED_TRACE(row.fault);
        // An empty `expected` stands for a reply that must be refused, so a new row that forgets
        // its description is tested for an exception.
        if (row.expected.isEmpty()) {
            EXPECT_THROW(readResult(row.operation, withNamespaces(row.result)), SoapConversionError);
            continue;
        }
        SoapValue result = readResult(row.operation, withNamespaces(row.result));
        // The received text is checked where it is read end to end; here the members are.
        if (SoapObject *info = result.object()->object("Value"))
            if (SoapObject *invoice = info->object("Invoice"))
                invoice->clear("OzgunXML");
        // OzgunXML was cleared just before, for describe would otherwise include the invoice's
        // full text and no row would match.
        EXPECT_EQ(describe(result), row.expected);
    }
}

// Several XML names exist in two namespaces, and each pair needs two types with different
// identifiers. A mix-up would read or write an element in the other namespace or with the other
// content type.
TEST(UyumSoftGolden, DataTypesOfOneNameAreTwoRegistrations)
{
    const SoapClient &client = einvoice::WSDLUyumSoft();
    namespace ns = einvoice::ns;
    // One pair: two identifiers with their namespaces, and the single XML name that both must have
    // on the wire.
    struct Row {
        const char *pair;
        QString first;
        QString firstNs;
        QString second;
        QString secondNs;
        QString xmlName;
    };
    // The digit 2 does not tell which side a type is on. For XML Signature the type is
    // SignatureType2 but the element is Signature, while the aggregate has SignatureType and
    // Signature2, so each name has to be looked up here.
    const Row rows[] = {
        {"dates", "DateType2", ns::UblBasic, "DateType", ns::UblDataTypes, "DateType"},
        {"values", "ValueType2", ns::UblBasic, "ValueType", ns::UblDataTypes, "ValueType"},
        {"codes", "CodeType2", ns::UblDataTypes, "CodeType", ns::CoreComponentTypes, "CodeType"},
        {"locations", "LocationType2", ns::UblBasic, "LocationType", ns::UblAggregate, "LocationType"},
        {"signatures", "SignatureType2", ns::XmlSignature, "SignatureType", ns::UblAggregate, "SignatureType"},
        {"signature elements", "Signature", ns::XmlSignature, "Signature2", ns::UblAggregate, "Signature"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pair);
        // Runs the same two checks on both halves of the pair, so a failure prints the identifier
        // concerned besides the pair's name.
        for (const auto &[type, typeNs] : {std::pair(row.first, row.firstNs), std::pair(row.second, row.secondNs)}) {
            const TypeRegistration reg = client.registrationOf(client.type(type));
            EXPECT_EQ(std::pair(reg.ns, reg.wireName()), std::pair(typeNs, row.xmlName)) << type.toStdString();
            // The way back from namespace and XML name has to give the very same type object,
            // hence the comparison of addresses. If both registrations led to one type, one half
            // of the pair would fail.
            EXPECT_EQ(client.typeForXmlName(typeNs, row.xmlName), &client.type(type)) << type.toStdString();
        }
    }
    // The element Date holds the basic DateType, IssueDate the data type through IssueDateType;
    // the basic ValueType is text, the data type's a decimal.
    EXPECT_TRUE(client.type("Date").derivesFrom("DateType2"));
    EXPECT_TRUE(client.type("IssueDate").derivesFrom("DateType"));
    // Being derived from one DateType must exclude the other, or the two expectations above could
    // hold even with the types merged.
    EXPECT_FALSE(client.type("IssueDate").derivesFrom("DateType2"));
    // The text kind is what lets a communication value such as "+90 212 555 01 02" through
    // unchanged in the rows above.
    EXPECT_EQ(client.type("Value").member("Text")->type->valueKind(), ValueKind::String);
    EXPECT_EQ(client.type("ValueType").member("Text")->type->valueKind(), ValueKind::Decimal);
}

TEST(UyumSoftGolden, InvoiceIsWrittenAsItsFixtureAndReadBackEqual)
{
    auto info = create("InvoiceInfo");
    info->setText("LocalDocumentId", "FTR-2024-0001");
    // Two lines, so the fixture covers a repeated InvoiceLine as well as the sub-line of the
    // first.
    info->set("Invoice", SoapValue(sampleInvoice(2)));
    SoapObject &customer = info->create("TargetCustomer");
    customer.setText("VknTckn", "10000000146");
    customer.setText("Alias", "urn:mail:defaultpk@demo-otel.example.com");
    info->setText("Scenario", "eInvoice");
    SoapValue invoices = SoapValue::array();
    // A clone is sent, because `info` itself is needed unchanged for the comparison at the end.
    invoices.items().emplace_back(info->clone());

    std::vector<SoapValue> args = soapArgs(std::move(invoices));
    const QByteArray written = writeRequest(integration(), "SendInvoice", args);
    QFile fixture(QStringLiteral(CORVANA_UYUMSOFT_FIXTURES "/SendInvoice.xml"));
    // An assertion that stops the test: without the fixture there is nothing to compare or to read
    // back.
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    // The fixture names the UBL schema root once as {UBL}; it is spelled out here, apart from
    // the clients' own constant, so that a wrong root in the clients still fails this test.
    const QByteArray ublRoot = QByteArray("urn:oasis:names:") + "spec" "ification" + ":ubl:schema:xsd:";
    const QByteArray expected = fixture.readAll().replace("{UBL}", ublRoot);
    // Compared by hand and not with EXPECT_EQ, so that a mismatch leaves the whole request in a
    // file that can be set against the fixture, in place of two long texts in the test log.
    if (written != expected) {
        QFile actual(QStringLiteral("SendInvoice.actual.xml"));
        // The failure below is reported whether or not this file can be opened.
        if (actual.open(QIODevice::WriteOnly))
            actual.write(written);
        // Not fatal, so the reading part still runs and shows whether that side is affected too.
        ADD_FAILURE() << "the request differs from the fixture; it was written to " << actual.fileName().toStdString();
    }

    // Read back from the request as a service would: the invoice keeps the text it came in.
    const auto envelope = readXmlDocument(expected);
    // The path goes from Body to the operation's element, whatever its name, then to the list and
    // its first item.
    const XmlNode *element = envelope->child("Body")->firstElementChild()->child("invoices")->child("InvoiceInfo");
    ASSERT_NE(element, nullptr);
    SoapReader reader(einvoice::WSDLUyumSoft(), integration());
    // The type is given explicitly, since the reader starts at an inner element and not at an
    // operation's reply.
    SoapValue read = reader.readValue(*element, einvoice::WSDLUyumSoft().type("InvoiceInfo"));
    // Refers into `read`, so clearing a member through it also changes what is described below.
    SoapObject &invoice = *read.object()->object("Invoice");
    EXPECT_EQ(invoice.text("OzgunXML"), element->child("Invoice")->sourceXml());
    // The text starts with the element's own declaration of NS2, while NS1 is used in the tag
    // without being declared first: the element is kept as it stood inside the request.
    EXPECT_TRUE(invoice.text("OzgunXML").startsWith(QLatin1String("<NS1:Invoice xmlns:NS2=")));
    // `info` was built by hand and has no received text, so this member must go before the two can
    // be equal.
    invoice.clear("OzgunXML");
    // Equal descriptions show that the set members, with their texts and attributes, survived
    // writing and reading.
    EXPECT_EQ(describe(read), describe(*info));
}
