/*
 * Pins the exact XML the EDM client writes and the objects it reads, comparing both with literal
 * text. For requests, a small function builds an object, the port writes it and the outcome must
 * match character for character. For replies, a body is put in an envelope, read by the
 * operation's declared types and rendered by describe() as one line of text. The first string of
 * each table row names the mistake that would make the row fail. The last test covers currency
 * codes outside the enumeration, in both directions.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "edm/WSDLEDM.h"

#include "soap/SoapErrors.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLEDM;

namespace {

// Supplies the port and the helpers the rows share: sessionRequest() starts a request with its
// session header, while element() and reply() build the expected or incoming XML around a body.
const GoldenPort unit{WSDLEDM, "EFaturaEDMPort"};

// An invoice to load: its transaction number, UUID and an amount in a currency.
std::unique_ptr<SoapObject> loadRequest(const char *currency)
{
    // TRXID is not set here, so the written invoice carries TRXID="0".
    auto request = unit.sessionRequest("LoadInvoiceRequest");
    SoapObject &invoice = request->appendObject("INVOICE");
    invoice.setText("UUID", "u-1");
    // create() returns the new child, which lets the calls chain down to the amount. The amount is
    // set as text, so "1180.00" keeps both decimals.
    SoapObject &amount = invoice.create("HEADER").create("PAYABLE_AMOUNT");
    amount.setText("Text", "1180.00");
    // Takes the name of the enumeration member, not the code on the wire: "TRY_" is written as
    // TRY, whereas "TRY" is refused.
    amount.setText("currencyID", QLatin1String(currency));
    return request;
}

// Expected in the start tag of HEADER, the parent of the element whose attribute needs the prefix.
// NS1 is already taken by the request's root, hence NS2.
const QString CurrencyNs = QStringLiteral("xmlns:NS2=\"%1\"").arg(einvoice::ns::UneceCurrencyCodes);

}  // namespace

TEST(EdmGolden, EveryOperationIsSentWithItsNameAndRequestAsSoapAction)
{
    // Stops the test if the count is off, so the loop cannot pass by running over an empty or
    // shortened table.
    ASSERT_EQ(unit.port().operations.size(), 20u);
    for (const OperationInfo &op : unit.port().operations)
        EXPECT_EQ(unit.port().soapAction(op), op.name + QStringLiteral("Request"));
    EXPECT_EQ(unit.port().soapAction(*unit.port().operation("getApplicationResponse")), QStringLiteral("getApplicationResponseRequest"))
        << "the action is built from the operation, not from its parameter's type getAppRespRequest";
    EXPECT_EQ(unit.port().operation("Login")->params.front().name, QStringLiteral("LoginRequest"));
    EXPECT_EQ(unit.port().encoding, QStringLiteral("utf-8"));
    EXPECT_EQ(unit.port().style(), WireStyle::DocumentLiteral);
    EXPECT_TRUE(unit.port().faults.empty()) << "RequestFault is a message type only";
    // operation() gives null for a name the port does not have, which is how the absence of this
    // operation is pinned.
    EXPECT_EQ(unit.port().operation("GetInvoiceStatusAll"), nullptr);
}

TEST(EdmGolden, RequestsAreWrittenExactly)
{
    // Each row holds the mistake it guards against, the operation, the function that builds the
    // request and the exact XML. The first row sets nothing and expects a bare root, so unset
    // members of the login request must not show up as empty elements.
    expectWritten(unit.port(), {
        {"an unset header, session, user or password written", "Login", [] { return WSDLEDM().create("LoginRequest"); },
         "<NS1:LoginRequest xmlns:NS1=\"http://tempuri.org/\"/>"},
        {"an empty header's unset session written", "Logout",
         [] {
             auto request = WSDLEDM().create("LogoutRequest");
             // Creating the header without filling it is enough to have it written as an empty
             // element; in the row above it was never created and is left out.
             request->create("REQUEST_HEADER");
             return request;
         },
         unit.element("LogoutRequest", "<REQUEST_HEADER/>")},
        {"the session query's own session spelled like the header's", "GetSessionInfo",
         [] {
             auto request = unit.sessionRequest("GetSessionInfoRequest");
             // The name with a single S belongs to the query itself and stands apart from the
             // session in the header. The spelling is part of the wire format, so it must not be
             // corrected.
             request->setText("SESION_ID", "S-2");
             return request;
         },
         unit.element("GetSessionInfoRequest", SessionHeader + "<SESION_ID>S-2</SESION_ID>")},
        {"an unset content type left out instead of its first value", "GetInvoice",
         [] {
             auto request = unit.sessionRequest("GetInvoiceRequest");
             // Only the search key is set, yet the expected XML ends with INVOICE_CONTENT_TYPE
             // holding XML: this element is written even when nobody gave it a value.
             request->create("INVOICE_SEARCH_KEY").setText("CONNECTORSTATUSDESCRIPTION", "x");
             return request;
         },
         unit.element("GetInvoiceRequest",
                      SessionHeader
                          + "<INVOICE_SEARCH_KEY><CONNECTORSTATUSDESCRIPTION>x</CONNECTORSTATUSDESCRIPTION></INVOICE_SEARCH_KEY>"
                            "<INVOICE_CONTENT_TYPE>XML</INVOICE_CONTENT_TYPE>")},
        {"an e-mail's content type left out", "EmailInvoice",
         [] {
             auto request = unit.sessionRequest("EmailInvoiceRequest");
             // Set before EMAILS but expected after it, because the output follows the declared
             // order and not the order of the calls.
             request->setText("INVOICE_CONTENT_TYPE", "PDF");
             request->setText("EMAILS", "a@example.com;b@example.com");
             return request;
         },
         unit.element("EmailInvoiceRequest",
                      SessionHeader + "<EMAILS>a@example.com;b@example.com</EMAILS><INVOICE_CONTENT_TYPE>PDF</INVOICE_CONTENT_TYPE>")},
        {"an unset transaction number, flags or load flag left out; attributes out of order; TRY written as its member",
         "LoadInvoice",
         [] {
             // The transaction number and the three flags stay unset and are still expected, as 0
             // and false. ID is set last and comes after TRXID and UUID in the tag.
             auto request = loadRequest("TRY_");
             request->items("INVOICE").front().object()->setText("ID", "EDM2024000000001");
             return request;
         },
         unit.element("LoadInvoiceRequest",
                      SessionHeader
                          + "<INVOICE TRXID=\"0\" UUID=\"u-1\" ID=\"EDM2024000000001\"><HEADER " + CurrencyNs
                          + "><PAYABLE_AMOUNT NS2:currencyID=\"TRY\">1180.00</PAYABLE_AMOUNT><INTERNETSALES>false</INTERNETSALES>"
                            "<EARCHIVE>false</EARCHIVE></HEADER></INVOICE><GENERATEINVOICEIDONLOAD>false</GENERATEINVOICEIDONLOAD>")},
        {"internet-sales details' elements written unqualified, or the content type without its namespace", "SendInvoice",
         [] {
             auto request = unit.sessionRequest("SendInvoiceRequest");
             SoapObject &invoice = request->appendObject("INVOICE");
             // This is 2 to the power of 53 plus 1, which a double cannot hold. A detour through
             // floating point would write 9007199254740992 and fail the row.
             invoice.setInteger("TRXID", 9007199254740993LL);
             SoapObject &header = invoice.create("HEADER");
             header.setBoolean("INTERNETSALES", true);
             // From here down the element names carry the NS1 prefix, while HEADER and its direct
             // children have none.
             SoapObject &details = header.create("INTERNETSALESDETAILS");
             details.setText("webAdresi", "https://otel.example.com");
             // gonderimTarihi is never set, but the expected XML shows it with xsi:nil="true",
             // unlike the other unset members here, which are left out.
             details.create("gonderiBilgileri").create("gonderiTasiyan").create("tuzelKisi").setText("vkn", "1234567890");
             SoapObject &content = invoice.create("CONTENT");
             // Bytes go out as base64: the ten bytes of <Invoice/> become the sixteen characters
             // PEludm9pY2UvPg==.
             content.setBytes("Text", "<Invoice/>");
             content.setText("contentType", "application/xml");
             return request;
         },
         unit.element("SendInvoiceRequest",
                      SessionHeader
                          + "<INVOICE xmlns:NS2=\"http://www.w3.org/2005/05/xmlmime\" TRXID=\"9007199254740993\"><HEADER>"
                            "<INTERNETSALES>true</INTERNETSALES><EARCHIVE>false</EARCHIVE><INTERNETSALESDETAILS>"
                            "<NS1:webAdresi>https://otel.example.com</NS1:webAdresi><NS1:gonderiBilgileri>"
                            "<NS1:gonderimTarihi xsi:nil=\"true\"/><NS1:gonderiTasiyan><NS1:tuzelKisi><NS1:vkn>1234567890</NS1:vkn>"
                            "</NS1:tuzelKisi></NS1:gonderiTasiyan></NS1:gonderiBilgileri></INTERNETSALESDETAILS></HEADER>"
                            "<CONTENT NS2:contentType=\"application/xml\">PEludm9pY2UvPg==</CONTENT></INVOICE>")},
        {"marked invoices wrapped, or the envelope mark taken for the invoice mark", "MarkInvoice",
         [] {
             auto request = unit.sessionRequest("MarkInvoiceRequest");
             SoapObject &mark = request->create("MARK");
             // "value" is written as an attribute of MARK, and the invoices follow directly inside
             // MARK without an element around the list.
             mark.setText("value", "READ");
             mark.appendObject("INVOICE").setText("UUID", "u-1");
             return request;
         },
         unit.element("MarkInvoiceRequest", SessionHeader + "<MARK value=\"READ\"><INVOICE TRXID=\"0\" UUID=\"u-1\"/></MARK>")},
        {"a load's sender written as the send request's", "LoadInvoice",
         [] {
             auto request = unit.sessionRequest("LoadInvoiceRequest");
             // No invoice is appended, so the expected XML has no INVOICE element at all; an empty
             // list leaves no trace.
             request->create("SENDER").setText("alias", "urn:mail:gb@example.com");
             request->setBoolean("GENERATEINVOICEIDONLOAD", true);
             return request;
         },
         unit.element("LoadInvoiceRequest",
                      SessionHeader + "<SENDER alias=\"urn:mail:gb@example.com\"/><GENERATEINVOICEIDONLOAD>true</GENERATEINVOICEIDONLOAD>")},
        {"the application-response query put in the port's namespace", "getApplicationResponse",
         [] {
             // Built without sessionRequest(), since this query has no session header. Its
             // expected root is also in another namespace, passed to element() as the last
             // argument.
             auto request = WSDLEDM().create("getAppRespRequest");
             request->setText("instanceIdentifier", "ENV-1");
             return request;
         },
         unit.element("getAppRespRequest", "<instanceIdentifier>ENV-1</instanceIdentifier>", einvoice::ns::TaxEInvoice)},
    });
}

TEST(EdmGolden, RepliesAreReadByTheDeclaredTypes)
{
    // The operation's name selects the declared result type, so the same XML could read
    // differently under another operation.
    const auto read = [](const char *operation, const QString &body) {
        return describe(readReply(unit.port(), QLatin1String(operation), replyEnvelope(body)));
    };
    // Expected texts list only what the reply contained: the second invoice shows TRXID=13 and
    // nothing else, and a nil EXISTFROM disappears. Names are those of the members, so TRY reads
    // back as TRY_ and UNIT as UNIT_. The currency attribute arrives with prefix c instead of NS2,
    // which shows that prefixes do not matter, only the namespace behind them. GetInvoice and
    // GetEnvelope yield the list itself, the other rows an object around their content.
    const struct {
        const char *fault;
        const char *operation;
        QString body;
        QString expected;
    } rows[] = {
        {"array items read under their element type's name only", "GetInvoice",
         unit.reply("GetInvoiceResponse",
                    QStringLiteral("<INVOICE TRXID=\"12\" UUID=\"u-1\"><HEADER><PAYABLE_AMOUNT xmlns:c=\"%1\" ")
                            .arg(einvoice::ns::UneceCurrencyCodes) +
                        "c:currencyID=\"TRY\">1180.00</PAYABLE_AMOUNT><INTERNETSALES>true</INTERNETSALES></HEADER></INVOICE>"
                    "<INVOICE TRXID=\"13\"/>"),
         "[INVOICE{TRXID=12, UUID=\"u-1\", HEADER=HEADER{PAYABLE_AMOUNT=AmountType{Text=\"1180.00\", currencyID=\"TRY_\"}, "
         "INTERNETSALES=true}}, INVOICE{TRXID=13}]"},
        {"users read as repeated elements instead of one wrapper of Items", "GetUserList",
         unit.reply("GetUserListResponse", "<Items><Items><IDENTIFIER>1</IDENTIFIER></Items><Items><UNIT>GB</UNIT></Items></Items>"),
         "GetUserListResponse{Items=[GIBUSER{IDENTIFIER=\"1\"}, GIBUSER{UNIT_=\"GB\"}]}"},
        {"a session's validity or a nil start time misread", "GetSessionInfo",
         unit.reply("GetSessionInfoResponse",
                    "<ISVALID>true</ISVALID><EXISTFROM xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>"),
         "GetSessionInfoResponse{ISVALID=true}"},
        {"the binary user list looked for under CONTENT", "GetUserListBinary",
         unit.reply("GetUserListBinaryResponse", "<Item>UEs=</Item>"), "GetUserListBinaryResponse{Item=base64Binary{Text=b64:UEs=}}"},
        {"loaded invoices dropped from the answer", "LoadInvoice",
         unit.reply("LoadInvoiceResponse", "<INVOICE TRXID=\"5\" ID=\"EDM1\"/>"), "LoadInvoiceResponse{INVOICE=[INVOICE{TRXID=5, ID=\"EDM1\"}]}"},
        {"an envelope's HEADER read as the invoice header", "GetEnvelope",
         unit.reply("GetEnvelopeResponse", "<ENVELOPE><HEADER><DATE>2024-05-02</DATE></HEADER></ENVELOPE>"),
         "[ENVELOPE{HEADER=HEADER2{DATE=\"2024-05-02\"}}]"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(read(row.operation, row.body), row.expected) << row.fault;
}

TEST(EdmGolden, CurrencyOutsideTheCodeListIsRefusedNamingTheCode)
{
    ASSERT_EQ(WSDLEDM().type("CurrencyCodeContentType").values.size(), 169u);
    try {
        // "TRY" is the code on the wire and not a member name, so writing must throw. FAIL() is
        // reached only if it did not, and it ends the test before the reading half.
        writeRequest(unit.port(), "LoadInvoice", soapArgs(loadRequest("TRY")));
        FAIL() << "a currency written under a name the code list does not have";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'TRY' is not a value of the enumeration CurrencyCodeContentType"));
    }
    try {
        // The reading side looks up wire codes instead of member names. Its message also names the
        // attribute, so a bad reply can be traced to the place that held the value.
        readReply(unit.port(), "GetInvoice",
                  replyEnvelope(unit.reply("GetInvoiceResponse", "<INVOICE TRXID=\"1\"><HEADER><PAYABLE_AMOUNT currencyID=\"XTL\">1"
                                                                 "</PAYABLE_AMOUNT></HEADER></INVOICE>")));
        FAIL() << "an unknown currency was read";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'XTL' is not a valid CurrencyCodeContentType value in currencyID"));
    }
}
