#include "FixtureClient.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

const PortInfo &port(const QString &name)
{
    return fixture::client().port(name);
}

}  // namespace

TEST(SoapActionRules, EachRuleGivesTheActionOfItsOperation)
{
    struct Row {
        const char *fault;
        const char *port;
        const char *operation;
        const char *action;
    };
    const Row rows[] = {
        {"pattern not substituted", "DocPort", "Echo", "urn:fixture:docEcho"},
        {"pattern prefix lost", "LitPort", "Login", "LoginRequest"},
        {"empty pattern treated as no pattern", "RpcPort", "GET", ""},
        {"list: leading separator taken as empty first entry", "ListPort", "One", "urn:a/One"},
        {"list: run of separators counted as an empty entry", "ListPort", "Two", "urn:a/Two"},
        {"list: operation beyond the list gets a stale action", "ListPort", "Three", ""},
        {"no action registered: namespace#operation missing", "PlainPort", "Ping", "urn:fixture:plain#Ping"},
    };
    for (const Row &row : rows) {
        const PortInfo &p = port(row.port);
        EXPECT_EQ(p.soapAction(*p.operation(row.operation)), QString::fromUtf8(row.action)) << row.fault;
    }
}

TEST(InvokeOptions, RegistrationsAddReplaceAndIgnoreAsOrdered)
{
    EXPECT_EQ(port("DocPort").options, invokeOptionBit(ioHasNamespace) | invokeOptionBit(ioHasDefaultSOAPAction)
                                           | invokeOptionBit(ioDocument));
    EXPECT_EQ(port("DocPort").style(), WireStyle::DocumentWrapped);
    EXPECT_EQ(port("LitPort").style(), WireStyle::DocumentLiteral);
    EXPECT_EQ(port("RpcPort").style(), WireStyle::RpcEncoded);
    EXPECT_TRUE(port("ListPort").hasOption(ioHasAllSOAPActions));

    // Sets registered before the port are lost; the one after it replaces ioHasNamespace with
    // the same set, and the empty default action then adds its flag: never ioLiteral.
    const PortInfo &late = port("LatePort");
    EXPECT_EQ(late.options,
              invokeOptionBit(ioDocument) | invokeOptionBit(ioHasNamespace) | invokeOptionBit(ioHasDefaultSOAPAction));
    EXPECT_EQ(late.style(), WireStyle::DocumentWrapped);
    EXPECT_EQ(late.soapAction(*late.operation("Ping")), QString());
}

TEST(PortRegistration, PortWithoutNamespaceGetsTheUnitUrn)
{
    const PortInfo &p = port("NoNsPort");
    EXPECT_EQ(p.ns, QStringLiteral("urn:FixtureUnit-NoNsPort"));
    EXPECT_FALSE(p.hasOption(ioHasNamespace));
}

TEST(PortRegistration, SharedIdentityFindsTheFirstRegisteredPort)
{
    const SoapClient &twin = fixture::twin();
    const PortInfo *found = SoapRegistry::instance().findPortByGuid(fixture::SharedGuid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, QStringLiteral("DocPort"));
    // Each port keeps its own registration and is called through it.
    EXPECT_EQ(twin.port("TwinPort").client, &twin);
}

TEST(TypeRegistry, LookupsStayWithinTheDeclaringClientFirst)
{
    const SoapClient &c = fixture::client();
    const SoapClient &twin = fixture::twin();
    EXPECT_EQ(c.typeForXmlName(fixture::ANs, "Base")->client, &c);
    EXPECT_EQ(twin.typeForXmlName(fixture::ANs, "Base")->client, &twin);
    EXPECT_EQ(twin.findType("Base")->members.front()->name, QStringLiteral("other"));
    // A type the twin does not declare is found among earlier clients.
    EXPECT_EQ(twin.findType("Item")->client, &c);
}

TEST(TypeRegistry, WireNamesFollowTheFirstRegistration)
{
    const SoapClient &c = fixture::client();
    // A pair registered under one XML name: the name's first registration answers lookups by
    // name, each type keeps its own registration for writing.
    EXPECT_EQ(c.typeForXmlName(fixture::LitNs, "LoginRequest")->name, QStringLiteral("LoginRequest2"));
    EXPECT_EQ(c.registrationOf(c.type("LoginRequest")).wireName(), QStringLiteral("LoginRequest"));
    // A second registration of TXMLData under another name does not change its wire name.
    const TypeRegistration raw = c.registrationOf(c.type("TXMLData"));
    EXPECT_EQ(raw.wireName(), QStringLiteral("xmlBelge"));
    EXPECT_EQ(c.typeForXmlName(fixture::DocNs, "xmlBelge2"), &c.type("TXMLData"));
    // A class declared without registration is named after itself in "urn:" + unit.
    const TypeRegistration loose = c.registrationOf(c.type("Loose"));
    EXPECT_EQ(loose.ns, QStringLiteral("urn:FixtureUnit"));
    EXPECT_EQ(loose.name, QStringLiteral("Loose"));
    EXPECT_EQ(c.typeForXmlName("urn:FixtureUnit", "Loose"), &c.type("Loose"));
}

TEST(TypeRegistry, ExternalNamesAreInheritedAndUnknownTypesReportedByName)
{
    const SoapClient &c = fixture::client();
    const TypeInfo &item = c.type("Item");
    EXPECT_EQ(item.wire(*item.member("Type_")).name, QStringLiteral("Type"));
    EXPECT_EQ(item.wire(*item.member("tags")).arrayItemName, QStringLiteral("tag"));
    const TypeInfo &derived = c.type("Derived");
    ASSERT_EQ(derived.members.size(), 2u);
    EXPECT_EQ(derived.members[0]->name, QStringLiteral("code"));
    EXPECT_EQ(derived.members[0]->declaringType->name, QStringLiteral("Base"));

    try {
        c.type("NoSuchType");
        FAIL() << "an unknown type must be reported";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Remotable Type NoSuchType not registered"));
    }
}

TEST(TypeRegistry, ConstructorOptionsReachEveryInstanceOfTheChain)
{
    const SoapClient &c = fixture::client();
    EXPECT_EQ(c.create("LoginRequest")->options(), unsigned(xoLiteralParam));
    EXPECT_EQ(c.create("LoginResponse")->options(), 0u);
    // Registered options belong to the class itself, not to its subclasses.
    EXPECT_EQ(c.type("Pair").options, unsigned(xoHolderClass));
}
