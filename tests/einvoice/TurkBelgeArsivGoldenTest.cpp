/*
 * Fixes the exact XML one e-archive port writes and the typed objects it reads, row by row. Each
 * row names the mistake it would reveal, the operation, the input and the expected text. Requests
 * are built as objects and compared as XML; replies go the other way, from XML to a printed
 * description of the object. The last test covers faults, where two units know the same XML name
 * and the reader has to choose the type of the unit that made the call.
 */
#include "I2iGolden.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"
#include "turkbelge/WSDLTurkBelge.h"
#include "turkbelge/WSDLTurkBelgeArsiv.h"

#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLTurkBelgeArsiv;

namespace {

// Supplies the port, the requests with a session header and the wrapping elements for the rows
// below. Rows that call create() on the client directly do so to get a request without that
// header.
const GoldenPort unit{WSDLTurkBelgeArsiv, "EFaturaArchivePort"};

}  // namespace

// What TurkBelge's e-archive port writes where it differs from Izibiz's.
TEST(TurkBelgeArsivGolden, RequestsAreWrittenExactly)
{
    // Each builder is a lambda without captures, which is possible because unit has static
    // storage.
    expectWritten(unit.port(), {
        {"a count request written with a session header or any child", "EArchiveInvoiceCount",
         [] { return WSDLTurkBelgeArsiv().create("EArchiveInvoiceCountRequest"); },
         QStringLiteral("<NS1:EArchiveInvoiceCountRequest xmlns:NS1=\"%1\"/>").arg(einvoice::ns::I2iArchive)},
        {"the report filter written under its member name", "GetEArchiveInvoiceList",
         [] {
             // The members are set in another order than they are written: READ_INCLUDED comes
             // first here and last in the XML. The order of the calls must not reach the wire.
             auto request = unit.sessionRequest("GetEArchiveInvoiceListRequest");
             request->setText("READ_INCLUDED", "N");
             // The member is REPORT_ID_ while the element is REPORT_ID. The next row leaves it
             // unset and expects no element at all, not a zero.
             request->setInteger("REPORT_ID_", 42);
             request->setText("START_DATE", "2024-05-01T00:00:00+03:00");
             return request;
         },
         unit.element("GetEArchiveInvoiceListRequest",
                      SessionHeader
                          + "<START_DATE>2024-05-01T00:00:00+03:00</START_DATE><REPORT_ID>42</REPORT_ID>"
                            "<READ_INCLUDED>N</READ_INCLUDED>")},
        {"an unset report filter written", "GetEArchiveInvoiceList",
         [] { return unit.sessionRequest("GetEArchiveInvoiceListRequest"); }, unit.element("GetEArchiveInvoiceListRequest", SessionHeader)},
        {"the ledger report written with its underscore, or a new ledger type refused", "GenericRead",
         [] {
             auto request = unit.sessionRequest("GenericReadRequest");
             // These are the names of the enumeration values; on the wire their underscores become
             // spaces, so DEFTER_RAPORU is written as DEFTER RAPORU.
             for (const char *type : {"DEFTER_RAPORU", "GIB_YEVMIYE_BERATI"}) {
                 // Every append adds one more DOCUMENT directly under the request, with no element
                 // around the list.
                 SoapObject &document = request->appendObject("DOCUMENT");
                 document.setText("DONEM", "202405");
                 document.setText("DOC_NAME", "d");
                 document.setText("DOC_TYPE", QLatin1String(type));
             }
             return request;
         },
         unit.element("GenericReadRequest",
                      SessionHeader
                          + "<DOCUMENT><DONEM>202405</DONEM><DOC_NAME>d</DOC_NAME><DOC_TYPE>DEFTER RAPORU</DOC_TYPE></DOCUMENT>"
                            "<DOCUMENT><DONEM>202405</DONEM><DOC_NAME>d</DOC_NAME><DOC_TYPE>GIB YEVMIYE BERATI</DOC_TYPE></DOCUMENT>")},
        {"a mark written with a session header, without its value, or with its invoices wrapped", "MarkEArchiveInvoice",
         [] {
             // Made by the client and not by sessionRequest, as this request must be written
             // without a session header.
             auto request = WSDLTurkBelgeArsiv().create("MarkEArchiveInvoiceRequest");
             SoapObject &mark = request->create("MARK");
             // Despite being set like any other text, value is written as an attribute of MARK.
             mark.setText("value", "READ");
             // Two invoices are needed to show that they repeat side by side inside MARK; with a
             // single one, a wrapper around the list would be harder to tell from the item.
             for (const char *uuid : {"u-1", "u-2"})
                 mark.appendObject("EARCHIVE_INVOICE").create("HEADER").setText("UUID", QLatin1String(uuid));
             return request;
         },
         unit.element("MarkEArchiveInvoiceRequest",
                      "<MARK value=\"READ\"><EARCHIVE_INVOICE><HEADER><UUID>u-1</UUID></HEADER></EARCHIVE_INVOICE>"
                      "<EARCHIVE_INVOICE><HEADER><UUID>u-2</UUID></HEADER></EARCHIVE_INVOICE></MARK>")},
        {"invoice and direction of a read written though optional here", "ReadFromArchive",
         [] {
             // Only PROFILE is set, so any other element after the session header would be an
             // optional member written without a value.
             auto request = unit.sessionRequest("ArchiveInvoiceReadRequest");
             request->setText("PROFILE", "EARSIVFATURA");
             return request;
         },
         unit.element("ArchiveInvoiceReadRequest", SessionHeader + "<PROFILE>EARSIVFATURA</PROFILE>")},
        {"the report period written though optional here, or the date range lost", "GetEArchiveReport",
         [] {
             // Set with the end before the start, and expected the other way round. The report
             // period is left unset and must not appear.
             auto request = unit.sessionRequest("GetEArchiveReportRequest");
             request->setText("END_DATE", "2024-05-31");
             request->setText("START_DATE", "2024-05-01");
             return request;
         },
         unit.element("GetEArchiveReportRequest", SessionHeader + "<START_DATE>2024-05-01</START_DATE><END_DATE>2024-05-31</END_DATE>")},
        {"a cancellation's delete flag and note out of place", "CancelEArchiveInvoice",
         [] {
             auto request = unit.sessionRequest("CancelEArchiveInvoiceRequest");
             SoapObject &cancel = request->appendObject("CancelEArsivInvoiceContent");
             // The four values are set in exactly the reverse of their written order, so output
             // that followed the calls would put the note first and the UUID last.
             cancel.setText("IPTAL_NOTU", "Müşteri iade etti");
             cancel.setText("IPTAL_TARIHI", "2024-05-03");
             cancel.setText("DELETE_FLAG", "Y");
             cancel.setText("FATURA_UUID", "u-1");
             return request;
         },
         unit.element("CancelEArchiveInvoiceRequest",
                      SessionHeader
                          + "<CancelEArsivInvoiceContent><FATURA_UUID>u-1</FATURA_UUID><DELETE_FLAG>Y</DELETE_FLAG>"
                            "<IPTAL_TARIHI>2024-05-03</IPTAL_TARIHI><IPTAL_NOTU>Müşteri iade etti</IPTAL_NOTU>"
                            "</CancelEArsivInvoiceContent>")},
        {"the header's signing status kept, or the API key lost", "GetEArchiveInvoice",
         [] {
             auto request = unit.sessionRequest("GetEArchiveInvoiceRequest");
             // The session header already exists in the request, so the key is added to that
             // object. The expected text spells the header out because API_KEY has to stand inside
             // it, after SESSION_ID.
             request->object("REQUEST_HEADER")->setText("API_KEY", "k-1");
             request->setText("WEB_VALIDATION_KEY", "w-1");
             return request;
         },
         unit.element("GetEArchiveInvoiceRequest",
                      "<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID><API_KEY>k-1</API_KEY></REQUEST_HEADER>"
                      "<WEB_VALIDATION_KEY>w-1</WEB_VALIDATION_KEY>")},
    });
}

// Checks which class each reply element is read into. The description begins every object with its
// type name, so a wrong class shows even when its members carry the same values.
TEST(TurkBelgeArsivGolden, RepliesAreReadByTheDeclaredTypes)
{
    // HEADER in the XML leads to three different classes, HEADER, HEADER2 and HEADER3, depending
    // on the operation. Quotes in the expected text tell texts from numbers: PART_NO="1" is a
    // text, GIB_ARCHIVE_STATUS=2 a number. Members missing from a reply are missing from the
    // description too, as with the second ELEDGER_DETAIL, which has no TYPE_.
    expectRead(unit.port(), {
        {"a paged header read as a status header", "ArchiveGetInvoiceInfo",
         unit.reply("ArchiveGetInvoiceInfoResponse",
                    "<TOTAL_INVOICE_COUNT>1</TOTAL_INVOICE_COUNT><INVOICE><HEADER><INVOICE_ID>E1</INVOICE_ID>"
                    "<SUB_STATUS>NEW</SUB_STATUS></HEADER></INVOICE>"),
         "ArchiveGetInvoiceInfoResponse{TOTAL_INVOICE_COUNT=1, INVOICE=[INVOICE{HEADER=HEADER{INVOICE_ID=\"E1\", "
         "SUB_STATUS=\"NEW\"}}]}"},
        {"a status header read as a paged header, or its web key lost", "GetEArchiveInvoiceStatus",
         unit.reply("GetEArchiveInvoiceStatusResponse",
                    "<INVOICE><HEADER><INVOICE_ID>E1</INVOICE_ID><REPORT_ID>7</REPORT_ID><WEB_KEY>w-1</WEB_KEY></HEADER></INVOICE>"),
         "GetEArchiveInvoiceStatusResponse{INVOICE=[EARCHIVE_INVOICE{HEADER=HEADER2{INVOICE_ID=\"E1\", REPORT_ID=7, "
         "WEB_KEY=\"w-1\"}}]}"},
        {"a listed invoice's header read as another header", "GetEArchiveInvoiceList",
         unit.reply("GetEArchiveInvoiceListResponse",
                    "<REQUEST_RETURN><INTL_TXN_ID>1</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                    "<INVOICE><HEADER><INVOICE_ID>E1</INVOICE_ID><CUSTOMER_NAME>Ayşe Çelik</CUSTOMER_NAME><REPORTED>Y</REPORTED>"
                    "</HEADER><CONTENT>PEludm9pY2UvPg==</CONTENT></INVOICE>"),
         "GetEArchiveInvoiceListResponse{REQUEST_RETURN=REQUEST_RETURNType{INTL_TXN_ID=1, RETURN_CODE=0}, INVOICE=[EARCHIVEINV{"
         "HEADER=HEADER3{INVOICE_ID=\"E1\", CUSTOMER_NAME=\"Ayşe Çelik\", REPORTED=\"Y\"}, CONTENT=base64Binary{"
         "Text=b64:PEludm9pY2UvPg==}}]}"},
        {"counts lost, or a status expected", "EArchiveInvoiceCount",
         unit.reply("EArchiveInvoiceCountResponse", "<PORTAL>3</PORTAL><WS>4</WS>"), "EArchiveInvoiceCountResponse{PORTAL=3, WS=4}"},
        {"ledger details or their TYPE lost", "GetELedgerStatus",
         unit.reply("GetELedgerStatusResponse",
                    "<ELEDGER><PART_NO>1</PART_NO><PERIOD>202405</PERIOD><GIB_ARCHIVE_STATUS>2</GIB_ARCHIVE_STATUS><ELEDGER_DETAIL>"
                    "<UNIQUE_ID>d-1</UNIQUE_ID><TYPE>KEBIR</TYPE></ELEDGER_DETAIL><ELEDGER_DETAIL><UNIQUE_ID>d-2</UNIQUE_ID>"
                    "</ELEDGER_DETAIL></ELEDGER>"),
         "GetELedgerStatusResponse{ELEDGER=[ELEDGER{PART_NO=\"1\", PERIOD=\"202405\", GIB_ARCHIVE_STATUS=2, ELEDGER_DETAIL=["
         "ELEDGER_DETAIL{UNIQUE_ID=\"d-1\", TYPE_=\"KEBIR\"}, ELEDGER_DETAIL{UNIQUE_ID=\"d-2\"}]}]}"},
        {"an error record read with Izibiz's e-archive layout", "CancelEDefter",
         unit.reply("CancelEDefterResponse",
                    "<ERROR_TYPE><INTL_TXN_ID>7</INTL_TXN_ID><CLIENT_TXN_ID>c-1</CLIENT_TXN_ID><ERROR_CODE>-1</ERROR_CODE>"
                    "<ERROR_SHORT_DES>Dönem bulunamadı</ERROR_SHORT_DES></ERROR_TYPE>"),
         "CancelEDefterResponse{ERROR_TYPE=REQUEST_ERRORType{INTL_TXN_ID=7, CLIENT_TXN_ID=\"c-1\", ERROR_CODE=-1, "
         "ERROR_SHORT_DES=\"Dönem bulunamadı\"}}"},
    });
}

// Izibiz's units register the fault's XML name first; a fault that reaches a TurkBelge port is
// read into that unit's own fault type all the same, and one that reaches an Izibiz port into
// Izibiz's, as before.
TEST(TurkBelgeArsivGolden, FaultDetailIsReadIntoTheCallingUnitsOwnFaultType)
{
    // Has to run before any fault is read, so that the fault's XML name has candidates from more
    // than one unit.
    einvoice::registerEInvoiceClients();
    // The record holds both TXN_ID and CLIENT_TXN_ID on purpose. Of the two e-archive types, one
    // keeps t-1 and the other c-1, so the same input shows which type has read it.
    const QString record = QStringLiteral("<INTL_TXN_ID>9</INTL_TXN_ID><TXN_ID>t-1</TXN_ID><CLIENT_TXN_ID>c-1</CLIENT_TXN_ID>"
                                          "<ERROR_CODE>2005</ERROR_CODE><ERROR_SHORT_DES>Oturum geçersiz</ERROR_SHORT_DES>");
    // The e-archive fault wraps the record in a RequestFaultResponse element, while the e-invoice
    // fault below holds its fields directly.
    const QString archiveDetail = QStringLiteral("<a:RequestFault xmlns:a=\"%1\"><RequestFaultResponse>%2</RequestFaultResponse>"
                                                 "</a:RequestFault>")
                                      .arg(einvoice::ns::I2iArchive, record);
    const QString invoiceDetail = QStringLiteral("<w:RequestFault xmlns:w=\"%1\">%2</w:RequestFault>").arg(einvoice::ns::I2iWsdl, record);
    struct Row {
        const char *fault;
        // A reference and not a copy, because the address of the client is compared at the end.
        // The port in each row must come from the same client.
        const SoapClient &client;
        const PortInfo &port;
        QString detail;
        QString expected;
    };
    const Row rows[] = {
        {"TurkBelge's e-archive fault read with Izibiz's record, losing the caller's transaction", WSDLTurkBelgeArsiv(),
         unit.port(), archiveDetail,
         "RequestFault{RequestFaultResponse=REQUEST_ERRORType{INTL_TXN_ID=9, CLIENT_TXN_ID=\"c-1\", ERROR_CODE=2005, "
         "ERROR_SHORT_DES=\"Oturum geçersiz\"}}"},
        {"Izibiz's e-archive fault read with TurkBelge's record", einvoice::WSDLIziBizArsiv(),
         einvoice::WSDLIziBizArsiv().port("EFaturaArchivePort"), archiveDetail,
         "RequestFault{RequestFaultResponse=REQUEST_ERRORType{INTL_TXN_ID=9, TXN_ID=\"t-1\", ERROR_CODE=2005, "
         "ERROR_SHORT_DES=\"Oturum geçersiz\"}}"},
        {"TurkBelge's e-invoice fault read into Izibiz's type", einvoice::WSDLTurkBelge(),
         einvoice::WSDLTurkBelge().port("EFaturaOIBPort"), invoiceDetail,
         "RequestFault{INTL_TXN_ID=9, CLIENT_TXN_ID=\"c-1\", ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
        {"Izibiz's e-invoice fault read into TurkBelge's type", einvoice::WSDLIzibiz(), einvoice::WSDLIzibiz().port("EFaturaOIBPort"),
         invoiceDetail, "RequestFault{INTL_TXN_ID=9, CLIENT_TXN_ID=\"c-1\", ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
    };
    for (const Row &row : rows) {
        const auto envelope = readXmlDocument(faultEnvelope("soap:Server", "Oturum geçersiz", row.detail));
        try {
            // Expected to throw. A normal return goes on to ADD_FAILURE, since otherwise a reader
            // that raised nothing would pass unnoticed.
            SoapReader(row.client, row.port).raiseFault(*envelope);
            ADD_FAILURE() << row.fault << ": no fault raised";
        } catch (const ERemotableException &e) {
            // Guards the dereferences below. The fault is reached through the exception, so the
            // checks stay inside the handler.
            ASSERT_NE(e.fault(), nullptr) << row.fault;
            EXPECT_EQ(describe(*e.fault()), row.expected) << row.fault;
            // Needed besides the description: the two e-invoice rows expect identical texts, so
            // only the owning client shows which unit's type was used.
            EXPECT_EQ(e.fault()->type().client, &row.client) << row.fault;
        }
    }
}
