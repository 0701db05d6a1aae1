/*
 * Compares the declaration tables of two e-invoice client units with the run-time clients
 * registered from them. The first test goes through each whole unit: its counts, where its type
 * names resolve, and a round trip of its types and operations. The later tests look closer at
 * spots where a wrong lookup could go unseen: types with the same name in another unit, port and
 * header details, and pairs of classes that share one XML name. Type identity is checked mostly by
 * address, because two units can hold types that look the same but belong to different clients.
 */
#include "I2iProof.h"
#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "entegrasyon/WSDLEntegrasyon.h"
#include "kocsistem/WSDLKocSistem.h"
#include "kocsistem/WSDLKocSistemArsiv.h"

#include "soap/SoapDeclRules.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

TEST(KocSistemClients, EachUnitMatchesItsCensusResolvesWithinItselfAndRoundTripsEveryTypeAndOperation)
{
    // The numbers are part of the test: a type or operation added to or removed from the
    // declaration has to be counted here too.
    proveUnit(WSDLKocSistemDecl(), WSDLKocSistem(),
              {.ports = 1, .operations = 12, .classes = 11, .arrays = 3, .enumerations = 1, .enumerationValues = 4,
               .externalNames = 3});
    // The 32 classes agree with the 16 pairs of X and X2 that the last test collects.
    proveUnit(WSDLKocSistemArsivDecl(), WSDLKocSistemArsiv(),
              {.ports = 1, .operations = 14, .classes = 32, .arrays = 1, .enumerations = 4, .enumerationValues = 16,
               .externalNames = 1});
    // The first entry spells out std::tuple to give the list its element type; the second converts
    // to it, so the accessors of both units need the same signatures.
    for (const auto &[decl, client, port] : {std::tuple{&WSDLKocSistemDecl, &WSDLKocSistem, "ConnectorSoap"},
                                             {&WSDLKocSistemArsivDecl, &WSDLKocSistemArsiv, "IProcess"}}) {
        // The e-invoice unit shares the integration service's type names: a row it lacked would
        // quietly bind to that unit's type.
        const QStringList foreign = i2i::namesResolvedElsewhere(decl(), client());
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
        // Each unit has one port, as counted above, so this one port name covers all its
        // operations.
        const QStringList faults = operationRoundTripFaults(client(), QLatin1String(port));
        EXPECT_TRUE(faults.isEmpty()) << port << ": " << faults.join('\n').toStdString();
    }
    // The service orders every data contract's members by name; a member out of place is a slip.
    EXPECT_TRUE(membersOutOfCodePointOrder(WSDLKocSistemArsivDecl()).isEmpty())
        << membersOutOfCodePointOrder(WSDLKocSistemArsivDecl()).join('\n').toStdString();
}

// Compares five declarations member by member with the unit they are shared with, then checks that
// this unit still finds its own copies and not the other unit's.
TEST(KocSistemClients, TaxDocumentTypesAreTheIntegrationServicesRowsRegisteredInThisUnit)
{
    for (const char *name : {"base64Binary", "documentType", "getAppRespResponseType", "documentReturnType",
                             "getAppRespRequestType"}) {
        const TypeDecl &own = DeclaredType(WSDLKocSistemDecl(), QLatin1String(name));
        const TypeDecl &shared = DeclaredType(WSDLEntegrasyonDecl(), QLatin1String(name));
        EXPECT_EQ(own.ns, shared.ns) << name;
        // This has to be an ASSERT: the loop below indexes both lists by the size of the first,
        // and would read past the end of a shorter second one.
        ASSERT_EQ(own.members.size(), shared.members.size()) << name;
        for (size_t i = 0; i < own.members.size(); ++i) {
            EXPECT_EQ(own.members[i].name, shared.members[i].name) << name;
            EXPECT_EQ(own.members[i].kind, shared.members[i].kind) << name;
        }
        const TypeInfo &type = WSDLKocSistem().type(QLatin1String(name));
        // The two units' rows look alike, so only the owning client tells which unit the lookup
        // landed in.
        EXPECT_EQ(type.client, &WSDLKocSistem()) << name << " is not registered in the unit";
        // The way back, from namespace and XML name, must reach the very same object, hence the
        // comparison of addresses.
        EXPECT_EQ(WSDLKocSistem().typeForXmlName(own.ns, QLatin1String(name)), &type) << name;
    }
}

TEST(KocSistemClients, PortsCarryTheirHeaderActionsAndNillableRequestRecords)
{
    const PortInfo &connector = WSDLKocSistem().port("ConnectorSoap");
    EXPECT_EQ(connector.style(), WireStyle::DocumentWrapped);
    ASSERT_EQ(connector.headers.size(), 1u);
    const HeaderInfo &header = connector.headers.front();
    EXPECT_EQ(header.type, &WSDLKocSistem().type("UserCredentials"));
    EXPECT_EQ(header.name, QStringLiteral("UserCredentials"));
    EXPECT_EQ(header.ns, ns::TaxEInvoice);
    EXPECT_FALSE(header.required);
    EXPECT_EQ(header.direction, HeaderDirection::All);
    EXPECT_TRUE(header.type->derivesFrom(QStringLiteral("TSOAPHeader")));
    QStringList withoutResult;
    // Gathers the operations without a result, while the others must name their return element
    // after the operation, as in TaxPayerQuery and TaxPayerQueryResult.
    for (const OperationInfo &op : connector.operations) {
        if (!op.result)
            withoutResult << op.name;
        else
            EXPECT_EQ(op.returnName, op.name + "Result");
    }
    // The list comparison is sensitive to order, so these two names stand in the order in which
    // the port holds its operations.
    EXPECT_EQ(withoutResult, (QStringList{"setAcceptanceStatusByUUID", "setAcceptanceStatusAndDescriptionByUUID"}));
    const OperationInfo &taxPayers = *connector.operation("TaxPayerQuery");
    EXPECT_EQ(taxPayers.params.front().arrayItemName, QStringLiteral("string"));
    EXPECT_EQ(taxPayers.resultItemName, QStringLiteral("RevenueAdministrationUser"));

    const PortInfo &archive = WSDLKocSistemArsiv().port("IProcess");
    EXPECT_EQ(archive.style(), WireStyle::DocumentWrapped);
    EXPECT_TRUE(archive.headers.empty());
    for (const OperationInfo &op : archive.operations) {
        SCOPED_TRACE(op.name.toStdString());
        // Stops before front() is called on an empty list.
        ASSERT_EQ(op.params.size(), 1u);
        const ParamInfo &request = op.params.front();
        EXPECT_EQ(request.name, QStringLiteral("requestInfo"));
        // The whole flag value is compared, so an added Optional would fail: the request may be
        // nil but not left out, while the result below may be either.
        EXPECT_EQ(request.kind, unsigned(Nillable));
        EXPECT_EQ(request.ns, op.name == QLatin1String("SendDocument_Ubl21Tr12") ? ns::KocSistemOnline : ns::KocSistemContract);
        // X and X2 have the same wire name X, so the type name is what shows that the parameter
        // takes X2.
        EXPECT_EQ(WSDLKocSistemArsiv().registrationOf(*request.type).wireName() + "2", request.typeName)
            << "the parameter takes the record's class X2";
        EXPECT_EQ(op.result, &WSDLKocSistemArsiv().type("Result2"));
        EXPECT_EQ(op.returnName, op.name + "Result");
        EXPECT_EQ(op.resultKind, unsigned(Optional | Nillable));
        EXPECT_EQ(op.resultNs, ns::KocSistemContract);
    }
}

// Each record's class X2 and its element class X share the XML name X; the lookup finds X2.
TEST(KocSistemClients, RecordLookupsFindTheClassThatDeclaresTheMembers)
{
    const SoapClient &archive = WSDLKocSistemArsiv();
    std::vector<i2i::TwinRow> rows;
    // Rows come from the declaration itself, so a new record is looked up without an edit here;
    // only the count below has to follow.
    for (const TypeDecl &type : WSDLKocSistemArsivDecl().types) {
        if (type.form != TypeForm::Class || type.name.endsWith(QLatin1Char('2')))
            continue;
        // The element class X must derive from X2 and add nothing, so that the members are
        // declared in one place.
        EXPECT_EQ(type.base, type.name + "2");
        EXPECT_TRUE(type.members.empty()) << type.name.toStdString();
        rows.push_back({archive, type.ns, type.name, type.name + "2", {type.name}});
    }
    // Without this count the test would also pass if the loop had found no records at all.
    EXPECT_EQ(rows.size(), 16u);
    i2i::expectTwinLookups(rows);
    i2i::expectTwinLookups({{WSDLKocSistem(), ns::TaxEInvoice, "UserCredentials", "UserCredentials2", {"UserCredentials"}}});
}
