/*
 * Runs the SOAP client against a local HTTP server that plays both provider services. Requests
 * pass from typed parameter objects through THTTPRIO to the server's handler, which parses the
 * XML, checks it and answers with hand-written XML that the client decodes again. The main test is
 * one conversation whose steps depend on each other: the login yields the session id and user id
 * that the booking calls carry, the list yields the version for the confirmation, and closing
 * comes last. A second test sends a fault with HTTP 500 through each port.
 */
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "pegas/PEGAS_ProviderBookingManagement.h"
#include "pegas/PEGAS_ProviderUser.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace services;
using namespace services::pegas;

namespace {

// These constants are shared by both ends: the client sends them and the server compares what it
// parsed with them, so a change here keeps the two in step.
const QString ApiKey = QStringLiteral("api-anahtar-7f3c");
// The markup characters and the non-ASCII letter make the login a test of escaping and UTF-8: the
// server compares the parsed text, so it accepts the login just when the password arrives
// unchanged.
const QString Password = QStringLiteral("gizli&1<şifre>");
const QString Session = QStringLiteral("9b2e4c1a-5d3f-4e6a-8b7c-0d1e2f3a4b5c");
const QString HotelServiceGuid = QStringLiteral("6a1f0c2e-7b3d-4c5e-9f8a-1b2c3d4e5f60");
// The request path tells the server which of the two ports was called, so the client URLs have to
// be built from the same two constants.
const QString UserPath = QStringLiteral("/ProviderUserService.svc");
const QString BookingPath = QStringLiteral("/ProviderBookingManagementService.svc");

// A missing element gives a marker instead of an empty string, so that "not sent" and "sent empty"
// stay distinct and callers can compare the result without a null check.
QString sentField(const XmlNode &parent, const QString &ns, const QString &name)
{
    const XmlNode *child = parent.child(ns, name);
    return child ? child->textContent() : QStringLiteral("<absent>");
}

// The tour operator's two services on one local server: it opens and closes the session,
// lists the hotel services of an authorised caller and refuses a confirmation whose expected
// version is not the hotel service's current one. The version changes after the list was read,
// as when the operator changes the stay in between.
class ProviderServices {
public:
    // The handler captures this, so the object has to stay alive and in place for as long as the
    // server can receive requests.
    explicit ProviderServices(LocalSoapServer &server)
    {
        server.setHandler([this](const LocalSoapServer::Request &request) { return answer(request); });
    }

    // Every request is recorded before it is checked, so refused and faulted calls appear here
    // too, in order of arrival.
    QStringList actions;
    // A successful login sets it; a close request with the right API key clears it, even when its
    // session id is wrong.
    bool sessionOpen = false;

private:
    // Checks run from the outside in: message namespace, action, API key, then the session for
    // booking operations. A malformed or unexpected message gets a SOAP fault, while a refusal by
    // the service's own rules is a normal reply with IsSucceeded false. The client has to tell
    // these two apart.
    LocalSoapServer::Response answer(const LocalSoapServer::Request &request)
    {
        // The SOAPAction header value is sent in quotes; dropping the first and last character
        // leaves the bare URI for the comparison below.
        QString action = QString::fromUtf8(request.headers.value("soapaction"));
        action = action.mid(1, action.size() - 2);
        actions << action;
        // The node pointers below are taken from this tree, so it stays in scope until the reply
        // is built.
        const auto envelope = readXmlDocument(request.body);
        const XmlNode *body = envelope->child(SoapEnvelopeNs, "Body");
        const XmlNode *operation = body ? body->firstElementChild() : nullptr;
        if (!operation || operation->ns != PegasServiceNs)
            return fault("Unknown message");
        // Any path other than the user service's counts as the booking port. A login posted there
        // would be compared with .../IProviderBookingManagementService/CreateProviderUserSession
        // and end in a fault, so a call sent to the wrong URL cannot succeed.
        const QString port = request.path == UserPath.toUtf8() ? "IProviderUserService" : "IProviderBookingManagementService";
        if (action != PegasServiceNs + "/" + port + "/" + operation->name)
            return fault("The action " + action + " does not match " + operation->name);
        // The parameters element lies in the namespace of its own port, but the API key inside it
        // lies in the common service namespace. A client that writes an inherited field in the
        // wrong namespace is refused as an unknown API user.
        const QString contractsNs = port == QLatin1String("IProviderUserService") ? PegasUserNs : PegasBookingNs;
        const XmlNode *parameters = operation->child(contractsNs, "parameters");
        if (!parameters || sentField(*parameters, PegasServiceNs, "ApiUserKey") != ApiKey)
            return result(operation->name, "<IsSucceeded>false</IsSucceeded><Error><RequestCouldNotBeProcessed>true"
                                           "</RequestCouldNotBeProcessed><RequestCouldNotBeProcessedReason>ApiUserNotFound"
                                           "</RequestCouldNotBeProcessedReason></Error>");

        if (operation->name == QLatin1String("CreateProviderUserSession")) {
            if (sentField(*parameters, PegasUserNs, "Username") != QLatin1String("otel.antalya")
                || sentField(*parameters, PegasUserNs, "Password") != Password)
                return result(operation->name, "<IsSucceeded>false</IsSucceeded><Error i:type=\"u:CreateProviderUserSessionError\">"
                                               "<u:InvalidUsernameOrPassword>true</u:InvalidUsernameOrPassword></Error>");
            sessionOpen = true;
            // Elements without a prefix fall into the common service namespace and those with u:
            // into the user namespace, as set up in result(). The two nil elements must decode as
            // absent values, not as empty objects.
            return result(operation->name,
                          "<IsSucceeded>true</IsSucceeded><ReferenceDescription i:nil=\"true\"/><Error i:nil=\"true\"/>"
                          "<u:SessionId>" + Session + "</u:SessionId><u:User><AccessRights><AllowConfirmHotelServices>true"
                          "</AllowConfirmHotelServices><AllowViewHotelServices>true</AllowViewHotelServices></AccessRights>"
                          "<FirstName>Ayşe</FirstName><Id>42</Id><IsActive>true</IsActive><ProviderId>7</ProviderId>"
                          "<ProviderTimeZoneOffset>PT3H</ProviderTimeZoneOffset><Username>otel.antalya</Username></u:User>");
        }
        if (operation->name == QLatin1String("CloseProviderUserSession")) {
            // Evaluated before the flag is cleared, otherwise even the right session id would be
            // reported as not found. A second close gets SessionNotFound.
            const bool known = sessionOpen && sentField(*parameters, PegasUserNs, "SessionId") == Session;
            sessionOpen = false;
            return result(operation->name, known ? "<IsSucceeded>true</IsSucceeded>"
                                                 : "<IsSucceeded>false</IsSucceeded><Error i:type=\"u:CloseProviderUserSessionError\">"
                                                   "<u:SessionNotFound>true</u:SessionNotFound></Error>");
        }

        // Every booking-management operation runs for the open session of user 42.
        const XmlNode *userId = parameters->child(PegasServiceNs, "ProviderUserId");
        // ProviderUserId has no fixed type in the contract, so the value must carry its own
        // xsi:type. The pointer is null when the element itself is missing, and that stops the
        // condition below before it dereferences userId.
        const XmlAttribute *userIdType = userId ? userId->attribute(XmlSchemaInstanceNs, "type") : nullptr;
        // The type is compared by resolved namespace and local name, so whichever prefix the
        // client chose for XML Schema is accepted.
        if (!sessionOpen || sentField(*parameters, PegasServiceNs, "ProviderUserSessionId") != Session || !userIdType
            || userId->resolveQName(userIdType->value) != std::pair<QString, QString>(XmlSchemaNs, "int")
            || userId->textContent() != QLatin1String("42"))
            return result(operation->name, "<IsSucceeded>false</IsSucceeded><Error><ProviderAccessDenied>true"
                                           "</ProviderAccessDenied><ProviderAccessDeniedReason>ProviderUserSessionNotFound"
                                           "</ProviderAccessDeniedReason></Error>");
        if (operation->name == QLatin1String("GetHotelServiceList")) {
            // Just the first search set is looked at; a missing or empty list gives a null set and
            // ends in a fault.
            const XmlNode *sets = parameters->child(PegasBookingNs, "SearchParametersSets");
            const XmlNode *set = sets ? sets->firstElementChild() : nullptr;
            if (!set || sentField(*set, PegasBookingNs, "RequiresProviderAttention") != QLatin1String("true"))
                return fault("Expected one search for hotel services that need attention");
            // The reply must carry the old version, so it is copied before the member changes. The
            // caller reads 08:00:00.1234567 while the server now holds 09:30:00.5, which makes the
            // later confirmation conflict.
            const QString version = version_;
            version_ = QStringLiteral("2024-06-01T09:30:00.5");  // the operator changes the stay meanwhile
            return result(operation->name,
                          "<IsSucceeded>true</IsSucceeded><a:Items><a:ProviderBookingHotelServiceListItem><a:Accommodation>"
                          "<a:Adults>2</a:Adults><a:ChildAges xmlns:b=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
                          "<b:int>7</b:int></a:ChildAges></a:Accommodation><a:BookingId>1001</a:BookingId><a:Guid>" + HotelServiceGuid
                          + "</a:Guid><a:Messages><a:ProviderBookingHotelServiceListItemMessage><a:BodyCropped>true</a:BodyCropped>"
                            "<a:BodyPreview>Geç giriş rica ediyoruz…</a:BodyPreview><a:DateTime><b:DateTime xmlns:b=\""
                          + PegasSystemNs + "\">2024-05-30T18:00:00</b:DateTime><b:OffsetMinutes xmlns:b=\"" + PegasSystemNs
                          + "\">180</b:OffsetMinutes></a:DateTime><a:Direction>FromTourOperator</a:Direction><a:IsRead>false"
                            "</a:IsRead><a:Subject>Geç giriş</a:Subject></a:ProviderBookingHotelServiceListItemMessage></a:Messages>"
                            "<a:Persons><a:ProviderBookingHotelServiceListItemPerson><a:Cancelled>false</a:Cancelled>"
                            "<a:FirstName>Olga</a:FirstName><a:LastName>Ivanova</a:LastName><a:Sex>Female</a:Sex>"
                            "</a:ProviderBookingHotelServiceListItemPerson></a:Persons><a:RequiresProviderAttention>true"
                            "</a:RequiresProviderAttention><a:Status>NewRequest</a:Status><a:Version><b:DateTime xmlns:b=\""
                          + PegasSystemNs + "\">" + version + "</b:DateTime><b:OffsetMinutes xmlns:b=\"" + PegasSystemNs
                          + "\">180</b:OffsetMinutes></a:Version></a:ProviderBookingHotelServiceListItem></a:Items>"
                            "<a:TotalItemsFound>1</a:TotalItemsFound>");
        }
        if (operation->name == QLatin1String("ConfirmHotelService")) {
            const XmlNode *expected = parameters->child(PegasBookingNs, "ExpectedVersion");
            // Version and offset are compared as text, so a client that reformats the timestamp
            // does not match, even if it means the same moment.
            const bool current = expected && sentField(*expected, PegasSystemNs, "DateTime") == version_
                                 && sentField(*expected, PegasSystemNs, "OffsetMinutes") == QLatin1String("180");
            if (sentField(*parameters, PegasBookingNs, "HotelServiceGuid") != HotelServiceGuid)
                return fault("Unknown hotel service");
            return result(operation->name,
                          current ? QStringLiteral("<IsSucceeded>true</IsSucceeded>")
                                  : QStringLiteral("<IsSucceeded>false</IsSucceeded><Error i:type=\"a:ConfirmProviderBookingHotelServiceError\">"
                                                   "<ErrorDescription>The hotel service was changed</ErrorDescription>"
                                                   "<a:HotelServiceNotFound>false</a:HotelServiceNotFound>"
                                                   "<a:VersionConflict>true</a:VersionConflict></Error>"));
        }
        return fault("Not served: " + operation->name);
    }

    // Wraps the content in the Response and Result elements named after the operation and declares
    // the prefixes that the content uses. The status is 200 for refusals too. The multi-argument
    // arg() fills all places in one pass, so a percent sign in the content is not taken for a
    // place marker.
    static LocalSoapServer::Response result(const QString &operation, const QString &content)
    {
        return {200,
                replyEnvelope(QStringLiteral("<%1Response xmlns=\"%2\"><%1Result xmlns:a=\"%3\" xmlns:u=\"%4\" "
                                             "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">%5</%1Result></%1Response>")
                                  .arg(operation, PegasServiceNs, PegasBookingNs, PegasUserNs, content)),
                "text/xml; charset=utf-8", false};
    }

    // The text can quote names from the request, so it is escaped before it enters the envelope.
    static LocalSoapServer::Response fault(const QString &text)
    {
        return {500, faultEnvelope("s:Client", escapeXmlText(text)), "text/xml; charset=utf-8", false};
    }

    // Seven fraction digits are finer than QDateTime's milliseconds; the value survives the trip
    // just when the client keeps it as text.
    QString version_ = QStringLiteral("2024-06-01T08:00:00.1234567");
};

// Creates the object from the type name of the operation's first parameter, so one helper serves
// both ports. The operation must exist on the port and take a parameter whose type has an
// ApiUserKey.
std::unique_ptr<SoapObject> parametersOf(const PortInfo &port, const char *operation)
{
    auto parameters = port.client->create(port.operation(operation)->params[0].typeName);
    parameters->setText("ApiUserKey", ApiKey);
    return parameters;
}

// A booking-management request of the session's user.
std::unique_ptr<SoapObject> authorised(const PortInfo &port, const char *operation, const SoapObject &session)
{
    auto parameters = parametersOf(port, operation);
    // The cast makes the variant hold an int, and the server demands an xsi:type that resolves to
    // XML Schema int. The session must come from a successful login, as its User object is
    // dereferenced here.
    parameters->set("ProviderUserId", SoapValue::variant(int(session.object("User")->integer("Id"))));
    parameters->setText("ProviderUserSessionId", session.text("SessionId"));
    return parameters;
}

}  // namespace

TEST(PegasEndToEnd, AHotelOpensASessionListsItsHotelServicesMeetsAVersionConflictAndClosesTheSession)
{
    LocalSoapServer server;
    ProviderServices provider(server);
    THTTPRIO userRio(PEGAS_ProviderUser().port("IProviderUserService"));
    userRio.setURL(server.url(UserPath));
    THTTPRIO bookingRio(PEGAS_ProviderBookingManagement().port("IProviderBookingManagementService"));
    bookingRio.setURL(server.url(BookingPath));
    QByteArray observed;
    // Both clients append requests and replies to one buffer, which the checks at the end search
    // for secrets.
    for (THTTPRIO *rio : {&userRio, &bookingRio}) {
        rio->onBeforeExecute = [&](const QString &, const QByteArray &message) { observed += message; };
        rio->onAfterExecute = [&](const QString &, const QByteArray &message) { observed += message; };
    }

    // 1. The session and the provider user.
    auto login = parametersOf(userRio.port(), "CreateProviderUserSession");
    login->setText("Username", "otel.antalya");
    login->setText("Password", Password);
    // The move hands the parameters over, so login is empty afterwards. The session value is kept,
    // because all later steps read from it.
    const SoapValue session = userRio.invoke("CreateProviderUserSession", soapArgs(std::move(login)));
    ASSERT_NE(session.object(), nullptr);
    ASSERT_TRUE(session.object()->boolean("IsSucceeded")) << describe(session).toStdString();
    EXPECT_EQ(session.object()->text("SessionId"), Session);
    EXPECT_EQ(describe(*session.object()->object("User")),
              QStringLiteral("ProviderUser{AccessRights=ProviderUserAccessRights{AllowConfirmHotelServices=true, "
                             "AllowViewHotelServices=true}, FirstName=\"Ayşe\", Id=42, IsActive=true, ProviderId=7, "
                             "ProviderTimeZoneOffset=\"PT3H\", Username=\"otel.antalya\"}"));

    // 2. The hotel services that need the hotel's attention, with their persons and messages.
    auto list = authorised(bookingRio.port(), "GetHotelServiceList", *session.object());
    list->setBoolean("ReturnServicePersons", true);
    list->setBoolean("ReturnServiceMessages", true);
    list->setInteger("TakeResults", 50);
    // The server answers with a fault unless the first search set asks for services that need
    // attention.
    list->appendObject("SearchParametersSets").setBoolean("RequiresProviderAttention", true);
    const SoapValue hotelServices = bookingRio.invoke("GetHotelServiceList", soapArgs(std::move(list)));
    ASSERT_NE(hotelServices.object(), nullptr);
    ASSERT_TRUE(hotelServices.object()->boolean("IsSucceeded")) << describe(hotelServices).toStdString();
    ASSERT_EQ(hotelServices.object()->items("Items").size(), 1u);
    // A reference into hotelServices, which has to outlive the confirmation built from it below.
    const SoapObject &item = *hotelServices.object()->items("Items").front().object();
    EXPECT_EQ(describe(item),
              "ProviderBookingHotelServiceListItem{Accommodation=Accommodation{Adults=2, ChildAges=[7]}, BookingId=1001, "
              "Guid=\"" + HotelServiceGuid + "\", Messages=[ProviderBookingHotelServiceListItemMessage{BodyCropped=true, "
              "BodyPreview=\"Geç giriş rica ediyoruz…\", DateTime=DateTimeOffset{DateTime=\"2024-05-30T18:00:00\", "
              "OffsetMinutes=180}, Direction=\"FromTourOperator\", IsRead=false, Subject=\"Geç giriş\"}], "
              "Persons=[ProviderBookingHotelServiceListItemPerson{Cancelled=false, FirstName=\"Olga\", LastName=\"Ivanova\", "
              "Sex=\"Female\"}], RequiresProviderAttention=true, Status=\"NewRequest\", Version=DateTimeOffset{"
              "DateTime=\"2024-06-01T08:00:00.1234567\", OffsetMinutes=180}}");

    // 3. Confirming against the version read: the operator has changed the stay since.
    auto confirm = authorised(bookingRio.port(), "ConfirmHotelService", *session.object());
    confirm->setInteger("BookingId", item.integer("BookingId"));
    confirm->setText("HotelServiceGuid", item.text("Guid"));
    confirm->setText("ConfirmationNumber", "AYT-55120");
    // The list keeps its own version object, so the request gets a clone. It still says
    // 08:00:00.1234567, which the server has since replaced.
    confirm->set("ExpectedVersion", SoapValue(item.object("Version")->clone()));
    // The conflict arrives as an ordinary result with HTTP 200, so invoke returns instead of
    // throwing.
    const SoapValue confirmed = bookingRio.invoke("ConfirmHotelService", soapArgs(std::move(confirm)));
    ASSERT_NE(confirmed.object(), nullptr);
    EXPECT_FALSE(confirmed.object()->boolean("IsSucceeded"));
    ASSERT_NE(confirmed.object()->object("Error"), nullptr);
    EXPECT_TRUE(confirmed.object()->object("Error")->boolean("VersionConflict"));
    // Tells a false that the server sent from a field that was left out, as both could read as
    // false.
    EXPECT_TRUE(confirmed.object()->object("Error")->isSpecified("HotelServiceNotFound"));
    EXPECT_FALSE(confirmed.object()->object("Error")->boolean("HotelServiceNotFound"));

    // 4. The session ends.
    auto close = parametersOf(userRio.port(), "CloseProviderUserSession");
    close->setText("SessionId", session.object()->text("SessionId"));
    const SoapValue closed = userRio.invoke("CloseProviderUserSession", soapArgs(std::move(close)));
    ASSERT_NE(closed.object(), nullptr);
    EXPECT_TRUE(closed.object()->boolean("IsSucceeded")) << describe(closed).toStdString();
    EXPECT_FALSE(provider.sessionOpen);

    // The exact list also shows that no call was repeated, added or sent under the other port's
    // name.
    EXPECT_EQ(provider.actions, QStringList({PegasServiceNs + "/IProviderUserService/CreateProviderUserSession",
                                             PegasServiceNs + "/IProviderBookingManagementService/GetHotelServiceList",
                                             PegasServiceNs + "/IProviderBookingManagementService/ConfirmHotelService",
                                             PegasServiceNs + "/IProviderUserService/CloseProviderUserSession"}));
    // What the observers saw holds neither the password, the API key nor the session.
    for (const QString &secret : {Password, ApiKey, Session})
        EXPECT_FALSE(observed.contains(escapeXmlText(secret).toUtf8())) << secret.toStdString();
    // An empty buffer would pass the search for secrets above. The user name shows that the
    // observers did receive the messages, and the asterisks show that values were masked in them.
    EXPECT_TRUE(observed.contains("otel.antalya"));
    EXPECT_TRUE(observed.contains("****"));
}

TEST(PegasEndToEnd, AFaultSentWithHttp500ReachesTheCallerOnEachPort)
{
    struct Row {
        const PortInfo &port;
        const char *operation;
    };
    const Row rows[] = {
        {PEGAS_ProviderBookingManagement().port("IProviderBookingManagementService"), "GetBookings"},
        {PEGAS_ProviderUser().port("IProviderUserService"), "CheckProviderUserPassword"},
    };
    for (const Row &row : rows) {
        const QString text = QStringLiteral("Hizmet geçici olarak kullanılamıyor <%1>").arg(row.port.name);
        // A fresh server for each row keeps the request count below to that row's single call.
        LocalSoapServer server;
        server.reply(500, faultEnvelope("s:Server", escapeXmlText(text)));
        THTTPRIO rio(row.port);
        rio.setURL(server.url());
        try {
            rio.invoke(row.operation, soapArgs(parametersOf(row.port, row.operation)));
            ADD_FAILURE() << row.operation << ": the fault was reported as success";
        } catch (const ERemotableException &e) {
            // The port name in angle brackets and the Turkish letters must come back unescaped,
            // exactly as they were before escapeXmlText.
            EXPECT_EQ(e.faultString(), text);
            EXPECT_EQ(e.faultCode(), QStringLiteral("s:Server"));
        } catch (const SoapError &e) {
            // Any other SoapError means that the client failed on the HTTP status or the reply
            // instead of passing the fault on.
            ADD_FAILURE() << row.operation << ": " << e.message().toStdString();
        }
        // One request shows that the client did not try again after the HTTP 500.
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().front().headers.value("soapaction"),
                  ('"' + PegasServiceNs + "/" + row.port.name + "/" + row.operation + '"').toUtf8());
    }
}
