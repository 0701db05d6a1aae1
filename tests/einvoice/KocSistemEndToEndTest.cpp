/*
 * Runs whole calls from the KocSistem clients to a small HTTP server in the test, whose handlers
 * play the two services. The connector expects its credentials in the SOAP header, the e-archive
 * inside the request record, and both handlers answer a wrong password with a fault. The tests
 * check the object or exception that reaches the caller, and that the password does not show up in
 * the messages handed to an observer.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "kocsistem/WSDLKocSistem.h"
#include "kocsistem/WSDLKocSistemArsiv.h"

#include "soap/SoapErrors.h"
#include "soap/SoapHeader.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

// The characters &, < and > are special in XML. The handlers compare the parsed value with this
// string, so a call succeeds only if the client escaped it properly.
const QString Password = QStringLiteral("gizli&<7>");

// KocSistem's connector: it checks the credentials header of every call and answers the user list.
LocalSoapServer::Response connectorService(const LocalSoapServer::Request &call)
{
    // The nodes used below are references and pointers into this document, so it has to stay in
    // scope until the answer is built.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    const XmlNode *header = envelope->child(QStringLiteral("Header"));
    const XmlNode *credentials = header ? header->child(QStringLiteral("UserCredentials")) : nullptr;
    // The null test comes first so that a missing Header or UserCredentials ends here without
    // being read. Missing credentials, a wrong namespace, a wrong user and a wrong password all
    // get the same fault.
    if (!credentials || credentials->ns != ns::TaxEInvoice || requestField(*credentials, {"UserName"}) != QLatin1String("otel")
        || requestField(*credentials, {"Password"}) != Password)
        return fault("soap:Client", "Kullanıcı adı veya şifre hatalı");
    // Reached only with good credentials. The SOAPAction value is compared with its surrounding
    // double quotes, since they are part of the header as sent.
    if (request.ns != ns::TaxEInvoice || request.name != QLatin1String("getUserList")
        || call.headers.value("soapaction") != ('"' + (ns::TaxEInvoice + "/getUserList").toUtf8() + '"'))
        return fault("soap:Server", "Desteklenmeyen işlem", QStringLiteral("<hata>%1</hata>").arg(request.name));
    return answer(QStringLiteral("<getUserListResponse xmlns=\"%1\"><getUserListResult><userList><User><Identifier>1234567890"
                                 "</Identifier><Alias>urn:mail:defaultpk@otel.example.com</Alias><Title>Otel A.Ş.</Title>"
                                 "<Type>Özel</Type><RegisterTime>2020-01-01</RegisterTime></User></userList></getUserListResult>"
                                 "</getUserListResponse>")
                      .arg(ns::TaxEInvoice));
}

// Makes a new header for each call, because ownership passes on to the client in addHeader.
std::unique_ptr<TSOAPHeader> credentials(const QString &password)
{
    auto header = std::make_unique<SoapObjectHeader>(WSDLKocSistem().create("UserCredentials"));
    header->object().setText("UserName", "otel");
    header->object().setText("Password", password);
    return header;
}

// KocSistem's e-archive: it checks the service user of the record and answers GetDocument with
// the document's number, read back from the request, in the contract namespace.
LocalSoapServer::Response archiveService(const LocalSoapServer::Request &call)
{
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    const XmlNode *record = request.child(QStringLiteral("requestInfo"));
    // Only the password is compared, not WcfUserName, so a test provokes this refusal by changing
    // the password alone. The record must also be in the contract namespace.
    if (!record || record->ns != ns::KocSistemContract || requestField(*record, {"WcfUserPassword"}) != Password)
        return fault("s:Client", "Yetkisiz kullanıcı", "<hata>WCF-401</hata>");
    if (request.name != QLatin1String("GetDocument")
        || call.headers.value("soapaction") != QByteArray("\"http://tempuri.org/IProcess/GetDocument\""))
        return fault("s:Client", "Desteklenmeyen işlem");
    // The two nil elements should leave their members unset. The document number from the request
    // goes into Description, which shows that the record arrived readable. Both values are given
    // to one arg call, so a percent sign in the number would not be taken for a placeholder.
    return answer(QStringLiteral("<GetDocumentResponse xmlns=\"http://tempuri.org/\"><GetDocumentResult xmlns:a=\"%1\" "
                                 "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:Date>2024-05-02T10:30:00+03:00</a:Date>"
                                 "<a:Description>%2 bulundu</a:Description><a:ExceptionDetailMessage i:nil=\"true\"/>"
                                 "<a:ExceptionLogId i:nil=\"true\"/><a:Status>true</a:Status><a:UniqueLogId>L-1</a:UniqueLogId>"
                                 "</GetDocumentResult></GetDocumentResponse>")
                      .arg(ns::KocSistemContract, requestField(*record, {"EInvoiceId"})));
}

std::unique_ptr<SoapObject> documentRequest(const QString &password)
{
    auto record = WSDLKocSistemArsiv().create("GetDocumentInfo2");
    record->setText("EInvoiceId", "KSA2024000000001");
    record->setText("WcfUserName", "otel");
    record->setText("WcfUserPassword", password);
    return record;
}

}  // namespace

TEST(KocSistemEndToEnd, UserListIsServedToTheCredentialsHeader)
{
    LocalSoapServer server;
    // The handler and the URL are set before the call, so the request goes to the local server.
    server.setHandler(connectorService);
    THTTPRIO rio(WSDLKocSistem().port("ConnectorSoap"));
    rio.setURL(server.url(QStringLiteral("/Connector.asmx")));
    rio.addHeader(credentials(Password));
    QList<QByteArray> seen;
    // Observation has to start before invoke, or there would be no messages to look at afterwards.
    observe(rio, seen);

    EXPECT_EQ(describe(rio.invoke("getUserList", {})),
              QStringLiteral("UserList{userList=[User{Identifier=\"1234567890\", Alias=\"urn:mail:defaultpk@otel.example.com\", "
                             "Title=\"Otel A.Ş.\", Type_=\"Özel\", RegisterTime=\"2020-01-01\"}]}"));
    ASSERT_EQ(server.requests().size(), 1);
    // Checked with ASSERT because an empty list would leave the search for secrets nothing to
    // search. The server accepted the login, so the password did travel; it must only be absent
    // from what the observer saw.
    ASSERT_EQ(seen.size(), 2);
    expectNoSecrets(seen, {Password});
}

TEST(KocSistemEndToEnd, RefusedCredentialsReachTheCallerAsThePlainFault)
{
    LocalSoapServer server;
    server.setHandler(connectorService);
    THTTPRIO rio(WSDLKocSistem().port("ConnectorSoap"));
    rio.setURL(server.url(QStringLiteral("/Connector.asmx")));
    rio.addHeader(credentials(QStringLiteral("eski")));
    try {
        rio.invoke("getUserList", {});
        // Without this line the test would pass silently when no exception is thrown.
        ADD_FAILURE() << "a refused login was reported as success";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Kullanıcı adı veya şifre hatalı"));
        EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Client"));
        // The connector's fault has no detail, so there is no typed fault object, only the text
        // and the code.
        EXPECT_EQ(e.fault(), nullptr);
    }
}

TEST(KocSistemEndToEnd, ArchiveDocumentIsAnsweredWithItsResult)
{
    LocalSoapServer server;
    server.setHandler(archiveService);
    THTTPRIO rio(WSDLKocSistemArsiv().port("IProcess"));
    rio.setURL(server.url(QStringLiteral("/ProcessingService.svc")));
    QList<QByteArray> seen;
    observe(rio, seen);

    // The answer's wrapper elements are gone from the result: GetDocumentResult is returned as a
    // Result2, and its nil members are not printed. Status arrives as a boolean, while Date stays
    // the text that was sent.
    EXPECT_EQ(describe(rio.invoke("GetDocument", soapArgs(documentRequest(Password)))),
              QStringLiteral("Result2{Date=\"2024-05-02T10:30:00+03:00\", Description=\"KSA2024000000001 bulundu\", Status=true, "
                             "UniqueLogId=\"L-1\"}"));
    ASSERT_EQ(seen.size(), 2);
    expectNoSecrets(seen, {Password});
}

TEST(KocSistemEndToEnd, ArchiveFaultReachesTheCallerAsThePlainFault)
{
    const auto raised = faultOfCall(archiveService, WSDLKocSistemArsiv().port("IProcess"), "GetDocument", documentRequest("eski"));
    // raised is dereferenced below, so a call that did not fail must stop the test here.
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->faultString(), QStringLiteral("Yetkisiz kullanıcı"));
    EXPECT_EQ(raised->fault(), nullptr) << "the client registers no fault type";
    EXPECT_EQ(raised->detailXml(), QStringLiteral("<hata>WCF-401</hata>"));
}
