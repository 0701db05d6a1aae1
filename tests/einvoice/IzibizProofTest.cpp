/*
 * Checks what the e-invoice and e-archive units declare and how their types and ports are found.
 * The first two tests look at the units themselves: their counts, and the answer to a lookup when
 * several types share an XML name. The last one goes through the global registry, which has to be
 * filled by registerEInvoiceClients before its lookups mean anything.
 */
#include "I2iProof.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

TEST(IzibizClients, EachUnitMatchesItsCensusResolvesWithinItselfAndRoundTripsEveryType)
{
    // The named counts are a census of each unit, so adding or removing a type, operation or
    // enumeration value means updating the matching number here.
    i2i::proveUnits({
        {WSDLIzibizDecl, WSDLIzibiz,
         {.ports = 1, .operations = 18, .classes = 91, .arrays = 20, .enumerations = 4, .enumerationValues = 12, .aliases = 1,
          .externalNames = 19},
         29},
        {WSDLIziBizArsivDecl, WSDLIziBizArsiv,
         {.ports = 1, .operations = 16, .classes = 92, .arrays = 13, .enumerations = 6, .enumerationValues = 16, .aliases = 13,
          .externalNames = 2},
         32},
    });
}

TEST(IzibizClients, TwinsSharingAnXmlNameAnswerLookupsInRegistrationOrder)
{
    const SoapClient &eInvoice = WSDLIzibiz();
    const SoapClient &archive = WSDLIziBizArsiv();
    // A row gives the namespace and XML name, then the type that must answer first, then its twins
    // in order. LoginResponse answers with LoginResponse2 before LoginResponse, so neither the
    // suffix nor the alphabet decides. An empty list means the name has no twin.
    i2i::expectTwinLookups({
        {eInvoice, ns::I2iWsdl, "ENVELOPE", "ENVELOPE", {"ENVELOPE2", "ENVELOPE3"}},
        {eInvoice, ns::I2iWsdl, "HEADER", "HEADER", {"HEADER2"}},
        {eInvoice, ns::I2iWsdl, "MARK", "MARK", {"MARK2"}},
        {eInvoice, ns::I2iWsdl, "Array_Of_ENVELOPE", "Array_Of_ENVELOPE", {"Array_Of_ENVELOPE2"}},
        {eInvoice, ns::I2iWsdl, "LoginResponse", "LoginResponse2", {"LoginResponse"}},
        {eInvoice, ns::I2iWsdl, "GetInvoiceResponse", "GetInvoiceResponse2", {"GetInvoiceResponse"}},
        {eInvoice, ns::I2iWsdl, "TYPE", "TYPE_", {}},
        {eInvoice, ns::I2iWsdl, "RequestFault", "RequestFault", {}},
        {eInvoice, ns::TaxEInvoice, "getAppRespRequest", "getAppRespRequest", {}},
        {eInvoice, ns::I2iEntity, "REQUEST_HEADERType", "REQUEST_HEADERType", {}},
        {archive, ns::I2iArchive, "HEADER", "HEADER", {"HEADER2"}},
        {archive, ns::I2iArchive, "ArchiveInvoiceReadRequest", "ArchiveInvoiceReadRequest2", {"ArchiveInvoiceReadRequest"}},
        {archive, ns::I2iArchive, "RequestFault", "RequestFault", {}},
        {archive, ns::I2iEntity, "CLIENT_TXN_ID", "CLIENT_TXN_ID", {"CLIENT_TXN_ID2"}},
        {archive, ns::I2iEntity, "REQUEST_HEADERType", "REQUEST_HEADERType", {}},
        {archive, ns::XmlMime, "base64Binary", "base64Binary", {}},
    });
}

TEST(IzibizClients, PortsRegisterInLinkOrderAndAreFoundByTheirIdentity)
{
    registerEInvoiceClients();
    // Addresses are compared, not contents: the registry must hand out the very port object that
    // the unit owns.
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{78A5D2BC-2D11-6A64-DB25-37E881787C35}"),
              &WSDLIzibiz().port("EFaturaOIBPort"));
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{48d0245b-e692-36b1-5365-b9259a528caa}"),
              &WSDLIziBizArsiv().port("EFaturaArchivePort"));
    for (const PortInfo *port : {&WSDLIzibiz().port("EFaturaOIBPort"), &WSDLIziBizArsiv().port("EFaturaArchivePort")}) {
        EXPECT_EQ(port->style(), WireStyle::DocumentLiteral) << port->name.toStdString();
        EXPECT_EQ(port->encoding, QStringLiteral("UTF-8"));
        // These services use no SOAPAction, so it must come out empty for each operation and not
        // as some default.
        for (const OperationInfo &op : port->operations)
            EXPECT_TRUE(port->soapAction(op).isEmpty()) << op.name.toStdString();
        EXPECT_TRUE(port->headers.empty());
    }
    // A unit registered later that names a type both declare finds the e-invoice unit's, which
    // registers before the e-archive unit.
    const TypeInfo *header = SoapRegistry::instance().findType("REQUEST_HEADERType", nullptr);
    // A failed lookup ends the test here, before the next line reads through the pointer.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->client, &WSDLIzibiz());
}
