/*
 * Checks how the declaration of a parameter decides what a call writes and what its reply gives
 * back. A static declaration registers two ports: DocParams, a document port for the nil, secret
 * and in-out cases, and RpcParams, whose parameter carries its type on the wire. The tests write a
 * request from an argument list and compare the whole envelope, then feed a hand-made reply
 * through the reader. In the in-out case the same argument vector serves both directions, so the
 * request must be written before the reply changes it.
 */
#include "SoapTestHelpers.h"

#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;

namespace {

// The expected envelopes and replies spell this namespace out as text, so a change here has to be
// made there too.
const QString Ns = QStringLiteral("urn:paramrules");

const SoapClient &paramsClient()
{
    static const ClientDecl decl{
        .unit = "ParameterRulesUnit",
        .ports =
            {
                Port("DocParams", "{3E9B7A61-52C4-4F0E-A1D8-6B2C9F4E7A01}", Ns, "utf-8")
                    .withAction(SoapAction::pattern(Ns + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        Op("Login", {{"user", "Int64"}, {"password", "string", Nillable | Secret}, {"code", "Integer", Nillable}},
                           "string")
                            .returnName("LoginResult"),
                        // The service answers in the list it was sent, and returns nothing else.
                        Op("Fill", {{"filter", "string"}, {"rows", "ArrayOfRow", Required, "[ArrayItemName=\"Row\"]", true}}),
                    }),
                Port("RpcParams", "{3E9B7A61-52C4-4F0E-A1D8-6B2C9F4E7A02}", Ns, "UTF-8")
                    .withAction(SoapAction::pattern({}))
                    .withOperations({Op("Echo", {{"text", "string"}}, "string")}),
            },
        .types = {
            Class("Row", Ns, {{"id", "string"}}),
            ArrayOf("ArrayOfRow", "Row", Ns),
            RegisterAgain("string", Ns, "item"),
        },
    };
    // Runs on each call with the same static declaration. The address comparison in the last test
    // counts on getting the same client back each time.
    return SoapRegistry::instance().registerClient(decl);
}

const PortInfo &port(const QString &name)
{
    return paramsClient().port(name);
}

}  // namespace

TEST(ParameterRules, NillableParameterWithoutValueIsWrittenNil)
{
    struct Row {
        const char *fault;
        // A function, so each row builds its arguments only when it runs and the const table holds
        // no values itself.
        std::function<std::vector<SoapValue>()> args;
        QString body;
        QStringList secrets;
    };
    const QString open = QStringLiteral("<NS1:Login xmlns:NS1=\"urn:paramrules\"><NS1:user>7</NS1:user>");
    // The first row gives one argument for three parameters, and the two left out are nillable, so
    // both are written nil. An empty password counts as no value, but a code of 0 is a value and
    // is written as 0. The last row expects the password escaped in the body yet unescaped in the
    // list of secrets.
    const Row rows[] = {
        {"password never given written as an empty text", [] { return soapArgs(qint64(7)); },
         open + "<NS1:password xsi:nil=\"true\"/><NS1:code xsi:nil=\"true\"/></NS1:Login>", {}},
        {"empty password written as an empty text", [] { return soapArgs(qint64(7), "", 0); },
         open + "<NS1:password xsi:nil=\"true\"/><NS1:code>0</NS1:code></NS1:Login>", {}},
        {"password with text lost or not masked", [] { return soapArgs(qint64(7), "gizli <&>", 12); },
         open + "<NS1:password>gizli &lt;&amp;&gt;</NS1:password><NS1:code>12</NS1:code></NS1:Login>", {"gizli <&>"}},
    };
    for (const Row &row : rows) {
        // A new writer for each row, so that the secrets compared below come from this request
        // alone.
        SoapWriter writer(paramsClient(), port("DocParams"));
        EXPECT_EQ(writer.writeRequest(*port("DocParams").operation("Login"), row.args(), {}), requestEnvelope(row.body))
            << row.fault;
        EXPECT_EQ(writer.secrets(), row.secrets) << row.fault;
    }
}

TEST(ParameterRules, InOutParameterOfAnOperationWithoutResultIsReadBack)
{
    const PortInfo &p = port("DocParams");
    std::vector<SoapValue> args = soapArgs("A*");
    args.push_back(SoapValue::array());
    // The row's id is never set. It is a required string, so the request carries an empty id
    // element, not a nil one.
    args[1].items().emplace_back(paramsClient().create("Row"));
    EXPECT_EQ(writeRequest(p, "Fill", args),
              requestEnvelope("<NS1:Fill xmlns:NS1=\"urn:paramrules\"><NS1:filter>A*</NS1:filter><NS1:rows><NS1:Row>"
                              "<NS1:id></NS1:id></NS1:Row></NS1:rows></NS1:Fill>"));

    SoapReader reader(paramsClient(), p);
    const SoapValue result = reader.readResponse(
        *p.operation("Fill"),
        replyEnvelope("<FillResponse xmlns=\"urn:paramrules\"><rows><Row><id>A1</id></Row><Row><id>A2</id></Row></rows>"
                      "</FillResponse>"),
        args);
    EXPECT_TRUE(result.isUnset());
    // The list is replaced, not added to: the empty row that was sent is gone and only the two
    // from the reply remain.
    EXPECT_EQ(describe(args[1]), QStringLiteral("[Row{id=\"A1\"}, Row{id=\"A2\"}]"));

    // A reply without the list leaves the caller's list as it was.
    reader.readResponse(*p.operation("Fill"), replyEnvelope("<FillResponse xmlns=\"urn:paramrules\"/>"), args);
    EXPECT_EQ(describe(args[1]), QStringLiteral("[Row{id=\"A1\"}, Row{id=\"A2\"}]"));
}

TEST(RegistrationRules, BuiltInTypeRegisteredAgainKeepsItsSchemaNameOnTheWire)
{
    // The unit registers the string type once more as "item": items so typed read as strings,
    // while its own strings are still typed xsd:string.
    const PortInfo &p = port("RpcParams");
    EXPECT_EQ(paramsClient().typeForXmlName(Ns, "item"), &paramsClient().type("string"));
    // RpcParams is declared without ioDocument: the parameter stands unprefixed and names its
    // type, which must be xsd:string and not the added name item.
    EXPECT_EQ(writeRequest(p, "Echo", soapArgs("merhaba")),
              requestEnvelope("<NS1:Echo xmlns:NS1=\"urn:paramrules\"><text xsi:type=\"xsd:string\">merhaba</text></NS1:Echo>",
                              {}, "UTF-8", true));
    EXPECT_EQ(readReply(p, "Echo",
                        replyEnvelope("<ns1:EchoResponse xmlns:ns1=\"urn:paramrules\"><return xsi:type=\"ns1:item\">selam"
                                      "</return></ns1:EchoResponse>"))
                  .toText(),
              QStringLiteral("selam"));
}
