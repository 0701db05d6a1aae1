/*
 * Checks how reply elements are matched to members by namespace, and how a member of variable type
 * keeps its XML type through a reply and a new request. For the first, contractClient registers
 * one base and derived shape twice, with and without xoExactNamespaces, and read turns an XML
 * snippet into a short text that a table row can state. For the second, a fixture client's Echo
 * reply is decoded, cloned into a request and written again.
 */
#include "FixtureClient.h"
#include "SoapTestHelpers.h"

#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

// The base and derived levels have different namespaces so that a member taken from the wrong
// level shows up in the result.
const QString BaseNs = QStringLiteral("urn:fixture:contract:base");
const QString OwnNs = QStringLiteral("urn:fixture:contract:own");

// The same two-level shape twice: once holding its members to their levels' namespaces (as
// data-contract services write them), once read by name alone.
const SoapClient &contractClient()
{
    // The suffix keeps the type names of the two copies apart while their members stay identical,
    // so a difference in reading comes from the options alone.
    const auto shape = [](const QString &suffix, unsigned options) {
        return std::vector<TypeDecl>{
            Class("Base" + suffix, BaseNs, {{"Code", "string", Optional}, {"Ids", "ArrayOfint", Optional, "[ArrayItemName=\"int\"]"}})
                .withOptions(options),
            Class("Entry" + suffix, OwnNs,
                  {{"Extra", "string", Optional}, {"Lines", "ArrayOfstring", Optional | Unbounded}, {"Plain", "string", Optional | Unqualified}})
                .derivesFrom("Base" + suffix)
                .withOptions(options),
        };
    };
    // Built once and kept for the life of the program; later calls pass the same declaration to
    // the registry again.
    static const ClientDecl decl{
        .unit = "ContractReadingUnit",
        .ports = {Port("ContractPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D31}", OwnNs, "utf-8").withOptions({addOption(ioDocument)})},
        .types = [&] {
            // The array types stand outside the shape because both copies use them; a second pass
            // would declare them twice.
            std::vector<TypeDecl> types{ArrayOf("ArrayOfint", "int", BaseNs), ArrayOf("ArrayOfstring", "string", OwnNs)};
            for (const TypeDecl &t : shape("", xoExactNamespaces))
                types.push_back(t);
            for (const TypeDecl &t : shape("ByName", 0))
                types.push_back(t);
            return types;
        }(),
    };
    return SoapRegistry::instance().registerClient(decl);
}

QString read(const QString &typeName, const QString &content)
{
    // Binds b to the base namespace and o to the derived one. The root has no default namespace,
    // so an element without a prefix, such as <Plain>, is in no namespace at all.
    const QByteArray xml = QStringLiteral("<e xmlns:b=\"%1\" xmlns:o=\"%2\">%3</e>").arg(BaseNs, OwnNs, content).toUtf8();
    const auto element = readXmlDocument(xml);
    const SoapClient &client = contractClient();
    SoapReader reader(client, client.port("ContractPort"));
    // Reading starts from the type asked for, not from the root element's name, so <e> can stand
    // for either shape.
    return describe(reader.readValue(*element, client.type(typeName)));
}

}  // namespace

TEST(ExactNamespaces, AnElementOutsideItsLevelsNamespaceIsSkippedNotMisread)
{
    struct Row {
        const char *fault;
        QString content;
        QString expected;
    };
    const Row rows[] = {
        {"members in their levels' namespaces not read",
         "<b:Code>c</b:Code><b:Ids><b:int>1</b:int></b:Ids><o:Extra>x</o:Extra><o:Lines>1</o:Lines><o:Lines>2</o:Lines>"
         "<Plain>p</Plain>",
         "Entry{Code=\"c\", Ids=[1], Extra=\"x\", Lines=[\"1\", \"2\"], Plain=\"p\"}"},
        {"inherited member read from the derived level's namespace", "<o:Code>c</o:Code><o:Extra>x</o:Extra>",
         "Entry{Extra=\"x\"}"},
        {"own member read from the base level's namespace", "<b:Extra>x</b:Extra><b:Code>c</b:Code>", "Entry{Code=\"c\"}"},
        {"unqualified element read into a qualified member", "<Code>c</Code><Extra>x</Extra>", "Entry{}"},
        {"wrapped array read from another namespace", "<o:Ids><o:int>1</o:int></o:Ids>", "Entry{}"},
        {"repeated elements gathered across namespaces", "<o:Lines>1</o:Lines><b:Lines>2</b:Lines><o:Lines>3</o:Lines>",
         "Entry{Lines=[\"1\", \"3\"]}"},
        {"unqualified member read from a qualified element", "<o:Plain>p</o:Plain>", "Entry{}"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(read("Entry", row.content), row.expected) << row.fault;

    // Without the mark a type keeps reading its members by name, wherever a service puts them.
    EXPECT_EQ(read("EntryByName", "<o:Code>c</o:Code><Extra>x</Extra><b:Plain>p</b:Plain>"),
              QStringLiteral("EntryByName{Code=\"c\", Extra=\"x\", Plain=\"p\"}"));
}

TEST(VariantMember, IsReadBackByItsXsiTypeAndWrittenAgainUnderIt)
{
    const PortInfo &port = fixture::client().port("DocPort");
    // Returns the value as read and the element as written again, so one row can check both
    // directions.
    const auto echo = [&](const QString &anyElement) {
        const SoapValue item = readReply(port, "Echo",
                                         replyEnvelope("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult><name>n</name>"
                                                       + anyElement + "</EchoResult></EchoResponse>"));
        // The request is given a clone, which leaves item intact for the lookup of its value
        // below.
        const QByteArray request = writeRequest(port, "Echo", soapArgs(item.object()->clone(), "n"));
        // Relies on the writer using the prefix NS2 for this element; another prefix would give an
        // empty result and fail the comparison.
        const qsizetype start = request.indexOf("<NS2:any");
        // The 10 is the length of </NS2:any>, which keeps the closing tag in the extract.
        return std::pair(item.object()->value("any").clone(), start < 0 ? QByteArray() : request.mid(start, request.indexOf("</NS2:any>") - start + 10));
    };
    struct Row {
        const char *fault;
        QString received;
        QMetaType::Type readAs;
        QByteArray sentAgain;
    };
    // Each value shows a loss if its type is ignored: 9000000000 does not fit in 32 bits, and 0042
    // read as a number would become 42. The last row binds s to the schema namespace, so the type
    // must be found by namespace, and it is written again with the usual xsd prefix.
    const Row rows[] = {
        {"an int sent back as a long", "<any xsi:type=\"xsd:int\">42</any>", QMetaType::Int,
         "<NS2:any xsi:type=\"xsd:int\">42</NS2:any>"},
        {"a long cut to an int", "<any xsi:type=\"xsd:long\">9000000000</any>", QMetaType::LongLong,
         "<NS2:any xsi:type=\"xsd:long\">9000000000</NS2:any>"},
        {"a text read as a number", "<any xsi:type=\"xsd:string\">0042</any>", QMetaType::QString,
         "<NS2:any xsi:type=\"xsd:string\">0042</NS2:any>"},
        {"a type named by another prefix ignored", "<any xmlns:s=\"http://www.w3.org/2001/XMLSchema\" xsi:type=\"s:int\">7</any>",
         QMetaType::Int, "<NS2:any xsi:type=\"xsd:int\">7</NS2:any>"},
    };
    for (const Row &row : rows) {
        const auto [value, sent] = echo(row.received);
        // The type of the stored value is checked apart from the text, since 42 looks the same as
        // an int and as a long.
        EXPECT_EQ(value.scalar().typeId(), int(row.readAs)) << row.fault;
        EXPECT_EQ(sent, row.sentAgain) << row.fault;
    }
    EXPECT_TRUE(echo("<any xsi:nil=\"true\"/>").first.isUnset()) << "a nil value read as a value";
}
