/*
 * Checks the text of SOAP security and addressing headers, and how their attributes are read back.
 * The helpers write a complete request through one port and cut out the part under test, so the
 * header passes through the same SoapWriter as the rest of the envelope. Each test fills header
 * objects, hands them over in a vector that owns them, and compares the cut text. Passwords get a
 * second check, since the writer also reports them as secrets to be masked.
 */
#include "SoapTestHelpers.h"

#include "EInvoiceNamespaces.h"
#include "entegrasyon/WSDLEntegrasyon.h"
#include "wssecurity/EntCyberSoft.h"
#include "wssecurity/EntUyumSoft.h"

#include "soap/SecretMask.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace soap;
using einvoice::TMndSOAPHeader;

namespace {

// A port to write through. The body of its operation lies behind the parts cut out below, so it
// does not show in the comparisons.
const PortInfo &anyPort()
{
    return einvoice::WSDLEntegrasyon().port("EFaturaSoap");
}

// The Header element's content of a request that carries the given headers.
QString headerOf(std::vector<std::unique_ptr<TSOAPHeader>> &headers, QStringList *secrets = nullptr)
{
    SoapWriter writer(*anyPort().client, anyPort());
    // Writing comes before secrets() is read, as the password is met only while the headers are
    // written. The vector is passed by reference, so a test can write the same headers again.
    const QString request = QString::fromUtf8(writer.writeRequest(*anyPort().operation("BelgeSorgula"), soapArgs("1", "2"), headers));
    if (secrets)
        *secrets = writer.secrets();
    // The search text leaves out the closing bracket, so a Header element with attributes is found
    // too.
    const qsizetype start = request.indexOf(QLatin1String("<SOAP-ENV:Header"));
    // The closing tag is 18 characters long, and adding that keeps it in the result.
    const qsizetype end = request.indexOf(QLatin1String("</SOAP-ENV:Header>")) + 18;
    return request.mid(start, end - start);
}

// Returns all text before the Header element, which shows the namespace declarations on the
// envelope's start tag. If there were no Header, indexOf would give -1 and mid would return the
// whole request.
QString rootOf(std::vector<std::unique_ptr<TSOAPHeader>> &headers)
{
    SoapWriter writer(*anyPort().client, anyPort());
    const QString request = QString::fromUtf8(writer.writeRequest(*anyPort().operation("BelgeSorgula"), soapArgs("1", "2"), headers));
    return request.mid(0, request.indexOf(QLatin1String("<SOAP-ENV:Header")));
}

// The caller owns the header. The name passed in selects the type and need not be the element
// name: ToHeader, for example, is written as To.
std::unique_ptr<TMndSOAPHeader> header(const QString &type)
{
    return TMndSOAPHeader::create(type);
}

}  // namespace

TEST(WSSecHeaderMdlIsl, WritesAPlainTextUsernameTokenWithAFreshId)
{
    auto token = std::make_unique<einvoice::WSSecHeaderMdlIsl>();
    token->UserName = QStringLiteral("otel");
    // The ampersand makes the written and the recorded password differ, which the checks on
    // escaping and masking below rely on.
    token->PassWord = QStringLiteral("gizli&1");
    std::vector<std::unique_ptr<TSOAPHeader>> headers;
    headers.push_back(std::move(token));

    // With endsWith the order counts: wsse and then wsu must be the last declarations on the
    // envelope.
    EXPECT_TRUE(rootOf(headers).endsWith(
        " xmlns:wsse=\"" + einvoice::ns::WsSecurityExt + "\" xmlns:wsu=\"" + einvoice::ns::WsSecurityUtility + "\">"));
    QStringList secrets;
    const QString first = headerOf(headers, &secrets);
    // Matches the braces and upper-case hex digits of the token id. Replacing the id with a fixed
    // text lets the rest be compared exactly; an id in another form would stay in place and fail
    // that comparison.
    static const QRegularExpression id(QStringLiteral("SecurityToken-\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
    QString normalized = first;
    normalized.replace(id, QStringLiteral("SecurityToken-{ID}"));
    EXPECT_EQ(normalized, "<SOAP-ENV:Header><wsse:Security><wsse:UsernameToken xmlns:wsu=\"" + einvoice::ns::WsSecurityUtility
                              + "\" wsu:Id=\"SecurityToken-{ID}\"><wsse:Username>otel</wsse:Username>"
                                "<wsse:Password Type=\"" + einvoice::ns::PasswordTextType
                              + "\">gizli&amp;1</wsse:Password></wsse:UsernameToken></wsse:Security></SOAP-ENV:Header>");
    // The secret is recorded unescaped as gizli&1, while the request holds gizli&amp;1. Masking
    // therefore has to find the escaped form as well.
    EXPECT_EQ(secrets, QStringList{"gizli&1"});
    EXPECT_FALSE(maskSecrets(first.toUtf8(), secrets).contains("gizli"));

    // Each writing makes a new token id; the texts stay.
    const QString second = headerOf(headers);
    EXPECT_NE(id.match(first).captured(), id.match(second).captured());
    // The copies are needed because replace() changes the string in place and both texts are
    // const.
    EXPECT_EQ(QString(first).replace(id, {}), QString(second).replace(id, {}));

    // Names that were never set must still give empty elements rather than missing ones.
    auto empty = std::make_unique<einvoice::WSSecHeaderMdlIsl>();
    empty->mustUnderstand = true;
    std::vector<std::unique_ptr<TSOAPHeader>> emptyHeaders;
    emptyHeaders.push_back(std::move(empty));
    const QString written = headerOf(emptyHeaders);
    // For this class the attribute goes on the Header element itself; the TMndSOAPHeader types
    // below carry it on their own element.
    EXPECT_TRUE(written.startsWith(QLatin1String("<SOAP-ENV:Header SOAP-ENV:mustUnderstand=\"1\">")));
    EXPECT_TRUE(written.contains(QLatin1String("<wsse:Username></wsse:Username><wsse:Password Type=")));
}

TEST(TMndSOAPHeader, ElementNamesAndNamespaces)
{
    struct Row {
        // Printed when the row fails, so it describes the mistake and not the expected result.
        const char *fault;
        QString type;
        QString expected;
    };
    const QString wsa = einvoice::ns::WsAddressing;
    const QString wsse = einvoice::ns::WsSecurityExt;
    const Row rows[] = {
        {"To header written under its class name", "ToHeader", "<NS1:To xmlns:NS1=\"" + wsa + "\">v</NS1:To>"},
        {"Action written under another name", "Action", "<NS1:Action xmlns:NS1=\"" + wsa + "\">v</NS1:Action>"},
        {"MessageID written under another name", "MessageID", "<NS1:MessageID xmlns:NS1=\"" + wsa + "\">v</NS1:MessageID>"},
        {"ReplyTo member outside the addressing namespace", "ReplyTo",
         "<NS1:ReplyTo xmlns:NS1=\"" + wsa + "\"><NS1:Address>v</NS1:Address></NS1:ReplyTo>"},
        {"eFatura_Security written under its class name", "eFatura_Security",
         "<NS1:Security xmlns:NS1=\"" + wsse + "\"><NS1:UsernameToken><NS1:Username>v</NS1:Username>"
                                               "<NS1:Password>p</NS1:Password></NS1:UsernameToken></NS1:Security>"},
    };
    for (const Row &row : rows) {
        auto h = header(row.type);
        SoapObject &o = h->object();
        // The types differ in shape: ReplyTo keeps its text in an Address child, the security
        // header needs a nested token, and the rest have a plain Value that becomes the element's
        // text.
        if (row.type == QLatin1String("ReplyTo")) {
            o.setText("Address", "v");
        } else if (row.type == QLatin1String("eFatura_Security")) {
            SoapObject &token = o.create("UsernameToken");
            token.setText("Username", "v");
            // Text becomes the content of the Password element. Its type is left unset, and the
            // expected text accordingly has no Type attribute.
            token.create("Password").setText("Text", "p");
        } else {
            o.setText("Value", "v");
        }
        std::vector<std::unique_ptr<TSOAPHeader>> headers;
        headers.push_back(std::move(h));
        EXPECT_EQ(headerOf(headers), "<SOAP-ENV:Header>" + row.expected + "</SOAP-ENV:Header>") << row.fault;
    }
}

TEST(TMndSOAPHeader, MustUnderstandIsWrittenAndReadAsSet)
{
    // A true mustUnderstand is written as 1 in either case. A false one is written as 0 only with
    // AlwaysMustUnderstand set, and otherwise leaves no attribute.
    struct WriteRow {
        bool mustUnderstand;
        bool always;
        QString attribute;
    };
    for (const WriteRow &row : {WriteRow{true, false, " SOAP-ENV:mustUnderstand=\"1\""},
                                WriteRow{true, true, " SOAP-ENV:mustUnderstand=\"1\""},
                                WriteRow{false, true, " SOAP-ENV:mustUnderstand=\"0\""}, WriteRow{false, false, ""}}) {
        auto h = header("Action");
        h->mustUnderstand = row.mustUnderstand;
        h->AlwaysMustUnderstand = row.always;
        // Tied to the same flag, so the four rows cover a present and an absent actor as well;
        // when present, it follows mustUnderstand.
        h->actor = row.always ? QStringLiteral("urn:a") : QString();
        std::vector<std::unique_ptr<TSOAPHeader>> headers;
        headers.push_back(std::move(h));
        const QString actor = row.always ? QStringLiteral(" SOAP-ENV:actor=\"urn:a\"") : QString();
        EXPECT_EQ(headerOf(headers), "<SOAP-ENV:Header><NS1:Action xmlns:NS1=\"" + einvoice::ns::WsAddressing + "\"" + row.attribute
                                         + actor + "></NS1:Action></SOAP-ENV:Header>");
    }

    // The value before reading matters: without the attribute, true stays true and false stays
    // false. The rows with 0 and yes start from true to show that reading clears it, and TRUE
    // shows that letter case is ignored.
    struct ReadRow {
        const char *attribute;
        bool before;
        bool after;
    };
    for (const ReadRow &row : {ReadRow{" s:mustUnderstand=\"TRUE\"", false, true}, ReadRow{" s:mustUnderstand=\"1\"", false, true},
                               ReadRow{" s:mustUnderstand=\"0\"", true, false}, ReadRow{" s:mustUnderstand=\"yes\"", true, false},
                               ReadRow{"", true, true}, ReadRow{"", false, false}}) {
        // The prefixes a and s are not the ones the writer uses, so the element and its attribute
        // have to be recognised by namespace.
        const QByteArray xml = QStringLiteral("<a:Action xmlns:a=\"%1\" xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"%2>"
                                              "urn:op</a:Action>")
                                   .arg(einvoice::ns::WsAddressing, QString::fromLatin1(row.attribute))
                                   .toUtf8();
        const auto element = readXmlDocument(xml);
        auto h = header("Action");
        h->mustUnderstand = row.before;
        SoapReader reader(einvoice::EntUyumSoft(), anyPort());
        h->read(reader, *element);
        EXPECT_EQ(h->mustUnderstand, row.after) << row.attribute;
        EXPECT_EQ(h->object().text("Value"), QStringLiteral("urn:op"));
    }
}

TEST(TMndSOAPHeader, SecurityWithTimestampAndToken)
{
    auto security = header("Security");
    SoapObject &timestamp = security->object().create("Timestamp");
    einvoice::TXSDateTimeWSE created;
    // The 567 milliseconds are there to be dropped: the text ends at 07:08:09Z.
    created.SetAsDateTime(QDateTime(QDate(2019, 3, 5), QTime(7, 8, 9, 567), Qt::UTC));
    EXPECT_EQ(created.AsXmlDateTime(), QStringLiteral("2019-03-05T07:08:09Z"));
    timestamp.set("Created", created.value());
    // A date that was never set is still written, as 0001-01-01T00:00:00 and without the Z.
    timestamp.set("Expires", einvoice::TXSDateTimeWSE().value());
    SoapObject &token = security->object().create("UsernameToken");
    token.setText("Username", "otel");
    SoapObject &password = token.create("Password");
    password.setText("Text", "s<3");
    // The member is called Type_, but the attribute on the wire is Type.
    password.setText("Type_", einvoice::ns::PasswordTextType);
    token.setText("Nonce", "bm9uY2U=");
    token.set("Created", created.value());
    std::vector<std::unique_ptr<TSOAPHeader>> headers;
    headers.push_back(std::move(security));
    QStringList secrets;
    // Created belongs to the utility namespace even inside the token, so it gets NS2 between NS1
    // siblings. The Id attributes were never set and are written empty.
    EXPECT_EQ(headerOf(headers, &secrets),
              "<SOAP-ENV:Header><NS1:Security xmlns:NS1=\"" + einvoice::ns::WsSecurityExt + "\" xmlns:NS2=\""
                  + einvoice::ns::WsSecurityUtility + "\"><NS2:Timestamp Id=\"\"><NS2:Created>2019-03-05T07:08:09Z</NS2:Created>"
                  "<NS2:Expires>0001-01-01T00:00:00</NS2:Expires></NS2:Timestamp><NS1:UsernameToken Id=\"\">"
                  "<NS1:Username>otel</NS1:Username><NS1:Password Type=\"" + einvoice::ns::PasswordTextType
                  + "\">s&lt;3</NS1:Password><NS1:Nonce>bm9uY2U=</NS1:Nonce><NS2:Created>2019-03-05T07:08:09Z</NS2:Created>"
                    "</NS1:UsernameToken></NS1:Security></SOAP-ENV:Header>");
    // Only the password counts as a secret here, in its unescaped form; the user name and the
    // nonce are not listed.
    EXPECT_EQ(secrets, QStringList{"s<3"});

    // The wire value has a colon, which a C++ identifier cannot hold, so the value's name has an
    // underscore instead. Both directions of the mapping are checked.
    const TypeInfo &fault = einvoice::EntUyumSoft().type("tTimestampFault");
    EXPECT_EQ(fault.enumWireValue("wsu_MessageExpired"), QStringLiteral("wsu:MessageExpired"));
    EXPECT_EQ(fault.enumValueName("wsu:MessageExpired"), QStringLiteral("wsu_MessageExpired"));
}
