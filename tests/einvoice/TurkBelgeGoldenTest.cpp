/*
 * Pins down the exact XML that the TurkBelge e-invoice port writes and the typed values it reads
 * back. Request rows pair a builder with the element it must produce, and reply rows pair a canned
 * body with the printed form of the object read from it; both tables work on the port held in
 * unit. The last test turns to the global registry instead: it looks up a port by TurkBelge's
 * identity and shows that the Izibiz port found there refuses operations it does not have.
 * Builders make a new request each time, so rows do not depend on one another.
 */
#include "I2iGolden.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "turkbelge/WSDLTurkBelge.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLTurkBelge;

namespace {

// Shared by the three tests. Its sessionRequest makes a request whose REQUEST_HEADER already
// carries the session S-1, which is why most expected bodies start with SessionHeader.
const GoldenPort unit{WSDLTurkBelge, "EFaturaOIBPort"};

}  // namespace

// What TurkBelge's e-invoice port writes where it differs from Izibiz's.
TEST(TurkBelgeGolden, RequestsAreWrittenExactly)
{
    // The first text of a row names the fault that the row would reveal, followed by the
    // operation, the builder and the expected element. Many builders set members out of wire order
    // on purpose, so the expected order can only come from the declared type. An unset member
    // normally leaves no trace, but the UUID of CancelDraftInvoice is written as an empty element
    // although its builder never sets it.
    expectWritten(unit.port(), {
        {"receiver written though never set, or the new send options always", "SendInvoice",
         [] {
             // Only the invoice is set, so neither RECEIVER nor one of the send options may
             // appear, not even as an empty element.
             auto request = unit.sessionRequest("SendInvoiceRequest");
             request->appendObject("INVOICE").setText("UUID", "u-1");
             return request;
         },
         unit.element("SendInvoiceRequest", SessionHeader + "<INVOICE UUID=\"u-1\"/>")},
        {"send options out of place, or the flag written as its member name", "SendInvoice",
         [] {
             // The options and the receiver are set in the reverse of their wire order:
             // DISABLE_DATE_CONTROL is set first here but must come last before INVOICE, and
             // RECEIVER moves to the front. The receiver's vkn becomes an attribute, while
             // XSLT_NAME and SERI_PREFIX become child elements.
             auto request = unit.sessionRequest("SendInvoiceRequest");
             request->setText("DISABLE_DATE_CONTROL", "N");
             request->setText("SERI_PREFIX", "TBF");
             request->setText("XSLT_NAME", "otel.xslt");
             request->create("RECEIVER").setText("vkn", "1234567890");
             request->appendObject("INVOICE").setText("UUID", "u-1");
             return request;
         },
         unit.element("SendInvoiceRequest",
                      SessionHeader
                          + "<RECEIVER vkn=\"1234567890\"/><XSLT_NAME>otel.xslt</XSLT_NAME><SERI_PREFIX>TBF</SERI_PREFIX>"
                            "<DISABLE_DATE_CONTROL>N</DISABLE_DATE_CONTROL><INVOICE UUID=\"u-1\"/>")},
        {"validation flag lost or placed before the invoices", "LoadInvoice",
         [] {
             // VALIDATION_FLAG is set before the invoice exists, yet it has to follow the INVOICE
             // elements. A writer that kept the order of the calls would fail here.
             auto request = unit.sessionRequest("LoadInvoiceRequest");
             request->setText("VALIDATION_FLAG", "Y");
             request->appendObject("INVOICE").setText("ID", "TBF2024000000001");
             return request;
         },
         unit.element("LoadInvoiceRequest", SessionHeader + "<INVOICE ID=\"TBF2024000000001\"/><VALIDATION_FLAG>Y</VALIDATION_FLAG>")},
        {"GetInvoice searched with the wide key, or the date kind written by its number", "GetInvoice",
         [] {
             // The four search members are set in exactly the reverse of their wire order. TO_
             // loses its underscore on the wire, and DATE_TYPE goes out as the word CREATE, not as
             // the position of that value in its enumeration.
             auto request = unit.sessionRequest("GetInvoiceRequest");
             SoapObject &key = request->create("INVOICE_SEARCH_KEY");
             key.setText("DRAFT_FLAG", "N");
             key.setText("START_DATE", "2024-05-01");
             key.setText("DATE_TYPE", "CREATE");
             key.setText("TO_", "urn:mail:defaultpk@example.com");
             return request;
         },
         unit.element("GetInvoiceRequest",
                      SessionHeader
                          + "<INVOICE_SEARCH_KEY><TO>urn:mail:defaultpk@example.com</TO><DATE_TYPE>CREATE</DATE_TYPE>"
                            "<START_DATE>2024-05-01</START_DATE><DRAFT_FLAG>N</DRAFT_FLAG></INVOICE_SEARCH_KEY>")},
        {"the date kind's first value lost", "GetInvoice",
         [] {
             // ISSUE is the first value of its enumeration. A writer that took the first value for
             // a default and skipped it would leave the search key empty, so a value set
             // explicitly must be written even when it is the first.
             auto request = unit.sessionRequest("GetInvoiceRequest");
             request->create("INVOICE_SEARCH_KEY").setText("DATE_TYPE", "ISSUE");
             return request;
         },
         unit.element("GetInvoiceRequest", SessionHeader + "<INVOICE_SEARCH_KEY><DATE_TYPE>ISSUE</DATE_TYPE></INVOICE_SEARCH_KEY>")},
        {"the wide key's type, external id and amount out of place", "GetInvoiceWithType",
         [] {
             // This operation's search key has members that the GetInvoice rows do not use: UUID,
             // EXTERNAL_ID, TYPE and PAYABLE_AMOUNT. HEADER_ONLY belongs to the request and not to
             // the key, so it follows the closed INVOICE_SEARCH_KEY.
             auto request = unit.sessionRequest("GetInvoiceWithTypeRequest");
             SoapObject &key = request->create("INVOICE_SEARCH_KEY");
             key.setText("DRAFT_FLAG", "Y");
             SoapObject &amount = key.create("PAYABLE_AMOUNT");
             // An amount is an object of its own: the member Text becomes the element's character
             // content and currencyID its attribute, so 118.00 stands inside PAYABLE_AMOUNT and
             // TRY in its start tag.
             amount.setText("Text", "118.00");
             amount.setText("currencyID", "TRY");
             key.setText("FROM", "urn:mail:a@example.com");
             key.setText("TYPE_", "SATIS");
             key.setText("EXTERNAL_ID", "ext-9");
             key.setText("UUID", "u-1");
             request->setText("HEADER_ONLY", "Y");
             return request;
         },
         unit.element("GetInvoiceWithTypeRequest",
                      SessionHeader
                          + "<INVOICE_SEARCH_KEY><UUID>u-1</UUID><EXTERNAL_ID>ext-9</EXTERNAL_ID><TYPE>SATIS</TYPE>"
                            "<FROM>urn:mail:a@example.com</FROM><PAYABLE_AMOUNT currencyID=\"TRY\">118.00</PAYABLE_AMOUNT>"
                            "<DRAFT_FLAG>Y</DRAFT_FLAG></INVOICE_SEARCH_KEY><HEADER_ONLY>Y</HEADER_ONLY>")},
        {"a count request writes dates or a direction nobody set", "GetInvoiceCount",
         [] { return unit.sessionRequest("GetInvoiceCountRequest"); }, unit.element("GetInvoiceCountRequest", SessionHeader)},
        {"a count request's dates out of order", "GetInvoiceCount",
         [] {
             // DIRECTION is set first and must be written last. Each date range is given with one
             // end only, an issue date start and a CDATE end, and the other ends must stay absent
             // instead of being filled in.
             auto request = unit.sessionRequest("GetInvoiceCountRequest");
             request->setText("DIRECTION", "OUT");
             request->setText("CDATE_END", "2024-05-31");
             request->setText("ISSUE_DATE_START", "2024-05-01");
             return request;
         },
         unit.element("GetInvoiceCountRequest",
                      SessionHeader
                          + "<ISSUE_DATE_START>2024-05-01</ISSUE_DATE_START><CDATE_END>2024-05-31</CDATE_END><DIRECTION>OUT</DIRECTION>")},
        {"a draft's UUID left out when empty", "CancelDraftInvoice",
         [] { return unit.sessionRequest("CancelDraftInvoiceRequest"); },
         unit.element("CancelDraftInvoiceRequest", SessionHeader + "<UUID></UUID>")},
        {"the API key placed before the attributes", "Logout",
         [] {
             auto request = unit.sessionRequest("LogoutRequest");
             // Works on the header that sessionRequest already made, so SESSION_ID stays in place
             // and comes first. API_KEY is set before ATTRIBUTES but is written after it. The
             // expected header is spelled out in full because SessionHeader has room for neither.
             SoapObject &header = *request->object("REQUEST_HEADER");
             header.setText("API_KEY", "k-1");
             header.appendObject("ATTRIBUTES").setText("NAME_", "KANAL");
             return request;
         },
         unit.element("LogoutRequest",
                      "<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID><ATTRIBUTES NAME=\"KANAL\"/><API_KEY>k-1</API_KEY></REQUEST_HEADER>")},
        {"an invoice's header written with the envelope header's elements, or the list id dropped", "LoadInvoice",
         [] {
             // INVOICE and REQUEST are levels with separate headers: the HEADER created below sits
             // inside the invoice and has its own type, with its own members and order. Its six
             // members are set in reverse wire order. LIST_ID is set as the integer 7 and becomes
             // an attribute after UUID, although it is set first.
             auto request = unit.sessionRequest("LoadInvoiceRequest");
             SoapObject &invoice = request->appendObject("INVOICE");
             invoice.setInteger("LIST_ID", 7);
             invoice.setText("UUID", "u-1");
             SoapObject &header = invoice.create("HEADER");
             header.setText("STATUS_CODE", "100");
             header.setText("GTB_REFNO", "G-1");
             header.setText("DIRECTION", "OUT");
             header.setText("STATUS", "LOAD");
             header.setText("INVOICE_TYPE_CODE", "IHRACAT");
             header.setText("PROFILEID", "TEMELFATURA");
             return request;
         },
         unit.element("LoadInvoiceRequest",
                      SessionHeader
                          + "<INVOICE UUID=\"u-1\" LIST_ID=\"7\"><HEADER><PROFILEID>TEMELFATURA</PROFILEID>"
                            "<INVOICE_TYPE_CODE>IHRACAT</INVOICE_TYPE_CODE><STATUS>LOAD</STATUS><DIRECTION>OUT</DIRECTION>"
                            "<GTB_REFNO>G-1</GTB_REFNO><STATUS_CODE>100</STATUS_CODE></HEADER></INVOICE>")},
        {"the application-response query not taken through the parameter named request", "getApplicationResponse",
         [] {
             // Created straight from the unit and not through sessionRequest, because this request
             // carries no session header. Its element also lies in the namespace TaxEInvoice,
             // which is passed to element explicitly, unlike in the other rows.
             auto request = WSDLTurkBelge().create("getAppRespRequest");
             request->setText("instanceIdentifier", "ENV-2024-1");
             return request;
         },
         unit.element("getAppRespRequest", "<instanceIdentifier>ENV-2024-1</instanceIdentifier>", einvoice::ns::TaxEInvoice)},
    });
}

// The printed form starts each object with its type name, so a wrong type shows even when the
// fields agree: an invoice's HEADER prints as HEADER, an envelope's as HEADER2, and items of the
// status list as INVOICE_STATUS2. Absent members are not printed, so empty counts give
// GetInvoiceCountResponse{} and not PORTAL=0, WS=0.
TEST(TurkBelgeGolden, RepliesAreReadByTheDeclaredTypes)
{
    // Numbers print without quotes and text with them, which also checks the declared kind:
    // INTL_TXN_ID=5 is a number, whereas STATUS_CODE="130" must stay text. In the first row
    // ERROR_TYPE stands beside the invoices, so the result has to be read as an object that holds
    // a list.
    expectRead(unit.port(), {
        {"an invoice's HEADER read as the envelope header, or the list result taken for a bare array", "GetInvoice",
         unit.reply("GetInvoiceResponse",
                    "<INVOICE UUID=\"u-1\" LIST_ID=\"3\"><HEADER><SUPPLIER>Ö</SUPPLIER><INVOICE_TYPE_CODE>SATIS</INVOICE_TYPE_CODE>"
                    "<STATUS_CODE>130</STATUS_CODE></HEADER></INVOICE><ERROR_TYPE><INTL_TXN_ID>1</INTL_TXN_ID><ERROR_CODE>3</ERROR_CODE>"
                    "<ERROR_SHORT_DES>kısmi</ERROR_SHORT_DES></ERROR_TYPE>"),
         "GetInvoiceResponse{INVOICE=[INVOICE{UUID=\"u-1\", LIST_ID=3, HEADER=HEADER{SUPPLIER=\"Ö\", INVOICE_TYPE_CODE=\"SATIS\", "
         "STATUS_CODE=\"130\"}}], ERROR_TYPE=REQUEST_ERRORType{INTL_TXN_ID=1, ERROR_CODE=3, ERROR_SHORT_DES=\"kısmi\"}}"},
        {"an envelope's HEADER read as the invoice header", "GetEnvelope",
         unit.reply("GetEnvelopeResponse",
                    "<ENVELOPE INSTANCEIDENTIFIER=\"e-1\"><HEADER><DATE>2024-05-02</DATE><TYPE>SENDERENVELOPE</TYPE></HEADER>"
                    "</ENVELOPE>"),
         "GetEnvelopeResponse{ENVELOPE=[ENVELOPE{INSTANCEIDENTIFIER=\"e-1\", HEADER=HEADER2{DATE=\"2024-05-02\", "
         "TYPE_=\"SENDERENVELOPE\"}}]}"},
        {"status list items read as invoices, or as the single answer that requires a status", "GetInvoiceStatusAll",
         unit.reply("GetInvoiceStatusAllResponse",
                    "<INVOICE_STATUS UUID=\"u-1\"><WEB_KEY>w-1</WEB_KEY></INVOICE_STATUS><INVOICE_STATUS UUID=\"u-2\"/>"),
         "GetInvoiceStatusAllResponse{INVOICE_STATUS=[INVOICE_STATUS2{UUID=\"u-1\", WEB_KEY=\"w-1\"}, INVOICE_STATUS2{UUID=\"u-2\"}]}"},
        {"the single status answer's required status code lost", "GetInvoiceStatus",
         unit.reply("GetInvoiceStatusResponse",
                    "<INVOICE_STATUS UUID=\"u-1\"><STATUS>SUCCEED</STATUS><STATUS_DESCRIPTION>Başarılı</STATUS_DESCRIPTION>"
                    "<STATUS_CODE>1300</STATUS_CODE><DIRECTION>OUT</DIRECTION></INVOICE_STATUS>"),
         "GetInvoiceStatusResponse{INVOICE_STATUS=INVOICE_STATUS{UUID=\"u-1\", STATUS=\"SUCCEED\", STATUS_DESCRIPTION=\"Başarılı\", "
         "STATUS_CODE=\"1300\", DIRECTION=\"OUT\"}}"},
        {"counts lost", "GetInvoiceCount", unit.reply("GetInvoiceCountResponse", "<PORTAL>12</PORTAL><WS>30</WS>"),
         "GetInvoiceCountResponse{PORTAL=12, WS=30}"},
        {"absent counts read as zero", "GetInvoiceCount", unit.reply("GetInvoiceCountResponse", {}), "GetInvoiceCountResponse{}"},
        {"a sent invoice's number lost behind the error record", "SendInvoice",
         unit.reply("SendInvoiceResponse", "<REQUEST_RETURN><INTL_TXN_ID>5</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                                           "<INVOICE_ID>TBF2024000000001</INVOICE_ID>"),
         "SendInvoiceResponse{REQUEST_RETURN=REQUEST_RETURNType{INTL_TXN_ID=5, RETURN_CODE=0}, INVOICE_ID=\"TBF2024000000001\"}"},
        {"users' document type lost", "CheckUser",
         unit.reply("CheckUserResponse", "<USER><IDENTIFIER>1234567890</IDENTIFIER><DOCUMENT_TYPE>INVOICE</DOCUMENT_TYPE></USER>"),
         "CheckUserResponse{USER=[GIBUSER{IDENTIFIER=\"1234567890\", DOCUMENT_TYPE=\"INVOICE\"}]}"},
    });
}

// The port found by the shared identity is Izibiz's: TurkBelge's own operations are refused
// there, by name, and never reach a neighbouring port.
TEST(TurkBelgeGolden, OperationsOfItsOwnAreRefusedThroughTheIzibizPortFoundByIdentity)
{
    // Has to run before the lookup below, whose result is dereferenced at once and so needs a
    // registered port with this identity.
    einvoice::registerEInvoiceClients();
    const PortInfo &byIdentity = *SoapRegistry::instance().findPortByGuid(unit.port().guid);
    for (const char *operation : {"GetInvoiceWithType", "GetInvoiceCount", "CancelDraftInvoice"}) {
        // Shows first that TurkBelge's port does have the operation. Without this, a misspelt name
        // would be refused as well and the test would pass for the wrong reason.
        EXPECT_NE(unit.port().operation(QLatin1String(operation)), nullptr) << operation;
        THTTPRIO rio(byIdentity);
        // A loopback address, so that a call that got past the operation check would not leave
        // this machine.
        rio.setURL(QStringLiteral("http://127.0.0.1:9/unused"));
        try {
            // The same count request serves for all three operations, since the name must be
            // refused before the argument matters.
            rio.invoke(QLatin1String(operation), soapArgs(unit.sessionRequest("GetInvoiceCountRequest")));
            ADD_FAILURE() << operation << " was called through the Izibiz port";
        } catch (const SoapError &e) {
            // The whole message is compared because it shows which port the identity led to:
            // WSDLIzibiz, not TurkBelge's unit.
            EXPECT_EQ(e.message(), QStringLiteral("The port EFaturaOIBPort of WSDLIzibiz has no operation %1").arg(QLatin1String(operation)));
        }
    }
}
