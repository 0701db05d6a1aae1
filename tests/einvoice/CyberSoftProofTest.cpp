/*
 * Holds two CyberSoft client units, the connector and the e-archive, to fixed expectations about
 * their declarations and about what registering them produces. The tests take the declaration data
 * from the Decl functions and the registered client from the functions named without that suffix,
 * then compare types, options, lookups and ports with literal values. The units share one
 * SoapRegistry, so the order of registration decides which of them answers a name that both
 * declare. One test also registers an altered copy of the connector there, under a unit name of
 * its own.
 */
#include "I2iProof.h"
#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "cybersoft/CyberSoftNamespaces.h"
#include "cybersoft/WSDLCyberSoft.h"
#include "cybersoft/WSDLCyberSoftArsiv.h"
#include "entegrasyon/WSDLEntegrasyon.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace soap;
using namespace einvoice;

namespace {

// Types by name that carry a serialization option, in declaration order.
QStringList typesWithOption(const ClientDecl &decl, unsigned option)
{
    // Names are collected in the order of decl.types, so the comparisons below also fail when a
    // listed type changes its place in the declaration. The check is bitwise: a type that combined
    // several options would be listed under each of them.
    QStringList names;
    for (const TypeDecl &type : decl.types)
        if (type.options & option)
            names << type.name;
    return names;
}

}  // namespace

TEST(CyberSoftClients, EachUnitMatchesItsCensusResolvesWithinItselfAndRoundTripsEveryType)
{
    // Designated initialisers have to follow the order of the struct's members, and a count that
    // is left out, such as registrations for the e-archive unit, keeps its default.
    proveUnit(WSDLCyberSoftDecl(), WSDLCyberSoft(),
              {.ports = 1,
               .operations = 43,
               .classes = 167,
               .arrays = 16,
               .enumerations = 2,
               .enumerationValues = 9,
               .registrations = 14,
               .externalNames = 21});
    proveUnit(WSDLCyberSoftArsivDecl(), WSDLCyberSoftArsiv(),
              {.ports = 1,
               .operations = 16,
               .classes = 62,
               .arrays = 1,
               .enumerations = 1,
               .enumerationValues = 10,
               .externalNames = 1});
    // The e-archive unit reuses names of the connector's types (belge, entry, kontorBilgisiGetir...):
    // a row it lacked would quietly bind to the connector's type of that name.
    for (const auto &[decl, client] :
         {std::pair{&WSDLCyberSoftDecl, &WSDLCyberSoft}, {&WSDLCyberSoftArsivDecl, &WSDLCyberSoftArsiv}}) {
        // decl and client are functions, called here for each unit in turn. On failure the message
        // prints one foreign name per line.
        const QStringList foreign = i2i::namesResolvedElsewhere(decl(), client());
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
    }
}

// Every operation's parameter goes into its request and comes back out of it (a holder class
// from the operation's element itself), and every answer is read back from a reply written for it.
TEST(CyberSoftClients, EveryOperationRoundTripsItsRequestAndItsAnswer)
{
    for (const auto &[client, port] :
         {std::pair{&WSDLCyberSoft, "ConnectorService"}, {&WSDLCyberSoftArsiv, "EarsivWebService"}}) {
        // The findings come back as a list, so one failure message can carry many of them, and
        // EXPECT lets the second port be checked even when the first has failed.
        const QStringList faults = operationRoundTripFaults(client(), QLatin1String(port));
        EXPECT_TRUE(faults.isEmpty()) << port << ": " << faults.size() << " failures:\n" << faults.join('\n').toStdString();
    }
}

TEST(CyberSoftClients, SerializationOptionsAreRegisteredOnTheExactTypesListed)
{
    const ClientDecl &decl = WSDLCyberSoftDecl();
    EXPECT_EQ(typesWithOption(decl, xoInlineArrays), (QStringList{"efaturaKullaniciListesi2", "gelenBelgeleriAlExtResponse2"}));
    // The three lists in this test share no name, so no type is expected to combine two of these
    // options.
    EXPECT_EQ(typesWithOption(decl, xoLiteralParam),
              (QStringList{"gidenBelgeDurum", "gidenBelgeDurumv2", "gelenBelgeParametreleri", "gelenBelgeleriAlExt3"}))
        << "versions 3 and 4 of the status inherit no option";
    EXPECT_EQ(typesWithOption(decl, xoHolderClass),
              (QStringList{"Exception", "Exception2", "efaturaKullanicisi", "efaturaKullanicisiResponse",
                           "gidenBelgeDurumSorgula", "gidenBelgeDurumSorgulaResponse", "gelenBelgeDurumSorgula",
                           "gelenBelgeDurumSorgulaResponse", "gidenBelgeDurumSorgulaExt", "gidenBelgeDurumSorgulaExtResponse",
                           "gidenBelgeDurumSorgulaEttn", "gidenBelgeDurumSorgulaEttnResponse",
                           "gidenBelgeDurumSorgulaYerelBelgeNo", "gidenBelgeDurumSorgulaYerelBelgeNoResponse",
                           "gelenBelgeleriAlExt", "belgeGonderExt", "belgeGonderExtResponse", "belgelerAlindi"}))
        << "the declaring types of the pairs carry none";
    // typesWithOption looks at options alone, so an option set through ctorOptions would go
    // unnoticed without this loop.
    for (const TypeDecl &type : decl.types)
        EXPECT_EQ(type.ctorOptions, 0u) << type.name.toStdString() << ": no type sets an option in its constructor";
    // begin and end come from two separate calls, which form a valid range only while the function
    // returns a reference to one and the same object.
    EXPECT_TRUE(std::all_of(WSDLCyberSoftArsivDecl().types.begin(), WSDLCyberSoftArsivDecl().types.end(),
                            [](const TypeDecl &type) { return type.options == 0 && type.ctorOptions == 0; }));
}

TEST(CyberSoftClients, TypesSharingAnXmlNameAnswerLookupsInRegistrationOrder)
{
    const SoapClient &connector = WSDLCyberSoft();
    const SoapClient &archive = WSDLCyberSoftArsiv();
    i2i::expectTwinLookups({
        {connector, ns::CyberSoftConnector, "serviceReturnType", "serviceReturnType2", {"serviceReturnType"}},
        {connector, ns::CyberSoftConnector, "entry", "entry", {"entry2"}},
        {connector, ns::CyberSoftConnector, "Exception", "Exception", {"Exception2"}},
        {connector, ns::CyberSoftConnector, "belgeGonder", "belgeGonder2", {"belgeGonder"}},
        {connector, ns::CyberSoftConnector, "gelenBelgeleriAlExt", "gelenBelgeleriAlExt3", {"gelenBelgeleriAlExt"}},
        {connector, ns::CyberSoftConnector, "gelenBelgeleriAlExt2", "gelenBelgeleriAlExt22", {"gelenBelgeleriAlExt2"}},
        {connector, ns::CyberSoftConnector, "efaturaKullaniciListesi", "efaturaKullaniciListesi2", {"efaturaKullaniciListesi2"}},
        {connector, ns::CyberSoftConnector, "parametreler", "parametreler", {}},
        {archive, ns::CyberSoftEArchive, "entry", "entry", {}},
        {archive, ns::CyberSoftEArchive, "belge", "belge", {}},
        {archive,
         ns::CyberSoftEArchive,
         "kontorBilgisiGetirResponse",
         "kontorBilgisiGetirResponse2",
         {"kontorBilgisiGetirResponse"}},
        {archive, ns::CyberSoftEArchive, "faturaOlusturResponse", "faturaOlusturResponse", {}},
    });
    // Each array type answers under its own name and under its XML name.
    const TypeInfo &list = connector.type("cokluGidenBelgeDurumSorgulaResponse2");
    // Addresses are compared: both names have to lead to the one TypeInfo, not to two equal ones.
    EXPECT_EQ(connector.typeForXmlName(ns::CyberSoftConnector, "cokluGidenBelgeDurumSorgulaResponse2"), &list);
    EXPECT_EQ(connector.typeForXmlName(ns::CyberSoftConnector, "cokluGidenBelgeDurumSorgulaResponse"), &list);
}

// The port ends document style without literal parameters: the option set registered before the
// port is lost, the one after it replaces the namespace option, and the empty action adds its own.
TEST(CyberSoftClients, PortsEndWithTheirStyleEmptyActionsAndFaults)
{
    const PortInfo &connector = WSDLCyberSoft().port("ConnectorService");
    // Equality rather than a bit test, so a leftover option fails as surely as a missing one.
    EXPECT_EQ(connector.options,
              invokeOptionBit(ioDocument) | invokeOptionBit(ioHasDefaultSOAPAction) | invokeOptionBit(ioHasNamespace));
    EXPECT_EQ(connector.style(), WireStyle::DocumentWrapped);
    // A wrong count ends the test here, because the next lines index both faults.
    ASSERT_EQ(connector.faults.size(), 2u);
    EXPECT_EQ(connector.faults[0]->name, QStringLiteral("Exception"));
    EXPECT_TRUE(connector.faults[0]->isException());
    EXPECT_FALSE(connector.faults[1]->isException()) << "Exception2 is a message type registered as a fault";

    const PortInfo &archive = WSDLCyberSoftArsiv().port("EarsivWebService");
    // The set differs from the connector's only in lacking ioDocument, and the expected style
    // changes with it.
    EXPECT_EQ(archive.options, invokeOptionBit(ioHasDefaultSOAPAction) | invokeOptionBit(ioHasNamespace));
    EXPECT_EQ(archive.style(), WireStyle::RpcEncoded);
    EXPECT_TRUE(archive.faults.empty());

    for (const PortInfo *port : {&connector, &archive}) {
        EXPECT_EQ(port->encoding, QStringLiteral("UTF-8"));
        EXPECT_TRUE(port->headers.empty());
        for (const OperationInfo &op : port->operations)
            EXPECT_TRUE(port->soapAction(op).isEmpty()) << op.name.toStdString();
    }
    // An operation with no parameter, or with several, yields an empty name and fails the
    // comparison, so front() is not called on an empty list.
    for (const OperationInfo &op : connector.operations)
        EXPECT_EQ(op.params.size() == 1 ? op.params.front().name : QString(), QStringLiteral("parametreler"))
            << op.name.toStdString();

    // The steps are data: without the step after the port, the step before it leaves the port
    // in RPC style.
    ClientDecl lostStep = WSDLCyberSoftDecl();
    // lostStep is a copy, which leaves the connector's declaration intact. It gets its own unit
    // name because the real connector is registered in the same registry.
    lostStep.unit = QStringLiteral("CyberSoftLostOptionStep");
    lostStep.ports.front().options.pop_back();
    const PortInfo &lost = SoapRegistry::instance().registerClient(lostStep).port("ConnectorService");
    EXPECT_EQ(lost.style(), WireStyle::RpcEncoded);
}

TEST(CyberSoftClients, ConnectorRegistersBeforeTheEArchiveUnitAndPortsAreFoundByIdentity)
{
    // Registration order decides the lookup below, so the clients are registered before it is
    // asked.
    registerEInvoiceClients();
    // A name both units declare is found registry-wide in the unit registered first.
    const TypeInfo *belge = SoapRegistry::instance().findType("belge", &WSDLEntegrasyon());
    // The pointer is dereferenced next, so a failed lookup has to end the test.
    ASSERT_NE(belge, nullptr);
    EXPECT_EQ(belge->client, &WSDLCyberSoft());
    // One identity is written in lower case and the other in upper case; each must lead to the
    // very PortInfo that the client returns by name.
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{4b19b25b-3a18-efb0-6fea-dad427a69dc7}"),
              &WSDLCyberSoft().port("ConnectorService"));
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{A2948C00-CED2-9F81-A441-617CCD2E7944}"),
              &WSDLCyberSoftArsiv().port("EarsivWebService"));
}
