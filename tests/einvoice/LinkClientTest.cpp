/*
 * Checks a client whose operations carry whole documents, either as raw XML or as base64 text. Two
 * tests need no network: one compares written requests and SOAP actions character by character,
 * the other looks up the names of the raw XML type. The last sends calls through THTTPRIO to a
 * local server and reads the typed results back.
 */
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "linkent/WSDLLinkEnt.h"

#include "soap/THTTPRIO.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

const PortInfo &linkPort()
{
    return einvoice::WSDLLinkEnt().port("LinkEntServSoap");
}

// The two-argument arg() fills both places of %1 and the one of %2 in a single pass, so a percent
// sign in the content is not taken for a placeholder.
QString body(const QString &operation, const QString &content)
{
    return QStringLiteral("<NS1:%1 xmlns:NS1=\"http://link.example.com/\">%2</NS1:%1>").arg(operation, content);
}

}  // namespace

TEST(WSDLLinkEnt, DocumentsAreHandedOverAsGiven)
{
    // The fragment has a default namespace, a prefix of its own, an entity and non-ASCII letters.
    // Escaping it once more, for example, would turn &amp; into &amp;amp; and fail the comparison.
    const QString invoice = QStringLiteral("<Invoice xmlns=\"urn:example:invoice\">"
                                           "<cbc:ID xmlns:cbc=\"urn:cbc\">ABC2024000000001</cbc:ID><Note>Ç &amp; Ş</Note></Invoice>");
    for (const char *operation : {"sendDocument", "sendDocumentDirect", "sendUBLDocument", "sendUBLDocumentDirect"}) {
        const QString name = QString::fromLatin1(operation);
        EXPECT_EQ(writeRequest(linkPort(), name, soapArgs(invoice)),
                  requestEnvelope(body(name, "<NS1:xmlBelge>" + invoice + "</NS1:xmlBelge>")))
            << operation << ": the XML fragment must go out unchanged";
        EXPECT_EQ(linkPort().soapAction(*linkPort().operation(name)), "http://link.example.com/" + name);
    }
    // These operations take text the caller has already encoded, so the argument and the element
    // content must be equal.
    for (const char *operation : {"sendDocument64", "sendDocument64Direct", "sendUBLDocument64", "sendUBLDocument64Direct"}) {
        const QString name = QString::fromLatin1(operation);
        EXPECT_EQ(writeRequest(linkPort(), name, soapArgs("PEludm9pY2UvPg==")),
                  requestEnvelope(body(name, "<NS1:base64Belge>PEludm9pY2UvPg==</NS1:base64Belge>")))
            << operation << ": base64 text must not be encoded again";
    }
    EXPECT_EQ(linkPort().soapAction(*linkPort().operation("getResponse")), QStringLiteral("http://link.example.com/getResponse"));
}

// Four XML names lead to one type, but the type itself has a single wire name, xmlBelge. Reading
// accepts any of the four.
TEST(WSDLLinkEnt, RawXmlKeepsItsFirstRegisteredName)
{
    const SoapClient &link = einvoice::WSDLLinkEnt();
    const TypeInfo &raw = link.type("TXMLData");
    EXPECT_EQ(link.registrationOf(raw).wireName(), QStringLiteral("xmlBelge"));
    for (const char *name : {"xmlBelge", "xmlBelge2", "xmlBelge3", "xmlBelge4"})
        EXPECT_EQ(link.typeForXmlName(einvoice::LinkEInvoiceNs, QString::fromLatin1(name)), &raw) << name;
}

TEST(WSDLLinkEnt, CallsTravelEndToEnd)
{
    LocalSoapServer server;
    // The reply is chosen by the SOAPAction header, compared with its quotes. Any other action
    // gets the sendUBLDocument reply, so a wrong action on getResponse would fail the checks on
    // its result.
    server.setHandler([](const LocalSoapServer::Request &request) -> LocalSoapServer::Response {
        if (request.headers.value("soapaction") == "\"http://link.example.com/getResponse\"")
            return {200,
                    replyEnvelope("<getResponseResponse xmlns=\"http://link.example.com/\"><getResponseResult>"
                                  "<faturaUUID>f0e1</faturaUUID><durumKodu>0</durumKodu><durumAciklamasi>Başarılı</durumAciklamasi>"
                                  "</getResponseResult></getResponseResponse>"),
                    "text/xml; charset=utf-8", false};
        return {200,
                replyEnvelope("<sendUBLDocumentResponse xmlns=\"http://link.example.com/\"><sendUBLDocumentResult>"
                              "OK:f0e1</sendUBLDocumentResult></sendUBLDocumentResponse>"),
                "text/xml; charset=utf-8", false};
    });
    THTTPRIO rio(linkPort());
    // Must come before the first invoke, so that both calls go to the local server.
    rio.setURL(server.url(QStringLiteral("/LinkEntServ.asmx")));
    EXPECT_EQ(rio.invoke("sendUBLDocument", soapArgs("<Invoice/>")).toText(), QStringLiteral("OK:f0e1"));
    // The raw fragment must also arrive as markup on the wire, not as escaped text.
    EXPECT_TRUE(server.requests().front().body.contains("<NS1:xmlBelge><Invoice/></NS1:xmlBelge>"));

    // The caller owns the result object.
    const std::unique_ptr<SoapObject> response = rio.invoke("getResponse", soapArgs("f0e1")).takeObject();
    // Stops here on null, since the next lines dereference the pointer.
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(describe(*response),
              QStringLiteral("responseResult{faturaUUID=\"f0e1\", durumKodu=0, durumAciklamasi=\"Başarılı\"}"));
    // The reply has no faturaNo, and the object must report it as not given rather than as an
    // empty text.
    EXPECT_FALSE(response->isSpecified("faturaNo"));
}
