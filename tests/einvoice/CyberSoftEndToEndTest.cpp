/*
 * Runs the SOAP client end to end against a local HTTP server whose handlers imitate CyberSoft's
 * connector and e-archive service. Each test installs one handler, points a THTTPRIO at the
 * server's URL, adds a user name header and invokes operations. The handler parses the posted
 * envelope, checks the login first and the operation second, and returns an answer or a fault for
 * the client to turn into a SoapValue or an exception. Handlers and tests share the constants for
 * user, password and invoice, so changing one affects both sides. Two tests also record the
 * observed messages to show that the password stays out of them.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "cybersoft/CyberSoftNamespaces.h"
#include "cybersoft/WSDLCyberSoft.h"
#include "cybersoft/WSDLCyberSoftArsiv.h"
#include "wssecurity/EntCyberSoft.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using i2i::answer;
using i2i::observe;
using i2i::requestField;

namespace {

const QString User = QStringLiteral("otel-ws");
// The characters &, < and > force the client to escape the password in the header. The part "S3cr"
// reads the same escaped or not, so the tests can search the observed messages for it.
const QString Password = QStringLiteral("S3cr&t<9>");
const QByteArray Invoice = QByteArrayLiteral("<Invoice><ID>ABC2024000000001</ID></Invoice>");

LocalSoapServer::Response fault(const QString &text, const QString &detail)
{
    return i2i::fault("soap:Server", text, detail);
}

// Follows the names one child at a time and returns null at the first one missing. A null start is
// allowed, and an empty list gives back the start node itself.
const XmlNode *path(const XmlNode *node, const QStringList &names)
{
    for (const QString &name : names)
        if (!node || !(node = node->child(name)))
            return nullptr;
    return node;
}

// Whether the envelope carries the caller's UsernameToken with a plain-text password, in the
// WS-Security namespaces.
bool authenticated(const XmlNode &envelope)
{
    const XmlNode *token = path(&envelope, {"Header", "Security", "UsernameToken"});
    // The token was reached through Security, so its parent is that element and is not null. Both
    // elements must be in the WS-Security extension namespace, because path() looks at names only.
    if (!token || token->ns != ns::WsSecurityExt || token->parent->ns != ns::WsSecurityExt)
        return false;
    const XmlNode *password = token->child(QStringLiteral("Password"));
    const XmlAttribute *type = password ? password->attribute(QStringLiteral("Type")) : nullptr;
    // A null type stands for a missing Password as well as a missing Type, so testing it first
    // keeps password->textContent() from being reached through a null pointer. The text is
    // compared after parsing, hence with the unescaped Password.
    return token->attribute(ns::WsSecurityUtility, QStringLiteral("Id")) && requestField(*token, {"Username"}) == User && type
           && type->value == ns::PasswordTextType && password->textContent() == Password;
}

// CyberSoft's connector: it takes documents and answers status queries for the OIDs it gave.
LocalSoapServer::Response connectorService(const LocalSoapServer::Request &call)
{
    // The envelope stays in a local variable for the whole call because operation is a reference
    // into its tree.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &operation = i2i::requestOf(*envelope);
    const QString cs = ns::CyberSoftConnector;
    // The login comes before any look at the operation, so a wrong password gives this fault
    // whatever was asked. The detail element is in the connector's own namespace, which lets the
    // client match it to its registered Exception type.
    if (!authenticated(*envelope))
        return fault(
            "Kimlik doğrulanamadı",
            QStringLiteral("<ns2:Exception xmlns:ns2=\"%1\"><message>Kullanıcı adı veya şifre hatalı</message></ns2:Exception>")
                .arg(cs));
    if (operation.ns != cs)
        return fault("Tanınmayan istek", {});
    if (operation.name == QLatin1String("belgeGonder")) {
        // The hash is taken over the decoded bytes, not over the base64 text. toHex() gives
        // lower-case digits and the comparison is case-sensitive, so the client has to send lower
        // case too.
        const QByteArray data = QByteArray::fromBase64(requestField(operation, {"parametreler", "veri"}).toLatin1());
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        if (hash != requestField(operation, {"parametreler", "belgeHash"}))
            return fault(
                "Belge özeti tutmuyor",
                QStringLiteral("<ns2:Exception xmlns:ns2=\"%1\"><message>Özet hatalı</message></ns2:Exception>").arg(cs));
        // The OID is built from the document number, so ABC2024000000001 gives
        // OID-ABC2024000000001 and the test can foresee it. The two-argument arg() fills both
        // places in one pass, so a percent sign in the caller's number is not taken for a
        // placeholder.
        return answer(QStringLiteral("<ns2:belgeGonderResponse xmlns:ns2=\"%1\"><return><belgeOid>OID-%2</belgeOid></return>"
                                     "</ns2:belgeGonderResponse>")
                          .arg(cs, requestField(operation, {"parametreler", "belgeNo"})));
    }
    if (operation.name == QLatin1String("gidenBelgeDurumSorgula")) {
        // The holder request's members stand in the operation's element itself.
        const QString oid = requestField(operation, {"belgeOid"});
        // The return element names a subtype through xsi:type, with the ns2 prefix declared on the
        // response element. The xsi prefix is not declared here and has to come from the envelope
        // that answer() supplies. The OID is echoed in aciklama, which shows that the query's own
        // value arrived.
        return answer(
            QStringLiteral(
                "<ns2:gidenBelgeDurumSorgulaResponse xmlns:ns2=\"%1\"><return xsi:type=\"ns2:gidenBelgeDurumv4\">"
                "<aciklama>%2 alıcıya ulaştı</aciklama><belgeNo>ABC2024000000001</belgeNo><durum>3</durum>"
                "<gonderimCevabiKodu>1200</gonderimCevabiKodu><gonderimDurumu>3</gonderimDurumu>"
                "<yanitDurumu>0</yanitDurumu><ulastiMi>true</ulastiMi>"
                "<yenidenGonderilebilirMi>false</yenidenGonderilebilirMi><gtbGcbTescilNo>24341300EX000123</gtbGcbTescilNo>"
                "</return></ns2:gidenBelgeDurumSorgulaResponse>")
                .arg(cs, oid));
    }
    return fault("Tanınmayan istek", {});
}

// CyberSoft's e-archive service (RPC/encoded): it creates an invoice and answers with the
// outcome as multi-references whose extras hold values of several types.
LocalSoapServer::Response archiveService(const LocalSoapServer::Request &call)
{
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &operation = i2i::requestOf(*envelope);
    // The detail holds only a host name element, not an exception of the service, so the client
    // has nothing to build a typed fault from.
    if (!authenticated(*envelope))
        return fault("WSDoAllReceiver: security processing failed",
                     "<ns1:hostname xmlns:ns1=\"http://xml.apache.org/axis/\">earsiv01</ns1:hostname>");
    if (operation.name != QLatin1String("faturaOlustur") || operation.ns != ns::CyberSoftEArchive)
        return fault("No such operation", {});
    const XmlNode *invoice = operation.child(QStringLiteral("fatura"));
    const XmlAttribute *type = invoice ? invoice->attribute(XmlSchemaInstanceNs, QStringLiteral("type")) : nullptr;
    // The type attribute is a prefixed name and the client is free to choose the prefix, so it is
    // resolved to a namespace and local name before comparing. A missing fatura leaves type null
    // and is refused here as well.
    if (!type || invoice->resolveQName(type->value) != std::pair(ns::CyberSoftEArchive, QStringLiteral("belge"))
        || QByteArray::fromBase64(requestField(*invoice, {"belgeIcerigi"}).toLatin1()) != Invoice)
        return fault("Fatura okunamadı", {});
    // The result is spread over siblings: the response points to id0, whose array points to id1,
    // id2 and id3. A reader has to follow references at two levels to gather one object. The three
    // values are a string, an int and a boolean, so each must be read by its own xsi:type. The
    // input is escaped because it arrives here already unescaped by the parser and is put back
    // into markup.
    return answer(
        QStringLiteral(
            "<ns1:faturaOlusturResponse soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns1=\"%1\">"
            "<faturaOlusturReturn href=\"#id0\"/></ns1:faturaOlusturResponse>"
            "<multiRef id=\"id0\" soapenc:root=\"0\" soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
            " xsi:type=\"ns2:earsivServiceResult\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns2=\"%1\">"
            "<resultCode xsi:type=\"xsd:string\">AE00000</resultCode>"
            "<resultExtra xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns2:entry[3]\">"
            "<resultExtra href=\"#id1\"/><resultExtra href=\"#id2\"/><resultExtra href=\"#id3\"/></resultExtra>"
            "<resultText xsi:type=\"xsd:string\">%2 oluşturuldu</resultText></multiRef>"
            "<multiRef id=\"id1\" soapenc:root=\"0\" xsi:type=\"ns3:entry\" "
            "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
            " xmlns:ns3=\"%1\"><key xsi:type=\"xsd:string\">faturaNo</key><value xsi:type=\"xsd:string\">GIB2024000000001</value>"
            "</multiRef>"
            "<multiRef id=\"id2\" soapenc:root=\"0\" xsi:type=\"ns4:entry\" "
            "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
            " xmlns:ns4=\"%1\"><key xsi:type=\"xsd:string\">sayfa</key>"
            "<value xsi:type=\"xsd:int\">2</value></multiRef>"
            "<multiRef id=\"id3\" soapenc:root=\"0\" xsi:type=\"ns5:entry\" "
            "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
            " xmlns:ns5=\"%1\"><key xsi:type=\"xsd:string\">onayli</key>"
            "<value xsi:type=\"xsd:boolean\">true</value></multiRef>")
            .arg(ns::CyberSoftEArchive, escapeXmlText(requestField(operation, {"input"}))));
}

// Builds the login header for one client, and the caller passes its ownership on to addHeader().
// The default is the password the handlers accept; the fault tests pass another one.
std::unique_ptr<TSOAPHeader> usernameToken(const QString &password = Password)
{
    auto header = std::make_unique<WSSecHeaderMdlIsl>();
    header->UserName = User;
    header->PassWord = password;
    return header;
}

}  // namespace

// Makes two calls on one client, where the OID answered to the first is the input of the second.
// The header is added once, yet both requests must carry it because connectorService checks each
// one by itself.
TEST(CyberSoftEndToEnd, ConnectorSendsADocumentAndReadsItsVersionFourStatusWithTheUsernameToken)
{
    LocalSoapServer server;
    server.setHandler(connectorService);
    // Declared before rio, so the list is still alive when rio, which reports into it, is
    // destroyed.
    QList<QByteArray> seen;
    THTTPRIO rio(WSDLCyberSoft().port("ConnectorService"));
    rio.setURL(server.url(QStringLiteral("/connector/ConnectorService")));
    rio.addHeader(usernameToken());
    observe(rio, seen);

    auto send = WSDLCyberSoft().create("belgeGonder");
    send->setText("vergiTcKimlikNo", "1234567890");
    send->setText("belgeTuru", "FATURA");
    send->setText("belgeNo", "ABC2024000000001");
    send->setBytes("veri", Invoice);
    // Must be computed over the same raw bytes as given to setBytes(), since the handler hashes
    // what it gets after decoding the base64.
    send->setText("belgeHash", QString::fromLatin1(QCryptographicHash::hash(Invoice, QCryptographicHash::Sha256).toHex()));
    send->setText("mimeType", "application/xml");
    const SoapValue sent = rio.invoke("belgeGonder", soapArgs(std::move(send)));
    ASSERT_NE(sent.object(), nullptr);
    const QString oid = sent.object()->text("belgeOid");
    EXPECT_EQ(oid, QStringLiteral("OID-ABC2024000000001"));

    auto query = WSDLCyberSoft().create("gidenBelgeDurumSorgula");
    query->setText("vergiTcKimlikNo", "1234567890");
    query->setText("belgeOid", oid);
    // The members of the base status come first and those added by version 4 follow. Numbers and
    // booleans stand without quotes, which shows they were converted and not kept as text.
    EXPECT_EQ(describe(rio.invoke("gidenBelgeDurumSorgula", soapArgs(std::move(query)))),
              QStringLiteral(
                  "gidenBelgeDurumSorgulaResponse{return=gidenBelgeDurumv4{aciklama=\"OID-ABC2024000000001 alıcıya ulaştı\", "
                  "belgeNo=\"ABC2024000000001\", durum=3, gonderimCevabiKodu=1200, gonderimDurumu=3, yanitDurumu=0, "
                  "ulastiMi=true, yenidenGonderilebilirMi=false, gtbGcbTescilNo=\"24341300EX000123\"}}"));

    // Asserted rather than expected because requests()[0] is read below. The SOAPAction value is a
    // pair of quotes with nothing between them, not an absent header.
    ASSERT_EQ(server.requests().size(), 2);
    for (const auto &request : server.requests())
        EXPECT_EQ(request.headers.value("soapaction"), QByteArray("\"\""));
    // The password reaches the service but no observer.
    EXPECT_TRUE(server.requests()[0].body.contains(escapeXmlText(Password).toUtf8()));
    // Two calls give two requests and two replies. Without this count the loop below would also
    // pass on an empty list.
    ASSERT_EQ(seen.size(), 4);
    for (const QByteArray &message : seen)
        EXPECT_FALSE(message.contains("S3cr")) << message.toStdString();
}

// Logs in with a wrong password and follows the fault's detail to the registered Exception type.
TEST(CyberSoftEndToEnd, ConnectorExceptionIsRaisedAsTheTypedFaultWithItsMessage)
{
    LocalSoapServer server;
    server.setHandler(connectorService);
    THTTPRIO rio(WSDLCyberSoft().port("ConnectorService"));
    rio.setURL(server.url(QStringLiteral("/connector/ConnectorService")));
    rio.addHeader(usernameToken(QStringLiteral("eski")));
    auto query = WSDLCyberSoft().create("gidenBelgeDurumSorgula");
    query->setText("belgeOid", "OID-1");
    try {
        rio.invoke("gidenBelgeDurumSorgula", soapArgs(std::move(query)));
        // Reached only if nothing was thrown; without it a call that succeeded would pass the test
        // unnoticed.
        ADD_FAILURE() << "a refused login was reported as success";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Kimlik doğrulanamadı"));
        ASSERT_NE(e.fault(), nullptr) << "the registered fault type was not raised";
        EXPECT_EQ(e.fault()->type().name, QStringLiteral("Exception"));
        // The element is called message on the wire, while the member of the registered type is
        // message_.
        EXPECT_EQ(e.fault()->text("message_"), QStringLiteral("Kullanıcı adı veya şifre hatalı"));
    }
}

TEST(CyberSoftEndToEnd, EArchiveCreatesAnInvoiceAndReadsItsMultiReferencedOutcome)
{
    LocalSoapServer server;
    server.setHandler(archiveService);
    QList<QByteArray> seen;
    THTTPRIO rio(WSDLCyberSoftArsiv().port("EarsivWebService"));
    rio.setURL(server.url(QStringLiteral("/earsiv/services/EarsivWebService")));
    rio.addHeader(usernameToken());
    observe(rio, seen);

    auto invoice = WSDLCyberSoftArsiv().create("belge");
    invoice->setText("belgeFormati", "UBL");
    invoice->setBytes("belgeIcerigi", Invoice);
    // Arguments go by position, the first as input and the second as fatura. The ampersand must
    // survive escaping and parsing in both directions to appear unchanged in resultText.
    const SoapValue outcome = rio.invoke("faturaOlustur", soapArgs("ABC2024000000001 & ek", std::move(invoice)));
    EXPECT_EQ(describe(outcome),
              QStringLiteral("earsivServiceResult{resultCode=\"AE00000\", resultExtra=[entry{key=\"faturaNo\", "
                             "value=\"GIB2024000000001\"}, entry{key=\"sayfa\", value=2}, entry{key=\"onayli\", "
                             "value=true}], resultText=\"ABC2024000000001 & ek oluşturuldu\"}"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("soapaction"), QByteArray("\"\""));
    EXPECT_TRUE(server.requests()[0].body.contains("SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    ASSERT_EQ(seen.size(), 2);
    for (const QByteArray &message : seen)
        EXPECT_FALSE(message.contains("S3cr")) << message.toStdString();
}

TEST(CyberSoftEndToEnd, EArchiveFaultReachesTheCallerAsTheGeneralFault)
{
    LocalSoapServer server;
    server.setHandler(archiveService);
    THTTPRIO rio(WSDLCyberSoftArsiv().port("EarsivWebService"));
    rio.setURL(server.url(QStringLiteral("/earsiv/services/EarsivWebService")));
    rio.addHeader(usernameToken(QStringLiteral("eski")));
    try {
        // archiveService does not implement this operation, but its login check runs first, so the
        // security fault comes back and not the one for an unknown operation.
        rio.invoke("faturaSorgula", soapArgs("GIB2024000000001"));
        ADD_FAILURE() << "a refused call was reported as success";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("WSDoAllReceiver: security processing failed"));
        EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Server"));
        EXPECT_EQ(e.fault(), nullptr);
        EXPECT_TRUE(e.detailXml().contains(QLatin1String("earsiv01")));
    }
    // Shows that the fault came from the service after exactly one request, not from the client
    // before sending.
    ASSERT_EQ(server.requests().size(), 1);
}
