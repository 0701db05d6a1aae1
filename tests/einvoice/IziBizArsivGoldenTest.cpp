/*
 * Pins the exact XML the e-archive port writes and the exact values it reads back. Request rows
 * build an object through the client, and expectWritten compares what the port writes with the
 * expected element; reply rows hand XML to expectRead, which compares a textual description of the
 * value read. The remaining tests call readReply or readAs directly, where a property of the value
 * or a thrown conversion error has to be examined. All of them work on the one port held by unit.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"

#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLIziBizArsiv;

namespace {

// Shared by every test here: it supplies the port and builds the session requests, expected
// elements and replies. It is given the client function itself, not the client that function
// returns.
const GoldenPort unit{WSDLIziBizArsiv, "EFaturaArchivePort"};

// Reads one element of the unit's XML, as a reply would carry it, into a type.
SoapValue readAs(const QString &type, const QString &xml)
{
    // The parsed document is kept in a local so that the tree stays alive while the reader walks
    // it. No envelope or operation is involved, so a type can be tried on its own.
    const auto document = readXmlDocument(xml.toUtf8());
    return SoapReader(WSDLIziBizArsiv(), unit.port()).readValue(*document, WSDLIziBizArsiv().type(type));
}

}  // namespace

// What the e-archive port writes for the cases its service is particular about.
TEST(IziBizArsivGolden, RequestsAreWrittenExactly)
{
    // A row holds the failure it guards against, the operation, a builder for the request and the
    // XML expected. The first text therefore describes what went wrong when the row fails, not
    // what the port should do. Members that were never set are part of the check: the
    // ArchiveGetInvoiceInfo row sets neither page figure and still expects PAGE_SIZE and
    // PAGE_NUMBER written as 0.
    expectWritten(unit.port(), {
        {"optional elements written, or the three set ones out of order", "ReadFromArchive",
         [] {
             // Set in the reverse of the expected order, header last, so the output shows that
             // elements follow the type's declaration and not the order of the calls. Optional
             // members left unset must not appear.
             auto request = WSDLIziBizArsiv().create("ArchiveInvoiceReadRequest");
             request->setText("PORTAL_DIRECTION", "OUT");
             request->setText("INVOICEID", "ABC2024000000001");
             request->create("REQUEST_HEADER").setText("SESSION_ID", "S-1");
             return request;
         },
         unit.element("ArchiveInvoiceReadRequest",
                      SessionHeader + "<INVOICEID>ABC2024000000001</INVOICEID><PORTAL_DIRECTION>OUT</PORTAL_DIRECTION>")},
        {"page size and number left out when never set", "ArchiveGetInvoiceInfo",
         [] { return unit.sessionRequest("ArchiveGetInvoiceInfoRequest"); },
         unit.element("ArchiveGetInvoiceInfoRequest", SessionHeader + "<PAGE_SIZE>0</PAGE_SIZE><PAGE_NUMBER>0</PAGE_NUMBER>")},
        {"contents written as repeated elements instead of one list of Elements items", "WriteToArchive",
         [] {
             auto request = unit.sessionRequest("ArchiveInvoiceWriteRequest");
             for (const char *type : {"EFATURA", "EARSIV"}) {
                 // Each append adds one item to the same list, so the two passes must give a
                 // single ArchiveInvoiceWriteContent wrapper with two Elements items in it.
                 SoapObject &elements = request->appendObject("ArchiveInvoiceWriteContent");
                 elements.setText("ElementType", QLatin1String(type));
                 elements.setInteger("ElementCount", 1);
                 // The content is set as bytes and travels as base64: the four bytes of <a/>
                 // become PGEvPg==.
                 elements.appendObject("ElementList").setBytes("Text", "<a/>");
             }
             return request;
         },
         unit.element("ArchiveInvoiceWriteRequest",
                      SessionHeader
                          + "<ArchiveInvoiceWriteContent><Elements><ElementType>EFATURA</ElementType><ElementCount>1</ElementCount>"
                            "<ElementList>PGEvPg==</ElementList></Elements><Elements><ElementType>EARSIV</ElementType>"
                            "<ElementCount>1</ElementCount><ElementList>PGEvPg==</ElementList></Elements></ArchiveInvoiceWriteContent>")},
        {"an empty UUID list written as an element", "CopyToArchive",
         [] {
             auto request = unit.sessionRequest("ArchiveInvoiceCopyRequest");
             // The list is set explicitly, but to an empty one. Its items are written without a
             // wrapper, so with no items nothing of INVOICE_UUID may remain in the output.
             request->set("INVOICE_UUID", SoapValue::array());
             request->setText("PORTAL_DIRECTION", "IN");
             return request;
         },
         unit.element("ArchiveInvoiceCopyRequest", SessionHeader + "<PORTAL_DIRECTION>IN</PORTAL_DIRECTION>")},
        {"UUIDs written inside a wrapper", "CopyToArchive",
         [] {
             auto request = unit.sessionRequest("ArchiveInvoiceCopyRequest");
             // Unlike the Elements list above, this one has no wrapper: three appended values
             // become three sibling INVOICE_UUID elements.
             for (const char *uuid : {"u-1", "u-2", "u-3"})
                 request->append("INVOICE_UUID", uuid);
             request->setText("PORTAL_DIRECTION", "IN");
             // The ampersand must come out as &amp; while the Turkish letters stay as they are.
             request->setText("ARCHIVE_NOTE", "Not & açıklama");
             return request;
         },
         unit.element("ArchiveInvoiceCopyRequest",
                      SessionHeader
                          + "<INVOICE_UUID>u-1</INVOICE_UUID><INVOICE_UUID>u-2</INVOICE_UUID><INVOICE_UUID>u-3</INVOICE_UUID>"
                            "<PORTAL_DIRECTION>IN</PORTAL_DIRECTION><ARCHIVE_NOTE>Not &amp; açıklama</ARCHIVE_NOTE>")},
        {"attribute NAME written as NAME_ or the signing status changed", "GetEArchiveInvoice",
         [] {
             auto request = unit.sessionRequest("GetEArchiveInvoiceRequest");
             // Takes the header that sessionRequest already made and adds to it, so SESSION_ID S-1
             // is still there, ahead of the new members. The pointer is dereferenced unchecked,
             // which relies on that header existing.
             SoapObject &header = *request->object("REQUEST_HEADER");
             header.setText("CLIENT_TXN_ID", "c-7");
             // The odd spelling of this value is what goes on the wire, so it must not be tidied
             // up here or in the declarations.
             header.setText("SIGN_STATUS", "SIGN_BY_CLIENTCER_TIFICATE");
             // The member NAME_ is written as the attribute NAME, without the underscore. As
             // nothing else is set, ATTRIBUTES comes out as an empty element carrying just that
             // attribute.
             header.appendObject("ATTRIBUTES").setText("NAME_", "KANAL");
             request->setText("WEB_VALIDATION_KEY", "k-1");
             return request;
         },
         unit.element("GetEArchiveInvoiceRequest",
                      "<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID><CLIENT_TXN_ID>c-7</CLIENT_TXN_ID>"
                      "<SIGN_STATUS>SIGN_BY_CLIENTCER_TIFICATE</SIGN_STATUS><ATTRIBUTES NAME=\"KANAL\"/></REQUEST_HEADER>"
                      "<WEB_VALIDATION_KEY>k-1</WEB_VALIDATION_KEY>")},
        {"a generic document's indexes written in the order set, or its required elements left out", "ArchiveGenericDocument",
         [] {
             auto request = unit.sessionRequest("ArchiveGenericDocumentRequest");
             SoapObject &content = request->appendObject("GENERIC_CONTENT");
             // The setters are deliberately out of order; the output must run FILE_NAME,
             // PAR_INDEX1, PAR_INDEX3, FIX_PAR6, DATE_INDEX2. PAR_INDEX2 is unset and leaves a gap
             // without an element, whereas ARCHIVE_TYPE, FILE_TYPE and PARSE_FLAG are unset too
             // but must be written empty.
             content.setText("DATE_INDEX2", "2024-05-31");
             content.setText("FIX_PAR6", "f6");
             content.setText("PAR_INDEX3", "p3");
             content.setText("FILE_NAME", "kebir.zip");
             // The trailing underscore belongs to the member name; the element is OVERRIDE.
             content.setText("OVERRIDE_", "Y");
             content.setText("PAR_INDEX1", "p1");
             return request;
         },
         unit.element("ArchiveGenericDocumentRequest",
                      SessionHeader
                          + "<GENERIC_CONTENT><FILE_NAME>kebir.zip</FILE_NAME><PAR_INDEX1>p1</PAR_INDEX1><PAR_INDEX3>p3</PAR_INDEX3>"
                            "<FIX_PAR6>f6</FIX_PAR6><DATE_INDEX2>2024-05-31</DATE_INDEX2><ARCHIVE_TYPE></ARCHIVE_TYPE>"
                            "<FILE_TYPE></FILE_TYPE><PARSE_FLAG></PARSE_FLAG><OVERRIDE>Y</OVERRIDE></GENERIC_CONTENT>")},
        {"ledger document types written with underscores", "GenericRead",
         [] {
             auto request = unit.sessionRequest("GenericReadRequest");
             // These are member names. On the wire the underscore becomes a blank, so
             // YEVMIYE_BERATI is written as YEVMIYE BERATI.
             for (const char *type : {"YEVMIYE_BERATI", "KEBIR_DEFTERI"}) {
                 SoapObject &document = request->appendObject("DOCUMENT");
                 document.setText("DONEM", "202405");
                 document.setText("DOC_NAME", "d");
                 document.setText("DOC_TYPE", QLatin1String(type));
             }
             return request;
         },
         unit.element("GenericReadRequest",
                      SessionHeader
                          + "<DOCUMENT><DONEM>202405</DONEM><DOC_NAME>d</DOC_NAME><DOC_TYPE>YEVMIYE BERATI</DOC_TYPE></DOCUMENT>"
                            "<DOCUMENT><DONEM>202405</DONEM><DOC_NAME>d</DOC_NAME><DOC_TYPE>KEBIR DEFTERI</DOC_TYPE></DOCUMENT>")},
        {"invoice properties written outside their list, or a content type made up", "WriteToArchiveExtended",
         [] {
             auto request = unit.sessionRequest("ArchiveInvoiceExtendedRequest");
             // Appending gives one list item, which is written as INVOICE_PROPERTIES inside the
             // ArchiveInvoiceExtendedContent wrapper.
             SoapObject &properties = request->appendObject("ArchiveInvoiceExtendedContent");
             properties.setText("EARSIV_FLAG", "Y");
             properties.create("EARSIV_PROPERTIES").setText("EARSIV_TYPE", "INTERNET");
             // No contentType is set for the PDF, so PDF_CONTENT must be written without that
             // attribute; INVOICE_CONTENT below sets one and must show it.
             properties.create("PDF_PROPERTIES").create("PDF_CONTENT").setBytes("Text", "%PDF");
             SoapObject &content = properties.create("INVOICE_CONTENT");
             content.setBytes("Text", "<Invoice/>");
             content.setText("contentType", "application/xml");
             return request;
         },
         unit.element("ArchiveInvoiceExtendedRequest",
                      SessionHeader
                          + "<ArchiveInvoiceExtendedContent><INVOICE_PROPERTIES><EARSIV_FLAG>Y</EARSIV_FLAG><EARSIV_PROPERTIES>"
                            "<EARSIV_TYPE>INTERNET</EARSIV_TYPE></EARSIV_PROPERTIES><PDF_PROPERTIES><PDF_CONTENT>JVBERg==</PDF_CONTENT>"
                            "</PDF_PROPERTIES><INVOICE_CONTENT contentType=\"application/xml\">PEludm9pY2UvPg==</INVOICE_CONTENT>"
                            "</INVOICE_PROPERTIES></ArchiveInvoiceExtendedContent>")},
    });
}

// The large ids check integer width: 9007199254740993 is 2^53 + 1, which a double would round to
// ...992, and 4294967296 is 2^32, which a 32-bit integer cannot hold. The two INVOICE rows check
// that HEADER is read as HEADER2 in the paged reply and as HEADER in the status reply, though the
// element name is the same.
TEST(IziBizArsivGolden, RepliesAreReadByTheDeclaredTypes)
{
    // UEs= is base64 for the two bytes PK. The rows reuse this element to show that one XML form
    // is read as a single object or as a list, depending on the response type.
    const QString document = QStringLiteral("<GEN_ARCHIVE_DOC contentType=\"application/zip\">UEs=</GEN_ARCHIVE_DOC>");
    // In the expected text, square brackets mark a list and b64: marks bytes. GenericRead shows
    // its documents in brackets, while the three single-document replies show a bare object.
    // Members absent from the reply are absent from the text as well.
    expectRead(unit.port(), {
        {"a single archive document read as a list", "GetGenericArchiveByPeriod",
         unit.reply("GetGenericArchiveByPeriodResponse", document),
         "GetGenericArchiveByPeriodResponse{GEN_ARCHIVE_DOC=base64Binary{Text=b64:UEs=, contentType=\"application/zip\"}}"},
        {"a status query's single document read as a list", "GetGenericArchiveStatus", unit.reply("GetGenericArchiveStatusResponse", "<GEN_ARCHIVE_DOC>UEs=</GEN_ARCHIVE_DOC>"),
         "GetGenericArchiveStatusResponse{GEN_ARCHIVE_DOC=base64Binary{Text=b64:UEs=}}"},
        {"an e-mail's single document read as a list", "GetEmailEarchiveInvoice", unit.reply("GetEmailEarchiveInvoiceResponse", document),
         "GetEmailEarchiveInvoiceResponse{GEN_ARCHIVE_DOC=base64Binary{Text=b64:UEs=, contentType=\"application/zip\"}}"},
        {"repeated archive documents read as one", "GenericRead",
         unit.reply("GenericReadResponse", document + "<GEN_ARCHIVE_DOC>AA==</GEN_ARCHIVE_DOC>"),
         "GenericReadResponse{GEN_ARCHIVE_DOC=[base64Binary{Text=b64:UEs=, contentType=\"application/zip\"}, "
         "base64Binary{Text=b64:AA==}]}"},
        {"paged headers read as status headers, or the page's figures lost", "ArchiveGetInvoiceInfo",
         unit.reply("ArchiveGetInvoiceInfoResponse",
                    "<PAGE_SIZE>2</PAGE_SIZE><PAGE_NUMBER>0</PAGE_NUMBER><TOTAL_INVOICE_COUNT>3</TOTAL_INVOICE_COUNT>"
                    "<INVOICE><HEADER><INVOICE_ID>E1</INVOICE_ID><PROFILE_ID>EARSIVFATURA</PROFILE_ID><CDATE>2024-05-02T10:30:00</CDATE>"
                    "</HEADER></INVOICE><INVOICE><HEADER><SUB_STATUS>NEW</SUB_STATUS></HEADER></INVOICE>"
                    "<REQUEST_RETURN><INTL_TXN_ID>9007199254740993</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"),
         "ArchiveGetInvoiceInfoResponse{PAGE_SIZE=2, PAGE_NUMBER=0, TOTAL_INVOICE_COUNT=3, INVOICE=[INVOICE{HEADER=HEADER2{"
         "INVOICE_ID=\"E1\", PROFILE_ID=\"EARSIVFATURA\", CDATE=\"2024-05-02T10:30:00\"}}, INVOICE{HEADER=HEADER2{"
         "SUB_STATUS=\"NEW\"}}], REQUEST_RETURN=REQUEST_RETURNType{INTL_TXN_ID=9007199254740993, RETURN_CODE=0}}"},
        {"a page without invoices read as an empty list", "ArchiveGetInvoiceInfo",
         unit.reply("ArchiveGetInvoiceInfoResponse", "<TOTAL_INVOICE_COUNT>0</TOTAL_INVOICE_COUNT>"),
         "ArchiveGetInvoiceInfoResponse{TOTAL_INVOICE_COUNT=0}"},
        {"status headers read as paged headers", "GetEArchiveInvoiceStatus",
         unit.reply("GetEArchiveInvoiceStatusResponse",
                    "<INVOICE><HEADER><INVOICE_ID>E1</INVOICE_ID><PROFILE>EARSIVFATURA</PROFILE><REPORT_ID>7</REPORT_ID></HEADER>"
                    "</INVOICE>"),
         "GetEArchiveInvoiceStatusResponse{INVOICE=[EARCHIVE_INVOICE{HEADER=HEADER{INVOICE_ID=\"E1\", PROFILE=\"EARSIVFATURA\", "
         "REPORT_ID=7}}]}"},
        {"an error record in the response lost", "CancelEDefter",
         unit.reply("CancelEDefterResponse",
                    "<ERROR_TYPE><INTL_TXN_ID>4294967296</INTL_TXN_ID><TXN_ID>t-1</TXN_ID><ERROR_CODE>-1</ERROR_CODE>"
                    "<ERROR_SHORT_DES>Dönem bulunamadı</ERROR_SHORT_DES></ERROR_TYPE>"),
         "CancelEDefterResponse{ERROR_TYPE=REQUEST_ERRORType{INTL_TXN_ID=4294967296, TXN_ID=\"t-1\", ERROR_CODE=-1, "
         "ERROR_SHORT_DES=\"Dönem bulunamadı\"}}"},
    });

    // With no INVOICE element in the reply, the member must count as unspecified, yet items() must
    // still give an empty list, so callers can loop over it without asking first.
    const SoapValue info = readReply(unit.port(), "ArchiveGetInvoiceInfo",
                                     replyEnvelope(unit.reply("ArchiveGetInvoiceInfoResponse", "<PAGE_SIZE>2</PAGE_SIZE>")));
    EXPECT_FALSE(info.object()->isSpecified("INVOICE"));
    EXPECT_TRUE(info.object()->items("INVOICE").empty());
}

TEST(IziBizArsivGolden, LedgerTypesTravelWithTheirBlanks)
{
    const SoapValue document = readAs("DOCUMENT", "<DOCUMENT><DONEM>202405</DONEM><DOC_NAME>d</DOC_NAME>"
                                                  "<DOC_TYPE>KEBIR DEFTERI</DOC_TYPE></DOCUMENT>");
    // Reading reverses the writing rule: the blank on the wire becomes the underscore of the
    // member name.
    EXPECT_EQ(document.object()->text("DOC_TYPE"), QStringLiteral("KEBIR_DEFTERI"));
    EXPECT_THROW(readAs("DOCUMENT", "<DOCUMENT><DOC_TYPE>KEBIR_DEFTERI</DOC_TYPE></DOCUMENT>"), SoapConversionError)
        << "the member name is no value on the wire";
}

TEST(IziBizArsivGolden, FractionalPayableAmountIsRefusedNamingTheElement)
{
    // The same reply is used twice with a different amount in place of %1, so the fraction is the
    // one difference between the accepted and the refused reading.
    const QString report = QStringLiteral("<INVOICE><INVOICE_ID>E1</INVOICE_ID><PAYABLE_AMOUNT>%1</PAYABLE_AMOUNT></INVOICE>");
    const SoapValue whole = readReply(unit.port(), "GetEArchiveReport",
                                      replyEnvelope(unit.reply("GetEArchiveReportResponse", report.arg("1180"))));
    EXPECT_EQ(describe(whole), QStringLiteral("GetEArchiveReportResponse{INVOICE=[REPORT_INVOICE{INVOICE_ID=\"E1\", "
                                              "PAYABLE_AMOUNT=1180}]}"));
    try {
        readReply(unit.port(), "GetEArchiveReport", replyEnvelope(unit.reply("GetEArchiveReportResponse", report.arg("1180.50"))));
        // Reached when no exception was thrown. FAIL records the failure and returns without
        // throwing, so the handler below does not run for it.
        FAIL() << "an amount with a fraction was read as a whole number";
    } catch (const SoapConversionError &e) {
        // The whole message is compared: it must quote the value as received and name the element
        // it came from, since a reply can hold many numbers.
        EXPECT_EQ(e.message(), QStringLiteral("'1180.50' is not a valid integer value in PAYABLE_AMOUNT"));
    }
}
