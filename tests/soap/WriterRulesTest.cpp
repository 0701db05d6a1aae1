/*
 * Checks how particular kinds of members are turned into XML and back: raw XML fragments, members
 * kept off the wire, nillable members and attributes with or without a namespace. The tests share
 * one small client declared here, whose types hold just the members these rules need. Raw XML and
 * off-wire members go through whole requests and replies, while the nillable and attribute tests
 * call SoapWriter and SoapReader directly on a single value. No server is involved; the tests
 * compare text and objects in memory.
 */
#include "SoapTestHelpers.h"

#include "soap/SoapDeclRules.h"
#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;

namespace {

// The port and its types share this namespace, so the expected documents use the single prefix NS1
// for it. Only the code attribute, which names a namespace of its own, brings in NS2.
const QString RulesNs = QStringLiteral("urn:fixture:rules");

// A client with raw XML as a parameter, a member and array items, a member kept off the wire
// that the type's read hook fills, and required nillable members of each scalar kind.
const SoapClient &rulesClient()
{
    // Built once, on the first call. The order of the names in Status matters: Draft comes first
    // and is therefore what an unset, non-nillable status is written as.
    static const ClientDecl decl{
        .unit = "WriterRulesUnit",
        .ports = {Port("RulesPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D21}", RulesNs, "utf-8")
                      .withOptions({addOption(ioDocument)})
                      .withOperations({Op("Put", {{"xml", "TXMLData"}, {"doc", "Holder"}}, "Holder").returnName("PutResult")})},
        .types = {ArrayOf("ArrayOfXml", "TXMLData", RulesNs),
                  Class("Holder", RulesNs,
                        {{"single", "TXMLData", Optional},
                         {"items", "ArrayOfXml", Optional, "[ArrayItemName=\"item\"]"},
                         {"kept", "string", OffWire},
                         {"note", "string", Optional}})
                      .readHook([](SoapObject &holder, const QString &xml) { holder.setText("kept", xml); }),
                  Enumeration("Status", RulesNs, ValueNames("Draft Sent")),
                  Class("Query", RulesNs,
                        {{"status", "Status", Nillable},
                         {"from", "TXSDateTime", Nillable},
                         {"count", "Integer", Nillable},
                         {"name", "string", Nillable},
                         {"plain", "Status"}}),
                  Class("Amount", RulesNs,
                        {{"Text", "TXSDecimal", Text},
                         {"code", "Status", Attribute, "[Namespace=\"urn:fixture:codes\"]"},
                         {"unit", "string", Optional | Attribute | Qualified},
                         {"note", "string", Optional | Attribute}})},
    };
    // Each call passes the same declaration again. The tests combine objects, ports and types from
    // separate calls, so they count on getting the same client back each time.
    return SoapRegistry::instance().registerClient(decl);
}

const PortInfo &rulesPort()
{
    return rulesClient().port("RulesPort");
}

// The holder is filled before it is moved into the arguments, since it is out of reach afterwards.
// The order follows the operation Put: first the raw XML, then the Holder.
std::vector<SoapValue> put(const QString &xml, const std::function<void(SoapObject &)> &fill)
{
    auto holder = rulesClient().create("Holder");
    fill(*holder);
    return soapArgs(xml, std::move(holder));
}

}  // namespace

// Each fragment is put either in the parameter xml or in a member of the Holder, and the message
// must name that place. For an array item it is the member items that is named, not the item's
// element name.
TEST(RawXml, FragmentsThatAreNotWellFormedWhereTheyStandAreRefusedNamingTheMember)
{
    struct Row {
        const char *fault;
        QString parameter;
        std::function<void(SoapObject &)> fill;
        // The name the message must begin with. The checks on both paths use it, so a fragment
        // wrongly accepted and one wrongly refused both fail.
        QString refusedName;  // empty: written
    };
    const auto none = [](SoapObject &) {};
    // A fragment must be well-formed by itself, not just in the finished text: a</xml><xml>b
    // placed inside its element would give <xml>a</xml><xml>b</xml>, where all tags balance.
    // Prefixes are judged in context instead, so xsi, which the envelope declares, is accepted
    // without a declaration in the fragment, while an undeclared ds is refused.
    const Row rows[] = {
        {"unclosed element of a member sent", "<a/>", [](SoapObject &h) { h.setText("single", "<KeyInfo><X509Data></KeyInfo>"); },
         "single"},
        {"unclosed element of an array item sent", "<a/>",
         [](SoapObject &h) {
             // The first item is well-formed and only the second is not, so checking just the
             // first would let the request through.
             h.append("items", SoapValue(QStringLiteral("<Transform/>")));
             h.append("items", SoapValue(QStringLiteral("<Transform>")));
         },
         "items"},
        {"malformed parameter sent", "<Invoice><ID>1</ID>", none, "xml"},
        {"prefix declared nowhere sent", "<ds:X509Data/>", none, "xml"},
        {"bare ampersand sent", "Ali & Veli", none, "xml"},
        {"fragment closing its container sent", "a</xml><xml>b", none, "xml"},
        {"second XML declaration sent", "<?xml version=\"1.0\"?><a/>", none, "xml"},
        {"text and several elements refused", "text <a/><b>1</b>", none, {}},
        {"prefix declared in the fragment refused", "<ds:X509Data xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/>", none, {}},
        {"prefix of the envelope refused", "<a xsi:nil=\"true\"/>", none, {}},
        {"empty fragment refused", "", [](SoapObject &h) { h.setText("single", ""); }, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        try {
            const QByteArray request = writeRequest(rulesPort(), "Put", put(row.parameter, row.fill));
            EXPECT_TRUE(row.refusedName.isEmpty()) << request.toStdString();
            // An accepted fragment must appear in the request exactly as it was given, not escaped
            // or rewritten.
            EXPECT_TRUE(request.contains(row.parameter.toUtf8()));
        } catch (const SoapConversionError &e) {
            EXPECT_TRUE(e.message().startsWith(row.refusedName + QStringLiteral(" holds XML that is not well-formed: ")))
                << e.message().toStdString();
            EXPECT_FALSE(row.refusedName.isEmpty());
        }
    }
}

// Covers both directions. Writing must leave out kept even though it is set, and reading must
// ignore an element of that name, so that the member holds only what the read hook stored.
TEST(OffWire, MemberIsNeitherWrittenNorReadAndTheReadHookFillsIt)
{
    const QByteArray request = writeRequest(rulesPort(), "Put", put("<a/>", [](SoapObject &h) {
                                                h.setText("kept", "never sent");
                                                h.setText("note", "n");
                                            }));
    EXPECT_FALSE(request.contains("kept"));
    EXPECT_FALSE(request.contains("never sent"));
    EXPECT_TRUE(request.contains("<NS1:note>n</NS1:note>"));

    // An element of the member's name in a reply is not read into it; the hook's text stands.
    const QString result = QStringLiteral("<PutResult><kept>from the wire</kept><note>n</note></PutResult>");
    const SoapValue read = readReply(rulesPort(), "Put",
                                     replyEnvelope("<PutResponse xmlns=\"urn:fixture:rules\">" + result + "</PutResponse>"));
    ASSERT_NE(read.object(), nullptr);
    // The hook is given the XML of the whole PutResult element, and it must match the source text
    // to the letter. Were the kept element read as well, the text could be "from the wire"
    // instead.
    EXPECT_EQ(read.object()->text("kept"), result);
    EXPECT_EQ(read.object()->text("note"), QStringLiteral("n"));
}

// Writes a Query twice, once untouched and once filled. Unset nillable members become xsi:nil,
// while plain, which is not nillable, falls back to Draft in both cases.
TEST(NillableMember, UnsetIsWrittenNilWhateverItsKindAndSetIsWrittenAsItIs)
{
    // An unset nillable status must not go out as the enumeration's first value: a query would
    // then ask for drafts only.
    const auto written = [](const std::function<void(SoapObject &)> &fill) {
        auto query = rulesClient().create("Query");
        fill(*query);
        SoapWriter writer(rulesClient(), rulesPort());
        auto holder = XmlNode::element({}, QStringLiteral("t"));
        // The type is fetched before the call because query is moved in that same call, and the
        // order in which arguments are evaluated is not fixed.
        const TypeInfo &type = query->type();
        writer.writeValue(*holder, RulesNs, QStringLiteral("Query"), type, SoapValue(std::move(query)));
        const QString document = QString::fromUtf8(writeXmlDocument(*holder, QStringLiteral("utf-8")));
        // Drops the XML declaration and the opening tag of the holder t, so the comparison starts
        // at the Query; the closing tag of t remains in the expected text.
        return document.mid(document.indexOf(QLatin1String("<NS1:Query")));
    };
    EXPECT_EQ(written([](SoapObject &) {}),
              "<NS1:Query xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><NS1:status xsi:nil=\"true\"/>"
              "<NS1:from xsi:nil=\"true\"/><NS1:count xsi:nil=\"true\"/><NS1:name xsi:nil=\"true\"/><NS1:plain>Draft</NS1:plain>"
              "</NS1:Query></t>");
    // Zero and the empty string count as set: count must be written as 0 and name as an empty
    // element, neither of them as nil. With no nil left, the xsi declaration is not written
    // either.
    EXPECT_EQ(written([](SoapObject &q) {
                  q.setText("status", "Sent");
                  q.setText("from", "2024-05-01T00:00:00Z");
                  q.setInteger("count", 0);
                  q.setText("name", "");
              }),
              "<NS1:Query><NS1:status>Sent</NS1:status><NS1:from>2024-05-01T00:00:00Z</NS1:from><NS1:count>0</NS1:count>"
              "<NS1:name></NS1:name><NS1:plain>Draft</NS1:plain></NS1:Query></t>");
}

// Shows the three cases in one element: code takes the namespace given in its declaration, unit is
// qualified and takes that of its type, and note has neither and gets no prefix. The member Text
// becomes the element's content.
TEST(AttributeNamespace, ExternalNamespaceOrQualifiedFlagPutsAnAttributeInANamespaceElseItHasNone)
{
    auto amount = rulesClient().create("Amount");
    amount->setText("Text", "1180.50");
    amount->setText("unit", "kg");
    amount->setText("note", "n");
    SoapWriter writer(rulesClient(), rulesPort());
    auto holder = XmlNode::element({}, QStringLiteral("t"));
    // A clone is passed, so amount stays valid while its type is used in the same call.
    writer.writeValue(*holder, RulesNs, QStringLiteral("Amount"), amount->type(), SoapValue(amount->clone()));
    const QString document = QString::fromUtf8(writeXmlDocument(*holder, QStringLiteral("utf-8")));
    // The code was never set: a required attribute goes out as its type's default, the first value.
    EXPECT_EQ(document.mid(document.indexOf(QLatin1String("<t "))),
              "<t xmlns:NS1=\"urn:fixture:rules\" xmlns:NS2=\"urn:fixture:codes\"><NS1:Amount NS2:code=\"Draft\" NS1:unit=\"kg\" "
              "note=\"n\">1180.50</NS1:Amount></t>");

    // Read back whatever the attributes' prefixes.
    const auto element = readXmlDocument(QByteArrayLiteral("<a:Amount xmlns:a=\"urn:fixture:rules\" xmlns:c=\"urn:fixture:codes\" "
                                                            "c:code=\"Sent\" a:unit=\"kg\" note=\"n\">1.5</a:Amount>"));
    // The document uses the prefixes a and c where the writer chose NS1 and NS2, so the attributes
    // can be found only by namespace and local name.
    const SoapValue read = SoapReader(rulesClient(), rulesPort()).readValue(*element, rulesClient().type("Amount"));
    EXPECT_EQ(describe(read), QStringLiteral("Amount{Text=\"1.5\", code=\"Sent\", unit=\"kg\", note=\"n\"}"));
}
