/*
 * Checks the WSDLEdokSis1 client as a whole against its own declaration tables. It counts what is
 * declared, sends every operation's request and answer through writing and reading, and compares
 * the registered names, namespaces and port settings with fixed rules. Nothing goes over a
 * network. Where the other tests fix sample messages, these loop over declarations, so a newly
 * added type or operation is covered without a new row, though the counts must then be raised.
 */
#include "I2iProof.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "edoksis/WSDLEdokSis1.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

TEST(EdokSisClient, MatchesItsCensusResolvesWithinItselfAndRoundTripsEveryType)
{
    registerEInvoiceClients();
    proveUnit(WSDLEdokSis1Decl(), WSDLEdokSis1(),
              {.ports = 3, .operations = 15, .classes = 78, .arrays = 26, .aliases = 1, .externalNames = 37});
    // Names that this unit's declarations would resolve in some other unit. The list has to be
    // empty, and it is printed one name per line when it is not.
    const QStringList foreign = i2i::namesResolvedElsewhere(WSDLEdokSis1Decl(), WSDLEdokSis1());
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join('\n').toStdString();
    // Compares addresses: the registry must return the very object the accessor returns, not an
    // equal one.
    EXPECT_EQ(SoapRegistry::instance().client("WSDLEdokSis1"), &WSDLEdokSis1());
}

// Each operation's Girdi goes into its request and comes back out of it, and each answer is read
// back from under its <operation>Result.
TEST(EdokSisClient, EveryOperationRoundTripsItsRequestAndItsAnswer)
{
    const QStringList faults = operationRoundTripFaults(WSDLEdokSis1(), "FaturaServiceSoap");
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " failures:\n" << faults.join('\n').toStdString();
}

TEST(EdokSisClient, EveryTypeIsRegisteredUnderItsOwnNameInTheInvoiceNamespace)
{
    for (const TypeDecl &decl : WSDLEdokSis1Decl().types) {
        const TypeRegistration reg = WSDLEdokSis1().registrationOf(WSDLEdokSis1().type(decl.name));
        // The single exception to the namespace rule: guid is registered under the Microsoft WSDL
        // types namespace, so it is checked on its own and skipped below.
        if (decl.name == QLatin1String("guid")) {
            EXPECT_EQ(std::pair(reg.ns, reg.wireName()), std::pair(ns::MicrosoftWsdlTypes, QStringLiteral("guid")));
            continue;
        }
        EXPECT_EQ(std::pair(reg.ns, reg.wireName()), std::pair(ns::EDoksisInvoice, decl.name));
    }
}

TEST(EdokSisClient, TheInvoicePortIsDocumentWrappedAndTheHttpPortsHaveNamespaceAndEncodingOnly)
{
    const SoapClient &client = WSDLEdokSis1();
    ASSERT_EQ(client.ports().size(), 3u);
    // Serves as the reference for the HTTP ports further down, which must share its namespace and
    // encoding.
    const PortInfo &soap = client.port("FaturaServiceSoap");
    EXPECT_EQ(soap.style(), WireStyle::DocumentWrapped);
    EXPECT_FALSE(soap.hasOption(ioSOAP12));
    EXPECT_TRUE(soap.headers.empty() && soap.faults.empty());
    EXPECT_EQ(SoapRegistry::instance().findPortByGuid("{3234BE1C-7597-0057-7505-C9CF1F4187D5}"), &soap);
    for (const OperationInfo &op : soap.operations) {
        SCOPED_TRACE(op.name.toStdString());
        // The action is the namespace, a slash and the operation name, so for ZarfGonder it ends
        // in /ZarfGonder.
        EXPECT_EQ(soap.soapAction(op), ns::EDoksisInvoice + "/" + op.name);
        EXPECT_EQ(op.returnName, op.name + "Result");
        EXPECT_EQ(op.resultKind, unsigned(Optional));
        // Stops the test unless there is exactly one parameter, because calling front() on an
        // empty list is undefined.
        ASSERT_EQ(op.params.size(), 1u);
        EXPECT_EQ(op.params.front().name, QStringLiteral("Girdi"));
        EXPECT_TRUE(op.params.front().type->derivesFrom("Girdi"));
        EXPECT_TRUE(op.result->derivesFrom("Cikti"));
    }
    const struct {
        const char *name;
        const char *guid;
    } httpPorts[] = {{"FaturaServiceHttpGet", "{39958883-E351-8CA0-47A0-7A0FE4A1FDB3}"},
                     {"FaturaServiceHttpPost", "{09BDFE87-A861-F834-1A78-14226F75840A}"}};
    for (const auto &row : httpPorts) {
        const PortInfo &port = client.port(row.name);
        EXPECT_EQ(SoapRegistry::instance().findPortByGuid(row.guid), &port) << row.name;
        EXPECT_EQ(std::pair(port.ns, port.encoding), std::pair(soap.ns, soap.encoding)) << row.name;
        EXPECT_TRUE(port.operations.empty()) << row.name;
        EXPECT_TRUE(port.defaultAction.isEmpty() && port.actionList.isEmpty()) << row.name;
        // Compares the whole option set rather than testing one bit, so an additional option fails
        // as well.
        EXPECT_EQ(port.options, invokeOptionBit(ioHasNamespace)) << row.name << ": only what registering the namespace sets";
    }
}
