/*
 * Checks the UyumSoft client from three sides: the census of its declaration, the namespace each
 * class is registered in, and its entry in the shared registry. The counts are pinned, so a type
 * added to or taken from the declaration needs its number changed here as well. The first two
 * tests work straight on the declaration and the client; the last one calls
 * registerEInvoiceClients before it asks the registry.
 */
#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "uyumsoft/WSDLUyumSoft.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

TEST(WSDLUyumSoft, MatchesItsCensusResolvesAndRoundTripsEveryType)
{
    proveUnit(WSDLUyumSoftDecl(), WSDLUyumSoft(),
              {.ports = 1, .operations = 37, .classes = 1269, .arrays = 77, .enumerations = 10, .enumerationValues = 119,
               .registrations = 6, .externalNames = 321});
}

TEST(WSDLUyumSoft, RegistersItsClassesInTheirNamespaces)
{
    QMap<QString, int> classes;
    QStringList unregistered;
    int renamedValues = 0;
    for (const TypeDecl &type : WSDLUyumSoftDecl().types) {
        if (type.form == TypeForm::Class && type.registered)
            ++classes[type.ns];
        else if (type.form == TypeForm::Class)
            unregistered << type.name;
        // An empty ext adds nothing, so only values written under another name are counted.
        for (const EnumValueDecl &value : type.values)
            renamedValues += value.ext.isEmpty() ? 0 : 1;
    }
    // The nine counts add up to 1268; with UyumInv, the one class left unregistered, that makes
    // the 1269 classes of the census above.
    const QMap<QString, int> expected = {
        {ns::CoreComponentTypes, 8}, {ns::UblDataTypes, 19}, {ns::UblBasic, 1066}, {ns::UblAggregate, 90},
        {ns::UblExtension, 9},       {ns::UblSignatureBasic, 1}, {ns::UblInvoice, 1}, {ns::XmlSignature, 12},
        {ns::DotNetDefault, 62},
    };
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(unregistered, QStringList{"UyumInv"});
    EXPECT_EQ(renamedValues, 46);

    // Every registered name answers a lookup by its XML name, also a type nothing uses.
    const SoapClient &client = WSDLUyumSoft();
    EXPECT_EQ(client.typeForXmlName(ns::UblBasic, "AcceptedIndicatorType"), client.findType("AcceptedIndicatorType"));
    EXPECT_EQ(client.typeForXmlName(ns::UblExtension, "ExtensionReasonCodeType"), client.findType("ExtensionReasonCodeType"));
    // The raw-XML type is named by its first registration of the unit.
    const TypeRegistration raw = client.registrationOf(client.type("TXMLData"));
    EXPECT_EQ(std::pair(raw.ns, raw.wireName()), std::pair(ns::XmlSignature, QStringLiteral("KeyInfoType")));
}

TEST(WSDLUyumSoft, RegistersBetweenTheOtherUnitsInLinkOrder)
{
    registerEInvoiceClients();
    const SoapClient *uyumSoft = SoapRegistry::instance().client("WSDLUyumSoft");
    // Stops the test here on a missing client, as the lines below dereference the pointer.
    ASSERT_NE(uyumSoft, nullptr);
    EXPECT_EQ(&WSDLUyumSoft(), uyumSoft);
    const PortInfo &port = uyumSoft->port("IIntegration");
    // Compares addresses: the lookup by GUID must lead to the very port the client holds, not to
    // an equal one.
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{46FC7005-0A31-5705-9E6A-EE413C913D60}"), &port);
    EXPECT_EQ(port.soapAction(*port.operation("GetInboxInvoice")), QStringLiteral("http://tempuri.org/IIntegration/GetInboxInvoice"));
    EXPECT_EQ(port.style(), WireStyle::DocumentWrapped);
}
