/*
 * Sends calls of seven SOAP clients over HTTP to a local server and checks both ends of the
 * exchange. A test gives the server a handler or a fixed reply, points a THTTPRIO at its URL, adds
 * a header where the service wants one, and invokes an operation. The result comes back as a
 * value, output parameters come back in the argument vector, and failures come back as exceptions.
 * The requests the server recorded then show what was really sent. Each row gets its own server
 * and THTTPRIO, so no header or recorded request carries over.
 */
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "crm/KWXCRM.h"
#include "invoicesync/WsLorvuOtel.h"
#include "kbs/JandarmaKBS.h"
#include "kps/kpsPublic.h"
#include "nav/NavisionHotelWebService.h"
#include "odeon/OdeonHotel.h"
#include "odeon/OdeonKeyDefinition.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace services;

namespace {

LocalSoapServer::Response soapReply(const QString &body)
{
    return {200, replyEnvelope(body), "text/xml; charset=utf-8", false};
}

LocalSoapServer::Response soapFault(const QString &text)
{
    // SOAP 1.1 sends faults with HTTP status 500, so the client has to read the body of a failed
    // response too. The text goes into the envelope as XML, so special characters must be escaped
    // by the caller.
    return {500, faultEnvelope("soap:Server", text), "text/xml; charset=utf-8", false};
}

// The text of a header element's child in a request, as the service reads it.
QString headerField(const QByteArray &request, const QString &header, const QString &field)
{
    // Parsing turns entities back into characters, so a password sent as gizli&amp;1 compares
    // equal to gizli&1. The nodes below belong to this document and are valid only as long as it
    // lives.
    const auto envelope = readXmlDocument(request);
    const XmlNode *headers = envelope->child(QStringLiteral("Header"));
    const XmlNode *element = headers ? headers->child(header) : nullptr;
    // A header in the wrong namespace counts as missing, just like one that is not there, so the
    // guard refuses both.
    if (!element || element->ns != QLatin1String("http://tempuri.org/"))
        return {};
    const XmlNode *child = element->child(field);
    return child ? child->textContent() : QString();
}

// A service that answers only callers whose header carries the right user and password.
LocalSoapServer::Handler guarded(const QString &header, const QString &userField, const QString &passwordField,
                                 const QString &answer)
{
    // Captures copies, because the handler runs long after the string references passed in may
    // have gone.
    return [=](const LocalSoapServer::Request &request) {
        // A missing field reads as an empty string and so fails the comparison. The two values
        // must match those set in credentials.
        if (headerField(request.body, header, userField) != QLatin1String("otel")
            || headerField(request.body, header, passwordField) != QLatin1String("gizli&1"))
            return soapFault(QStringLiteral("Kullanıcı doğrulanamadı"));
        return soapReply(answer);
    };
}

std::unique_ptr<SoapObjectHeader> credentials(const SoapClient &client, const QString &type, const QString &userField,
                                              const QString &passwordField)
{
    // The header takes over the object. The field names are parameters because the services spell
    // them differently, username in one and Username in another.
    auto header = std::make_unique<SoapObjectHeader>(client.create(type));
    header->object().setText(userField, "otel");
    // The ampersand makes the header depend on correct escaping: sent raw, it would break the XML
    // of the request.
    header->object().setText(passwordField, "gizli&1");
    return header;
}

std::vector<SoapValue> kbsCredentials()
{
    // Arguments go by position. 12345678901 is above the 32-bit limit of 2147483647, so the number
    // must travel as a 64-bit value. The password has angle brackets and a Turkish letter, to
    // exercise both escaping and encoding.
    return soapArgs(qint64(12345678901), qint64(4711), "kbs<şifre>");
}

std::unique_ptr<SoapObject> syncRequest()
{
    // The handlers used with this request look no further than its header, so the object has to be
    // writable, not complete.
    auto req = WsLorvuOtel().create("ServiceRequest");
    req->setText("invoiceType", "Satis");
    req->setText("invoiceDate", "2024-05-02T10:30:00+03:00");
    req->setText("ShippingDateRequested", "2024-05-02T10:30:00+03:00");
    // The line is added to the request's own list and returned by reference, so filling it
    // afterwards changes the request.
    SoapObject &line = req->appendObject("invoiceLine");
    line.setText("TaxItemGroup", "Kdv8Konaklama");
    line.setNumber("LineAmount", 2400);
    return req;
}

struct Call {
    const char *name;
    const PortInfo &port;
    const char *operation;
    std::function<std::vector<SoapValue>()> args;
    // The expected SOAPAction without its quotes; empty for the CRM service, which still has to
    // send the header.
    const char *action;
    LocalSoapServer::Handler service;
    // Gets the arguments as well as the result, because some operations return their data through
    // parameters.
    std::function<void(const SoapValue &result, const std::vector<SoapValue> &args)> check;
    // Empty by default, so it must be tested before the call; the services that need a header fill
    // it.
    std::function<void(THTTPRIO &)> prepare = {};
};

}  // namespace

TEST(ServiceEndToEnd, EachPortCallsItsServiceAndReadsTheReply)
{
    const Call calls[] = {
        {"KPS identity number check", kpsPublic().port("KPSPublicWebServiceSoap"), "TCKimlikNoDogrula",
         [] { return soapArgs(qint64(10000000146)); }, "http://kps.example.com/WS/Public/TCKimlikNoDogrula",
         [](const LocalSoapServer::Request &) {
             // The identity number has eleven digits and must come back whole, not cut to 32 bits.
             return soapReply("<TCKimlikNoDogrulaResponse xmlns=\"http://kps.example.com/WS/Public\"><TCKimlikNoDogrulaResult>"
                              "<TCKimlikNo>10000000146</TCKimlikNo><Ad>ALİ</Ad><Soyad>YILMAZ</Soyad><DogumYil>1980</DogumYil>"
                              "</TCKimlikNoDogrulaResult></TCKimlikNoDogrulaResponse>");
         },
         [](const SoapValue &result, const std::vector<SoapValue> &) {
             EXPECT_EQ(describe(result), QStringLiteral("TCKimlikNoDogrulamaSonucu{TCKimlikNo=10000000146, Ad=\"ALİ\", "
                                                        "Soyad=\"YILMAZ\", DogumYil=1980}"));
         }},
        {"KBS guest list", JandarmaKBS().port("ISrvShsYtkTml"), "MusteriKimlikNoListele", kbsCredentials,
         "http://tempuri.org/ISrvShsYtkTml/MusteriKimlikNoListele",
         [](const LocalSoapServer::Request &) {
             // The items use element names without the 2 that ends the class names in the expected
             // text, so the reader has to map them. PLKNO is nil and must not show up, and the
             // second guest sends just two fields, which must not be filled from the first.
             return soapReply(
                 "<MusteriKimlikNoListeleResponse xmlns=\"http://tempuri.org/\"><MusteriKimlikNoListeleResult"
                 " xmlns:a=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                 "<a:mItems><a:MusteriKimlikNoGirisSonuc><a:ADI>ALİ</a:ADI><a:GRSTRH>2024-06-01T14:00:00</a:GRSTRH>"
                 "<a:KIMLIKNO>10000000146</a:KIMLIKNO><a:KULLANIMSEKLI>KONAKLAMA</a:KULLANIMSEKLI><a:ODANO>204</a:ODANO>"
                 "<a:PLKNO i:nil=\"true\"/><a:ULKKOD>TURKIYE</a:ULKKOD></a:MusteriKimlikNoGirisSonuc>"
                 "<a:MusteriKimlikNoGirisSonuc><a:ADI>AYŞE</a:ADI><a:KIMLIKNO>10000000078</a:KIMLIKNO></a:MusteriKimlikNoGirisSonuc>"
                 "</a:mItems><a:sonuc><a:Basarili>true</a:Basarili><a:HataKodu>BASARILI</a:HataKodu></a:sonuc>"
                 "</MusteriKimlikNoListeleResult></MusteriKimlikNoListeleResponse>");
         },
         [](const SoapValue &result, const std::vector<SoapValue> &) {
             EXPECT_EQ(describe(result),
                       QStringLiteral("MusteriKimlikNoListe2{mItems=[MusteriKimlikNoGirisSonuc2{ADI=\"ALİ\", "
                                      "GRSTRH=\"2024-06-01T14:00:00\", KIMLIKNO=10000000146, KULLANIMSEKLI=\"KONAKLAMA\", "
                                      "ODANO=\"204\", ULKKOD=\"TURKIYE\"}, MusteriKimlikNoGirisSonuc2{ADI=\"AYŞE\", "
                                      "KIMLIKNO=10000000078}], sonuc=Sonuc2{Basarili=true, HataKodu=\"BASARILI\"}}"));
         }},
        {"Odeon voucher export with its header", OdeonHotel().port("HotelSoap"), "VoucherExport",
         [] { return std::vector<SoapValue>(); }, "http://tempuri.org/VoucherExport",
         guarded("AuthHeader", "username", "password",
                 "<VoucherExportResponse xmlns=\"http://tempuri.org/\"><VoucherExportResult><Vouchers><Voucher No=\"V-7\"/>"
                 "</Vouchers></VoucherExportResult></VoucherExportResponse>"),
         [](const SoapValue &result, const std::vector<SoapValue> &) {
             // The result has no declared structure, so its content is handed over as XML text,
             // attributes included.
             EXPECT_EQ(result.toText(), QStringLiteral("<Vouchers><Voucher No=\"V-7\"/></Vouchers>"));
         },
         [](THTTPRIO &rio) { rio.addHeader(credentials(OdeonHotel(), "AuthHeader", "username", "password")); }},
        {"Odeon meal definitions", OdeonKeyDefinition().port("KeyDefinitionSoap"), "Meals",
         [] { return soapArgs(17, "2024-06-01T00:00:00", "2024-06-10T00:00:00", "2024-06-17T00:00:00"); },
         "http://tempuri.org/Meals",
         guarded("AuthHeader", "username", "password",
                 "<MealsResponse xmlns=\"http://tempuri.org/\"><MealsResult><Meals><Meal ID=\"2\">HB</Meal></Meals></MealsResult>"
                 "</MealsResponse>"),
         [](const SoapValue &result, const std::vector<SoapValue> &) {
             // Text inside an element and its attribute both have to survive in the returned XML.
             EXPECT_EQ(result.toText(), QStringLiteral("<Meals><Meal ID=\"2\">HB</Meal></Meals>"));
         },
         [](THTTPRIO &rio) { rio.addHeader(credentials(OdeonKeyDefinition(), "AuthHeader", "username", "password")); }},
        {"NAV customer list", NavisionHotelWebService().port("HotelWebService_Port"), "GetCustomerList",
         [] { return soapArgs(SoapValue::array()); }, "urn:microsoft-dynamics-schemas/codeunit/HotelWebService:GetCustomerList",
         [](const LocalSoapServer::Request &) {
             // Wrapper and items are in different namespaces, and the items switch by redeclaring
             // the default namespace, so the reader must follow scope and not prefixes.
             return soapReply("<Soap:GetCustomerList_Result xmlns:Soap=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\">"
                              "<Soap:customerList><CustomerListItem xmlns=\"urn:microsoft-dynamics-nav/xmlports/x50070\">"
                              "<No>M-001</No><Name>Deniz Turizm</Name><Name2>Antalya</Name2></CustomerListItem>"
                              "<CustomerListItem xmlns=\"urn:microsoft-dynamics-nav/xmlports/x50070\"><No>M-002</No>"
                              "<Name>Ege Seyahat</Name><Name2/></CustomerListItem></Soap:customerList>"
                              "</Soap:GetCustomerList_Result>");
         },
         [](const SoapValue &result, const std::vector<SoapValue> &args) {
             // The operation has no return value; the customers arrive in the argument that went
             // in as an empty array. The empty Name2 of the second customer is read as an empty
             // string, not as unset.
             EXPECT_TRUE(result.isUnset());
             EXPECT_EQ(describe(args[0]), QStringLiteral("[CustomerListItem{No=\"M-001\", Name_=\"Deniz Turizm\", "
                                                         "Name2=\"Antalya\"}, CustomerListItem{No=\"M-002\", "
                                                         "Name_=\"Ege Seyahat\", Name2=\"\"}]"));
         }},
        {"CRM contact creation", KWXCRM().port("CRMWS"), "CREATECONTACT",
         [] {
             // The two arrays run in parallel: the name at one index belongs to the value at the
             // same index in the other.
             std::vector<SoapValue> args = soapArgs("ANTALYA", "P-1", SoapValue::array(), SoapValue::array());
             args[2].items().emplace_back("FIRSTNAME");
             args[3].items().emplace_back("Ali");
             return args;
         },
         "",
         [](const LocalSoapServer::Request &) {
             // In this encoded style the return element is just a reference: href points to the
             // multiRef with id0, which stands outside the response element, and its xsi:type
             // names the class to build.
             return soapReply("<ns1:CREATECONTACTResponse xmlns:ns1=\"urn:DefaultNamespace\""
                              " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                              "<CREATECONTACTReturn href=\"#id0\"/><FIELDNAMES><item>FIRSTNAME</item><item>CONTACTID</item>"
                              "</FIELDNAMES><FIELDVALUES><item>Ali</item><item>C-10</item></FIELDVALUES>"
                              "</ns1:CREATECONTACTResponse><multiRef id=\"id0\" xsi:type=\"ns2:WSRETURN\""
                              " xmlns:ns2=\"urn:DefaultNamespace\"><CODE>0</CODE><DETAIL>OK</DETAIL><CONTACTID>C-10</CONTACTID>"
                              "</multiRef>");
         },
         [](const SoapValue &result, const std::vector<SoapValue> &args) {
             EXPECT_EQ(describe(result), QStringLiteral("WSRETURN{CODE=0, DETAIL=\"OK\", CONTACTID=\"C-10\"}"));
             // The reply replaces the array that was sent. One name went in and two come back;
             // appending would have given three.
             EXPECT_EQ(describe(args[2]), QStringLiteral("[\"FIRSTNAME\", \"CONTACTID\"]"));
             EXPECT_EQ(describe(args[3]), QStringLiteral("[\"Ali\", \"C-10\"]"));
         }},
        {"Sync operation with its header", WsLorvuOtel().port("SyncServiceSoap"), "CreateOperation2",
         [] { return soapArgs(syncRequest(), "01"); }, "http://tempuri.org/CreateOperation2",
         guarded("BUsers", "Username", "Password",
                 "<CreateOperation2Response xmlns=\"http://tempuri.org/\"><CreateOperation2Result><status>true</status>"
                 "<Message>Fiş 2024/118 oluşturuldu</Message></CreateOperation2Result></CreateOperation2Response>"),
         [](const SoapValue &result, const std::vector<SoapValue> &) {
             EXPECT_EQ(describe(result), QStringLiteral("ServiceResponse{status=true, Message_=\"Fiş 2024/118 oluşturuldu\"}"));
         },
         [](THTTPRIO &rio) { rio.addHeader(credentials(WsLorvuOtel(), "BUsers", "Username", "Password")); }},
    };
    for (const Call &call : calls) {
        // Adds the name of the call to failures reported from inside check, which knows nothing of
        // its row.
        SCOPED_TRACE(call.name);
        LocalSoapServer server;
        server.setHandler(call.service);
        THTTPRIO rio(call.port);
        rio.setURL(server.url());
        if (call.prepare)
            call.prepare(rio);
        // A named vector, because invoke writes output parameters back into it and check reads
        // them afterwards.
        std::vector<SoapValue> args = call.args();
        try {
            const SoapValue result = rio.invoke(call.operation, args);
            call.check(result, args);
        } catch (const SoapError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // Exactly one request also rules out a silent retry. It has to hold before front() is used
        // below, hence the hard stop.
        ASSERT_EQ(server.requests().size(), 1);
        // The header value includes the quotes, so the CRM call is expected to send a pair of
        // quotes with nothing between them. Names are looked up in lower case.
        EXPECT_EQ(server.requests().front().headers.value("soapaction"), '"' + QByteArray(call.action) + '"');
    }
}

TEST(ServiceEndToEnd, ServiceRefusesACallWithoutItsHeader)
{
    LocalSoapServer server;
    // The answer is left empty because the guard never gets as far as sending it.
    server.setHandler(guarded("AuthHeader", "username", "password", {}));
    THTTPRIO rio(OdeonHotel().port("HotelSoap"));
    rio.setURL(server.url());
    try {
        // No header was added, so the user and password read as empty and the service replies with
        // a fault.
        rio.invoke("ConfirmReason", {});
        FAIL() << "the service refused the call";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Kullanıcı doğrulanamadı"));
    }
}

// Uses one operation from each client, so a client that treats an error status as a plain
// transport failure is caught by name.
TEST(ServiceEndToEnd, FaultSentWithHttp500ReachesTheCallerOnEveryUnit)
{
    struct Row {
        const PortInfo &port;
        const char *operation;
        std::function<std::vector<SoapValue>()> args;
    };
    const Row rows[] = {
        {kpsPublic().port("KPSPublicWebServiceSoap"), "IlListesiGetir", [] { return std::vector<SoapValue>(); }},
        {JandarmaKBS().port("ISrvShsYtkTml"), "PersonelYabanciListele", kbsCredentials},
        {OdeonHotel().port("HotelSoap"), "VoucherConfirm", [] { return soapArgs("<Vouchers/>"); }},
        {OdeonKeyDefinition().port("KeyDefinitionSoap"), "HotelByID", [] { return soapArgs(17); }},
        {NavisionHotelWebService().port("HotelWebService_Port"), "GetCustomer", [] { return soapArgs("M-001", SoapValue::array()); }},
        {KWXCRM().port("CRMWS"), "GETCONTACTS", [] { return soapArgs("ANTALYA", "Ali", "", ""); }},
        {WsLorvuOtel().port("SyncServiceSoap"), "CancelInvoice", [] { return soapArgs("F-1", "01", "otel", "gizli"); }},
    };
    for (const Row &row : rows) {
        // Naming the client in the text ties the fault to its row, and the angle brackets show
        // that the fault string is unescaped on arrival.
        const QString text = QStringLiteral("Hizmet kullanılamıyor <%1>").arg(row.port.client->unit());
        LocalSoapServer server;
        // Escaped here because the envelope takes its text as XML; the raw brackets would be
        // parsed as a tag.
        server.reply(500, faultEnvelope("soap:Server", escapeXmlText(text)));
        THTTPRIO rio(row.port);
        rio.setURL(server.url());
        std::vector<SoapValue> args = row.args();
        try {
            rio.invoke(row.operation, args);
            // Records the failure without leaving the loop, so the other clients are still tried.
            ADD_FAILURE() << row.operation << ": the fault was reported as success";
        } catch (const ERemotableException &e) {
            // The general handler below turns a different SOAP error into a failure, so just a
            // real fault with the right text and code passes.
            EXPECT_EQ(e.faultString(), text);
            EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Server"));
        } catch (const SoapError &e) {
            ADD_FAILURE() << row.operation << ": " << e.message().toStdString();
        }
    }
}

TEST(ServiceEndToEnd, ReplyThatIsNoSoapMessageIsATransportErrorWithItsStatus)
{
    LocalSoapServer server;
    server.setHandler([](const LocalSoapServer::Request &) {
        // Stands for a gateway answering in place of the service: the page holds no envelope, so
        // there is no fault to read and the status is all the caller can go by.
        return LocalSoapServer::Response{502, "<html><body>Bad Gateway</body></html>", "text/html", false};
    });
    THTTPRIO rio(kpsPublic().port("KPSPublicWebServiceSoap"));
    rio.setURL(server.url());
    try {
        rio.invoke("IleBagliIlceListesiGetir", soapArgs(7));
        FAIL() << "an HTML page is no reply";
    } catch (const SoapTransportError &e) {
        // The status must be available as a number for code and in the message for people.
        EXPECT_EQ(e.httpStatus(), 502);
        EXPECT_TRUE(e.message().contains("502")) << e.message().toStdString();
    }
}

// Covers passwords sent as parameters and in headers, since the two reach the request by different
// routes.
TEST(ServiceEndToEnd, ObserversSeePasswordsMasked)
{
    struct Row {
        const char *fault;
        const PortInfo &port;
        const char *operation;
        std::function<std::vector<SoapValue>()> args;
        std::function<void(THTTPRIO &)> prepare;
        // The password as typed; the test escapes it itself before searching the XML.
        QByteArray password;
    };
    const Row rows[] = {
        {"KBS password parameter", JandarmaKBS().port("ISrvShsYtkTml"), "MusteriYabanciListele", kbsCredentials,
         [](THTTPRIO &) {}, "kbs<şifre>"},
        {"Odeon header password", OdeonKeyDefinition().port("KeyDefinitionSoap"), "Languages",
         [] { return std::vector<SoapValue>(); },
         [](THTTPRIO &rio) { rio.addHeader(credentials(OdeonKeyDefinition(), "AuthHeader", "username", "password")); },
         "gizli&1"},
        {"Sync header password", WsLorvuOtel().port("SyncServiceSoap"), "CreateOperation2",
         [] { return soapArgs(syncRequest(), "01"); },
         [](THTTPRIO &rio) { rio.addHeader(credentials(WsLorvuOtel(), "BUsers", "Username", "Password")); }, "gizli&1"},
        {"Sync password parameter", WsLorvuOtel().port("SyncServiceSoap"), "CancelInvoice",
         [] { return soapArgs("F-1", "01", "otel", "p@ss\"1"); }, [](THTTPRIO &) {}, "p@ss\"1"},
    };
    for (const Row &row : rows) {
        LocalSoapServer server;
        // The reply's content does not matter, since the observer has already run by then; a fault
        // simply spares each operation its own valid answer.
        server.reply(500, faultEnvelope("soap:Server", "x"));
        THTTPRIO rio(row.port);
        rio.setURL(server.url());
        // Each row sets this, if only to an empty lambda, so it needs no test as in the table of
        // calls above.
        row.prepare(rio);
        QByteArray observed;
        // Has to be set before invoke, and it stores a copy because the request is compared after
        // the call has ended.
        rio.onBeforeExecute = [&](const QString &, const QByteArray &request) { observed = request; };
        std::vector<SoapValue> args = row.args();
        EXPECT_THROW(rio.invoke(row.operation, args), ERemotableException);
        ASSERT_EQ(server.requests().size(), 1) << row.fault;
        const QByteArray sent = server.requests().front().body;
        // Searches must use the form found in the XML: kbs<şifre> is sent as kbs&lt;şifre&gt;, and
        // looking for the raw text would miss it even in an unmasked request.
        const QByteArray escaped = escapeXmlText(QString::fromUtf8(row.password)).toUtf8();
        EXPECT_TRUE(sent.contains(escaped)) << row.fault << ": the service must still get the password";
        EXPECT_FALSE(observed.contains(escaped)) << row.fault;
        EXPECT_TRUE(observed.contains("****")) << row.fault;
        // Putting the password back in place of the stars must give the sent request byte for
        // byte. That fails if the mask took in a neighbouring character, hid another field or had
        // a length of its own. The replacement works on a copy because replace changes the array
        // it is called on.
        EXPECT_EQ(QByteArray(observed).replace("****", escaped), sent) << row.fault << ": only the password is masked";
    }
}
