/*
 * Holds the eLogo client's declarations and its runtime type tables to each other and to fixed
 * counts and names. WSDLeLogoDecl() gives the declared side and WSDLeLogo() the runtime side. Two
 * tests write sample data and read it back; the others inspect the tables: operations and their
 * SOAP actions, member flags, element order and name lookups. Some lookups go through the registry
 * shared with the EDM client, and their answers depend on EDM being registered before eLogo.
 */
#include "I2iProof.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "edm/WSDLEDM.h"
#include "elogo/WSDLeLogo.h"

#include "soap/SoapObject.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace soap;
using namespace einvoice;

namespace {

const QString WebService = ns::WcfDataContract(QStringLiteral("eFaturaWebService"));
const QString CommonLibModel = ns::WcfDataContract(QStringLiteral("CommonLib.Model"));

// Splits member types for the nillable check below. A kind that is not listed falls to the default
// and is then required to be nillable, so a new value kind has to be added here as well.
bool isValueType(const TypeInfo &type)
{
    switch (type.valueKind()) {
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::Boolean:
    case ValueKind::DateTime:
    case ValueKind::Enumeration: return true;
    default: return false;
    }
}

}  // namespace

TEST(ELogoClient, MatchesItsCensusResolvesWithinItselfAndRoundTripsEveryTypeWithTheDiagnosisTreeNested)
{
    registerEInvoiceClients();
    // The diagnosis tree nests inside itself once in the samples, so its recursion is written and read.
    proveUnit(WSDLeLogoDecl(), WSDLeLogo(),
              {.ports = 1, .operations = 57, .classes = 148, .arrays = 10, .enumerations = 11, .enumerationValues = 52,
               .externalNames = 32},
              {}, 1);
    // 114 is 57 operations times two, one request wrapper and one response wrapper each.
    EXPECT_EQ(i2i::literalWrappers(WSDLeLogoDecl()), 114);
    const QStringList foreign = i2i::namesResolvedElsewhere(WSDLeLogoDecl(), WSDLeLogo());
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join('\n').toStdString();

    // Filled with the same nesting depth of 1 that proveUnit gets above, so the sample holds the
    // recursion checked here: parameter, its results, and their parameters again.
    const auto tree = sampleObject(WSDLeLogo().type("DiagnosticParameter2"), SampleFill::All, 1);
    const SoapObject *result = tree->items("results").front().object();
    ASSERT_NE(result, nullptr);
    ASSERT_FALSE(result->items("parameters").empty());
    // Compares addresses, not names: the inner object must use the very TypeInfo the client hands
    // out, not a second type that looks the same.
    EXPECT_EQ(&result->items("parameters").front().object()->type(), &WSDLeLogo().type("DiagnosticParameter2"));
}

// Every request goes out and comes back as sent, and every answer is read back from a reply
// written for it: 57 literal requests and responses, two of them named like their twins.
TEST(ELogoClient, EveryOperationRoundTripsItsRequestAndItsAnswer)
{
    // Each string in the list describes one failure, so an empty list is a pass.
    const QStringList faults = operationRoundTripFaults(WSDLeLogo(), "IPostBoxService");
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " failures:\n" << faults.join('\n').toStdString();
}

TEST(ELogoClient, OperationTableGivesEachOperationItsRequestAndResponseElementsAndOneActionEach)
{
    const PortInfo &port = WSDLeLogo().port("IPostBoxService");
    EXPECT_EQ(port.ns, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(port.encoding, QStringLiteral("utf-8"));
    EXPECT_EQ(port.style(), WireStyle::DocumentLiteral);
    EXPECT_FALSE(port.hasOption(ioHasDefaultSOAPAction));
    EXPECT_TRUE(port.hasOption(ioHasAllSOAPActions));
    // A bar stands in front of each action and none follows the last, as in "|a|b", so the number
    // of bars equals the number of actions. Without this check the count of 57 would prove
    // nothing.
    EXPECT_TRUE(port.actionList.startsWith('|') && !port.actionList.endsWith('|'));
    EXPECT_EQ(port.actionList.count('|'), 57);
    EXPECT_TRUE(port.headers.empty() && port.faults.empty());

    QStringList renamed;
    for (const OperationInfo &op : port.operations) {
        SCOPED_TRACE(op.name.toStdString());
        // Has to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(op.params.size(), 1u);
        EXPECT_EQ(op.params.front().name, QStringLiteral("parameters"));
        const TypeInfo &request = *op.params.front().type;
        const TypeInfo &response = *op.result;
        // The wire name is what the XML carries and must equal the operation's name, even where
        // the type itself had to take another name.
        EXPECT_EQ(WSDLeLogo().registrationOf(request).wireName(), op.name);
        EXPECT_EQ(WSDLeLogo().registrationOf(response).wireName(), op.name + "Response");
        for (const TypeInfo *type : {&request, &response}) {
            EXPECT_EQ(type->baseName, QStringLiteral("TRemotable"));
            EXPECT_EQ(type->options & xoLiteralParam, unsigned(xoLiteralParam));
            EXPECT_EQ(type->instanceOptions() & xoLiteralParam, unsigned(xoLiteralParam));
            // Collects the types whose own name differs from their wire name, in operation order
            // with the request before the response.
            if (type->name != WSDLeLogo().registrationOf(*type).wireName())
                renamed << type->name;
        }
        const QString contract = op.index < 2 ? "ICommonEndpoints/" : "IPostBoxService/";
        EXPECT_EQ(port.soapAction(op), port.ns + contract + op.name);
    }
    // The comparison depends on order. These suffixes come from wire names that differ only in
    // case, such as getDocumentStatus and GetDocumentStatus.
    EXPECT_EQ(renamed,
              (QStringList{"getDocumentStatus2", "getDocumentStatusResponse2", "getDocumentDataResponse2", "GetDocumentData2"}));
}

// Elements are optional everywhere; texts, bytes, objects and arrays are nillable, and only four
// value elements are.
TEST(ELogoClient, OnlyFourValueElementsAreNillableAndEveryElementIsOptional)
{
    QStringList nillableValues;
    for (const TypeDecl &decl : WSDLeLogoDecl().types) {
        if (decl.form != TypeForm::Class)
            continue;
        const TypeInfo &type = WSDLeLogo().type(decl.name);
        // Walks only the members a class declares itself; inherited ones are checked when the loop
        // reaches the class that declares them.
        for (const MemberInfo &m : type.ownMembers) {
            SCOPED_TRACE((type.name + "." + m.name).toStdString());
            EXPECT_TRUE(m.kind & Optional);
            // One mask tests six flags together, so any single one of them fails the check.
            EXPECT_FALSE(m.kind & (Unbounded | Unqualified | Attribute | Text | Reference | Qualified));
            if (!isValueType(*m.type))
                EXPECT_TRUE(m.kind & Nillable);
            else if (m.kind & Nillable)
                nillableValues << type.name + "." + m.name;
        }
    }
    EXPECT_EQ(nillableValues, (QStringList{"DocumentStatusBatchType2.currentDate", "GibUserInfoType2.AliasRegisterTime",
                                           "GibUserInfoType2.FirstCreationTime", "ReconInvoiceType2.InvoiceStatus"}));
}

TEST(ELogoClient, DataContractsAreInTheOrdinalOrderOfTheirWireNamesAndAnswerLookupsWithTheirElements)
{
    // A cut-down declaration with everything outside the .NET default namespace, because only data
    // contracts are held to the ordering rule.
    ClientDecl contracts{.unit = "contracts", .ports = {}, .types = {}};
    std::copy_if(WSDLeLogoDecl().types.begin(), WSDLeLogoDecl().types.end(), std::back_inserter(contracts.types),
                 [](const TypeDecl &type) { return type.ns != ns::DotNetDefault; });
    // Code point order puts capitals before small letters: "Z" (90) sorts ahead of "a" (97),
    // unlike in a dictionary.
    const QStringList unordered = membersOutOfCodePointOrder(contracts);
    EXPECT_TRUE(unordered.isEmpty()) << unordered.join('\n').toStdString();

    const SoapClient &eLogo = WSDLeLogo();
    // Each row gives a client, a namespace, a wire name and the type that must answer, then the
    // plainly named twins, if there are any.
    i2i::expectTwinLookups({
        {eLogo, WebService, "DocumentType", "DocumentType2", {"DocumentType"}},
        {eLogo, WebService, "ElementType", "ElementType2", {"ElementType"}},
        {eLogo, WebService, "eFaturaWebService.ResultType", "eFaturaWebService_ResultType2", {"eFaturaWebService_ResultType"}},
        {eLogo, CommonLibModel, "MailStatusDetail", "MailStatusDetail2", {"MailStatusDetail"}},
        {eLogo, "NAF.Diagnostics", "DiagnosticParameter", "DiagnosticParameter2", {"DiagnosticParameter"}},
        {eLogo, ns::WcfDataContract("eLogo.Core.SharedApi.Model"), "ServiceVersionResult", "ServiceVersionResult2",
         {"ServiceVersionResult"}},
        // The .NET default namespace is shared with EDM, whose LoginResponse registered first.
        {eLogo, ns::DotNetDefault, "LoginResponse", "LoginResponse", {}},
        {WSDLEDM(), ns::DotNetDefault, "LoginResponse", "LoginResponse2", {}},
        {eLogo, ns::DotNetDefault, "getDocumentStatus", "getDocumentStatus2", {}},
        {eLogo, ns::DotNetDefault, "GetDocumentStatus", "GetDocumentStatus", {}},
    });
    // Shows how such a twin is built: the plain name is an empty class deriving from the type with
    // the suffix, which holds the members.
    EXPECT_TRUE(eLogo.type("DocumentType").ownMembers.empty());
    EXPECT_TRUE(eLogo.type("DocumentType").derivesFrom(eLogo.type("DocumentType2")));
}

TEST(ELogoClient, RegistersAfterEdmWhichKeepsTheNamesTheyShareInTheDefaultNamespace)
{
    // Repeated here so that the test also passes when it is run alone; registering twice in one
    // process therefore has to stay harmless.
    registerEInvoiceClients();
    EXPECT_EQ(SoapRegistry::instance().client("WSDLeLogo"), &WSDLeLogo());
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{3AC37819-076C-8A05-742B-827817D1BBFF}"), &WSDLeLogo().port("IPostBoxService"));
    // Both clients declare this name in this namespace, and the registry answers with the one
    // registered first. Swapping the registration order would turn the result round.
    const TypeInfo *shared = SoapRegistry::instance().typeForXmlName(ns::DotNetDefault, "LoginResponse", nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->client, &WSDLEDM());
}
