/*
 * Calls THTTPRIO against a LocalSoapServer and checks both ends of the exchange: the bytes the
 * server received, and the value or exception that invoke gave back. The helpers build SOAP
 * replies, Echo arguments and credential headers. A test first gives the server its answer, then
 * binds the port component by URL or WSDL, and only then invokes, since the answer and the address
 * must be in place when the call is made. Failure tests catch a specific exception type and
 * compare its message, and the refusal tests also require that the server saw no request. The
 * logging tests attach observers before invoking and look for secrets in what these receive.
 */
#include "FixtureClient.h"
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"
#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"
#include "soap/THTTPRIO.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace soap;

namespace {

const PortInfo &docPort()
{
    return fixture::client().port("DocPort");
}

// Wraps the body, and the header content if there is one, in a SOAP envelope and labels it as
// UTF-8 XML. The last flag is false because the server is to answer; the timeout test sets it to
// true to get silence.
LocalSoapServer::Response soapReply(const QString &body, int status = 200, const QString &header = {})
{
    return {status, replyEnvelope(body, header), "text/xml; charset=utf-8", false};
}

// Builds a fresh Item on each call, because the object is moved into the argument list and cannot
// be used twice. The Item is argument 0, which the logging test relies on when it sets a password
// through args[0]; the string "n" follows as the second argument.
std::vector<SoapValue> echoArgs(const QString &name)
{
    auto item = fixture::client().create("Item");
    item->setText("name", name);
    return soapArgs(std::move(item), "n");
}

// The values go into the wrapped Credentials object, not into the header itself, so the header is
// written from that object's registered type. The caller owns the result and may still set
// mustUnderstand or actor before handing it over.
std::unique_ptr<SoapObjectHeader> credentials(const QString &user, const QString &password)
{
    auto header = std::make_unique<SoapObjectHeader>(fixture::client().create("Credentials"));
    header->object().setText("UserName", user);
    header->object().setText("Password", password);
    return header;
}

}  // namespace

// Checks a whole successful round trip. The expected body is produced by writeRequest from a
// second, equal set of arguments, so this test covers what the transport adds or changes, not the
// XML rules themselves.
TEST(Transport, CallTravelsAsSoap11PostAndTheReplyBecomesTheResult)
{
    LocalSoapServer server;
    server.enqueue(soapReply("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult><name>geri</name><count>2</count>"
                             "</EchoResult></EchoResponse>"));
    THTTPRIO rio(docPort());
    rio.setURL(server.url());
    const SoapValue result = rio.invoke("Echo", echoArgs("ileri"));

    // This has to stop the test on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalSoapServer::Request &request = server.requests().front();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/service.asmx"));
    // The action travels inside double quotes, which belong to the header value. Header names are
    // looked up in lower case here.
    EXPECT_EQ(request.headers.value("soapaction"), QByteArray("\"urn:fixture:docEcho\""));
    EXPECT_EQ(request.headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
    EXPECT_EQ(request.body, writeRequest(docPort(), "Echo", echoArgs("ileri")));
    EXPECT_EQ(describe(result), QStringLiteral("Item{name=\"geri\", count=2}"));
}

// One table covers both kinds of failure. A fault in the reply must surface as ERemotableException
// whether it came with status 500 or 200, while a reply without a fault must surface as
// SoapTransportError. For example, a 500 with an HTML page is a transport error, but a 500 with a
// fault envelope is a ServiceFault.
TEST(Transport, FaultsAndHttpErrorsAreTold)
{
    struct Row {
        const char *fault;
        LocalSoapServer::Response response;
        // Either the fault type name expected from ERemotableException or the word "transport".
        // Both catch blocks compare against it, so an error of the wrong class fails the row: a
        // 404 thrown as a fault would compare its type name with "transport".
        QString errorType;
        // The complete message for a fault, but only a part of it for a transport error.
        QString message;
        // Compared only for transport errors. The unreadable reply expects 0 although it came with
        // HTTP 200, because the HTTP exchange itself did not fail.
        int status;
    };
    const Row rows[] = {
        {"fault on HTTP 500 taken for a transport failure",
         {500, faultEnvelope("soap:Client", "Kullanıcı bulunamadı",
                             "<ServiceFault xmlns=\"urn:fixture:a\"><errorCode>3</errorCode></ServiceFault>"),
          "text/xml", false},
         "ServiceFault", "Kullanıcı bulunamadı", 0},
        {"fault on HTTP 200 read as a result", {200, faultEnvelope("soap:Server", "boom"), "text/xml", false},
         "ERemotableException", "boom", 0},
        {"HTTP error without a fault read as a reply", {404, "Not here", "text/plain", false}, "transport",
         "answered with HTTP status 404", 404},
        {"HTTP 500 with an HTML page read as a fault", {500, "<html><body>oops</body></html>", "text/html", false},
         "transport", "answered with HTTP status 500", 500},
        {"unreadable 200 reply accepted", {200, "not xml at all", "text/plain", false}, "transport",
         "The reply is not a SOAP message", 0},
    };
    for (const Row &row : rows) {
        // A new server for each row keeps a response that was left unused in one row from
        // answering the next.
        LocalSoapServer server;
        server.enqueue(row.response);
        THTTPRIO rio(docPort());
        rio.setURL(server.url());
        try {
            rio.invoke("Echo", echoArgs("x"));
            // ADD_FAILURE records the failure and goes on, so the remaining rows still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << row.fault;
        } catch (const ERemotableException &e) {
            EXPECT_EQ(e.faultTypeName(), row.errorType) << row.fault;
            EXPECT_EQ(e.message(), row.message) << row.fault;
        } catch (const SoapTransportError &e) {
            EXPECT_EQ(QStringLiteral("transport"), row.errorType) << row.fault;
            EXPECT_TRUE(e.message().contains(row.message)) << row.fault << ": " << e.message().toStdString();
            EXPECT_EQ(e.httpStatus(), row.status) << row.fault;
        }
    }
}

TEST(Transport, ASilentServiceTimesOutAndAnAbsentOneIsUnreachable)
{
    LocalSoapServer server;
    // The flag set to true makes the server withhold its answer, so the status given beside it
    // never reaches the client.
    server.enqueue({200, {}, {}, true});
    THTTPRIO rio(docPort());
    rio.setURL(server.url());
    // The timeout is in milliseconds and the message tells it in seconds, so 300 must appear as
    // 0.3.
    rio.setTimeout(300);
    try {
        rio.invoke("Echo", echoArgs("x"));
        ADD_FAILURE() << "a call without an answer returned";
    } catch (const SoapTransportError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("did not answer within 0.3 seconds"))) << e.message().toStdString();
    }

    // Listening on port 0 lets the system pick a free port. The number must be read before
    // close(), since serverPort() returns 0 once the server no longer listens. After closing, a
    // connection to that port finds no listener.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 freePort = closed.serverPort();
    closed.close();
    THTTPRIO absent(docPort());
    absent.setURL(QStringLiteral("http://127.0.0.1:%1/x").arg(freePort));
    try {
        absent.invoke("Echo", echoArgs("x"));
        ADD_FAILURE() << "a call to a closed port returned";
    } catch (const SoapTransportError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("The service at"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("cannot be reached"))) << e.message().toStdString();
    }
}

// Neither a URL nor a WSDL location is set, so invoke has no address to call and must throw
// instead of trying one.
TEST(Transport, UnboundPortRefusesTheCall)
{
    THTTPRIO rio(docPort());
    try {
        rio.invoke("Echo", echoArgs("x"));
        ADD_FAILURE() << "an unbound port was called";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No WSDL or URL property was set in the THTTPRIO component. You must set the "
                                              "WSDL or URL property before invoking the Web Service"));
    }
}

TEST(Transport, OperationThePortLacksIsRefusedNamingPortAndUnitBeforeAnythingIsSent)
{
    // The port found by a shared identity is the first registered; the twin's port of that
    // identity has other operations, and a call never falls back from one to the other.
    const SoapClient &twin = fixture::twin();
    LocalSoapServer server;
    // A handler answers any number of requests, so a call that wrongly went out would get a reply
    // and reach ADD_FAILURE instead of waiting for a queued response.
    server.setHandler([](const LocalSoapServer::Request &) { return soapReply("<x/>"); });
    const struct {
        // Held by reference, so each row uses the registered port itself and not a copy of it.
        const PortInfo &port;
        const char *operation;
        QString message;
    } rows[] = {
        {*SoapRegistry::instance().findPortByGuid(fixture::SharedGuid), "Ping",
         "The port DocPort of FixtureUnit has no operation Ping"},
        {twin.port("TwinPort"), "Echo", "The port TwinPort of FixtureTwin has no operation Echo"},
    };
    for (const auto &row : rows) {
        THTTPRIO rio(row.port);
        rio.setURL(server.url());
        try {
            rio.invoke(row.operation, echoArgs("x"));
            ADD_FAILURE() << row.operation << " was called through a port that lacks it";
        } catch (const SoapError &e) {
            EXPECT_EQ(e.message(), row.message);
        }
    }
    // The server is shared by both rows, so this one check after the loop covers them together.
    EXPECT_TRUE(server.requests().empty());
}

// A QVariantMap has no counterpart among the XML Schema types. The conversion must fail while the
// request is being built, which the empty request list confirms.
TEST(Transport, VariantOfAKindWithoutASchemaTypeIsRefusedBeforeAnythingIsSent)
{
    LocalSoapServer server;
    server.setHandler([](const LocalSoapServer::Request &) { return soapReply("<x/>"); });
    THTTPRIO rio(fixture::client().port("RpcPort"));
    rio.setURL(server.url());
    try {
        rio.invoke("ANY", soapArgs(SoapValue::variant(QVariantMap{{"a", 1}})));
        ADD_FAILURE() << "a map was sent as text";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("value holds a value of type QVariantMap, which has no XML Schema type"));
    }
    EXPECT_TRUE(server.requests().empty());
}

// The WSDL holds two decoys ahead of the right address: a DocPort under the service Other, and a
// DocPort12 under the service Doc. Matching only the port name, or only the beginning of it, would
// lead to the wrong host; both names have to match exactly to reach /real.
TEST(Transport, WsdlBindingFindsTheAddressOfTheNamedServiceAndPort)
{
    LocalSoapServer server;
    // The server must exist before this text is built, because its own address is filled in for
    // %1.
    const QString wsdl = QStringLiteral(
        "<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
        " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
        "<wsdl:service name=\"Other\"><wsdl:port name=\"DocPort\"><soap:address location=\"http://wrong.invalid/\"/></wsdl:port>"
        "</wsdl:service><wsdl:service name=\"Doc\"><wsdl:port name=\"DocPort12\"><soap:address location=\"http://wrong.invalid/\"/>"
        "</wsdl:port><wsdl:port name=\"DocPort\"><soap:address location=\"%1\"/></wsdl:port></wsdl:service>"
        "</wsdl:definitions>")
                             .arg(server.url(QStringLiteral("/real")));
    // The same server plays both parts: a GET fetches the WSDL and anything else is answered as
    // the Echo call. The lambda refers to the local wsdl string, which therefore has to outlive
    // the calls.
    server.setHandler([&](const LocalSoapServer::Request &request) -> LocalSoapServer::Response {
        if (request.method == "GET")
            return {200, wsdl.toUtf8(), "text/xml", false};
        return soapReply("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult><name>w</name></EchoResult></EchoResponse>");
    });
    THTTPRIO rio(docPort());
    rio.setWSDLLocation(server.url(QStringLiteral("/service.asmx?wsdl")));
    rio.setService(QStringLiteral("Doc"));
    rio.setPort(QStringLiteral("DocPort"));
    EXPECT_EQ(describe(rio.invoke("Echo", echoArgs("x"))), QStringLiteral("Item{name=\"w\"}"));
    // Request 0 is the fetch of the WSDL and request 1 is the call, which must go to the address
    // found in it and not to the WSDL's own path.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, QByteArray("/real"));
}

// The first half compares the written header block, the second reads one from a reply. Writing
// turns mustUnderstand into "1", while reading must also accept "true".
TEST(Headers, RegisteredHeaderIsWrittenUnderItsRegistrationAndReadBackFromTheReply)
{
    std::vector<std::unique_ptr<TSOAPHeader>> headers;
    headers.push_back(credentials("ali", "p<1>"));
    // back() still means the credentials of "ali" here; after the next push_back it would be the
    // empty header.
    headers.back()->mustUnderstand = true;
    // None of its members is set, so the expected element has no children and carries only the
    // actor attribute. Each header also declares NS1 for itself.
    auto empty = std::make_unique<SoapObjectHeader>(fixture::client().create("Credentials"));
    empty->actor = QStringLiteral("urn:next");
    headers.push_back(std::move(empty));
    EXPECT_EQ(writeRequest(docPort(), "Nothing", soapArgs("v"), headers),
              requestEnvelope("<NS1:Nothing xmlns:NS1=\"urn:fixture:doc\"><NS1:x>v</NS1:x></NS1:Nothing>",
                              "<NS1:Credentials xmlns:NS1=\"urn:fixture:doc\" SOAP-ENV:mustUnderstand=\"1\">"
                              "<NS1:UserName>ali</NS1:UserName><NS1:Password>p&lt;1&gt;</NS1:Password></NS1:Credentials>"
                              "<NS1:Credentials xmlns:NS1=\"urn:fixture:doc\" SOAP-ENV:actor=\"urn:next\"/>"));

    LocalSoapServer server;
    server.enqueue(soapReply("<NothingResponse xmlns=\"urn:fixture:doc\"/>", 200,
                             "<Credentials xmlns=\"urn:fixture:doc\" soap:mustUnderstand=\"true\"><UserName>back</UserName>"
                             "</Credentials><Unknown xmlns=\"urn:x\"/>"));
    THTTPRIO rio(docPort());
    rio.setURL(server.url());
    rio.invoke("Nothing", soapArgs("v"));
    // The reply carries two header elements, but Unknown has no registered type and is left out,
    // which leaves one.
    ASSERT_EQ(rio.responseHeaders().size(), 1u);
    // The list holds base class pointers, so the registered object is reached only after this
    // cast. The pointer stays owned by rio.
    const auto *read = dynamic_cast<const SoapObjectHeader *>(rio.responseHeaders().front().get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(read->object()), QStringLiteral("Credentials{UserName=\"back\"}"));
    EXPECT_TRUE(read->mustUnderstand);
}

// The secrets come back in the elements name and note, which are not secret by name, so masking
// has to find them by their value. It must also recognise escaped forms: the password p&ss<
// arrives as p&amp;ss&lt;, and the quote that the request writes plainly arrives as &quot;.
TEST(Logging, ObserversSeeMessagesWithEverySecretMasked)
{
    LocalSoapServer server;
    // The service echoes the password back, escaped.
    server.enqueue(soapReply("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult><name>p&amp;ss&lt;</name>"
                             "<note>s3cr&quot;t</note></EchoResult></EchoResponse>"));
    THTTPRIO rio(docPort());
    rio.setURL(server.url());
    rio.addHeader(credentials("ali", "s3cr\"t"));
    QByteArray logged;
    // Both observers append to one buffer, so the checks below cover the operation name, the
    // request and the response together.
    rio.onBeforeExecute = [&](const QString &operation, const QByteArray &request) { logged += operation.toUtf8() + request; };
    rio.onAfterExecute = [&](const QString &, const QByteArray &response) { logged += response; };
    auto args = echoArgs("x");
    args[0].object()->setText("password", "p&ss<");
    rio.invoke("Echo", args);

    EXPECT_TRUE(logged.startsWith("Echo<?xml"));
    EXPECT_FALSE(logged.contains("p&amp;ss&lt;"));
    EXPECT_FALSE(logged.contains("p&ss<"));
    EXPECT_FALSE(logged.contains("s3cr"));
    // Two masks come from the request, for the header's Password and the argument's password, and
    // two from the reply, for name and note.
    EXPECT_EQ(logged.count("****"), 4);
    // Only the observers' copy is masked; the service must still receive the real password.
    EXPECT_TRUE(server.requests().front().body.contains("<NS1:Password>s3cr\"t</NS1:Password>"));
}

// The request holds no password here, so the value to mask can be learnt only from the reply. The
// second row adds a big element with the text "many", which makes reading fail after the password,
// and the observer must still be called with the secret masked.
TEST(Logging, SecretsThatOnlyTheReplyCarriesAreMaskedAlsoWhenTheReplyFails)
{
    struct Row {
        const char *fault;
        QString resultContent;
        // Tells whether invoke should return a result or throw SoapConversionError; each path
        // checks it, so the wrong outcome fails the row.
        bool readable;
    };
    const Row rows[] = {
        {"secret of a reply shown to the observer", "<name>a</name><password>r3ply&amp;1</password>", true},
        {"reply that failed to read not observed, or its secret shown",
         "<name>a</name><password>r3ply&amp;1</password><big>many</big>", false},
    };
    for (const Row &row : rows) {
        LocalSoapServer server;
        server.enqueue(soapReply("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult>" + row.resultContent
                                 + "</EchoResult></EchoResponse>"));
        THTTPRIO rio(docPort());
        rio.setURL(server.url());
        QByteArray observed;
        rio.onAfterExecute = [&](const QString &, const QByteArray &response) { observed = response; };
        try {
            const SoapValue result = rio.invoke("Echo", echoArgs("x"));
            EXPECT_TRUE(row.readable) << row.fault;
            // The caller gets the true, unescaped value: r3ply&amp;1 on the wire becomes r3ply&1.
            EXPECT_EQ(result.object()->text("password"), QStringLiteral("r3ply&1")) << row.fault;
        } catch (const SoapConversionError &e) {
            EXPECT_FALSE(row.readable) << row.fault << ": " << e.message().toStdString();
        }
        // An empty buffer would pass the next check without proving anything, so this first makes
        // sure that the observer ran.
        EXPECT_FALSE(observed.isEmpty()) << row.fault;
        // Looking for the part before the ampersand catches the secret in both its escaped and its
        // plain form.
        EXPECT_FALSE(observed.contains("r3ply")) << row.fault;
        EXPECT_TRUE(observed.contains("<password>****</password>")) << row.fault;
    }
}
