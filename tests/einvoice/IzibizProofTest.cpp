#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

namespace {

// Type names that resolve to another unit's type of the same name instead of one of this unit's
// own or a built-in type: the e-archive unit shares many names with the e-invoice unit.
QStringList namesResolvedElsewhere(const ClientDecl &decl, const SoapClient &client)
{
    QStringList result;
    const auto check = [&](const QString &where, const QString &name) {
        const TypeInfo *type = client.findType(name);
        if (type && type->client != &client && type->client != &client.registry().builtins())
            result << QStringLiteral("%1: %2 of %3").arg(where, name, type->client->unit());
    };
    for (const TypeDecl &type : decl.types) {
        if (!type.base.isEmpty())
            check(type.name, type.base);
        for (const MemberDecl &m : type.members)
            check(type.name + QLatin1Char('.') + m.name, m.type);
    }
    for (const OperationDecl &op : decl.ports.front().operations) {
        check(op.name, op.params.front().type);
        check(op.name, op.result);
    }
    return result;
}

int literalWrappers(const ClientDecl &decl)
{
    return int(std::count_if(decl.types.begin(), decl.types.end(),
                             [](const TypeDecl &type) { return type.ctorOptions & xoLiteralParam; }));
}

}  // namespace

TEST(IzibizClients, EachUnitMatchesItsCensusResolvesWithinItselfAndRoundTripsEveryType)
{
    struct Row {
        const ClientDecl &(*decl)();
        const SoapClient &(*client)();
        UnitCensus expected;
        int wrappers;
    };
    const Row rows[] = {
        {WSDLIzibizDecl, WSDLIzibiz,
         {.ports = 1, .operations = 18, .classes = 91, .arrays = 20, .enumerations = 4, .enumerationValues = 12, .aliases = 1,
          .externalNames = 19},
         29},
        {WSDLIziBizArsivDecl, WSDLIziBizArsiv,
         {.ports = 1, .operations = 16, .classes = 92, .arrays = 13, .enumerations = 6, .enumerationValues = 16, .aliases = 13,
          .externalNames = 2},
         32},
    };
    for (const Row &row : rows) {
        proveUnit(row.decl(), row.client(), row.expected);
        EXPECT_EQ(literalWrappers(row.decl()), row.wrappers) << row.decl().unit.toStdString();
        const QStringList foreign = namesResolvedElsewhere(row.decl(), row.client());
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(IzibizClients, TwinsSharingAnXmlNameAnswerLookupsInRegistrationOrder)
{
    const SoapClient &eInvoice = WSDLIzibiz();
    const SoapClient &archive = WSDLIziBizArsiv();
    struct Row {
        const SoapClient &client;
        QString ns;
        QString xmlName;
        QString first;
        QStringList twins;  // written under the same name
    };
    const Row rows[] = {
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
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.client.unit().toStdString() + " " + row.xmlName.toStdString());
        const TypeInfo *found = row.client.typeForXmlName(row.ns, row.xmlName);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, row.first);
        EXPECT_EQ(found->client, &row.client) << "another unit's type of the same name answered";
        for (const QString &twin : row.twins) {
            const TypeRegistration reg = row.client.registrationOf(row.client.type(twin));
            EXPECT_EQ(reg.ns, row.ns) << twin.toStdString();
            EXPECT_EQ(reg.wireName(), row.xmlName) << twin.toStdString();
        }
    }
}

TEST(IzibizClients, PortsRegisterInLinkOrderAndAreFoundByTheirIdentity)
{
    registerEInvoiceClients();
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{78A5D2BC-2D11-6A64-DB25-37E881787C35}"),
              &WSDLIzibiz().port("EFaturaOIBPort"));
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{48d0245b-e692-36b1-5365-b9259a528caa}"),
              &WSDLIziBizArsiv().port("EFaturaArchivePort"));
    for (const PortInfo *port : {&WSDLIzibiz().port("EFaturaOIBPort"), &WSDLIziBizArsiv().port("EFaturaArchivePort")}) {
        EXPECT_EQ(port->style(), WireStyle::DocumentLiteral) << port->name.toStdString();
        EXPECT_EQ(port->encoding, QStringLiteral("UTF-8"));
        for (const OperationInfo &op : port->operations)
            EXPECT_TRUE(port->soapAction(op).isEmpty()) << op.name.toStdString();
        EXPECT_TRUE(port->headers.empty());
    }
    // A unit registered later that names a type both declare finds the e-invoice unit's, which
    // registers before the e-archive unit.
    const TypeInfo *header = SoapRegistry::instance().findType("REQUEST_HEADERType", nullptr);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->client, &WSDLIzibiz());
}
