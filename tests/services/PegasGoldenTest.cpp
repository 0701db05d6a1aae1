/*
 * Pins the exact XML two SOAP clients write, and the exact objects they build from replies, by
 * comparing whole strings instead of single fields. On the way out, a row's lambda fills a
 * parameters object, writeRequest or elementXml serialises it, and the text must equal a
 * hand-written literal. On the way in, reply wraps a fragment, readReply turns it into a value and
 * describe renders that value as text. The first column of a table states the mistake the row
 * would reveal, and it is streamed into the failure message. The port chosen by a row matters,
 * because both clients have types of the same name with different members.
 */
#include "SoapTestHelpers.h"

#include "pegas/PEGAS_ProviderBookingManagement.h"
#include "pegas/PEGAS_ProviderUser.h"

#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace services;
using namespace services::pegas;

namespace {

// Set as text and expected back character for character, so the tests also require that a guid is
// not reformatted, upper-cased or put in braces.
const QString SessionGuid = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

// Rows store this result in a reference member, so the port has to live on after the call returns.
const PortInfo &bookingPort()
{
    return PEGAS_ProviderBookingManagement().port("IProviderBookingManagementService");
}

// Kept apart from bookingPort because the port decides which copy of a type is used: both clients
// have a ReferenceDescription, and they read the same XML differently.
const PortInfo &userPort()
{
    return PEGAS_ProviderUser().port("IProviderUserService");
}

std::unique_ptr<SoapObject> parameters(const PortInfo &port, const char *operation)
{
    // The type comes from the operation's first parameter, so a row names just the operation and
    // cannot pair it with the wrong parameters class. The operation has to exist on the port and
    // take a parameter, since both are used unchecked.
    return port.client->create(port.operation(operation)->params[0].typeName);
}

void setVersion(SoapObject &owner, const QString &member, const QString &dateTime, int offsetMinutes)
{
    // create puts the nested object into the owner and returns a reference to it, so the setters
    // below fill what the owner already holds and nothing has to be assigned back.
    SoapObject &version = owner.create(member);
    version.setText("DateTime", dateTime);
    // The offset is a plain count of minutes: 180 means three hours and is written as the number
    // 180, not as +03:00.
    version.setInteger("OffsetMinutes", offsetMinutes);
}

// The opening of a request's operation element, with the namespaces it declares for its children.
QString opening(const QString &operation)
{
    // Prefixes are numbered as namespaces come up, so the operation's namespace takes NS1 and the
    // parameters' NS2. A third namespace met further in becomes NS3. NS2 is tied to the booking
    // namespace here, which is why the provider-user rows spell out their own opening. The three
    // values are filled in one pass, so a percent sign in one of them would not be taken for a
    // place marker.
    return QStringLiteral("<NS1:%1 xmlns:NS1=\"%2\" xmlns:NS2=\"%3\">").arg(operation, PegasServiceNs, PegasBookingNs);
}

QString declaring(const QString &prefix, const QString &ns)
{
    // The leading space lets the result follow an element name directly. A further namespace is
    // declared on the element whose children need it, not on the root: BookingIds carries the NS3
    // declaration for its int items.
    return QStringLiteral(" xmlns:%1=\"%2\"").arg(prefix, ns);
}

// The data contract serializer puts the items of primitive lists in this namespace and names them
// after their type, hence int and guid below instead of a name from the service.
const QString ArraysNs = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

QByteArray reply(const QString &operation, const QString &result)
{
    // Inside the result, an element without a prefix is in the service namespace, a: means the
    // booking namespace and i: the schema instance one. A row therefore picks the level a field
    // belongs to by its prefix alone. The operation name fills four places, the opening and
    // closing tags of the Response and Result elements.
    return replyEnvelope(QStringLiteral("<%1Response xmlns=\"%2\"><%1Result xmlns:a=\"%3\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                        "%4</%1Result></%1Response>")
                             .arg(operation, PegasServiceNs, PegasBookingNs, result));
}

}  // namespace

// Because the whole envelope is compared, element order, prefixes and the place of each namespace
// declaration count as much as the values do.
TEST(PegasGolden, RequestsAreWrittenExactly)
{
    struct Row {
        // Words the wrong behaviour, not the expected one, so a failing row reads as a diagnosis.
        const char *fault;
        const PortInfo &port;
        const char *operation;
        std::function<void(SoapObject &)> fill;
        // The expected content of the envelope alone; requestEnvelope adds the rest, so a change
        // to the envelope does not touch the rows.
        QString body;
    };
    // The first row sets nothing and still expects an empty parameters element. Unset fields
    // vanish, but the parameter itself must be present and must not be nil.
    const Row rows[] = {
        {"an empty parameters object left out or written nil", bookingPort(), "GetHotelServiceListOptions",
         [](SoapObject &) {}, opening("GetHotelServiceListOptions") + "<NS2:parameters/></NS1:GetHotelServiceListOptions>"},
        {"inherited fields written in the booking namespace; int items not named int; the untyped user id without its type",
         bookingPort(), "GetBookings",
         [](SoapObject &p) {
             // This key is inherited from a base type in the service namespace and so comes out as
             // NS1, while BookingIds, in the same object, comes out as NS2. Inherited fields are
             // written before the type's own.
             p.setText("ApiUserKey", "anahtar");
             p.setText("PreferredLanguageCode", "tr");
             // The booking client declares this member as Variant. The element must then carry
             // xsi:type to tell the receiver what 42 is.
             p.set("ProviderUserId", SoapValue::variant(42));
             p.setText("ProviderUserSessionId", SessionGuid);
             // The list is not created beforehand; the first append starts it. The two calls give
             // two int items in call order inside one BookingIds element, not two BookingIds
             // elements.
             p.append("BookingIds", qint64(7));
             p.append("BookingIds", qint64(9));
         },
         opening("GetBookings")
             + "<NS2:parameters><NS1:ApiUserKey>anahtar</NS1:ApiUserKey><NS1:PreferredLanguageCode>tr"
               "</NS1:PreferredLanguageCode><NS1:ProviderUserId xsi:type=\"xsd:int\">42</NS1:ProviderUserId>"
               "<NS1:ProviderUserSessionId>" + SessionGuid + "</NS1:ProviderUserSessionId><NS2:BookingIds" + declaring("NS3", ArraysNs) + "><NS3:int>7</NS3:int>"
               "<NS3:int>9</NS3:int></NS2:BookingIds></NS2:parameters></NS1:GetBookings>"},
        {"a nil user id left out or written as a value", bookingPort(), "GetHotelService",
         [](SoapObject &p) {
             // Nil is not the same as unset: an unset field is left out, whereas this one must
             // appear with xsi:nil and no value. A nil variant also carries no xsi:type, since
             // there is no value to describe.
             p.setNil("ProviderUserId");
             p.setInteger("BookingId", 1001);
         },
         opening("GetHotelService")
             + "<NS2:parameters><NS1:ProviderUserId xsi:nil=\"true\"/><NS2:BookingId>1001</NS2:BookingId></NS2:parameters>"
               "</NS1:GetHotelService>"},
        {"skip count nil dropped while the sort field is set; an empty search set dropped from the list", bookingPort(),
         "GetBookingList",
         [](SoapObject &p) {
             // Set first but expected after SearchParametersSets, which shows that the output
             // follows the declared order of the members and not the order of the calls.
             p.setNil("SkipResults");
             p.setText("SortField", "Id");
             p.setText("SortOrder", "Descending");
             // The returned object is left unfilled. It must still be written as an empty item
             // ahead of the filled one, so the receiver counts two sets.
             p.appendObject("SearchParametersSets");
             SoapObject &set = p.appendObject("SearchParametersSets");
             // An enumeration value is passed as its text, and the item element is named after the
             // enumeration, ProviderBookingStatus.
             set.append("BookingStatuses", "Confirmed");
             // The version's children are in a namespace not yet open at this depth, so NS3 is
             // declared on MinBookingDateTime.
             setVersion(set, "MinBookingDateTime", "2024-06-01T00:00:00", 180);
         },
         opening("GetBookingList")
             + "<NS2:parameters><NS2:SearchParametersSets><NS2:ProviderBookingListSearchParametersSet/>"
               "<NS2:ProviderBookingListSearchParametersSet><NS2:BookingStatuses><NS2:ProviderBookingStatus>Confirmed"
               "</NS2:ProviderBookingStatus></NS2:BookingStatuses><NS2:MinBookingDateTime" + declaring("NS3", PegasSystemNs) + "><NS3:DateTime>2024-06-01T00:00:00"
               "</NS3:DateTime><NS3:OffsetMinutes>180</NS3:OffsetMinutes></NS2:MinBookingDateTime>"
               "</NS2:ProviderBookingListSearchParametersSet></NS2:SearchParametersSets><NS2:SkipResults xsi:nil=\"true\"/>"
               "<NS2:SortField>Id</NS2:SortField><NS2:SortOrder>Descending</NS2:SortOrder></NS2:parameters></NS1:GetBookingList>"},
        {"a version with only its time set written without its offset", bookingPort(), "ConfirmHotelServiceCancellationRequest",
         [](SoapObject &p) {
             p.setInteger("BookingId", 1001);
             p.setText("HotelServiceGuid", SessionGuid);
             // OffsetMinutes is not set, yet 0 is expected: this member must be present, so it
             // falls back to its default instead of being left out. All seven fractional digits
             // must survive as well; a value held in milliseconds would turn .1234567 into .123.
             p.create("ExpectedVersion").setText("DateTime", "2024-06-01T10:15:00.1234567");
         },
         opening("ConfirmHotelServiceCancellationRequest")
             + "<NS2:parameters><NS2:BookingId>1001</NS2:BookingId><NS2:HotelServiceGuid>" + SessionGuid
             + "</NS2:HotelServiceGuid><NS2:ExpectedVersion" + declaring("NS3", PegasSystemNs) + "><NS3:DateTime>2024-06-01T10:15:00.1234567</NS3:DateTime>"
               "<NS3:OffsetMinutes>0</NS3:OffsetMinutes></NS2:ExpectedVersion></NS2:parameters>"
               "</NS1:ConfirmHotelServiceCancellationRequest>"},
        {"the message text not written under its element name", bookingPort(), "AddHotelServiceMessage",
         [](SoapObject &p) {
             p.setBoolean("ReturnLastSavedBooking", true);
             // Message_ is the member's identifier, and the element is called Message. The angle
             // brackets must come out as &lt; and &gt;, while the Turkish letters stay as they
             // are.
             p.setText("Message_", "Oda 204 hazır <üst kat>");
         },
         opening("AddHotelServiceMessage")
             + "<NS2:parameters><NS2:ReturnLastSavedBooking>true</NS2:ReturnLastSavedBooking>"
               "<NS2:Message>Oda 204 hazır &lt;üst kat&gt;</NS2:Message></NS2:parameters></NS1:AddHotelServiceMessage>"},
        {"the provider user's id sent untyped there written with a type here", userPort(), "ChangeProviderUserPassword",
         [](SoapObject &p) {
             // In this client the member is a plain int, so setInteger is used and no xsi:type may
             // appear, in contrast to the Variant in the GetBookings row.
             p.setInteger("ProviderUserId", 42);
             p.setText("ProviderUserSessionId", SessionGuid);
             p.setText("Password", "yeni-şifre");
         },
         QStringLiteral("<NS1:ChangeProviderUserPassword xmlns:NS1=\"%1\" xmlns:NS2=\"%2\"><NS2:parameters>"
                        "<NS1:ProviderUserId>42</NS1:ProviderUserId><NS1:ProviderUserSessionId>%3</NS1:ProviderUserSessionId>"
                        "<NS2:Password>yeni-şifre</NS2:Password></NS2:parameters></NS1:ChangeProviderUserPassword>")
             .arg(PegasServiceNs, PegasUserNs, SessionGuid)},
        {"the provider user's id nil written as zero", userPort(), "ChangeProviderUserPassword",
         [](SoapObject &p) { p.setNil("ProviderUserId"); },
         QStringLiteral("<NS1:ChangeProviderUserPassword xmlns:NS1=\"%1\" xmlns:NS2=\"%2\"><NS2:parameters>"
                        "<NS1:ProviderUserId xsi:nil=\"true\"/></NS2:parameters></NS1:ChangeProviderUserPassword>")
             .arg(PegasServiceNs, PegasUserNs)},
    };
    for (const Row &row : rows) {
        // A fresh object for each row keeps a field set by one row from showing up in the next.
        auto params = parameters(row.port, row.operation);
        row.fill(*params);
        // The move hands the object over to the argument list, so filling has to be finished by
        // now and params is empty afterwards. A mismatch does not stop the loop, so one run shows
        // all the failing rows.
        EXPECT_EQ(writeRequest(row.port, row.operation, soapArgs(std::move(params))), requestEnvelope(row.body)) << row.fault;
    }
}

// Works one level below requests: a single object is written as the root element, so the literals
// show how its own name and namespace are chosen without an operation around it.
TEST(PegasGolden, ContractsAreWrittenUnderTheirElementNames)
{
    // The rows create their objects from this client, and it has to match the port handed to
    // elementXml, as the other client resolves some of the same names to different types.
    const SoapClient &booking = PEGAS_ProviderBookingManagement();
    struct Row {
        const char *fault;
        // The class name used to create the object, which may differ from the element name
        // expected in xml.
        const char *type;
        std::function<void(SoapObject &)> fill;
        QString xml;
    };
    // With nothing set, the lists disappear altogether and the root closes itself, declaring just
    // the one namespace it uses.
    const Row rows[] = {
        {"a reference description without catalogues written with empty lists or nil", "ReferenceDescription",
         [](SoapObject &) {}, "<NS1:ReferenceDescription xmlns:NS1=\"" + PegasServiceNs + "\"/>"},
        {"packages written under their class name or the dynamic structure under its identifier", "ReferenceDescription",
         [](SoapObject &r) {
             // The item's class is Package_, its element Package. Id and Name are in the shared
             // namespace and StructureType in the service's, so NS2 is declared once on Package
             // for both children. The enumeration identifier Dynamic_ likewise loses its
             // underscore on the way out.
             SoapObject &package = r.appendObject("Packages");
             package.setInteger("Id", 5);
             package.setText("Name_", "Yaz Paketi");
             package.setText("StructureType", "Dynamic_");
         },
         QStringLiteral("<NS1:ReferenceDescription xmlns:NS1=\"%1\"><NS1:Packages><NS1:Package xmlns:NS2=\"%2\">"
                        "<NS2:Id>5</NS2:Id><NS2:Name>Yaz Paketi</NS2:Name><NS1:StructureType>Dynamic</NS1:StructureType>"
                        "</NS1:Package></NS1:Packages></NS1:ReferenceDescription>")
             .arg(PegasServiceNs, PegasSharedNs)},
        {"a flight class's type written under its identifier", "FlightClass",
         [](SoapObject &c) { c.setText("Type_", "Business"); },
         "<NS1:FlightClass xmlns:NS1=\"" + PegasServiceNs + "\"><NS1:Type>Business</NS1:Type></NS1:FlightClass>"},
        {"a list service's index written under its identifier", "ProviderBookingListItemHotelService",
         [](SoapObject &s) {
             // The trailing underscore belongs to the identifier alone: Index_ is written as
             // Index, while Adults needs no mapping.
             s.setInteger("Index_", 2);
             s.setInteger("Adults", 2);
         },
         "<NS1:ProviderBookingListItemHotelService xmlns:NS1=\"" + PegasBookingNs
             + "\"><NS1:Index>2</NS1:Index><NS1:Adults>2</NS1:Adults></NS1:ProviderBookingListItemHotelService>"},
        {"guid items not named guid or outside the serializer's arrays namespace", "ProviderBookingExcursionService",
         [](SoapObject &s) {
             // Here just one namespace is open when the list starts, so the arrays namespace gets
             // NS2, not NS3 as in the GetBookings request.
             s.append("PersonGuids", SessionGuid);
             s.append("PersonGuids", "00000000-0000-0000-0000-000000000001");
         },
         "<NS1:ProviderBookingExcursionService xmlns:NS1=\"" + PegasBookingNs
             + "\"><NS1:PersonGuids" + declaring("NS2", ArraysNs) + "><NS2:guid>" + SessionGuid
             + "</NS2:guid><NS2:guid>00000000-0000-0000-0000-000000000001</NS2:guid></NS1:PersonGuids>"
               "</NS1:ProviderBookingExcursionService>"},
    };
    for (const Row &row : rows) {
        auto object = booking.create(row.type);
        row.fill(*object);
        EXPECT_EQ(elementXml(*object, bookingPort()), row.xml) << row.fault;
    }
}

// Fields are looked up by name and namespace together at each level of the inheritance chain, and
// elements that match no field are skipped without an error. The expected text therefore proves
// what was ignored as well as what was read.
TEST(PegasGolden, RepliesAreReadThroughTheirBases)
{
    struct Row {
        const char *fault;
        // Decides the outcome for identical input: the fragment with both currencies catalogues
        // yields EUR through the booking port and TRY through the provider-user port.
        const PortInfo &port;
        const char *operation;
        // The inside of the Result element. Fields of the shared base must carry their own xmlns:
        // in the last row a Country's Id without it is dropped, while ISO, which is in the service
        // namespace, is read.
        QString result;
        // Uses identifiers, not element names, so Name is shown as Name_ and Dynamic as Dynamic_.
        // Members that are unset or arrived nil are left out, an object with nothing read shows as
        // {} and an empty list as [].
        QString expected;
    };
    const Row rows[] = {
        {"renamed fields, package items or the dynamic structure not read", bookingPort(), "GetBookingList",
         "<IsSucceeded>true</IsSucceeded><ReferenceDescription><FlightClasses><FlightClass><Id xmlns=\"" + PegasSharedNs
             + "\">1</Id><Name xmlns=\"" + PegasSharedNs + "\">İş</Name><OptionalLanguageNames><LocalizedString>"
               "<LanguageCode>en</LanguageCode><Value>Business</Value></LocalizedString></OptionalLanguageNames>"
               "<Type>Business</Type></FlightClass></FlightClasses><Packages><Package><Id xmlns=\"" + PegasSharedNs
             + "\">5</Id><StructureType>Dynamic</StructureType><TypeId>2</TypeId></Package></Packages><Providers><Provider>"
               "<Id>3</Id><Name>Deniz Otel</Name></Provider></Providers></ReferenceDescription><Error i:nil=\"true\"/>"
               "<a:Items><a:ProviderBookingListItem><a:Id>1001</a:Id><a:Services><a:HotelServices>"
               "<a:ProviderBookingListItemHotelService><a:Index>0</a:Index><a:Status>Confirmed</a:Status><a:Adults>2</a:Adults>"
               "</a:ProviderBookingListItemHotelService></a:HotelServices></a:Services></a:ProviderBookingListItem></a:Items>"
               "<a:SortField>Id</a:SortField><a:SortOrder>Descending</a:SortOrder><a:TotalItemsFound>1</a:TotalItemsFound>",
         "GetProviderBookingListResult{IsSucceeded=true, ReferenceDescription=ReferenceDescription{FlightClasses=[FlightClass{"
         "Id=1, Name_=\"İş\", OptionalLanguageNames=[LocalizedString{LanguageCode=\"en\", Value=\"Business\"}], "
         "Type_=\"Business\"}], Packages=[Package_{Id=5, StructureType=\"Dynamic_\", TypeId=2}], Providers=[Provider{Id=3, "
         "Name_=\"Deniz Otel\"}]}, Items=[ProviderBookingListItem{Id=1001, Services=ProviderBookingListItemServices{"
         "HotelServices=[ProviderBookingListItemHotelService{Index_=0, Status=\"Confirmed\", Adults=2}]}}], "
         "SortField=\"Id\", SortOrder=\"Descending\", TotalItemsFound=1}"},
        {"a modification's saved booking and error not read through its bases", bookingPort(), "ConfirmHotelService",
         "<IsSucceeded>false</IsSucceeded><Error i:type=\"a:ConfirmProviderBookingHotelServiceError\"><ErrorDescription>"
         "Sürüm uyuşmuyor</ErrorDescription><ProviderAccessDenied>false</ProviderAccessDenied><a:VersionConflict>true"
         "</a:VersionConflict></Error><a:LastSavedBooking><a:Id>1001</a:Id><a:Status>Confirmed</a:Status>"
         "<a:LastCompleteConfirmationDateTime i:nil=\"true\"/></a:LastSavedBooking><a:HotelServiceAdditionalInformation>"
         "<a:ArrivalRelatedFlights><a:ProviderBookingHotelServiceRelatedFlight><a:FlightNumber>PC 1234</a:FlightNumber>"
         "<a:FlightTime>PT14H35M</a:FlightTime></a:ProviderBookingHotelServiceRelatedFlight></a:ArrivalRelatedFlights>"
         "</a:HotelServiceAdditionalInformation>",
         "ConfirmProviderBookingHotelServiceResult{IsSucceeded=false, Error=ConfirmProviderBookingHotelServiceError{"
         "ErrorDescription=\"Sürüm uyuşmuyor\", ProviderAccessDenied=false, VersionConflict=true}, LastSavedBooking="
         "ProviderBooking{Id=1001, Status=\"Confirmed\"}, HotelServiceAdditionalInformation="
         "ProviderBookingHotelServiceAdditionalInformation{ArrivalRelatedFlights=[ProviderBookingHotelServiceRelatedFlight{"
         "FlightNumber=\"PC 1234\", FlightTime=\"PT14H35M\"}]}}"},
        {"the Latin currencies catalogue not read here", bookingPort(), "GetHotelServiceListOptions",
         "<ReferenceDescription><Currencies><Currency><Code>EUR</Code></Currency></Currencies><\u0421urrencies><Currency>"
         "<Code>TRY</Code></Currency></\u0421urrencies></ReferenceDescription>",
         "GetProviderBookingHotelServiceListOptionsResult{ReferenceDescription=ReferenceDescription{Currencies=[Currency{"
         "Code=\"EUR\"}]}}"},
        {"the Cyrillic currencies catalogue not read there", userPort(), "CreateProviderUserSession",
         "<ReferenceDescription><Currencies><Currency><Code>EUR</Code></Currency></Currencies><\u0421urrencies><Currency>"
         "<Code>TRY</Code></Currency></\u0421urrencies></ReferenceDescription>",
         "CreateProviderUserSessionResult{ReferenceDescription=ReferenceDescription{\u0421urrencies=[Currency{Code=\"TRY\"}]}}"},
        {"the Latin spelling read into some field there", userPort(), "CreateProviderUserSession",
         "<ReferenceDescription><Currencies><Currency><Code>EUR</Code></Currency></Currencies></ReferenceDescription>",
         "CreateProviderUserSessionResult{ReferenceDescription=ReferenceDescription{}}"},
        {"a catalogue entry of the provider-user service given names in further languages", userPort(),
         "CheckProviderUserPassword",
         "<ReferenceDescription><Locations><Location><Id xmlns=\"" + PegasSharedNs + "\">7</Id><OptionalLanguageNames/>"
         "<Code>AYT</Code><RegionId>2</RegionId></Location></Locations></ReferenceDescription>",
         "CheckProviderUserPasswordResult{ReferenceDescription=ReferenceDescription{Locations=[Location{Id=7, RegionId=2}]}}"},
        {"elements outside their level's namespace read into its fields", bookingPort(), "GetBookings",
         "<a:IsSucceeded>true</a:IsSucceeded><ReferenceDescription><Countries><Country><Id>90</Id><ISO>TR</ISO></Country>"
         "</Countries></ReferenceDescription><Bookings><a:ProviderBooking><a:Id>1</a:Id></a:ProviderBooking></Bookings>"
         "<a:Bookings><a:ProviderBooking><a:Id>2</a:Id></a:ProviderBooking></a:Bookings>",
         "GetProviderBookingsResult{ReferenceDescription=ReferenceDescription{Countries=[Country{ISO=\"TR\"}]}, "
         "Bookings=[ProviderBooking{Id=2}]}"},
    };
    for (const Row &row : rows) {
        // Caught inside the loop so that a reply that cannot be read is reported under its own row
        // and the remaining rows still run.
        try {
            // The operation is passed twice because the wrapper elements are built from its name
            // and the reader looks for them by the same name.
            EXPECT_EQ(describe(readReply(row.port, row.operation, reply(row.operation, row.result))), row.expected) << row.fault;
        } catch (const SoapError &e) {
            ADD_FAILURE() << row.fault << ": " << e.message().toStdString();
        }
    }
}

TEST(PegasGolden, AnInheritedKeyOutsideTheServiceNamespaceIsSkipped)
{
    // A parameters element as the service receives it: the key in the booking namespace is no key.
    const QByteArray xml = QStringLiteral("<parameters xmlns=\"%1\" xmlns:s=\"%2\"><ApiUserKey>yanlış</ApiUserKey>"
                                          "<s:PreferredLanguageCode>tr</s:PreferredLanguageCode><s:ApiUserKey>doğru</s:ApiUserKey>"
                                          "<BookingIds/></parameters>")
                               .arg(PegasBookingNs, PegasServiceNs)
                               .toUtf8();
    const auto element = readXmlDocument(xml);
    // Used directly because readReply expects a Response wrapper, and this input is the parameter
    // of a request.
    SoapReader reader(PEGAS_ProviderBookingManagement(), bookingPort());
    // The type is named explicitly, since the root element is called parameters and does not
    // reveal it. The key arrives after the language code, yet both are read and then listed in
    // declared order. The empty BookingIds element gives an empty list, which is not the same as
    // leaving the field unset.
    EXPECT_EQ(describe(reader.readValue(*element, PEGAS_ProviderBookingManagement().type("GetProviderBookingsParameters"))),
              QStringLiteral("GetProviderBookingsParameters{ApiUserKey=\"doğru\", PreferredLanguageCode=\"tr\", BookingIds=[]}"));
}

// Enumeration values are checked while reading, so an unknown one stops the whole reply instead of
// passing through as text.
TEST(PegasGolden, AnUnknownBookingStatusIsRefusedNamingTheValue)
{
    try {
        readReply(bookingPort(), "GetBookings",
                  reply("GetBookings", "<a:Bookings><a:ProviderBooking><a:Id>1</a:Id><a:Status>Pending</a:Status>"
                                       "</a:ProviderBooking></a:Bookings>"));
        // Reached just when readReply returns normally; an exception of another kind escapes the
        // handler below and fails the test too.
        FAIL() << "a status the client does not know was accepted";
    } catch (const SoapConversionError &e) {
        // The message has to carry the value, the enumeration and the element, enough to find the
        // cause from a log without the reply.
        EXPECT_EQ(e.message(), QStringLiteral("'Pending' is not a valid ProviderBookingStatus value in Status"));
    }
}
