#include "ClientUnits.h"

#include "lang/WS_LangExport.h"
#include "soap/SoapSchema.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList registeredUnits()
{
    QStringList units;
    for (const soap::SoapClient *client : soap::SoapRegistry::instance().clients())
        units << client->unit();
    return units;
}

} // namespace

// The program's start-up registers every SOAP client unit of the suite in link order: the
// language-download client, the outside service clients, the e-invoice clients. The order
// decides which of two units that share an identity answers a lookup by it.
TEST(ClientUnits, StartUpRegistersEveryUnitInLinkOrder)
{
    registerClientUnits();
    const QStringList linkOrder = {
        WS_LangExportDecl().unit,
        QStringLiteral("ttmesaj"), QStringLiteral("kpsPublic"), QStringLiteral("JandarmaKBS"), QStringLiteral("OdeonHotel"),
        QStringLiteral("OdeonKeyDefinition"), QStringLiteral("NavisionHotelWebService"), QStringLiteral("KWXCRM"),
        QStringLiteral("WsLorvuOtel"), QStringLiteral("PEGAS_ProviderBookingManagement"),
        QStringLiteral("PEGAS_ProviderUser"),
        QStringLiteral("WSDLEntegrasyon"), QStringLiteral("WSDLCyberSoft"), QStringLiteral("WSDLCyberSoftArsiv"),
        QStringLiteral("EntCyberSoft"), QStringLiteral("WSDLUyumSoft"), QStringLiteral("EntUyumSoft"),
        QStringLiteral("WSDLIzibiz"), QStringLiteral("WSDLIziBizArsiv"), QStringLiteral("WSDLTurkKEP"),
        QStringLiteral("WSDLKocSistem"), QStringLiteral("WSDLKocSistemArsiv"), QStringLiteral("WSDLIngBank"),
        QStringLiteral("WSDLLinkEnt"), QStringLiteral("WSDLEdokSis1"), QStringLiteral("WSDLEDM"),
        QStringLiteral("WSDLeLogo"), QStringLiteral("WSDLTurkBelge"), QStringLiteral("WSDLTurkBelgeArsiv"),
    };
    QStringList registered = registeredUnits();
    registered.removeIf([&](const QString &unit) { return !linkOrder.contains(unit); });
    EXPECT_EQ(registered, linkOrder);

    // TurkBelge's e-invoice port carries Izibiz's identity: the unit linked first answers.
    const soap::SoapClient *turkBelge = soap::SoapRegistry::instance().client(QStringLiteral("WSDLTurkBelge"));
    ASSERT_NE(turkBelge, nullptr);
    const soap::PortInfo *found = soap::SoapRegistry::instance().findPortByGuid(turkBelge->ports().front().guid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->client->unit(), QStringLiteral("WSDLIzibiz"));
}
