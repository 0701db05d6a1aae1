/*
 * Checks the two wire styles other than wrapped documents: literal documents, where the
 * parameter's own element is the body, and RPC with encoding, where values carry their XML Schema
 * type. Requests are compared byte for byte, and some are turned into replies and read again.
 * Replies written by hand cover shared references, named return parts and in-out parameters. The
 * last tests deal with variants, whose type on the wire follows the value they hold, and with
 * values that must be refused.
 */
#include "FixtureClient.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTime>

#include <gtest/gtest.h>

using namespace soap;

namespace {

// The port name picks the wire style: LitPort writes literal documents and RpcPort encoded calls.
const PortInfo &port(const QString &name)
{
    return fixture::client().port(name);
}

}  // namespace

// No Login element appears in the request: the body starts with the element of the parameter's
// type. Its members are declared unqualified and so have no prefix, although their parent does.
TEST(DocumentLiteral, ParameterIsTheGlobalElementOfItsTypeAndTheReplyChildIsTheResult)
{
    auto request = fixture::client().create("LoginRequest");
    request->setText("user", "ali");
    request->setText("pass", "s3cret");
    std::vector<SoapValue> args;
    args.emplace_back(std::move(request));
    // Used directly instead of through the helper, because the secrets are read from the writer
    // afterwards.
    SoapWriter writer(fixture::client(), port("LitPort"));
    const QByteArray written = writer.writeRequest(*port("LitPort").operation("Login"), args, {});
    EXPECT_EQ(written, requestEnvelope("<NS1:LoginRequest xmlns:NS1=\"urn:fixture:lit\"><user>ali</user><pass>s3cret</pass>"
                                       "</NS1:LoginRequest>",
                                       {}, "UTF-8"));
    EXPECT_EQ(writer.secrets(), QStringList{"s3cret"});

    const SoapValue result = readReply(port("LitPort"), "Login",
                                       replyEnvelope("<ns2:LoginResponse xmlns:ns2=\"urn:fixture:lit\">"
                                                     "<SESSION_ID>abc-1</SESSION_ID></ns2:LoginResponse>"));
    ASSERT_NE(result.object(), nullptr);
    // LoginResponse and its base LoginResponse2 share one XML name, so the element alone can't
    // tell them apart. The operation's declared result decides, and SESSION_ID is reached by
    // inheritance.
    EXPECT_EQ(result.object()->type().name, QStringLiteral("LoginResponse"));
    EXPECT_EQ(result.object()->text("SESSION_ID"), QStringLiteral("abc-1"));
}

// Each row names its port, so literal and encoded objects run through the same steps. The request
// is compared first, then turned into a reply and read.
TEST(RoundTrip, LiteralAndEncodedObjectsReadBackAsWritten)
{
    struct Row {
        const char *fault;
        const char *port;
        const char *operation;
        const char *type;
        std::vector<std::pair<QString, SoapValue>> members;
        QString body;
        QString readBack;
    };
    auto row = [](const char *fault, const char *p, const char *op, const char *type, QString body, QString readBack,
                  std::vector<std::pair<QString, SoapValue>> members) {
        return Row{fault, p, op, type, std::move(members), std::move(body), std::move(readBack)};
    };
    // Not constant, because the loop below moves the member values out of the rows.
    std::vector<Row> rows;
    {
        std::vector<std::pair<QString, SoapValue>> m;
        m.emplace_back("user", SoapValue("Çağrı <&>"));
        // An empty password that was set must read back as set and empty, so this row needs no
        // read-back text of its own.
        m.emplace_back("pass", SoapValue(""));
        rows.push_back(row("literal element or unqualified members misnamed", "LitPort", "Keep", "LoginRequest",
                           "<NS1:LoginRequest xmlns:NS1=\"urn:fixture:lit\"><user>Çağrı &lt;&amp;&gt;</user><pass></pass>"
                           "</NS1:LoginRequest>",
                           {}, std::move(m)));
    }
    // Nothing is set here, but both members are required and go out empty. They read back as empty
    // texts, which differs from the unset object, so the expected description is given.
    rows.push_back(row("literal required members skipped while unset", "LitPort", "Keep", "LoginRequest",
                       "<NS1:LoginRequest xmlns:NS1=\"urn:fixture:lit\"><user></user><pass></pass></NS1:LoginRequest>",
                       "LoginRequest{user=\"\", pass=\"\"}", {}));
    {
        std::vector<std::pair<QString, SoapValue>> m;
        m.emplace_back("FIRST", SoapValue("Ali"));
        // The value is a plain int, yet it is written as xsd:short: for a declared member the type
        // comes from the declaration, here SmallInt, and not from the value.
        m.emplace_back("AGE", SoapValue(-40));
        rows.push_back(row("encoded object or members without their types", "RpcPort", "ECHO", "Person",
                           "<NS1:ECHO xmlns:NS1=\"urn:fixture:rpc\"><p xsi:type=\"NS1:Person\"><FIRST xsi:type=\"xsd:string\">Ali"
                           "</FIRST><AGE xsi:type=\"xsd:short\">-40</AGE></p></NS1:ECHO>",
                           {}, std::move(m)));
    }
    for (Row &r : rows) {
        const PortInfo &p = port(r.port);
        auto object = fixture::client().create(r.type);
        for (auto &[member, value] : r.members)
            object->set(member, std::move(value));
        // Taken before the object is moved into the arguments, which leaves nothing to describe.
        const QString written = describe(*object);
        const QByteArray request = writeRequest(p, r.operation, soapArgs(std::move(object)));
        EXPECT_EQ(request, requestEnvelope(r.body, {}, "UTF-8", p.style() == WireStyle::RpcEncoded)) << r.fault;

        QString reply = QString::fromUtf8(request);
        // The tag is searched without its closing bracket, because an encoded body carries an
        // attribute there and a literal one does not. The next line then skips to the first
        // bracket after it. Searching for that bracket before this cut would stop at an earlier
        // tag.
        reply = reply.mid(reply.indexOf(QLatin1String("<SOAP-ENV:Body")));
        reply = reply.mid(reply.indexOf(QLatin1Char('>')) + 1);
        reply.truncate(reply.indexOf(QLatin1String("</SOAP-ENV:Body>")));
        // These replacements touch only the encoded row; a literal reply is the request's element
        // as it stands. The space in "<p " and the bracket in "</p>" keep the pass element of the
        // literal rows from being changed.
        reply.replace(QLatin1String("<NS1:ECHO "), QLatin1String("<NS1:ECHOResponse "))
            .replace(QLatin1String("</NS1:ECHO>"), QLatin1String("</NS1:ECHOResponse>"))
            .replace(QLatin1String("<p "), QLatin1String("<return "))
            .replace(QLatin1String("</p>"), QLatin1String("</return>"));
        EXPECT_EQ(describe(readReply(p, r.operation, replyEnvelope(reply))), r.readBack.isEmpty() ? written : r.readBack)
            << r.fault;
    }
}

// The operation element has a prefix but its parameters have none, and each names its type. The
// last argument of the expected envelope asks for the encoding style.
TEST(RpcEncoded, ParametersAreTypedAndTheBodyCarriesTheEncodingStyle)
{
    std::vector<SoapValue> get;
    get.emplace_back("Antalya");
    get.emplace_back(7);
    EXPECT_EQ(writeRequest(port("RpcPort"), "GET", get),
              requestEnvelope("<NS1:GET xmlns:NS1=\"urn:fixture:rpc\"><SITE xsi:type=\"xsd:string\">Antalya</SITE>"
                              "<N xsi:type=\"xsd:int\">7</N></NS1:GET>",
                              {}, "UTF-8", true));

    std::vector<SoapValue> put;
    put.emplace_back("s");
    // The array states its item type and count: two strings give xsd:string[2]. The items are
    // simply called item, with no registered name involved.
    put.push_back(SoapValue::array());
    put[1].items().emplace_back("FIRSTNAME");
    put[1].items().emplace_back("EMAIL");
    EXPECT_EQ(writeRequest(port("RpcPort"), "PUT", put),
              requestEnvelope("<NS1:PUT xmlns:NS1=\"urn:fixture:rpc\"><SITE xsi:type=\"xsd:string\">s</SITE>"
                              "<NAMES xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[2]\">"
                              "<item xsi:type=\"xsd:string\">FIRSTNAME</item><item xsi:type=\"xsd:string\">EMAIL</item>"
                              "</NAMES></NS1:PUT>",
                              {}, "UTF-8", true));

    std::vector<SoapValue> any;
    any.push_back(SoapValue::variant(true));
    EXPECT_EQ(writeRequest(port("RpcPort"), "ANY", any),
              requestEnvelope("<NS1:ANY xmlns:NS1=\"urn:fixture:rpc\"><value xsi:type=\"xsd:boolean\">true</value></NS1:ANY>", {},
                              "UTF-8", true));
}

TEST(RpcEncoded, ReplyResolvesMultiReferencesReturnPartsAndInOutParameters)
{
    // The first entry is only a pointer to id0, and its target stands after the response element,
    // so the reader must look beyond the response. The second entry is given in place, and the
    // result keeps the order of the array.
    const QByteArray reply = replyEnvelope(
        "<ns1:GETResponse xmlns:ns1=\"urn:fixture:rpc\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<GETReturn xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns1:Person[2]\">"
        "<item href=\"#id0\"/><item xsi:type=\"ns1:Person\"><FIRST>Ece</FIRST><AGE>31</AGE></item></GETReturn>"
        "</ns1:GETResponse>"
        "<multiRef id=\"id0\" xmlns:ns2=\"urn:fixture:rpc\" xsi:type=\"ns2:Person\"><FIRST>Ali</FIRST><AGE>40</AGE></multiRef>");
    EXPECT_EQ(describe(readReply(port("RpcPort"), "GET", reply)),
              QStringLiteral("[Person{FIRST=\"Ali\", AGE=40}, Person{FIRST=\"Ece\", AGE=31}]"));

    // In-out arrays come back under their own names; the return part is named by the port.
    const QByteArray putReply = replyEnvelope(
        "<ns1:PUTResponse xmlns:ns1=\"urn:fixture:rpc\"><NAMES><item>A</item><item>B</item><item>C</item></NAMES>"
        "<PUTReturn><FIRST>Z</FIRST><AGE>1</AGE></PUTReturn></ns1:PUTResponse>");
    // The reader is called directly because in-out values are stored back into the argument list,
    // which has to be inspected afterwards.
    SoapReader reader(fixture::client(), port("RpcPort"));
    std::vector<SoapValue> args;
    args.emplace_back("s");
    // Arguments are matched by position, so the list needs a place for NAMES even though it starts
    // out empty; the reply fills it with three items. NAMES comes before PUTReturn in the reply,
    // so taking the first part as the result would be wrong.
    args.push_back(SoapValue::array());
    const SoapValue result = reader.readResponse(*port("RpcPort").operation("PUT"), putReply, args);
    EXPECT_EQ(describe(result), QStringLiteral("Person{FIRST=\"Z\", AGE=1}"));
    EXPECT_EQ(describe(args[1]), QStringLiteral("[\"A\", \"B\", \"C\"]"));

    // Without a registered return name the first accessor is the result.
    const SoapValue any = readReply(port("RpcPort"), "ANY",
                                    replyEnvelope("<ns1:ANYResponse xmlns:ns1=\"urn:fixture:rpc\">"
                                                  "<result xsi:type=\"xsd:long\">9</result></ns1:ANYResponse>"));
    EXPECT_EQ(any.scalar(), QVariant(qlonglong(9)));
}

// Searching the targets one after another for each reference would take about 450 million steps at
// this size, against one lookup per reference with an index.
TEST(RpcEncoded, MultiReferencesAreFoundByIdOncePerReply)
{
    // 30,000 references to as many targets: each used to search every child of the body.
    constexpr int kItems = 30000;
    QString items;
    QString targets;
    for (int i = 0; i < kItems; ++i) {
        items += QStringLiteral("<item href=\"#id%1\"/>").arg(i);
        // All three places have the same number, so a single argument fills them and each target
        // can be told by its content. AGE is a SmallInt, and 29999 still fits into its limit of
        // 32767; a much larger item count would not.
        targets += QStringLiteral("<multiRef id=\"id%1\" xsi:type=\"ns2:Person\" xmlns:ns2=\"urn:fixture:rpc\">"
                                  "<FIRST>P%1</FIRST><AGE>%1</AGE></multiRef>")
                       .arg(i);
    }
    const QByteArray reply = replyEnvelope(
        "<ns1:GETResponse xmlns:ns1=\"urn:fixture:rpc\"><GETReturn>" + items + "</GETReturn></ns1:GETResponse>" + targets);
    // Started after the reply has been built, so building the text does not count towards the
    // limit.
    QElapsedTimer timer;
    timer.start();
    const SoapValue result = readReply(port("RpcPort"), "GET", reply);
    EXPECT_LT(timer.elapsed(), 5000);
    // Stops the test on a wrong count, because taking the last item of an empty list is undefined.
    ASSERT_EQ(result.items().size(), size_t(kItems));
    EXPECT_EQ(describe(result.items().back()), QStringLiteral("Person{FIRST=\"P29999\", AGE=29999}"));
}

// A variant goes out with the XML Schema type of the value it holds and comes back as that type;
// a value of a kind that has no such type is refused, naming the parameter or member.
TEST(RpcEncoded, VariantsTravelWithTheTypeOfTheirValue)
{
    struct Row {
        const char *fault;
        QVariant value;
        QString element;  // empty: nil
        QString readBack;
    };
    // 9007199254740993 is one more than 2 to the power of 53, so a detour through a double would
    // change its last digit. The byte array is given its length because its first byte is zero and
    // would otherwise end it. A time keeps its milliseconds but reads back as text.
    const Row rows[] = {
        {"text typed as another kind", QStringLiteral("çay & şeker"), "<value xsi:type=\"xsd:string\">çay &amp; şeker</value>",
         "\"çay & şeker\""},
        {"a 64-bit number cut to int", QVariant(qlonglong(9007199254740993LL)),
         "<value xsi:type=\"xsd:long\">9007199254740993</value>", "9007199254740993"},
        {"bytes read back as their base64 text", QVariant(QByteArray("\x00\xff", 2)),
         "<value xsi:type=\"xsd:base64Binary\">AP8=</value>", "b64:AP8="},
        {"a time of day refused", QVariant(QTime(23, 59, 58, 123)), "<value xsi:type=\"xsd:time\">23:59:58.123</value>",
         "\"23:59:58.123\""},
        {"a variant holding nothing written as empty text", QVariant(), {}, "<unset>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        // A variant holding nothing is written as a nil element without a type.
        const QString element = row.element.isEmpty() ? QStringLiteral("<value xsi:nil=\"true\"/>") : row.element;
        EXPECT_EQ(writeRequest(port("RpcPort"), "ANY", soapArgs(SoapValue::variant(row.value))),
                  requestEnvelope("<NS1:ANY xmlns:NS1=\"urn:fixture:rpc\">" + element + "</NS1:ANY>", {}, "UTF-8", true));
        // The replacement works in place, so it is done on a copy. Only the element's name
        // changes, which leaves the type and content exactly as written.
        const QString reply = QString(element)
                                  .replace(QLatin1String("<value"), QLatin1String("<return"))
                                  .replace(QLatin1String("</value>"), QLatin1String("</return>"));
        EXPECT_EQ(
            describe(readReply(port("RpcPort"), "ANY",
                               replyEnvelope("<ns1:ANYResponse xmlns:ns1=\"urn:fixture:rpc\">" + reply + "</ns1:ANYResponse>"))),
            row.readBack);
    }

    // A list and a point are both valid variants, but neither has a simple XML Schema type. The
    // error is expected to give the parameter's name and the value's type.
    for (const QVariant &value : {QVariant(QVariantList{1, 2}), QVariant(QPoint(1, 2))}) {
        try {
            writeRequest(port("RpcPort"), "ANY", soapArgs(SoapValue::variant(value)));
            ADD_FAILURE() << "a " << value.typeName() << " was written";
        } catch (const SoapConversionError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("value holds a value of type %1, which has no XML Schema type").arg(value.typeName()));
        }
    }
    try {
        // The text begins with digits, so a reader that stopped at the first bad character would
        // return 12. The whole text must be a number, and the error names the element it was found
        // in.
        readReply(port("RpcPort"), "ANY",
                  replyEnvelope("<ns1:ANYResponse xmlns:ns1=\"urn:fixture:rpc\"><return xsi:type=\"xsd:int\">12a</return>"
                                "</ns1:ANYResponse>"));
        ADD_FAILURE() << "a malformed typed value was read as 0";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid int value in return"));
    }
}
