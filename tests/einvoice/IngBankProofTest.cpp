/*
 * Checks the bank's e-invoice SOAP client against names, counts and options spelled out in the
 * tests. The unit is seen from two sides: WSDLIngBankDecl() gives the raw type declarations with
 * their options, and WSDLIngBank() the client in which ports, types and members are looked up by
 * name. The option checks go through typesWithOption, which keeps declaration order, so their
 * expected lists depend on order as well as content.
 */
#include "I2iProof.h"
#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "ingbank/WSDLIngBank.h"

#include "soap/SoapConstants.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

namespace {

// Names the types whose mask shares at least one bit with the argument, in declaration order. The
// flag picks between two separate masks: sendInvoiceListResponse carries xoLiteralParam in options
// but not in ctorOptions.
QStringList typesWithOption(unsigned option, bool constructor)
{
    QStringList names;
    for (const TypeDecl &type : WSDLIngBankDecl().types)
        if ((constructor ? type.ctorOptions : type.options) & option)
            names << type.name;
    return names;
}

}  // namespace

TEST(IngBankClient, MatchesItsCensusResolvesWithinItselfAndRoundTripsEveryTypeAndOperation)
{
    // These counts pin the size of the unit, so adding or dropping a type, array or operation in
    // the declarations means changing them here too.
    proveUnit(WSDLIngBankDecl(), WSDLIngBank(), {.ports = 1, .operations = 8, .classes = 53, .arrays = 16, .externalNames = 9});
    const QStringList foreign = i2i::namesResolvedElsewhere(WSDLIngBankDecl(), WSDLIngBank());
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
    const QStringList faults = operationRoundTripFaults(WSDLIngBank(), "ClientEInvoiceServicesPort");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST(IngBankClient, PortIsLiteralWithTheBareOperationAsActionAndFourItemNames)
{
    const PortInfo &port = WSDLIngBank().port("ClientEInvoiceServicesPort");
    EXPECT_EQ(port.style(), WireStyle::DocumentLiteral);
    EXPECT_EQ(port.encoding, QStringLiteral("UTF-8"));
    EXPECT_TRUE(port.faults.empty()) << "the fault type is a message type only";
    EXPECT_TRUE(port.headers.empty());
    // Compares addresses, so the registry must give back the very PortInfo the client holds, not
    // an equal copy.
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{FE159D7A-1B10-D5B1-03C4-2943E7470E2D}"), &port);
    QStringList itemNames;
    for (const OperationInfo &op : port.operations) {
        EXPECT_EQ(port.soapAction(op), op.name);
        // Fatal, because front() on an empty parameter list would be undefined.
        ASSERT_EQ(op.params.size(), 1u);
        EXPECT_EQ(op.params.front().name, QStringLiteral("parameter"));
        if (!op.params.front().arrayItemName.isEmpty())
            itemNames << op.name + " request " + op.params.front().arrayItemName;
        if (!op.resultItemName.isEmpty())
            itemNames << op.name + " result " + op.resultItemName;
    }
    // Entries follow operation order, request before result: getInvoiceStatus gives two in a row,
    // while sendInvoiceList gives one because its request parameter has no item name.
    EXPECT_EQ(itemNames, (QStringList{"sendInvoiceList result InvoiceListResponse", "getInvoiceStatus request InvoiceStatusRequest",
                                      "getInvoiceStatus result InvoiceStatusResponse", "getUserList result User"}));
    // The fault is found through its message-type registration and raised as itself.
    const TypeInfo *fault = WSDLIngBank().typeForXmlName(ns::IngBankEInvoice, "ProcessingFault");
    ASSERT_NE(fault, nullptr);
    EXPECT_TRUE(fault->isException());
}

TEST(IngBankClient, LiteralMessagesAndTheirListsCarryTheLiteralOption)
{
    const QStringList messages{"sendARRequest",          "sendARResponse",    "getInvoiceListRequest", "getInvoiceListResponse",
                               "getInvoiceViewRequest",  "getInvoiceViewResponse", "getUserListRequest", "getUBLRequest",
                               "getUBLResponse",         "storeUBLRequest",   "storeUBLResponse"};
    EXPECT_EQ(typesWithOption(xoLiteralParam, true), messages);
    const QStringList lists{"sendInvoiceListResponse", "getInvoiceStatusRequest", "getInvoiceStatusResponse",
                            "getUserListResponse", "InvoiceListType"};
    // The equality fixes the order too: among the sixteen types with this option, the eleven
    // messages must be declared ahead of the five lists.
    EXPECT_EQ(typesWithOption(xoLiteralParam, false), messages + lists) << "the request list of sendInvoiceList carries none";
    // One call covers both options, since either bit alone is enough for a type to be named.
    EXPECT_TRUE(typesWithOption(xoInlineArrays | xoHolderClass, false).isEmpty());
}

// The twins share an XML name in the bank's namespace; the lookup finds the first registered, and
// each twin goes on the wire under the name.
TEST(IngBankClient, TwinsShareTheirXmlNameAndTheFirstAnswersLookups)
{
    const SoapClient &bank = WSDLIngBank();
    const QString &ns = ns::IngBankEInvoice;
    // In a row, the XML name is followed by the type the lookup must answer with and then by the
    // twins it hides: "Invoice" finds InvoiceType, not the type called Invoice.
    i2i::expectTwinLookups({
        {bank, ns, "Invoice", "InvoiceType", {"Invoice"}},
        {bank, ns, "Person", "Person", {"Person2"}},
        {bank, ns, "Contact", "Contact", {"Contact2"}},
        {bank, ns, "OtherCommunication", "OtherCommunication", {"OtherCommunication2"}},
        {bank, ns, "PartyIdentification", "PartyIdentification", {"PartyIdentification2"}},
        {bank, ns, "Array_Of_PartyIdentification", "Array_Of_PartyIdentification", {"Array_Of_PartyIdentification2"}},
        {bank, ns, "Array_Of_OtherCommunication", "Array_Of_OtherCommunication", {"Array_Of_OtherCommunication2"}},
    });
    // The supplier's party and the agent use the twins crosswise.
    const TypeInfo &party = bank.type("PartyType");
    const TypeInfo &agent = bank.type("AgentParty");
    EXPECT_EQ(party.member("Person")->typeName, QStringLiteral("Person2"));
    EXPECT_EQ(agent.member("Person")->typeName, QStringLiteral("Person"));
    // The crossing goes on one level down: Contact leads to the second list type and Contact2 to
    // the first.
    EXPECT_EQ(bank.type("Contact").member("OtherCommunication")->typeName, QStringLiteral("Array_Of_OtherCommunication2"));
    EXPECT_EQ(bank.type("Contact2").member("OtherCommunication")->typeName, QStringLiteral("Array_Of_OtherCommunication"));
    // Every type stands in the bank's namespace, kept with its single slash, except the list of texts.
    EXPECT_TRUE(ns.startsWith(QLatin1String("http:/")) && !ns.startsWith(QLatin1String("http://")));
    for (const TypeDecl &type : WSDLIngBankDecl().types)
        EXPECT_EQ(type.ns, type.name == QLatin1String("Array_Of_string") ? XmlSchemaNs : ns) << type.name.toStdString();
}
