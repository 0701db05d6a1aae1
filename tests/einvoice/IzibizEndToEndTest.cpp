/*
 * Runs the e-invoice and e-archive clients over HTTP against a local server whose handler,
 * i2iService, plays the remote service. The first test logs in on one port, takes the session from
 * the reply and uses it on both ports, then inspects what the server received and what the
 * observers saw. The second provokes faults and checks which of them arrive with a typed record.
 * Both rest on the Session constant: the handler hands it out at login and refuses a
 * REQUEST_HEADER carrying any other value.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

// The ampersand makes escaping matter: the id travels as S-7f3a&amp;9 and must come back unescaped
// to match.
const QString Session = QStringLiteral("S-7f3a&9");

const PortInfo &oibPort()
{
    return WSDLIzibiz().port("EFaturaOIBPort");
}

const PortInfo &archivePort()
{
    return WSDLIziBizArsiv().port("EFaturaArchivePort");
}

const QString ErrorRecord = QStringLiteral("<INTL_TXN_ID>9007199254740993</INTL_TXN_ID><ERROR_CODE>2005</ERROR_CODE>"
                                           "<ERROR_SHORT_DES>Oturum geçersiz</ERROR_SHORT_DES>");

// The i2i service: it logs a user in and answers the e-invoice and e-archive requests that carry
// the session it gave; a request with another session gets the service's RequestFault, and a
// request it does not serve a fault of another kind.
LocalSoapServer::Response i2iService(const LocalSoapServer::Request &call)
{
    // request refers into this tree, so envelope has to live until the handler returns.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = i2i::requestOf(*envelope);
    const bool archive = request.ns == ns::I2iArchive;
    // Login must be handled before the session check, because its header carries an empty session
    // id and would otherwise be refused.
    if (request.name == QLatin1String("LoginRequest")) {
        if (requestField(request, {"USER_NAME"}) != QLatin1String("otel") || requestField(request, {"PASSWORD"}) != QLatin1String("gizli<1>"))
            return fault("soap:Server", "Kullanıcı adı veya şifre hatalı", requestFault(ns::I2iWsdl, ErrorRecord));
        return answer(QStringLiteral("<i2i:LoginResponse xmlns:i2i=\"%1\"><SESSION_ID>%2</SESSION_ID></i2i:LoginResponse>")
                          .arg(ns::I2iWsdl, escapeXmlText(Session)));
    }
    // A request without a REQUEST_HEADER skips this check and falls through to the later branches;
    // getAppRespRequest gets the unknown-request fault that way.
    if (request.child(QStringLiteral("REQUEST_HEADER")) && requestField(request, {"REQUEST_HEADER", "SESSION_ID"}) != Session) {
        // The two ports expect different details: the archive has its record inside
        // RequestFaultResponse, the e-invoice port has the fields directly in the fault.
        const QString record = archive ? QStringLiteral("<RequestFaultResponse>%1</RequestFaultResponse>").arg(ErrorRecord) : ErrorRecord;
        return fault("soap:Server", "Oturum geçersiz", requestFault(request.ns, record));
    }
    if (request.name == QLatin1String("GetInvoiceRequest"))
        return answer(QStringLiteral("<i2i:GetInvoiceResponse xmlns:i2i=\"%1\"><INVOICE ID=\"ABC2024000000001\" UUID=\"u-1\">"
                                     "<HEADER><PAYABLE_AMOUNT currencyID=\"TRY\">1180.00</PAYABLE_AMOUNT></HEADER></INVOICE>"
                                     "<INVOICE ID=\"ABC2024000000002\" UUID=\"u-2\"/></i2i:GetInvoiceResponse>")
                          .arg(ns::I2iWsdl));
    // The page figures are echoed from the request, so the values the test reads back prove what
    // the client sent.
    if (request.name == QLatin1String("ArchiveGetInvoiceInfoRequest"))
        return answer(QStringLiteral("<a:ArchiveGetInvoiceInfoResponse xmlns:a=\"%1\"><PAGE_SIZE>%2</PAGE_SIZE><PAGE_NUMBER>%3"
                                     "</PAGE_NUMBER><TOTAL_INVOICE_COUNT>3</TOTAL_INVOICE_COUNT><INVOICE><HEADER><INVOICE_ID>E3"
                                     "</INVOICE_ID><STATUS>150</STATUS></HEADER></INVOICE></a:ArchiveGetInvoiceInfoResponse>")
                          .arg(ns::I2iArchive, requestField(request, {"PAGE_SIZE"}), requestField(request, {"PAGE_NUMBER"})));
    return fault("soap:Client", "Tanınmayan istek", QStringLiteral("<hata>%1</hata>").arg(request.name));
}

// Takes the request over, adds the header and hands it back, so a call can be built in one
// expression.
std::unique_ptr<SoapObject> withSession(std::unique_ptr<SoapObject> request, const QString &session)
{
    request->create("REQUEST_HEADER").setText("SESSION_ID", session);
    return request;
}

}  // namespace

TEST(IzibizEndToEnd, LoginSessionServesTheInvoiceAndTheArchivePorts)
{
    LocalSoapServer server;
    server.setHandler(i2iService);
    THTTPRIO invoices(oibPort());
    invoices.setURL(server.url(QStringLiteral("/EFaturaOIB")));
    QList<QByteArray> observed;
    // Both hooks append to one list, so it alternates: login request, login reply, GetInvoice
    // request, GetInvoice reply.
    invoices.onBeforeExecute = [&](const QString &, const QByteArray &message) { observed << message; };
    invoices.onAfterExecute = [&](const QString &, const QByteArray &message) { observed << message; };

    auto login = withSession(WSDLIzibiz().create("LoginRequest"), {});
    login->setText("USER_NAME", "otel");
    login->setText("PASSWORD", "gizli<1>");
    // Moving hands the request over to the call; login must not be used after this line.
    const SoapValue loggedIn = invoices.invoke("Login", soapArgs(std::move(login)));
    const QString session = loggedIn.object()->text("SESSION_ID");
    EXPECT_EQ(session, Session);

    auto search = withSession(WSDLIzibiz().create("GetInvoiceRequest"), session);
    search->create("INVOICE_SEARCH_KEY").setText("DIRECTION", "IN");
    const SoapValue found = invoices.invoke("GetInvoice", soapArgs(std::move(search)));
    // The result is the list itself, with no GetInvoiceResponse object around it. The second
    // invoice has no HEADER, and none may be shown for it.
    EXPECT_EQ(describe(found), QStringLiteral("[INVOICE{ID=\"ABC2024000000001\", UUID=\"u-1\", HEADER=HEADER2{PAYABLE_AMOUNT="
                                              "AmountType{Text=\"1180.00\", currencyID=\"TRY\"}}}, INVOICE{ID=\"ABC2024000000002\", "
                                              "UUID=\"u-2\"}]"));

    // A second client without observers: its call adds to the server's requests but not to
    // observed.
    THTTPRIO archive(archivePort());
    archive.setURL(server.url(QStringLiteral("/EFaturaArchive")));
    auto page = withSession(WSDLIziBizArsiv().create("ArchiveGetInvoiceInfoRequest"), session);
    // PAGE_NUMBER is left unset and still comes back as 0, because the client writes it as 0 and
    // the handler echoes it.
    page->setInteger("PAGE_SIZE", 25);
    const SoapValue headers = archive.invoke("ArchiveGetInvoiceInfo", soapArgs(std::move(page)));
    EXPECT_EQ(describe(headers), QStringLiteral("ArchiveGetInvoiceInfoResponse{PAGE_SIZE=25, PAGE_NUMBER=0, TOTAL_INVOICE_COUNT=3, "
                                                "INVOICE=[INVOICE{HEADER=HEADER2{INVOICE_ID=\"E3\", STATUS=\"150\"}}]}"));

    // Login, GetInvoice and ArchiveGetInvoiceInfo. Fatal, since front() is called on the list
    // below.
    ASSERT_EQ(server.requests().size(), 3);
    // The expected header value is two quote characters, an empty action in quotes, and not an
    // empty header.
    for (const auto &request : server.requests())
        EXPECT_EQ(request.headers.value("soapaction"), QByteArray("\"\""));
    // The server must receive the real password, escaped; masking applies to what observers see
    // and not to what is sent.
    EXPECT_TRUE(server.requests().front().body.contains("<PASSWORD>gizli&lt;1&gt;</PASSWORD>"));

    // The password of the login and the session it returns never reach an observer.
    ASSERT_EQ(observed.size(), 4);
    // Messages hold the id in its escaped form, so a search for the plain text could never match
    // and the check would prove nothing.
    const QByteArray escapedSession = escapeXmlText(Session).toUtf8();
    for (const QByteArray &message : observed) {
        EXPECT_FALSE(message.contains("gizli")) << message.toStdString();
        EXPECT_FALSE(message.contains(escapedSession)) << message.toStdString();
    }
    // Index 1 is the login reply and 2 the GetInvoice request. Finding the mask there shows that
    // the element is kept and just its content replaced.
    EXPECT_TRUE(observed[1].contains("<SESSION_ID>****</SESSION_ID>"));
    EXPECT_TRUE(observed[2].contains("<SESSION_ID>****</SESSION_ID>"));
}

TEST(IzibizEndToEnd, RequestFaultIsRaisedTypedOnEachPortAndAnyOtherFaultPlain)
{
    struct Row {
        const char *fault;
        const PortInfo &port;
        const char *operation;
        // A function and not a finished request, because the rows are const and a unique_ptr could
        // not be moved out of them.
        std::function<std::unique_ptr<SoapObject>()> request;
        QString faultString;
        QString record;  // empty: a plain fault
    };
    // The first two rows send the stale session S-old and must get the typed record. The last two
    // get past the session check, one by having no header and one by carrying the valid session,
    // and so reach the handler's final fault, whose detail must not be read as a RequestFault.
    const Row rows[] = {
        {"e-invoice session refused without its error record", oibPort(), "GetInvoice",
         [] { return withSession(WSDLIzibiz().create("GetInvoiceRequest"), "S-old"); }, "Oturum geçersiz",
         "RequestFault{INTL_TXN_ID=9007199254740993, ERROR_CODE=2005, ERROR_SHORT_DES=\"Oturum geçersiz\"}"},
        {"e-archive session refused without its error record", archivePort(), "CancelEDefter",
         [] { return withSession(WSDLIziBizArsiv().create("CancelEDefterRequest"), "S-old"); }, "Oturum geçersiz",
         "RequestFault{RequestFaultResponse=REQUEST_ERRORType{INTL_TXN_ID=9007199254740993, ERROR_CODE=2005, "
         "ERROR_SHORT_DES=\"Oturum geçersiz\"}}"},
        {"e-invoice fault of another kind taken for a RequestFault", oibPort(), "getApplicationResponse",
         [] { return WSDLIzibiz().create("getAppRespRequest"); }, "Tanınmayan istek", {}},
        {"e-archive fault of another kind taken for a RequestFault", archivePort(), "GetEArchiveInvoice",
         [] { return withSession(WSDLIziBizArsiv().create("GetEArchiveInvoiceRequest"), Session); }, "Tanınmayan istek", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        const auto raised = faultOfCall(i2iService, row.port, row.operation, row.request());
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->faultString(), row.faultString);
        // A plain fault has no object, which gives an empty text here. The comparison thus fails
        // both when a record is lost and when one appears for a plain fault.
        EXPECT_EQ(raised->fault() ? describe(*raised->fault()) : QString(), row.record);
    }
}
