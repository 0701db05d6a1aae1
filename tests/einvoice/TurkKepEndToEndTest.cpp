/*
 * Runs the TurkKEP client against a local HTTP server that plays the service. One test logs in,
 * passes the returned token to the taxpayer list and checks that observers of the traffic see
 * neither the password nor the token. The other sends a refused token and checks how the service's
 * fault reaches the caller.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "turkkep/WSDLTurkKEP.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

// Password and token contain markup characters. If either were not escaped on the way out or
// unescaped on the way in, the comparisons in the service or in the test would fail.
const QString Password = QStringLiteral("gizli&<3>");
const QString Token = QStringLiteral("9c1e-T&K");

// Content goes in as it is, so callers pass finished XML and escape plain text themselves, as the
// login does with Token. The three-argument arg replaces all places in one pass, so a percent sign
// in the content is not taken for a place marker.
QString result(const QString &operation, const QString &content)
{
    return QStringLiteral("<%1Response xmlns=\"%3\"><%1Result>%2</%1Result></%1Response>").arg(operation, content, ns::DotNetDefault);
}

// TurkKEP's service: a login gives a token, and the taxpayer list is served to that token only.
LocalSoapServer::Response turkKepService(const LocalSoapServer::Request &call)
{
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    // The SOAPAction header must be the namespace plus the operation name, enclosed in double
    // quotes; a request with the wrong namespace or action fails before its fields are looked at.
    if (request.ns != ns::DotNetDefault || call.headers.value("soapaction") != ('"' + (ns::DotNetDefault + request.name).toUtf8() + '"'))
        return fault("soap:Client", "Tanınmayan istek");
    if (request.name == QLatin1String("OturumAc")) {
        if (requestField(request, {"kullaniciAdi"}) != QLatin1String("otel") || requestField(request, {"kullaniciSifresi"}) != Password)
            return fault("soap:Server", "Kullanıcı adı veya şifre hatalı");
        return answer(result(request.name, escapeXmlText(Token)));
    }
    // Every operation but the login passes this check first, so a bad token gets the session
    // fault, with its detail element, even for an operation the service does not offer.
    if (requestField(request, {"token"}) != Token)
        return fault("soap:Server", "Oturum süresi doldu", "<hata>token</hata>");
    if (request.name != QLatin1String("KayitliMukellefListele"))
        return fault("soap:Client", "Desteklenmeyen işlem");
    return answer(result(request.name, "<EFaturaMukellef><KimlikNo>1234567890</KimlikNo><Etiket>urn:mail:defaultpk@otel.example.com"
                                       "</Etiket><Unvan>Otel A.Ş.</Unvan><Tip>Ozel</Tip>"
                                       "<IlkOlusturulmaZamani>2020-01-01T00:00:00</IlkOlusturulmaZamani>"
                                       "<EtiketOlusturulmaZamani>2020-01-02T00:00:00</EtiketOlusturulmaZamani><Rol>PK</Rol>"
                                       "</EFaturaMukellef>"));
}

}  // namespace

TEST(TurkKepEndToEnd, LoginTokenServesTheTaxpayerListAndNeverReachesAnObserver)
{
    LocalSoapServer server;
    server.setHandler(turkKepService);
    THTTPRIO rio(WSDLTurkKEP().port("EFaturaEntegrasyon2Soap"));
    rio.setURL(server.url(QStringLiteral("/EFaturaEntegrasyon2.asmx")));
    QList<QByteArray> seen;
    // Attached before the login, because that exchange is the one that carries the password out
    // and the token back.
    observe(rio, seen);

    const SoapValue token = rio.invoke("OturumAc", soapArgs("otel", Password));
    EXPECT_EQ(token.toText(), Token);
    EXPECT_EQ(describe(rio.invoke("KayitliMukellefListele", soapArgs(token.toText()))),
              QStringLiteral("[EFaturaMukellef{KimlikNo=\"1234567890\", Etiket=\"urn:mail:defaultpk@otel.example.com\", "
                             "Unvan=\"Otel A.Ş.\", Tip=\"Ozel\", IlkOlusturulmaZamani=\"2020-01-01T00:00:00\", "
                             "EtiketOlusturulmaZamani=\"2020-01-02T00:00:00\", Rol=\"PK\"}]"));
    ASSERT_EQ(server.requests().size(), 2);
    // Two calls, each seen once as a request and once as a reply. The count keeps the check for
    // secrets below from passing on an empty list.
    ASSERT_EQ(seen.size(), 4);
    expectNoSecrets(seen, {Password, Token});
}

TEST(TurkKepEndToEnd, ExpiredTokenReachesTheCallerAsThePlainFault)
{
    LocalSoapServer server;
    server.setHandler(turkKepService);
    THTTPRIO rio(WSDLTurkKEP().port("EFaturaEntegrasyon2Soap"));
    rio.setURL(server.url());
    try {
        rio.invoke("KayitliMukellefListele", soapArgs("eski"));
        ADD_FAILURE() << "a refused token was reported as success";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Oturum süresi doldu"));
        // The detail element is no declared fault type, so there is no typed fault object, and its
        // XML is handed over unchanged.
        EXPECT_EQ(e.fault(), nullptr);
        EXPECT_EQ(e.detailXml(), QStringLiteral("<hata>token</hata>"));
    }
}
