/*
 * Runs the eLogo client over HTTP against a local server and checks what the caller gets back.
 * THTTPRIO writes a request, postBox parses it, checks action, password and session, and returns
 * an answer or a fault, which the client decodes into a SoapValue or raises as an exception. Login
 * has to come first in the successful run, since the session in its answer is what the two status
 * queries carry. The second test sends requests that postBox turns down and examines the fault
 * raised.
 */
#include "I2iService.h"

#include "elogo/WSDLeLogo.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

const QString Service = QStringLiteral("http://tempuri.org/");
// The ampersand has to be escaped in the login's answer and in each later request; a slip on
// either side changes the session and fails the comparison.
const QString Session = QStringLiteral("ELG-5e&1");

QString response(const QString &operation, const QString &content)
{
    // content is inserted as it stands, so the caller must pass finished XML. Giving arg() all
    // three strings at once keeps a percent sign in content from being taken for a placeholder.
    return QStringLiteral("<%1Response xmlns=\"%2\">%3</%1Response>").arg(operation, Service, content);
}

// eLogo's post-box service: it checks each call's action against the operation it carries, logs a
// user in, answers the two status queries of a valid session, and answers anything else with a
// WCF fault, whose detail names no type of the client.
LocalSoapServer::Response postBox(const LocalSoapServer::Request &call)
{
    // The tree stays in a local variable for the whole handler, because request is a reference to
    // a node taken from it.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    const QString operation = request.name;
    const QString contract = operation == QLatin1String("GetVersions") ? "ICommonEndpoints/" : "IPostBoxService/";
    const auto serviceFault = [](const QString &text) {
        return fault("s:Client", text,
                     QStringLiteral("<ExceptionDetail xmlns=\"http://schemas.datacontract.org/2004/07/System.ServiceModel\">"
                                    "<Message>%1</Message></ExceptionDetail>")
                         .arg(text));
    };
    // The header is compared with its surrounding double quotes. For Login the expected value is
    // the namespace followed by IPostBoxService/Login, all inside quotes.
    if (request.ns != Service || call.headers.value("soapaction") != ('"' + (Service + contract + operation).toUtf8() + '"'))
        return serviceFault(QStringLiteral("Eylem tanınmadı"));
    // Login is handled before the session check because its request has no session yet. A request
    // without the login record fails the password comparison too, which the fault test relies on.
    if (operation == QLatin1String("Login")) {
        if (requestField(request, {"login", "passWord"}) != QLatin1String("gizli<1>"))
            return serviceFault(QStringLiteral("Kullanıcı adı veya şifre hatalı"));
        return answer(response(operation, "<LoginResult>true</LoginResult><sessionID>" + escapeXmlText(Session) + "</sessionID>"));
    }
    if (requestField(request, {"sessionID"}) != Session)
        return serviceFault(QStringLiteral("Oturum geçersiz"));
    // The names of the two status operations differ only in the case of the first letter, so the
    // comparison must stay case-sensitive. docType is echoed as respStatus: the 1 set by
    // statusQuery returns as respStatus=1.
    if (operation == QLatin1String("getDocumentStatus"))
        return answer(response(operation, QStringLiteral("<respStatus>%1</respStatus><responseCode>1300</responseCode>"
                                                         "<responseDesc>Başarıyla tamamlandı</responseDesc><envelopeId>e-1</envelopeId>")
                                              .arg(requestField(request, {"docType"}))));
    if (operation == QLatin1String("GetDocumentStatus"))
        return answer(response(operation, "<GetDocumentStatusResult xmlns:d=\"http://schemas.datacontract.org/2004/07/"
                                          "eFaturaWebService\"><d:resultCode>1</d:resultCode></GetDocumentStatusResult>"));
    return serviceFault(QStringLiteral("Desteklenmeyen işlem"));
}

std::unique_ptr<SoapObject> statusQuery(const QString &session)
{
    auto query = WSDLeLogo().create("getDocumentStatus2");
    query->setInteger("docType", 1);
    query->setText("uuid", "u-1");
    query->setText("sessionID", session);
    return query;
}

}  // namespace

TEST(ELogoEndToEnd, LoginGivesTheSessionThatTheStatusQueryRunsWithUnderItsActionFromTheList)
{
    LocalSoapServer server;
    server.setHandler(postBox);
    THTTPRIO rio(WSDLeLogo().port("IPostBoxService"));
    rio.setURL(server.url(QStringLiteral("/PostBoxService.svc")));
    QList<QByteArray> seen;
    // Attached before the first call, so that the login with its password is among the observed
    // messages.
    observe(rio, seen);

    auto login = WSDLeLogo().create("Login");
    // The nested record belongs to login and is filled through this reference before login is
    // moved into the call.
    SoapObject &record = login->create("login");
    record.setText("userName", "otel");
    record.setText("passWord", "gizli<1>");
    const SoapValue loggedIn = rio.invoke("Login", soapArgs(std::move(login)));
    EXPECT_TRUE(loggedIn.object()->boolean("LoginResult"));
    // The queries below use the decoded session, not the constant, so they depend on the login's
    // answer being read correctly.
    const QString session = loggedIn.object()->text("sessionID");
    EXPECT_EQ(session, Session);

    EXPECT_EQ(describe(rio.invoke("getDocumentStatus", soapArgs(statusQuery(session)))),
              QStringLiteral("getDocumentStatusResponse2{respStatus=1, responseCode=1300, responseDesc=\"Başarıyla tamamlandı\", "
                             "envelopeId=\"e-1\"}"));
    auto generic = WSDLeLogo().create("GetDocumentStatus");
    generic->setText("sessionID", session);
    EXPECT_EQ(describe(rio.invoke("GetDocumentStatus", soapArgs(std::move(generic)))),
              QStringLiteral("GetDocumentStatusResponse{GetDocumentStatusResult=eFaturaWebService_ResultType2{resultCode=1}}"));

    // Guards the indexing below. Call 0 is the login, 1 and 2 are the status queries; each call is
    // observed once per direction, which makes six entries in seen.
    ASSERT_EQ(server.requests().size(), 3);
    const auto action = [&server](int call) { return server.requests()[call].headers.value("soapaction"); };
    EXPECT_EQ(action(1), QByteArray("\"http://tempuri.org/IPostBoxService/getDocumentStatus\""));
    EXPECT_EQ(action(2), QByteArray("\"http://tempuri.org/IPostBoxService/GetDocumentStatus\""));
    // The password and the session never reach an observer, in either direction.
    ASSERT_EQ(seen.size(), 6);
    expectNoSecrets(seen, {"gizli<1>", Session});
}

TEST(ELogoEndToEnd, ServiceFaultReachesTheCallerAsThePlainFault)
{
    const struct {
        const char *fault;
        const char *operation;
        // A function builds the request for each row, since a SoapObject is held by unique_ptr and
        // handed over to the call.
        std::function<std::unique_ptr<SoapObject>()> request;
        const char *text;
    } rows[] = {
        {"a stale session taken for success", "getDocumentStatus", [] { return statusQuery("ELG-old"); }, "Oturum geçersiz"},
        {"a wrong password taken for success", "Login", [] { return WSDLeLogo().create("Login"); },
         "Kullanıcı adı veya şifre hatalı"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        const auto raised = faultOfCall(postBox, WSDLeLogo().port("IPostBoxService"), row.operation, row.request());
        // raised is dereferenced below, so a call that brings no fault ends the test; SCOPED_TRACE
        // names the row.
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->faultString(), QString::fromUtf8(row.text));
        EXPECT_EQ(raised->faultCode(), QStringLiteral("s:Client"));
        // With no matching fault type there is no decoded object, yet the detail stays available
        // as raw XML.
        EXPECT_EQ(raised->fault(), nullptr) << "the client registers no fault type";
        EXPECT_TRUE(raised->detailXml().contains("ExceptionDetail"));
    }
}
