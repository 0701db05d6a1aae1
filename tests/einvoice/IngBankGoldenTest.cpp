/*
 * Compares the XML of the bank's messages with fixed texts, in both directions and without a
 * server. The invoice is built once as objects by invoice() and once as text in invoiceXml, and
 * the two must be changed together. Requests go through writeRequest and a response object through
 * elementXml, while replies are read and compared as the text that describe() gives. Unlike the
 * ports of the i2i family, the bank qualifies the elements below the body's too, which is why
 * there are separate helpers for building them.
 */
#include "I2iGolden.h"

#include "ingbank/WSDLIngBank.h"

#include "soap/SoapObject.h"

#include <gtest/gtest.h>

#include <functional>


using namespace soap;
using namespace einvoice;

namespace {

const PortInfo &bank()
{
    return WSDLIngBank().port("ClientEInvoiceServicesPort");
}

std::unique_ptr<SoapObject> create(const char *type)
{
    return WSDLIngBank().create(QLatin1String(type));
}

// "Text" becomes the element's content and currencyID its attribute: amount(tax, "TaxAmount",
// "36.00") is written as <NS1:TaxAmount currencyID="TRY">36.00</NS1:TaxAmount>.
void amount(SoapObject &owner, const char *member, const char *value)
{
    SoapObject &amount = owner.create(QLatin1String(member));
    amount.setText("Text", QLatin1String(value));
    amount.setText("currencyID", "TRY");
}

// Members are set by name, so one function serves the supplier, its agent and the customer
// although the parties are of different types. The constant `antalya` is the same address as XML.
void address(SoapObject &party)
{
    SoapObject &address = party.create("PostalAddress");
    address.setText("CitySubdivisionName", "Muratpaşa");
    address.setText("CityName", "Antalya");
    address.setText("Country", "Türkiye");
}

// A one-line invoice whose supplier has an agent: the twins of both parties, the repeated lists,
// the required indicators left unset.
std::unique_ptr<SoapObject> invoice()
{
    auto invoice = create("InvoiceType");
    invoice->setText("ProfileID", "TICARIFATURA");
    invoice->setText("IssueDate", "2024-05-02");
    invoice->setText("InvoiceTypeCode", "SATIS");
    // Note is a list without a wrapper: the two entries become two Note elements side by side, in
    // the order they were appended.
    invoice->append("Note", SoapValue("Oda 204"));
    invoice->append("Note", SoapValue("2 gece"));
    invoice->setText("DocumentCurrencyCode", "TRY");
    invoice->setText("LineCountNumeric", "1");
    SoapObject &supplier = invoice->create("AccountingSupplierParty");
    SoapObject &id = supplier.appendObject("PartyIdentification").create("ID");
    id.setText("Text", "1234567890");
    id.setText("schemeID", "VKN");
    address(supplier);
    SoapObject &person = supplier.create("Person");
    person.setText("FirstName", "Ali");
    person.setText("FamilyName", "Kaya");
    SoapObject &agent = supplier.create("AgentParty");
    address(agent);
    // Only Value is set, yet the expected XML has an empty ChannelCode before it, because a
    // required text is written even when unset.
    agent.create("Contact").appendObject("OtherCommunication").setText("Value", "0242");
    address(invoice->create("AccountingCustomerParty"));
    SoapObject &tax = invoice->appendObject("TaxTotal");
    amount(tax, "TaxAmount", "36.00");
    SoapObject &sub = tax.appendObject("TaxSubTotal");
    amount(sub, "TaxAmount", "36.00");
    // The member Name_ goes out as the element Name.
    sub.create("TaxCategory").create("TaxScheme").setText("Name_", "KDV");
    // Of the four amounts expected in this element only PayableAmount is set. The other three are
    // written with xsi:nil="true", the form an unset required object takes, unlike a required
    // text, which is written empty.
    amount(invoice->create("LegalMonetaryTotal"), "PayableAmount", "236.00");
    SoapObject &line = invoice->appendObject("InvoiceLine");
    line.setText("ID", "1");
    SoapObject &quantity = line.create("InvoicedQuantity");
    quantity.setText("Text", "2");
    quantity.setText("unitCode", "C62");
    // ChargeIndicator stays unset here and is still expected as false, like the invoice's
    // CopyIndicator.
    amount(line.create("AllowanceCharge"), "Amount", "0");
    line.create("Item").setText("Name_", "Konaklama");
    amount(line.create("Price"), "PriceAmount", "100.00");
    return invoice;
}

// The bank's element of a name, as the writer puts it (the prefix is declared on the body's
// element) and as the bank answers.
QString written(const char *name, const QString &content)
{
    // No xmlns here, so the result is valid only inside message() or another element that declares
    // NS1. Both arguments are given to one arg() call, which replaces them in a single pass, so a
    // percent sign in the content is not taken for a placeholder.
    return QStringLiteral("<NS1:%1>%2</NS1:%1>").arg(QLatin1String(name), content);
}

// Builds the outermost element, the one place where the NS1 prefix is declared.
QString message(const char *name, const QString &content)
{
    return i2i::written(ns::IngBankEInvoice, QLatin1String(name), content);
}

// The prefix differs from the writer's NS1, so a reply can be read only by its namespace. Passing
// another `ns` gives a reply that looks the same but must not be recognised.
QString answer(const char *name, const QString &content, const QString &ns = ns::IngBankEInvoice)
{
    return QStringLiteral("<b:%1 xmlns:b=\"%3\">%2</b:%1>").arg(QLatin1String(name), content, ns);
}

// Has to stand before invoiceXml, which uses it: constants at namespace scope are initialised in
// the order they are defined in the file.
const QString antalya = written("PostalAddress", written("CitySubdivisionName", "Muratpaşa") + written("CityName", "Antalya")
                                                     + written("Country", "Türkiye"));

// The invoice above as the bank's element "Invoice".
const QString invoiceXml = written(
    "Invoice",
    written("ProfileID", "TICARIFATURA") + written("CopyIndicator", "false") + written("IssueDate", "2024-05-02")
        + written("InvoiceTypeCode", "SATIS") + written("Note", "Oda 204") + written("Note", "2 gece")
        + written("DocumentCurrencyCode", "TRY") + written("LineCountNumeric", "1")
        + written("AccountingSupplierParty",
                  written("PartyIdentification", "<NS1:ID schemeID=\"VKN\">1234567890</NS1:ID>") + antalya
                      + written("Person", written("FirstName", "Ali") + written("FamilyName", "Kaya"))
                      + written("AgentParty", antalya
                                                  + written("Contact", written("OtherCommunication",
                                                                               written("ChannelCode", "")
                                                                                   + written("Value", "0242")))))
        + written("AccountingCustomerParty", antalya)
        + written("TaxTotal", "<NS1:TaxAmount currencyID=\"TRY\">36.00</NS1:TaxAmount>"
                                  + written("TaxSubTotal", "<NS1:TaxAmount currencyID=\"TRY\">36.00</NS1:TaxAmount>"
                                                               + written("TaxCategory",
                                                                         written("TaxScheme", written("Name", "KDV")))))
        + written("LegalMonetaryTotal", "<NS1:LineExtensionAmount xsi:nil=\"true\"/><NS1:TaxExclusiveAmount xsi:nil=\"true\"/>"
                                        "<NS1:TaxInclusiveAmount xsi:nil=\"true\"/>"
                                        "<NS1:PayableAmount currencyID=\"TRY\">236.00</NS1:PayableAmount>")
        + written("InvoiceLine",
                  written("ID", "1") + "<NS1:InvoicedQuantity unitCode=\"C62\">2</NS1:InvoicedQuantity>"
                      + "<NS1:LineExtensionAmount xsi:nil=\"true\"/>"
                      + written("AllowanceCharge",
                                written("ChargeIndicator", "false") + "<NS1:Amount currencyID=\"TRY\">0</NS1:Amount>")
                      + written("Item", written("Name", "Konaklama"))
                      + written("Price", "<NS1:PriceAmount currencyID=\"TRY\">100.00</NS1:PriceAmount>")));

// For operations whose parameter is a bare array. The items' element name is then not the type's
// name: an InvoiceStatusRequestType is expected as InvoiceStatusRequest.
SoapValue listOf(std::unique_ptr<SoapObject> item)
{
    std::vector<SoapValue> items;
    items.emplace_back(std::move(item));
    return SoapValue::array(std::move(items));
}

}  // namespace

TEST(IngBankGolden, RequestsAreTheBanksElementsWithItsWireNames)
{
    // i2i::RequestCase does not fit here, since its request yields a single object and two of
    // these operations take an array.
    struct Row {
        const char *fault;
        const char *operation;
        // A function, so that the parameter is built when its row runs and can be handed over to
        // soapArgs.
        std::function<SoapValue()> parameter;
        QString body;
    };
    const Row rows[] = {
        {"invoices not named \"Invoice\", their lists wrapped, unset indicators left out or the twins mixed",
         "sendInvoiceList", [] { return listOf(invoice()); }, message("sendInvoiceListRequest", invoiceXml)},
        {"status requests not named by the operation's item name, or Type_ on the wire", "getInvoiceStatus",
         [] {
             // Two members are set, but five elements are expected: CustInvID, Identifier and
             // VKN_TCKN stand empty between UUID and Type, in the declared order.
             auto request = create("InvoiceStatusRequestType");
             request->setText("UUID", "6f1c...01");
             request->setText("Type_", "OUTBOUND");
             return listOf(std::move(request));
         },
         message("getInvoiceStatusRequest",
                 written("InvoiceStatusRequest", written("UUID", "6f1c...01") + written("CustInvID", "")
                                                     + written("Identifier", "") + written("VKN_TCKN", "")
                                                     + written("Type", "OUTBOUND")))},
        {"required texts left out when unset", "getUBL",
         [] {
             // DocType and Type_ are left unset on purpose and must still appear as empty
             // elements.
             auto request = create("getUBLRequest");
             request->setText("Identifier", "urn:mail:defaultgb@otel.example.com");
             request->setText("VKN_TCKN", "1234567890");
             request->setText("UUID", "u-9");
             return SoapValue(std::move(request));
         },
         message("getUBLRequest", written("Identifier", "urn:mail:defaultgb@otel.example.com") + written("VKN_TCKN", "1234567890")
                                      + written("UUID", "u-9") + written("DocType", "") + written("Type", ""))},
        {"document bytes not base64", "storeUBL",
         [] {
             auto request = create("storeUBLRequest");
             // The length is given because the bytes contain a NUL, at which a plain C string
             // would end. The 10 characters of <Invoice/> and two more bytes make 12, which base64
             // turns into 16 characters without padding.
             request->setBytes("DocData", QByteArray("<Invoice/>\x00\xff", 12));
             return SoapValue(std::move(request));
         },
         message("storeUBLRequest", written("Identifier", "") + written("VKN_TCKN", "") + written("Type", "")
                                        + written("DocData", "PEludm9pY2UvPgD/"))},
    };
    for (const Row &row : rows)
        EXPECT_EQ(writeRequest(bank(), row.operation, soapArgs(row.parameter())), requestEnvelope(row.body, {}, "UTF-8"))
            << row.fault;
}

TEST(IngBankGolden, ListAnswerWrapsItsInvoicesAndWritesItsRequiredNumbers)
{
    // A response is normally only read; writing one shows how the declared type wraps its list and
    // treats unset members.
    auto response = create("getInvoiceListResponse");
    response->append("InvoiceList", SoapValue(invoice()));
    response->setText("LastDate", "2024-05-02T23:59:59");
    const QString xml = elementXml(*response, bank());
    // section() cuts invoiceXml before its first AccountingSupplierParty, so the start is compared
    // from the response element through the list's wrapper and the invoice's head, up to
    // LineCountNumeric.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<NS1:getInvoiceListResponse xmlns:NS1=\"%1\"><NS1:InvoiceList>").arg(ns::IngBankEInvoice)
                               + invoiceXml.section(QStringLiteral("<NS1:AccountingSupplierParty>"), 0, 0)))
        << "the list not wrapped with \"Invoice\" items:\n" << xml.toStdString();
    // Pending was never set; as a required number it is written as 0.
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</NS1:InvoiceList><NS1:LastDate>2024-05-02T23:59:59</NS1:LastDate>"
                                            "<NS1:Pending>0</NS1:Pending></NS1:getInvoiceListResponse>")))
        << "Pending left out when unset:\n" << xml.toStdString();

    // An optional flag goes only once set, a false one too.
    auto extensions = create("Extensions");
    // Another member is set first, so the object has content and the flag's absence is due to the
    // flag alone.
    extensions->setText("CustInvID", "F-1");
    EXPECT_FALSE(elementXml(*extensions, bank()).contains(QLatin1String("IsOnBehalf")));
    // Being set is kept apart from the value: false is what an unset flag would hold too, yet now
    // the element is written.
    extensions->setBoolean("IsOnBehalf", false);
    EXPECT_TRUE(elementXml(*extensions, bank()).contains(QLatin1String("<NS1:IsOnBehalf>false</NS1:IsOnBehalf>")));
}

TEST(IngBankGolden, RepliesAreReadByTheDeclaredTypesOnlyFromTheBanksNamespace)
{
    // Goes into both the supplier and its agent, so the same XML is read under two different
    // parent types.
    const QString party = "<b:PostalAddress><b:CityName>Antalya</b:CityName></b:PostalAddress>";
    // The element Person appears at two levels and must become Person2 in the supplier but Person
    // in the agent, as the enclosing type declares; members not received are absent from the
    // description. The last two rows differ in where the foreign namespace stands: on the body's
    // element it leaves the whole result unset, on a child it leaves an empty storeUBLResponse.
    const std::vector<i2i::ReplyCase> rows = {
        {"twins read by their XML name instead of the member's type", "getInvoiceList",
         answer("getInvoiceListResponse",
                "<b:InvoiceList><b:Invoice><b:ProfileID>TEMELFATURA</b:ProfileID><b:CopyIndicator>true</b:CopyIndicator>"
                "<b:AccountingSupplierParty>" + party + "<b:Person><b:FirstName>Ali</b:FirstName></b:Person><b:AgentParty>"
                + party + "<b:Contact><b:OtherCommunication><b:Value>1</b:Value></b:OtherCommunication></b:Contact>"
                          "<b:Person><b:FirstName>Can</b:FirstName></b:Person></b:AgentParty></b:AccountingSupplierParty>"
                          "</b:Invoice></b:InvoiceList><b:LastDate>2024-05-02T10:00:00</b:LastDate><b:Pending>3</b:Pending>"),
         "getInvoiceListResponse{InvoiceList=[InvoiceType{ProfileID=\"TEMELFATURA\", CopyIndicator=true, "
         "AccountingSupplierParty=PartyType{PostalAddress=PostalAddressType{CityName=\"Antalya\"}, "
         "Person=Person2{FirstName=\"Ali\"}, AgentParty=AgentParty{PostalAddress=PostalAddressType{CityName=\"Antalya\"}, "
         "Contact=Contact2{OtherCommunication=[OtherCommunication{Value=\"1\"}]}, Person=Person{FirstName=\"Can\"}}}}], "
         "LastDate=\"2024-05-02T10:00:00\", Pending=3}"},
        {"status items not read", "getInvoiceStatus",
         answer("getInvoiceStatusResponse",
                "<b:InvoiceStatusResponse><b:UUID>u-1</b:UUID><b:StatusCode>1300</b:StatusCode></b:InvoiceStatusResponse>"
                "<b:InvoiceStatusResponse><b:UUID>u-2</b:UUID></b:InvoiceStatusResponse>"),
         "[InvoiceStatusResponseType{UUID=\"u-1\", StatusCode=\"1300\"}, InvoiceStatusResponseType{UUID=\"u-2\"}]"},
        {"document bytes not read", "getUBL", answer("getUBLResponse", "<b:DocData>PEludm9pY2UvPgD/</b:DocData>"),
         "getUBLResponse{DocData=b64:PEludm9pY2UvPgD/}"},
        {"an answer in the namespace spelled with two slashes read", "getUBL",
         answer("getUBLResponse", "<b:DocData>PEludm9pY2UvPgD/</b:DocData>", "http://ingbank.example.com/eInvoice/"),
         "<unset>"},
        {"elements of another namespace read into the answer", "storeUBL",
         answer("storeUBLResponse", "<x:InsertDateTime xmlns:x=\"http://ingbank.example.com/eInvoice/\">2024-05-02T10:00:00"
                                    "</x:InsertDateTime>"),
         "storeUBLResponse{}"},
    };
    i2i::expectRead(bank(), rows);
    // describe() shows bytes as base64, so the row alone would not prove the decoding; the 12 raw
    // bytes are compared here. The index 2 is the getUBL row with the document and must follow it
    // if rows are inserted above.
    EXPECT_EQ(readReply(bank(), "getUBL", replyEnvelope(rows[2].body)).object()->bytes("DocData"),
              QByteArray("<Invoice/>\x00\xff", 12));
}
