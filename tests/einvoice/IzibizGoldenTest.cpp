/*
 * Pins the XML that the e-invoice port writes for a set of requests, and the objects it makes of a
 * set of replies. A request row builds its object in a lambda, member by member, and puts the
 * expected wire text beside it. A reply row goes the other way, from wire text to a printed form
 * of the object that shows its type names. The first string of a row names the mistake the row
 * would expose, so it describes the wrong outcome and not the wanted one. The rows share only the
 * port binding.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIzibiz.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLIzibiz;

namespace {

// WSDLIzibiz is handed over as the function itself, not as the client it returns. The object has
// static storage duration, which is why the lambdas in the rows below can use it with an empty
// capture list.
const GoldenPort unit{WSDLIzibiz, "EFaturaOIBPort"};

}  // namespace

// What the e-invoice port writes for the cases its service is particular about.
TEST(IzibizGolden, RequestsAreWrittenExactly)
{
    // The comparison is with exact text, so the order of elements and attributes counts as much as
    // their values. When a type gains a member that is written even while unset, the rows using
    // that type have to change with it.
    expectWritten(unit.port(), {
        {"header elements written that were never set", "GetInvoice",
         [] {
             // sessionRequest returns the request with its REQUEST_HEADER already filled with
             // session S-1, which the expected text matches with SessionHeader.
             auto request = unit.sessionRequest("GetInvoiceRequest");
             SoapObject &key = request->create("INVOICE_SEARCH_KEY");
             key.setText("UUID", "6f1c2a10-0000-4000-8000-000000000001");
             // A false that was set is a value and has to be written; only members that were not
             // set may disappear from the header and the key.
             key.setBoolean("READ_INCLUDED", false);
             return request;
         },
         unit.element("GetInvoiceRequest", SessionHeader
                                               + "<INVOICE_SEARCH_KEY><UUID>6f1c2a10-0000-4000-8000-000000000001</UUID>"
                                                 "<READ_INCLUDED>false</READ_INCLUDED></INVOICE_SEARCH_KEY>")},
        {"required session, user and password left out when never set", "Login",
         [] {
             // Login has no session yet, so the request comes straight from the client instead of
             // from sessionRequest. The header is created but left bare, and SESSION_ID, USER_NAME
             // and PASSWORD must still appear as empty elements because they are required.
             auto request = WSDLIzibiz().create("LoginRequest");
             request->create("REQUEST_HEADER");
             return request;
         },
         unit.element("LoginRequest",
                      "<REQUEST_HEADER><SESSION_ID></SESSION_ID></REQUEST_HEADER><USER_NAME></USER_NAME><PASSWORD></PASSWORD>")},
        {"required type and UUID of a search element, or a response's status, left out", "GetEnvelope",
         [] {
             auto request = unit.sessionRequest("GetEnvelopeRequest");
             // ELEMENT is created with nothing in it. Its required TYPE and UUID are then expected
             // as empty elements, not dropped along with the optional members.
             request->create("ENVELOPE_SEARCH_KEY").create("ELEMENT");
             return request;
         },
         unit.element("GetEnvelopeRequest",
                      SessionHeader + "<ENVELOPE_SEARCH_KEY><ELEMENT><TYPE></TYPE><UUID></UUID></ELEMENT></ENVELOPE_SEARCH_KEY>")},
        {"an answer's status left out, or an empty invoice list written", "PrepareInvoiceResponse",
         [] {
             auto request = unit.sessionRequest("PrepareInvoiceResponseRequest");
             // Two opposite rules meet in one request: the empty list leaves no trace, while
             // STATUS, which is not set at all, is written as an empty element.
             request->set("INVOICE", SoapValue::array());
             return request;
         },
         unit.element("PrepareInvoiceResponseRequest", SessionHeader + "<STATUS></STATUS>")},
        {"TO, TYPE and NAME written under the members' names, NAME as an element", "GetEnvelope",
         [] {
             auto request = unit.sessionRequest("GetEnvelopeRequest");
             // The second name carries a letter outside ASCII and angle brackets, so the row also
             // covers encoding and attribute escaping: ŞUBE<1> has to come out as ŞUBE&lt;1&gt;.
             // The literals are UTF-8 bytes, hence fromUtf8 below. The header already exists from
             // sessionRequest, so it is fetched with object and not created again.
             for (const char *name : {"KANAL", "ŞUBE<1>"})
                 request->object("REQUEST_HEADER")->appendObject("ATTRIBUTES").setText("NAME_", QString::fromUtf8(name));
             SoapObject &key = request->create("ENVELOPE_SEARCH_KEY");
             // Members ending in an underscore stand for wire names without it: TO_ is written as
             // TO and TYPE_ as TYPE. A misspelt member here would no longer match the declared
             // one.
             key.setText("TO_", "urn:mail:defaultpk@example.com");
             key.setText("TYPE_", "SENDERENVELOPE");
             return request;
         },
         unit.element("GetEnvelopeRequest",
                      "<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID><ATTRIBUTES NAME=\"KANAL\"/><ATTRIBUTES NAME=\"ŞUBE&lt;1&gt;\"/>"
                      "</REQUEST_HEADER><ENVELOPE_SEARCH_KEY><TO>urn:mail:defaultpk@example.com</TO><TYPE>SENDERENVELOPE</TYPE>"
                      "</ENVELOPE_SEARCH_KEY>")},
        {"the list type's enumeration written under its member name or value", "GetUserListBinary",
         [] {
             auto request = unit.sessionRequest("GetUserListBinaryRequest");
             // The enumeration is set by the text it has on the wire, and that same text is
             // expected back inside TYPE.
             request->setText("TYPE_", "XML");
             return request;
         },
         unit.element("GetUserListBinaryRequest", SessionHeader + "<TYPE>XML</TYPE>")},
        {"an empty invoice list written as an element", "LoadInvoice",
         [] {
             auto request = unit.sessionRequest("LoadInvoiceRequest");
             // An array with no items differs from an unset member in memory but not on the wire:
             // the body is expected to hold the session header and nothing after it.
             request->set("INVOICE", SoapValue::array());
             return request;
         },
         unit.element("LoadInvoiceRequest", SessionHeader)},
        {"an invoice's header written with the envelope header's elements, or its content without its type", "SendInvoice",
         [] {
             auto request = unit.sessionRequest("SendInvoiceRequest");
             // Both receiver members are attributes, so the element has no content and closes
             // itself.
             SoapObject &receiver = request->create("RECEIVER");
             receiver.setText("vkn", "1234567890");
             receiver.setText("alias", "urn:mail:defaultpk@example.com");
             SoapObject &invoice = request->appendObject("INVOICE");
             invoice.setText("ID", "ABC2024000000001");
             // This HEADER belongs to an invoice and takes SUPPLIER, ISSUE_DATE and
             // PAYABLE_AMOUNT. An envelope has a HEADER of its own with other elements, so the
             // right type must follow from the parent, not from the element name.
             SoapObject &header = invoice.create("HEADER");
             header.setText("SUPPLIER", "Örnek Otelcilik A.Ş.");
             header.setText("ISSUE_DATE", "2024-05-02");
             // In a type with both content and attributes, the member called Text becomes the
             // element's content. Here 1180.00 ends up between the tags and TRY in the currencyID
             // attribute.
             SoapObject &amount = header.create("PAYABLE_AMOUNT");
             amount.setText("Text", "1180.00");
             amount.setText("currencyID", "TRY");
             header.setText("TO_", "urn:mail:defaultpk@example.com");
             SoapObject &content = invoice.create("CONTENT");
             // Bytes are written as base64: the ten bytes of <Invoice/> become the sixteen
             // characters PEludm9pY2UvPg==, the last two being padding.
             content.setBytes("Text", "<Invoice/>");
             content.setText("contentType", "application/xml");
             return request;
         },
         unit.element("SendInvoiceRequest",
                      SessionHeader
                          + "<RECEIVER vkn=\"1234567890\" alias=\"urn:mail:defaultpk@example.com\"/><INVOICE ID=\"ABC2024000000001\">"
                            "<HEADER><SUPPLIER>Örnek Otelcilik A.Ş.</SUPPLIER><ISSUE_DATE>2024-05-02</ISSUE_DATE>"
                            "<PAYABLE_AMOUNT currencyID=\"TRY\">1180.00</PAYABLE_AMOUNT><TO>urn:mail:defaultpk@example.com</TO></HEADER>"
                            "<CONTENT contentType=\"application/xml\">PEludm9pY2UvPg==</CONTENT></INVOICE>")},
        {"marked invoices or envelopes written inside a wrapper or under the item type's name", "MarkInvoice",
         [] {
             auto request = unit.sessionRequest("MarkInvoiceRequest");
             // MARK holds its invoices as directly repeated INVOICE elements. Two are appended
             // because a single one could not show whether the items repeat side by side in order.
             SoapObject &mark = request->create("MARK");
             mark.setText("value", "READ");
             for (const char *uuid : {"u-1", "u-2"})
                 mark.appendObject("INVOICE").setText("UUID", QLatin1String(uuid));
             return request;
         },
         unit.element("MarkInvoiceRequest", SessionHeader + "<MARK value=\"READ\"><INVOICE UUID=\"u-1\"/><INVOICE UUID=\"u-2\"/></MARK>")},
        {"marked envelopes written under the item type's name", "MarkEnvelope",
         [] {
             auto request = unit.sessionRequest("MarkEnvelopeRequest");
             // The value attribute is not set here, unlike in the row above, and so it must be
             // missing from MARK altogether.
             request->create("MARK").appendObject("ENVELOPE").setText("INSTANCEIDENTIFIER", "e-1");
             return request;
         },
         unit.element("MarkEnvelopeRequest", SessionHeader + "<MARK><ENVELOPE INSTANCEIDENTIFIER=\"e-1\"/></MARK>")},
        {"application responses written inside a wrapper", "SendInvoiceResponse",
         [] {
             auto request = unit.sessionRequest("SendInvoiceResponseRequest");
             // The list sits directly in the request, each item being one APPRESPONSE. The two
             // bytes AR encode to QVI=, with one padding character.
             request->appendObject("APPRESPONSE").setBytes("Text", "AR");
             return request;
         },
         unit.element("SendInvoiceResponseRequest", SessionHeader + "<APPRESPONSE>QVI=</APPRESPONSE>")},
        {"transaction and position numbers cut to 32 bits", "Logout",
         [] {
             auto request = unit.sessionRequest("LogoutRequest");
             SoapObject &header = *request->object("REQUEST_HEADER");
             // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; passing
             // through one would give 9007199254740992. The parent number below is 2^32, which cut
             // to 32 bits would be 0.
             header.setInteger("INTL_TXN_ID", 9007199254740993LL);
             header.setInteger("INTL_PARENT_TXN_ID", 4294967296LL);
             SoapObject &change = header.create("CHANGE_INFO");
             change.setText("CDATE", "2024-05-02");
             // 2147483648 is one more than the largest signed 32-bit number and would turn
             // negative if narrowed. The user number after it is one above the lowest signed
             // 64-bit value, so it covers the other end of the range.
             change.setInteger("CPOSITION_ID", 2147483648LL);
             change.setInteger("CUSER_ID", -9223372036854775807LL);
             return request;
         },
         unit.element("LogoutRequest",
                      "<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID><INTL_TXN_ID>9007199254740993</INTL_TXN_ID>"
                      "<INTL_PARENT_TXN_ID>4294967296</INTL_PARENT_TXN_ID><CHANGE_INFO><CDATE>2024-05-02</CDATE>"
                      "<CPOSITION_ID>2147483648</CPOSITION_ID><CUSER_ID>-9223372036854775807</CUSER_ID></CHANGE_INFO>"
                      "</REQUEST_HEADER>")},
        {"the application-response query written in the port's namespace or with a session", "getApplicationResponse",
         [] {
             // This query belongs to the tax namespace and has no REQUEST_HEADER, so it too is
             // created straight from the client. The namespace is passed explicitly to
             // unit.element, and again to unit.reply for the answer in the next test.
             auto request = WSDLIzibiz().create("getAppRespRequest");
             request->setText("instanceIdentifier", "ENV-2024-1");
             return request;
         },
         unit.element("getAppRespRequest", "<instanceIdentifier>ENV-2024-1</instanceIdentifier>", einvoice::ns::TaxEInvoice)},
    });
}

// Element names such as HEADER are shared by several types, so each reply must be read by the type
// its parent declares. The printed type name shows which was taken: HEADER2 under an invoice,
// HEADER under an envelope.
TEST(IzibizGolden, RepliesAreReadByTheDeclaredTypes)
{
    // Members missing from the reply are missing from the printed form as well. GetInvoice is
    // expected as a bare list, [INVOICE{...}], while Login keeps its LoginResponse object around
    // the fields. Repeated WARNINGS gather into one list in document order. Invoice content is
    // printed as bytes with b64:, but applicationResponse stays the quoted text that arrived,
    // still in base64.
    expectRead(unit.port(), {
        {"session or a 64-bit transaction number lost", "Login",
         unit.reply("LoginResponse",
                    "<REQUEST_RETURN><INTL_TXN_ID>9007199254740993</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE>"
                    "<WARNINGS>Şifre süresi doluyor</WARNINGS><WARNINGS>b</WARNINGS></REQUEST_RETURN><SESSION_ID>S-9</SESSION_ID>"),
         "LoginResponse{REQUEST_RETURN=REQUEST_RETURNType{INTL_TXN_ID=9007199254740993, RETURN_CODE=0, "
         "WARNINGS=[\"Şifre süresi doluyor\", \"b\"]}, SESSION_ID=\"S-9\"}"},
        {"an invoice's header read as an envelope header", "GetInvoice",
         unit.reply("GetInvoiceResponse",
                    "<INVOICE ID=\"ABC2024000000001\" UUID=\"u-1\"><HEADER><SUPPLIER>Ö</SUPPLIER><PAYABLE_AMOUNT currencyID=\"TRY\">"
                    "1180.00</PAYABLE_AMOUNT><TO>x</TO><STATUS>SUCCEED</STATUS></HEADER><CONTENT contentType=\"application/xml\">"
                    "PEludm9pY2UvPg==</CONTENT></INVOICE><INVOICE UUID=\"u-2\"/>"),
         "[INVOICE{ID=\"ABC2024000000001\", UUID=\"u-1\", HEADER=HEADER2{SUPPLIER=\"Ö\", PAYABLE_AMOUNT=AmountType{Text=\"1180.00\", "
         "currencyID=\"TRY\"}, TO_=\"x\", STATUS=\"SUCCEED\"}, CONTENT=base64Binary{Text=b64:PEludm9pY2UvPg==, "
         "contentType=\"application/xml\"}}, INVOICE{UUID=\"u-2\"}]"},
        {"an envelope's header read as an invoice header", "GetEnvelope",
         unit.reply("GetEnvelopeResponse",
                    "<ENVELOPE INSTANCEIDENTIFIER=\"e-1\"><HEADER><DATE>2024-05-02</DATE><TYPE>SENDERENVELOPE</TYPE></HEADER>"
                    "</ENVELOPE>"),
         "[ENVELOPE{INSTANCEIDENTIFIER=\"e-1\", HEADER=HEADER{DATE=\"2024-05-02\", TYPE_=\"SENDERENVELOPE\"}}]"},
        {"a status record's own status taken from its header", "GetInvoiceStatus",
         unit.reply("GetInvoiceStatusResponse",
                    "<INVOICE_STATUS UUID=\"u-1\"><HEADER><STATUS>LOAD</STATUS></HEADER><STATUS>SUCCEED</STATUS>"
                    "<STATUS_DESCRIPTION>Başarılı</STATUS_DESCRIPTION><GIB_STATUS_CODE>1300</GIB_STATUS_CODE></INVOICE_STATUS>"),
         "GetInvoiceStatusResponse{INVOICE_STATUS=INVOICE_STATUS{UUID=\"u-1\", HEADER=HEADER2{STATUS=\"LOAD\"}, "
         "STATUS=\"SUCCEED\", STATUS_DESCRIPTION=\"Başarılı\", GIB_STATUS_CODE=1300}}"},
        {"invoices of a status query read as status records", "GetInvoiceStatusAll",
         unit.reply("GetInvoiceStatusAllResponse", "<INVOICE UUID=\"u-1\"/>"), "[INVOICE{UUID=\"u-1\"}]"},
        {"users' TYPE and UNIT lost", "CheckUser",
         unit.reply("CheckUserResponse",
                    "<USER><IDENTIFIER>1234567890</IDENTIFIER><TYPE>OZEL</TYPE><UNIT>GB</UNIT></USER>"),
         "[GIBUSER{IDENTIFIER=\"1234567890\", TYPE_=\"OZEL\", UNIT_=\"GB\"}]"},
        {"the application response looked for in the port's namespace", "getApplicationResponse",
         unit.reply("getAppRespResponse", "<applicationResponse>PEFwcC8+</applicationResponse>", einvoice::ns::TaxEInvoice),
         "getAppRespResponse{applicationResponse=\"PEFwcC8+\"}"},
    });
}
