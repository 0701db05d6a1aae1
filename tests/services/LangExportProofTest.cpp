/*
 * Checks the LangExport SOAP description against fixed expectations, without a network call. The
 * first test proves the unit as a whole and the second pins the names, options and action URIs of
 * its one port.
 */
#include "SoapProofKit.h"

#include "lang/WS_LangExport.h"

#include <gtest/gtest.h>

using namespace soap;

TEST(LangExport, TheUnitMatchesItsCensusResolvesAndRoundTripsEveryTypeAndOperation)
{
    // The counts belong to the declaration: three operations, three record classes and one array
    // type for each class. An operation added to the unit changes them.
    proveUnit(WS_LangExportDecl(), WS_LangExport(), {.ports = 1, .operations = 3, .classes = 3, .arrays = 3});
    EXPECT_TRUE(operationRoundTripFaults(WS_LangExport(), QStringLiteral("LangExportSoap")).isEmpty());
}

TEST(LangExport, ThePortIsDocumentStyleSoap12UnderTheDefaultServiceNamespace)
{
    const PortInfo &port = WS_LangExport().port(QStringLiteral("LangExportSoap"));
    EXPECT_EQ(port.ns, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(port.encoding, QStringLiteral("utf-8"));
    EXPECT_TRUE(port.hasOption(ioDocument));
    EXPECT_TRUE(port.hasOption(ioSOAP12));
    const struct {
        const char *operation;
        const char *result;
        const char *resultElement;
    } operations[] = {{"LangCode", "ArrayOfLANGCODE", "LangCodeResult"},
                      {"LangSendtd", "ArrayOfLANGSENTD", "LangSendtdResult"},
                      {"LangSendt", "ArrayOfLANGSENT", "LangSendtResult"}};
    for (const auto &o : operations) {
        const OperationInfo *op = port.operation(QString::fromLatin1(o.operation));
        ASSERT_NE(op, nullptr) << o.operation;
        EXPECT_TRUE(op->params.empty()) << o.operation;
        EXPECT_EQ(op->resultTypeName, QString::fromLatin1(o.result));
        EXPECT_EQ(op->returnName, QString::fromLatin1(o.resultElement));
        EXPECT_EQ(port.soapAction(*op), QStringLiteral("http://tempuri.org/") + QString::fromLatin1(o.operation));
    }
    for (const char *type : {"LANGCODE", "LANGSENTD", "LANGSENT", "ArrayOfLANGCODE", "ArrayOfLANGSENTD", "ArrayOfLANGSENT"})
        EXPECT_NE(WS_LangExport().typeForXmlName(QStringLiteral("http://tempuri.org/"), QString::fromLatin1(type)), nullptr)
            << type;
}
