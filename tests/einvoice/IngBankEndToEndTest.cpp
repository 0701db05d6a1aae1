/*
 * Calls the bank's getUBL over HTTP against a server on this machine, once for a document it holds
 * and once for one it does not. bankService plays the bank: it checks the element, the SOAPAction
 * header and the fields that the client really sent, then answers or raises a fault. The tests
 * look at what the client makes of that answer, the document's bytes or a typed exception.
 */
#include "I2iService.h"

#include "ingbank/WSDLIngBank.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

// The bare ampersand would not survive as XML text; the document travels as base64 and must come
// back byte for byte.
const QByteArray Ubl = QByteArrayLiteral("<Invoice><cbc:ID>ING2024000000001</cbc:ID><cbc:Note>Oda 204 & 205</cbc:Note></Invoice>");

// The bank's service: it answers getUBL for the one document it holds, and raises its
// ProcessingFault for any other.
LocalSoapServer::Response bankService(const LocalSoapServer::Request &call)
{
    // Owns the tree that `request` points into, so it has to live until the answer is built.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    // The header value is compared with its quotation marks, which are part of what the client
    // sends.
    if (request.ns != ns::IngBankEInvoice || request.name != QLatin1String("getUBLRequest")
        || call.headers.value("soapaction") != QByteArray("\"getUBL\""))
        return fault("soap:Client", "Tanınmayan istek");
    // The wire name is Type, though ublRequest sets the member Type_.
    if (requestField(request, {"UUID"}) != QLatin1String("6f1c2a10-0000-4000-8000-000000000001")
        || requestField(request, {"Type"}) != QLatin1String("OUTBOUND"))
        return fault("soap:Server", "İşlem hatası",
                     QStringLiteral("<b:ProcessingFault xmlns:b=\"%1\"><b:Code>1004</b:Code><b:Message>%2 bulunamadı</b:Message>"
                                    "</b:ProcessingFault>")
                         .arg(ns::IngBankEInvoice, requestField(request, {"UUID"})));
    return answer(QStringLiteral("<b:getUBLResponse xmlns:b=\"%1\"><b:DocData>%2</b:DocData></b:getUBLResponse>")
                      .arg(ns::IngBankEInvoice, QString::fromLatin1(Ubl.toBase64())));
}

std::unique_ptr<SoapObject> ublRequest(const char *uuid)
{
    auto request = WSDLIngBank().create("getUBLRequest");
    request->setText("Identifier", "urn:mail:defaultgb@otel.example.com");
    request->setText("VKN_TCKN", "1234567890");
    request->setText("UUID", uuid);
    request->setText("DocType", "INVOICE");
    request->setText("Type_", "OUTBOUND");
    return request;
}

}  // namespace

TEST(IngBankEndToEnd, UblOfAnInvoiceComesBackAsItsBytes)
{
    LocalSoapServer server;
    server.setHandler(bankService);
    THTTPRIO rio(WSDLIngBank().port("ClientEInvoiceServicesPort"));
    rio.setURL(server.url(QStringLiteral("/ClientEInvoiceServices")));

    const SoapValue ubl = rio.invoke("getUBL", soapArgs(ublRequest("6f1c2a10-0000-4000-8000-000000000001")));
    ASSERT_NE(ubl.object(), nullptr);
    EXPECT_EQ(ubl.object()->bytes("DocData"), Ubl);
    // One call must reach the server exactly once.
    ASSERT_EQ(server.requests().size(), 1);
}

TEST(IngBankEndToEnd, ProcessingFaultIsRaisedTypedWithItsCodeAndMessage)
{
    // "u-404" passes the first check of bankService and fails the second, so the fault raised is
    // the ProcessingFault and not the one for an unknown request.
    const auto raised = faultOfCall(bankService, WSDLIngBank().port("ClientEInvoiceServicesPort"), "getUBL", ublRequest("u-404"));
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->faultString(), QStringLiteral("İşlem hatası"));
    ASSERT_NE(raised->fault(), nullptr) << "the registered fault type was not raised";
    // Code is shown without quotes and Message_ with them, so the text also tells a number from a
    // string.
    EXPECT_EQ(describe(*raised->fault()), QStringLiteral("ProcessingFault{Code=1004, Message_=\"u-404 bulunamadı\"}"));
}
