/*
 * Tests the EFaturaSoap port of WSDLEntegrasyon in three steps: the exact envelopes it writes, the
 * values it reads from a canned reply, and complete calls through THTTPRIO to a local server. The
 * document() helper and the belgeInfoReply template supply the same data to the offline and the
 * end-to-end tests. Much of the attention goes to namespaces, since one request mixes two of them
 * with unqualified children, and to Turkish letters, which must survive unchanged.
 */
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "EInvoiceNamespaces.h"
#include "entegrasyon/WSDLEntegrasyon.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

const PortInfo &efaturaSoap()
{
    return einvoice::WSDLEntegrasyon().port("EFaturaSoap");
}

// Without data, binaryData is never created, which differs from creating it empty: the BelgeGonder
// row expects no such element at all.
std::unique_ptr<SoapObject> document(bool withData)
{
    auto doc = einvoice::WSDLEntegrasyon().create("documentType");
    doc->setText("fileName", "F2024.xml");
    if (withData) {
        SoapObject &data = doc->create("binaryData");
        // The bytes become the element's own content in base64, so these ten characters appear as
        // PEludm9pY2UvPg==. The contentType set next becomes an attribute of the same element
        // instead of a child.
        data.setBytes("Text", "<Invoice/>");
        data.setText("contentType", "application/xml");
    }
    doc->setText("hash", "9f86d0");
    return doc;
}

// The marker %1 takes the ErpDurum value, so one template serves valid and invalid values. The xsi
// prefix is used but not declared here, so the envelope put around this text has to declare it.
const QString belgeInfoReply = QStringLiteral(
    "<BelgeSorgulaResponse xmlns=\"http://tempuri.org/\"><BelgeSorgulaResult>"
    "<KNO>5b1f6a0e-1c2d-4e5f-8a9b-0c1d2e3f4a5b</KNO><UUID xsi:nil=\"true\"/><BelgeTürü>FATURA</BelgeTürü>"
    "<Alıcı><Ünvanı>Örnek Otelcilik A.Ş.</Ünvanı><VergiNumarası>1234567890</VergiNumarası></Alıcı>"
    "<Durum>1300</Durum><ErpDurum>%1</ErpDurum></BelgeSorgulaResult></BelgeSorgulaResponse>");

}  // namespace

TEST(WSDLEntegrasyon, RequestsAreWrittenInTheirNamespaces)
{
    const QString tax = einvoice::ns::TaxEInvoice;
    struct Row {
        const char *fault;
        QString operation;
        // A function rather than a ready list, so the request objects are built only when their
        // row runs and can be moved into the call.
        std::function<std::vector<SoapValue>()> args;
        QString body;
    };
    // Three levels of naming are at work: the operation element is in the tempuri namespace, a
    // document parameter is in the tax namespace, and the children of that parameter have no
    // namespace. Plain text parameters such as hashCode stay in the operation's namespace, even
    // next to a document.
    const Row rows[] = {
        {"query parameters outside the port namespace", "BelgeSorgula", [] { return soapArgs("GIB2024000000001", "h1"); },
         "<NS1:BelgeSorgula xmlns:NS1=\"http://tempuri.org/\"><NS1:belgeNo>GIB2024000000001</NS1:belgeNo>"
         "<NS1:hashCode>h1</NS1:hashCode></NS1:BelgeSorgula>"},
        {"document parameter in the port namespace or its children qualified", "sendDocument",
         [] { return soapArgs(document(true)); },
         "<NS1:sendDocument xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"" + tax + "\">"
         "<NS2:documentRequest xmlns:NS3=\"http://www.w3.org/2005/05/xmlmime\"><fileName>F2024.xml</fileName>"
         "<binaryData NS3:contentType=\"application/xml\">PEludm9pY2UvPg==</binaryData><hash>9f86d0</hash>"
         "</NS2:documentRequest></NS1:sendDocument>"},
        {"unset binary data written", "BelgeGonder", [] { return soapArgs(document(false), "hc"); },
         "<NS1:BelgeGonder xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"" + tax + "\">"
         "<NS2:documentRequest><fileName>F2024.xml</fileName><hash>9f86d0</hash></NS2:documentRequest>"
         "<NS1:hashCode>hc</NS1:hashCode></NS1:BelgeGonder>"},
        {"application-response query in the port namespace", "getApplicationResponse",
         [] {
             auto request = einvoice::WSDLEntegrasyon().create("getAppRespRequestType");
             request->setText("instanceIdentifier", "ABC");
             return soapArgs(std::move(request));
         },
         "<NS1:getApplicationResponse xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"" + tax + "\">"
         "<NS2:getAppRespRequest><instanceIdentifier>ABC</instanceIdentifier></NS2:getAppRespRequest>"
         "</NS1:getApplicationResponse>"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(writeRequest(efaturaSoap(), row.operation, row.args()), requestEnvelope(row.body)) << row.fault;
        EXPECT_EQ(efaturaSoap().soapAction(*efaturaSoap().operation(row.operation)), "http://tempuri.org/" + row.operation)
            << row.fault;
    }
}

TEST(WSDLEntegrasyon, BelgeInfoReadsNilAndTurkishValuesExactly)
{
    const SoapValue info = readReply(efaturaSoap(), "BelgeSorgula", replyEnvelope(belgeInfoReply.arg("İşlendi")));
    EXPECT_EQ(describe(info), QStringLiteral("BelgeInfo{KNO=\"5b1f6a0e-1c2d-4e5f-8a9b-0c1d2e3f4a5b\", BelgeTürü=\"FATURA\", "
                                             "Alıcı=BelgeSR{Ünvanı=\"Örnek Otelcilik A.Ş.\", VergiNumarası=\"1234567890\"}, "
                                             "Durum=1300, ErpDurum=\"İşlendi\"}"));
    // UUID arrived marked nil and Gönderen did not arrive at all. Both must count as not
    // specified.
    EXPECT_FALSE(info.object()->isSpecified("UUID"));
    EXPECT_FALSE(info.object()->isSpecified("Gönderen"));

    // Further spellings that must be accepted and returned unchanged. fromUtf8 is spelled out
    // because the literals hold letters outside ASCII.
    for (const char *value : {"KayıtBulanamadı", "Yüklendi", "Hata"})
        EXPECT_EQ(readReply(efaturaSoap(), "BelgeSorgula", replyEnvelope(belgeInfoReply.arg(QString::fromUtf8(value))))
                      .object()
                      ->text("ErpDurum"),
                  QString::fromUtf8(value));
    // Dotless and dotted i are different letters.
    EXPECT_THROW(readReply(efaturaSoap(), "BelgeSorgula", replyEnvelope(belgeInfoReply.arg("KayitBulanamadi"))),
                 SoapConversionError);
}

TEST(WSDLEntegrasyon, CallsTravelEndToEnd)
{
    LocalSoapServer server;
    // Chooses the answer by the SOAPAction header, whose value includes the quotation marks.
    // BelgeSorgula succeeds, sendDocument gets a fault, and the rest get an empty answer with the
    // last member set, which the client must report as a transport error.
    server.setHandler([](const LocalSoapServer::Request &request) -> LocalSoapServer::Response {
        const QByteArray action = request.headers.value("soapaction");
        if (action == "\"http://tempuri.org/BelgeSorgula\"")
            return {200, replyEnvelope(belgeInfoReply.arg("Yüklendi")), "text/xml; charset=utf-8", false};
        if (action == "\"http://tempuri.org/sendDocument\"")
            return {500, faultEnvelope("soap:Server", "Belge şeması geçersiz."), "text/xml; charset=utf-8", false};
        return {200, {}, {}, true};
    });
    THTTPRIO rio(efaturaSoap());
    rio.setURL(server.url(QStringLiteral("/EFatura.asmx")));
    rio.setTimeout(400);

    const SoapValue info = rio.invoke("BelgeSorgula", soapArgs("GIB1", "h"));
    EXPECT_EQ(info.object()->text("ErpDurum"), QStringLiteral("Yüklendi"));

    try {
        rio.invoke("sendDocument", soapArgs(document(true)));
        // Reached only if invoke() returns normally, which would mean the fault had gone
        // unnoticed.
        ADD_FAILURE() << "a fault was taken for an answer";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Belge şeması geçersiz."));
        // The server's fault has just a code and a message, so there is no typed fault object to
        // hand over.
        EXPECT_EQ(e.fault(), nullptr);
    }

    EXPECT_THROW(rio.invoke("getApplicationResponse", soapArgs(einvoice::WSDLEntegrasyon().create("getAppRespRequestType"))),
                 SoapTransportError);
    // Three calls, three requests: the failed third call did reach the server, and none of them
    // was sent twice.
    ASSERT_EQ(server.requests().size(), 3);
}
