// One table's transfer in SQL Server mode: the company database is a scripted SQL Server
// reached through the ODBC driver, the web edition the local one.
#include "LocalTdsServer.h"
#include "MigrationFixture.h"

#include "db/ConnectionString.h"
#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/TFSDM.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

class TransferOnSqlServer : public MigrationFixture {
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        show();
        login();
        form->RequestTimeoutMs = 2000;
    }

    // Moves the main connection to the scripted server, as the login dialog's company
    // choice does.
    void moveTo(const LocalTdsServer &server)
    {
        ConnectionString cs;
        cs.set(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB.1"));
        cs.set(QStringLiteral("User ID"), QStringLiteral("otel"));
        cs.set(QStringLiteral("Password"), QStringLiteral("gizli"));
        cs.set(QStringLiteral("Initial Catalog"), QStringLiteral("OTEL"));
        cs.set(QStringLiteral("Data Source"), server.dataSource());
        program.fsdm().DBSetup->Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)"),
                                        {QStringLiteral("Merkez"), cs.toString()});
        ASSERT_TRUE(SirketeBaglan(QStringLiteral("1"), {}, 7));
    }
};

} // namespace

TEST_F(TransferOnSqlServer, Discover)
{
    LocalTdsServer server(QJsonObject{{QStringLiteral("auto"), QJsonArray{QJsonObject{{QStringLiteral("match"), QStringLiteral(".*")}}}}});
    moveTo(server);
    peer.addTable({QStringLiteral("SP_WEB_GUEST"), QStringLiteral("Guest"), QStringLiteral("KOD")});
    const QJsonArray rows{listRow(QStringLiteral("MISAFIR_KART"), QStringLiteral("KOD"), QStringLiteral("SP_WEB_GUEST"),
                                  QStringLiteral("Misafirler"), 1, {}, QStringLiteral("Guest"), QStringLiteral("Code"))};
    peer.setTableList(rows, 1);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    form->tTablolar->setCurrent(0);
    click([&] { form->btnSecileniAktarClick(form->btnSecileniAktar); }, program.sink());
    for (const QJsonObject &r : server.records())
        qDebug().noquote() << QJsonDocument(r).toJson(QJsonDocument::Compact).left(400);
    qDebug() << errors() << memoLines();
}
