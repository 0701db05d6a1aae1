/*
 * Runs complete calls from the TurkBelge, EDM and Izibiz clients against one small fake service on
 * a local server. A login yields a session, later requests must carry it, and any other session is
 * answered with a fault. The service goes by the name and namespace of the request, so the same
 * handler serves ports of different units. Two tests follow a successful conversation and check
 * what the observers get to see; the last checks that each port turns the fault into its own
 * unit's type.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "edm/WSDLEDM.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "turkbelge/WSDLTurkBelge.h"
#include "turkbelge/WSDLTurkBelgeArsiv.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

// The ampersand must be escaped in XML, so the session only survives the trip from the login
// answer to the next request if both sides escape and unescape it properly.
const QString Session = QStringLiteral("TB-5e&1");
const QString ApiKey = QStringLiteral("api-7c21");

// The error record a service answers a stale session with, echoing the caller's transaction.
QString errorRecord(const XmlNode &request)
{
    // The transaction number is 2 to the power 53 plus 1, which a double cannot hold: it would
    // come back as 9007199254740992. Reading it exactly therefore shows that it stayed an integer.
    // A request without a header gives an empty CLIENT_TXN_ID, not a missing one.
    return QStringLiteral("<INTL_TXN_ID>9007199254740993</INTL_TXN_ID><CLIENT_TXN_ID>%1</CLIENT_TXN_ID>"
                          "<ERROR_CODE>2005</ERROR_CODE><ERROR_SHORT_DES>Oturum geçersiz</ERROR_SHORT_DES>")
        .arg(escapeXmlText(requestField(request, {"REQUEST_HEADER", "CLIENT_TXN_ID"})));
}

QString element(const QString &ns, const QString &name, const QString &content)
{
    // The prefix is bound on this element only, so unprefixed children in content have no
    // namespace. All three markers are filled in one pass, so content is not searched for markers
    // again.
    return QStringLiteral("<s:%1 xmlns:s=\"%3\">%2</s:%1>").arg(name, content, ns);
}

// An i2i family service, in its port's namespaces: it logs a user in, answers the requests that
// carry the session it gave, and answers any other session with its RequestFault. The archive
// port wraps the error record in RequestFaultResponse.
LocalSoapServer::Response familyService(const LocalSoapServer::Request &call)
{
    // The document must stay alive to the end of the function, because request refers to a node
    // inside it and ns to that node's text.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    const QString &ns = request.ns;
    // Comes before the session check, since a login has no session yet. The password contains
    // angle brackets, so the comparison succeeds only if the client escaped them correctly.
    if (request.name == QLatin1String("LoginRequest")) {
        if (requestField(request, {"PASSWORD"}) != QLatin1String("gizli<1>"))
            return fault("soap:Server", "Kullanıcı adı veya şifre hatalı", requestFault(ns, errorRecord(request)));
        return answer(element(ns, "LoginResponse", QStringLiteral("<SESSION_ID>%1</SESSION_ID>").arg(escapeXmlText(Session))));
    }
    // Applies to every request except the login, so a request of an unknown name with a stale
    // session gets this fault too, not the last one.
    if (requestField(request, {"REQUEST_HEADER", "SESSION_ID"}) != Session) {
        const QString record = ns == ns::I2iArchive
                                   ? QStringLiteral("<RequestFaultResponse>%1</RequestFaultResponse>").arg(errorRecord(request))
                                   : errorRecord(request);
        return fault("soap:Server", "Oturum geçersiz", requestFault(ns, record));
    }
    // The answer depends on the date so that the test can tell whether the filter arrived: the
    // expected date gives 12 and 30, any other gives just a zero.
    if (request.name == QLatin1String("GetInvoiceCountRequest"))
        return answer(element(ns, "GetInvoiceCountResponse",
                              requestField(request, {"ISSUE_DATE_START"}) == QLatin1String("2024-05-01")
                                  ? QStringLiteral("<PORTAL>12</PORTAL><WS>30</WS>")
                                  : QStringLiteral("<WS>0</WS>")));
    // Sends the received LIMIT back as the first invoice's STATUS_CODE, which lets the caller see
    // what arrived. The number of invoices is fixed at two whatever the limit is.
    if (request.name == QLatin1String("GetEArchiveInvoiceListRequest"))
        return answer(element(ns, "GetEArchiveInvoiceListResponse",
                              QStringLiteral("<INVOICE><HEADER><INVOICE_ID>EAR2024000000001</INVOICE_ID><STATUS_CODE>%1</STATUS_CODE>"
                                             "</HEADER></INVOICE><INVOICE><HEADER><INVOICE_ID>EAR2024000000002</INVOICE_ID></HEADER>"
                                             "</INVOICE>")
                                  .arg(requestField(request, {"LIMIT"}))));
    if (request.name == QLatin1String("GetInvoiceRequest"))
        return answer(element(ns, "GetInvoiceResponse",
                              "<INVOICE TRXID=\"9007199254740993\" UUID=\"u-1\"><HEADER><INTERNETSALES>false</INTERNETSALES>"
                              "<EARCHIVE>true</EARCHIVE></HEADER></INVOICE><INVOICE TRXID=\"2\" UUID=\"u-2\"/>"));
    return fault("soap:Client", "Tanınmayan istek", QStringLiteral("<hata>%1</hata>").arg(request.name));
}

// Takes the request over, adds the header and gives the request back, so a call can be wrapped
// around create(). The transaction otel-42 is what the fault rows later expect to find echoed.
std::unique_ptr<SoapObject> withSession(std::unique_ptr<SoapObject> request, const QString &session)
{
    SoapObject &header = request->create("REQUEST_HEADER");
    header.setText("SESSION_ID", session);
    header.setText("CLIENT_TXN_ID", "otel-42");
    return request;
}

}  // namespace

TEST(TurkBelgeEndToEnd, LoginSessionCountsInvoicesAndListsTheArchiveThroughItsOwnPorts)
{
    LocalSoapServer server;
    server.setHandler(familyService);
    // Shared by both clients of this test, so the count at the end covers all three calls.
    QList<QByteArray> seen;
    THTTPRIO invoices(WSDLTurkBelge().port("EFaturaOIBPort"));
    invoices.setURL(server.url(QStringLiteral("/EFaturaOIB")));
    observe(invoices, seen);

    auto login = withSession(WSDLTurkBelge().create("LoginRequest"), {});
    // Fetches the header that withSession() already created and adds to it; the login is given an
    // empty session because none exists yet.
    login->object("REQUEST_HEADER")->setText("API_KEY", ApiKey);
    login->setText("USER_NAME", "otel");
    login->setText("PASSWORD", "gizli<1>");
    const QString session = invoices.invoke("Login", soapArgs(std::move(login))).object()->text("SESSION_ID");
    EXPECT_EQ(session, Session);

    auto count = withSession(WSDLTurkBelge().create("GetInvoiceCountRequest"), session);
    count->setText("ISSUE_DATE_START", "2024-05-01");
    EXPECT_EQ(describe(invoices.invoke("GetInvoiceCount", soapArgs(std::move(count)))),
              QStringLiteral("GetInvoiceCountResponse{PORTAL=12, WS=30}"));

    THTTPRIO archive(WSDLTurkBelgeArsiv().port("EFaturaArchivePort"));
    archive.setURL(server.url(QStringLiteral("/EFaturaArchive")));
    observe(archive, seen);
    auto list = withSession(WSDLTurkBelgeArsiv().create("GetEArchiveInvoiceListRequest"), session);
    // The fake service returns this 2 as STATUS_CODE, where it is read as text and therefore
    // expected in quotation marks.
    list->setInteger("LIMIT", 2);
    EXPECT_EQ(describe(archive.invoke("GetEArchiveInvoiceList", soapArgs(std::move(list)))),
              QStringLiteral("GetEArchiveInvoiceListResponse{INVOICE=[EARCHIVEINV{HEADER=HEADER3{INVOICE_ID=\"EAR2024000000001\", "
                             "STATUS_CODE=\"2\"}}, EARCHIVEINV{HEADER=HEADER3{INVOICE_ID=\"EAR2024000000002\"}}]}"));

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_TRUE(server.requests()[0].body.contains("<API_KEY>api-7c21</API_KEY>"));
    // The operations of both TurkBelge ports have an empty action, which is still sent as a pair
    // of quotation marks. The EDM port below sends the name of the request element instead.
    for (const auto &request : server.requests())
        EXPECT_EQ(request.headers.value("soapaction"), QByteArray("\"\""));
    // The password, the API key and the session never reach an observer.
    ASSERT_EQ(seen.size(), 6);
    // Only the start of the password is searched for, so it is found whether or not the angle
    // brackets after it are escaped.
    expectNoSecrets(seen, {"gizli", ApiKey, Session});
}

TEST(EdmEndToEnd, LoginSessionFetchesInvoicesAsAnArrayWithTheOperationsActions)
{
    LocalSoapServer server;
    server.setHandler(familyService);
    QList<QByteArray> seen;
    THTTPRIO edm(WSDLEDM().port("EFaturaEDMPort"));
    edm.setURL(server.url(QStringLiteral("/EFaturaEDM.svc")));
    observe(edm, seen);

    auto login = WSDLEDM().create("LoginRequest");
    login->setText("USER_NAME", "otel");
    login->setText("PASSWORD", "gizli<1>");
    const QString session = edm.invoke("Login", soapArgs(std::move(login))).object()->text("SESSION_ID");
    EXPECT_EQ(session, Session);

    auto search = withSession(WSDLEDM().create("GetInvoiceRequest"), session);
    search->create("INVOICE_SEARCH_KEY").setText("DIRECTION", "IN");
    // The result is described as a bare list, not as a GetInvoiceResponse object around it: for
    // this port the invoices themselves are the return value.
    EXPECT_EQ(describe(edm.invoke("GetInvoice", soapArgs(std::move(search)))),
              QStringLiteral("[INVOICE{TRXID=9007199254740993, UUID=\"u-1\", HEADER=HEADER{INTERNETSALES=false, EARCHIVE=true}}, "
                             "INVOICE{TRXID=2, UUID=\"u-2\"}]"));

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].headers.value("soapaction"), QByteArray("\"LoginRequest\""));
    EXPECT_EQ(server.requests()[1].headers.value("soapaction"), QByteArray("\"GetInvoiceRequest\""));
    EXPECT_FALSE(server.requests()[0].body.contains("REQUEST_HEADER")) << "an unset session header was sent";
    // The test never sets this element, so its presence shows that the client fills in XML as a
    // default.
    EXPECT_TRUE(server.requests()[1].body.contains("<INVOICE_CONTENT_TYPE>XML</INVOICE_CONTENT_TYPE>"));
    ASSERT_EQ(seen.size(), 4);
    expectNoSecrets(seen, {"gizli", Session});
}

// A stale session is answered with the service's RequestFault, which each port raises typed, in
// its own unit's fault type; Izibiz's e-archive port reads the same answer as before.
TEST(I2iFamilyEndToEnd, RequestFaultIsReadIntoTheCallingUnitsOwnTypeWithItsTransaction)
{
    struct Row {
        const char *fault;
        // The unit that must own the type of the raised fault, compared by address in the loop.
        const SoapClient &client;
        const PortInfo &port;
        const char *operation;
        std::function<std::unique_ptr<SoapObject>()> request;
        QString record;
    };
    // The archive rows have an extra RequestFaultResponse level because the service wraps the
    // record for that namespace. The Izibiz row lacks CLIENT_TXN_ID although the service sends it,
    // so an element its type does not know is passed over without an error. In the last row no
    // password is set, which the service refuses like a wrong one.
    const Row rows[] = {
        {"TurkBelge's e-invoice fault read into another unit's type", WSDLTurkBelge(), WSDLTurkBelge().port("EFaturaOIBPort"),
         "GetInvoiceCount", [] { return withSession(WSDLTurkBelge().create("GetInvoiceCountRequest"), "S-old"); },
         "RequestFault{INTL_TXN_ID=9007199254740993, CLIENT_TXN_ID=\"otel-42\", ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
        {"TurkBelge's e-archive fault losing the caller's transaction", WSDLTurkBelgeArsiv(),
         WSDLTurkBelgeArsiv().port("EFaturaArchivePort"), "GetEArchiveInvoiceList",
         [] { return withSession(WSDLTurkBelgeArsiv().create("GetEArchiveInvoiceListRequest"), "S-old"); },
         "RequestFault{RequestFaultResponse=REQUEST_ERRORType{INTL_TXN_ID=9007199254740993, CLIENT_TXN_ID=\"otel-42\", "
         "ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}}"},
        {"Izibiz's e-archive fault read differently than before", WSDLIziBizArsiv(), WSDLIziBizArsiv().port("EFaturaArchivePort"),
         "CancelEDefter", [] { return withSession(WSDLIziBizArsiv().create("CancelEDefterRequest"), "S-old"); },
         "RequestFault{RequestFaultResponse=REQUEST_ERRORType{INTL_TXN_ID=9007199254740993, ERROR_CODE=2005, "
         "ERROR_SHORT_DES=\"Oturum geçersiz\"}}"},
        {"EDM's fault read into an i2i unit's type", WSDLEDM(), WSDLEDM().port("EFaturaEDMPort"), "EmailInvoice",
         [] { return withSession(WSDLEDM().create("EmailInvoiceRequest"), "S-old"); },
         "RequestFault{INTL_TXN_ID=9007199254740993, CLIENT_TXN_ID=\"otel-42\", ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
        {"EDM's wrong password taken for success", WSDLEDM(), WSDLEDM().port("EFaturaEDMPort"), "Login",
         [] { return WSDLEDM().create("LoginRequest"); },
         "RequestFault{INTL_TXN_ID=9007199254740993, CLIENT_TXN_ID=\"\", ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        const auto raised = faultOfCall(familyService, row.port, row.operation, row.request());
        // Both parts are needed before going on: a call that raised nothing and a fault without a
        // typed object would each make the lines below dereference null.
        ASSERT_TRUE(raised && raised->fault());
        EXPECT_EQ(describe(*raised->fault()), row.record);
        // Several units have a type named RequestFault, and the description shows the name only.
        // Comparing the owning client tells them apart.
        EXPECT_EQ(raised->fault()->type().client, &row.client);
    }
}
