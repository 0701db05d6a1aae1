/*
 * Checks the TurkKEP declaration as a whole instead of single messages. The first test compares
 * its size with fixed counts and runs round trips over its operations; the other two walk through
 * all operations of the port and check the naming rules for results and parameters. An operation
 * added to the declaration therefore has to follow these rules and changes the counts here.
 */
#include "I2iProof.h"
#include "SoapProofKit.h"

#include "EInvoiceClients.h"
#include "turkkep/WSDLTurkKEP.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

namespace {

const PortInfo &turkKep()
{
    return WSDLTurkKEP().port("EFaturaEntegrasyon2Soap");
}

}  // namespace

TEST(TurkKepClient, MatchesItsCensusResolvesWithinItselfAndRoundTripsEveryTypeValueAndOperation)
{
    proveUnit(WSDLTurkKEPDecl(), WSDLTurkKEP(),
              {.ports = 1, .operations = 58, .classes = 18, .arrays = 11, .enumerations = 12, .enumerationValues = 337,
               .externalNames = 12});
    // Lists names that were resolved outside this unit. It must be empty, as a type of the same
    // name in another unit could have different members.
    const QStringList foreign = i2i::namesResolvedElsewhere(WSDLTurkKEPDecl(), WSDLTurkKEP());
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
    const QStringList faults = operationRoundTripFaults(WSDLTurkKEP(), "EFaturaEntegrasyon2Soap");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    int subtypes = 0;
    // Counts only the types whose direct base is ReturnType.
    for (const TypeDecl &type : WSDLTurkKEPDecl().types)
        subtypes += type.base == QLatin1String("ReturnType");
    EXPECT_EQ(subtypes, 3);
}

TEST(TurkKepClient, ResultsAreNamedAfterTheirOperationRequiredOnlyForBooleansAndLongs)
{
    int returnNames = 0;
    QStringList required;
    QStringList withoutResult;
    QMap<QString, int> itemNames;
    for (const OperationInfo &op : turkKep().operations) {
        SCOPED_TRACE(op.name.toStdString());
        EXPECT_EQ(turkKep().soapAction(op), "http://tempuri.org/" + op.name);
        // An operation without a result must not have a return name either, and the remaining
        // checks do not apply to it.
        if (!op.result) {
            withoutResult << op.name;
            EXPECT_TRUE(op.returnName.isEmpty());
            continue;
        }
        ++returnNames;
        EXPECT_EQ(op.returnName, op.name + "Result");
        // Optional is a bit in the result kind, so a cleared bit means that the reply must contain
        // the result.
        if (!(op.resultKind & Optional))
            required << op.name;
        if (!op.resultItemName.isEmpty())
            ++itemNames[op.resultItemName];
    }
    // 46 operations with a result and 12 without make up the 58 of the census above. The item
    // names add up the same way: 1 + 3 + 2 + 9 = 15 lists.
    EXPECT_EQ(returnNames, 46);
    EXPECT_EQ(withoutResult.size(), 12);
    EXPECT_EQ(required, (QStringList{"SendMail", "EArsivKalanKontorSorgula", "EFaturaKalanKontorSorgula", "FaturaGonder",
                                     "UBLFaturaGonder"}));
    EXPECT_EQ(itemNames, (QMap<QString, int>{{"EFaturaMukellef", 1}, {"string", 3}, {"CrmInvoice", 2}, {"Invoice", 9}}))
        << "15 list results";
}

// Every credential and token is masked for observers: proveUnit calls each operation and
// looks at what they are shown.
TEST(TurkKepClient, TheTokenComesFirstAndParametersGoOutUnderTheirOwnNames)
{
    const QStringList ownCredentials{"OturumAc", "SendMail", "GetCreditInvoiceTotal", "EBaseGetCreditInvoiceTotal"};
    for (const OperationInfo &op : turkKep().operations) {
        SCOPED_TRACE(op.name.toStdString());
        ASSERT_FALSE(op.params.empty());
        // Comparing the two truth values checks both directions: a listed operation must not start
        // with token, and an unlisted one must.
        EXPECT_EQ(op.params.front().name == QLatin1String("token"), !ownCredentials.contains(op.name));
        for (const ParamInfo &p : op.params)
            EXPECT_EQ(p.wireName(), p.name == QLatin1String("to_") ? QStringLiteral("to") : p.name);
    }
}
