/*
 * Tests the ttmesaj client at three depths: its declaration against expected counts, replies read
 * from text without a network, and whole calls through GetService1Soap against a LocalSoapServer.
 * In the network tests a reply or handler is set up first, then the port is bound and called, and
 * the requests the server recorded are compared last. The file's helpers build the HTTP replies,
 * find the port description and write a WSDL document with a chosen endpoint.
 */
#include "LocalSoapServer.h"
#include "SoapProofKit.h"
#include "SoapTestHelpers.h"

#include "ServiceClients.h"
#include "sms/ttmesaj.h"

#include "soap/SoapErrors.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace services;

namespace {

LocalSoapServer::Response soapReply(const QString &body)
{
    return {200, replyEnvelope(body), "text/xml; charset=utf-8", false};
}

// Gives the reply tests the port description they need to decode an envelope without binding or
// calling a service.
const PortInfo &port()
{
    return ttmesaj().port(QStringLiteral("Service1Soap"));
}

// The service's description as a WSDL document whose Service1/Service1Soap names `address`.
QByteArray wsdl(const QString &address)
{
    // The Service1Soap12 port comes first and carries an address that must not be used, so a
    // lookup that took the first port instead of matching the name Service1Soap would call the
    // wrong place.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><wsdl:definitions "
                          "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
                          "targetNamespace=\"http://tempuri.org/\"><wsdl:service name=\"Service1\">"
                          "<wsdl:port name=\"Service1Soap12\"><soap12:address xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
                          "location=\"http://127.0.0.1:1/wrong\"/></wsdl:port>"
                          "<wsdl:port name=\"Service1Soap\"><soap:address location=\"%1\"/></wsdl:port>"
                          "</wsdl:service></wsdl:definitions>")
        .arg(address)
        .toUtf8();
}

}  // namespace

TEST(TTMesaj, MatchesItsCensusResolvesAndRoundTripsEveryTypeAndOperation)
{
    proveUnit(ttmesajDecl(), ttmesaj(), {.ports = 1, .operations = 24, .classes = 11, .arrays = 7, .externalNames = 3});
    // The faults come back as a list of texts, joined here so that one failure message shows them
    // together.
    const QStringList faults = operationRoundTripFaults(ttmesaj(), QStringLiteral("Service1Soap"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The form's send, as the service reads it: the renamed "message", Turkish text as UTF-8, the
// XML characters escaped, the action of the ASP.NET namespace.
TEST(TTMesaj, SendSingleSmsIsWrittenExactlyAndItsReplyIsTheText)
{
    LocalSoapServer server;
    // The reply must be queued before the call below, which waits for it.
    server.enqueue(soapReply(QStringLiteral("<sendSingleSMSResponse xmlns=\"http://tempuri.org/\"><sendSingleSMSResult>"
                                            "*OK*4711</sendSingleSMSResult></sendSingleSMSResponse>")));
    // With false as the first argument the address is the endpoint itself, not a WSDL document to
    // read first.
    const auto port = GetService1Soap(false, server.url(QStringLiteral("/service1.asmx")));
    ASSERT_TRUE(port);
    // The arguments carry the awkward cases: & and < in the password, angle brackets, non-ASCII
    // letters and a CR LF pair in the message.
    EXPECT_EQ(port->sendSingleSMS("CORVANA", "p&ss<1", "05321234567", "Çağrı & <Şükrü>\r\nİyi günler", "DM0001", "0", "0"),
              QStringLiteral("*OK*4711"));
    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().first();
    EXPECT_EQ(request.path, "/service1.asmx");
    // The quotes are part of the header's value, so they belong to the comparison.
    EXPECT_EQ(request.headers.value("soapaction"), "\"http://tempuri.org/sendSingleSMS\"");
    // The whole envelope is compared, so element order and prefixes count as well. The carriage
    // return has to go out as &#13; because an XML parser turns a bare CR LF into a single LF, and
    // the service would lose it.
    EXPECT_EQ(request.body,
              requestEnvelope(QStringLiteral(
                  "<NS1:sendSingleSMS xmlns:NS1=\"http://tempuri.org/\"><NS1:username>CORVANA</NS1:username>"
                  "<NS1:password>p&amp;ss&lt;1</NS1:password><NS1:numbers>05321234567</NS1:numbers>"
                  "<NS1:message>Çağrı &amp; &lt;Şükrü&gt;&#13;\nİyi günler</NS1:message><NS1:origin>DM0001</NS1:origin>"
                  "<NS1:sd>0</NS1:sd><NS1:ed>0</NS1:ed></NS1:sendSingleSMS>")));
}

TEST(TTMesaj, RepliesReadTheirItemsTurkishNamesAndPresence)
{
    // The originators arrive as "string" items.
    const SoapValue names = readReply(
        port(), "getSmsOriginatorListbyList",
        replyEnvelope("<getSmsOriginatorListbyListResponse xmlns=\"http://tempuri.org/\"><getSmsOriginatorListbyListResult>"
                      "<string>DEMO OTEL</string><string>Ç&amp;Ş</string></getSmsOriginatorListbyListResult>"
                      "</getSmsOriginatorListbyListResponse>"));
    ASSERT_EQ(names.items().size(), 2u);
    // The entity is decoded on reading: Ç&amp;Ş in the XML becomes Ç&Ş.
    EXPECT_EQ(names.items()[1].toText(), QStringLiteral("Ç&Ş"));

    // A group's "Name" fills Name_.
    const SoapValue groups = readReply(
        port(), "getGroupList",
        replyEnvelope("<getGroupListResponse xmlns=\"http://tempuri.org/\"><getGroupListResult><Group><Name>VIP</Name>"
                      "<ID>3</ID><Adet>12</Adet></Group></getGroupListResult></getGroupListResponse>"));
    ASSERT_EQ(groups.items().size(), 1u);
    // The description uses the member name Name_, although the XML element is Name.
    EXPECT_EQ(describe(groups.items()[0]), QStringLiteral("Group{Name_=\"VIP\", ID=3, Adet=12}"));

    // A message without "Icerik" keeps it empty and unspecified; the Turkish element is read.
    const SoapValue details = readReply(
        port(), "getSmsDetailFromIDList",
        replyEnvelope("<getSmsDetailFromIDListResponse xmlns=\"http://tempuri.org/\"><getSmsDetailFromIDListResult><Sms>"
                      "<ServisHata>0</ServisHata><Id>4711</Id><MesajUzunluğu>1</MesajUzunluğu><GonderimDurum>2"
                      "</GonderimDurum></Sms></getSmsDetailFromIDListResult></getSmsDetailFromIDListResponse>"));
    ASSERT_EQ(details.items().size(), 1u);
    // The reference points into the object held by details, which therefore has to stay alive for
    // the checks below.
    const SoapObject &sms = *details.items()[0].object();
    // Absence and emptiness are asked separately: the text is empty either way, and just
    // isSpecified tells that the element never arrived.
    EXPECT_FALSE(sms.isSpecified("Icerik"));
    EXPECT_EQ(sms.text("Icerik"), QString());
    EXPECT_EQ(sms.integer(QStringLiteral("MesajUzunluğu")), 1);
}

// An empty address binds the provider's endpoint (or its WSDL document); a given address
// read as WSDL gives the endpoint of Service1/Service1Soap; an object of another port is no port.
TEST(TTMesaj, TheFactoryBindsTheDefaultAddressTheWsdlAndRefusesAnotherPort)
{
    const auto byUrl = GetService1Soap();
    ASSERT_TRUE(byUrl);
    EXPECT_EQ(byUrl->rio().URL(), QStringLiteral("https://ttmesaj.example.com/service1.asmx"));
    const auto byWsdl = GetService1Soap(true);
    ASSERT_TRUE(byWsdl);
    // Binding by WSDL sets the document's location and leaves the endpoint empty at this point.
    EXPECT_EQ(byWsdl->rio().URL(), QString());
    EXPECT_EQ(byWsdl->rio().WSDLLocation(), QStringLiteral("https://ttmesaj.example.com/service1.asmx?wsdl"));

    LocalSoapServer server;
    const QString endpoint = server.url(QStringLiteral("/sms/service1.asmx"));
    // One handler plays both roles: a GET receives the WSDL document and any other method receives
    // the credit reply. It captures endpoint by reference, so that string must still exist when
    // requests arrive.
    server.setHandler([&](const LocalSoapServer::Request &request) {
        if (request.method == "GET")
            return LocalSoapServer::Response{200, wsdl(endpoint), "text/xml; charset=utf-8", false};
        return soapReply(QStringLiteral("<getSMSCreditResponse xmlns=\"http://tempuri.org/\"><getSMSCreditResult>1500"
                                        "</getSMSCreditResult></getSMSCreditResponse>"));
    });
    const auto bound = GetService1Soap(true, server.url(QStringLiteral("/service1.asmx?wsdl")));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->getSMSCredit("u", "p"), QStringLiteral("1500"));
    // One call makes two requests: the WSDL is fetched from /service1.asmx, then the call goes to
    // the different path /sms/service1.asmx that the document names.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].path, "/service1.asmx?wsdl");
    EXPECT_EQ(server.requests()[1].path, "/sms/service1.asmx");

    const SoapClient &other = registeredServiceClient(ttmesajDecl());
    // Compared by address: asking by declaration must give the same client object, not an equal
    // one.
    EXPECT_EQ(&other, &ttmesaj());
    // Takes the first registered client that is not ttmesaj and has a port; the emptiness check
    // must come before front(). One foreign port is enough, so the loop then stops.
    for (const SoapClient *c : SoapRegistry::instance().clients())
        if (c != &ttmesaj() && !c->ports().empty()) {
            EXPECT_EQ(GetService1Soap(false, {}, std::make_shared<THTTPRIO>(c->ports().front())), nullptr);
            break;
        }
}
