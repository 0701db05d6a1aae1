// One table's transfer in SQL Server mode: the company database is a scripted SQL Server
// reached through the ODBC driver, the web edition the local one.
#include "LocalTdsServer.h"
#include "MigrationFixture.h"

#include "db/ConnectionString.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "sdm/Connections.h"
#include "sdm/TFSDM.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSet>

namespace {

class TransferOnSqlServer : public MigrationFixture {
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        readyToTransfer();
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

    // The server's answer to the call of page `number` of the guest table.
    static QJsonObject pageCall(int number, const QJsonValue &hex)
    {
        QJsonObject step = LocalTdsServer::step(
            QStringLiteral("EXEC SP_LUMORIX_MIGRATE @PAGESIZE = @P1, @PAGE = @P2, @TABLENAME = @P3, @PRIMARYKEY = @P4, "
                           "@WHERECOND = @P5 WITH RECOMPILE"),
            LocalTdsServer::rowSet({LocalTdsServer::column(QStringLiteral("HEXBIN"), QStringLiteral("varchar(max)"))},
                                   {QJsonArray{hex}}));
        step[QStringLiteral("params")] = QJsonArray{QStringLiteral("300"), number, QStringLiteral("MISAFIR_KART"),
                                                    QStringLiteral("KOD"), kUnconfirmed};
        return step;
    }

    // The first page of the guest table as the procedure writes it.
    QString firstPage()
    {
        QByteArray page;
        EXPECT_TRUE(appendMigrationPage(program.db(), page, {QStringLiteral("300"), 0, QStringLiteral("MISAFIR_KART"),
                                                             QStringLiteral("KOD"), kUnconfirmed}, 3000));
        return QString::fromLatin1(page);
    }

    // Lists the guest table, selects it and presses "Sadece Seçileni Aktar".
    void transferGuests()
    {
        peer.addTable({QStringLiteral("SP_WEB_GUEST"), QStringLiteral("Guest"), QStringLiteral("KOD")});
        peer.setTableList({listRow(QStringLiteral("MISAFIR_KART"), QStringLiteral("KOD"), QStringLiteral("SP_WEB_GUEST"),
                                   QStringLiteral("Misafirler"), 1, {}, QStringLiteral("Guest"), QStringLiteral("Code"))},
                          1);
        form->btnSPATabloGetirClick(form->btnSPATabloGetir);
        ASSERT_EQ(form->tTablolar->count(), 1);
        form->tTablolar->setCurrent(0);
        click([&] { form->btnSecileniAktarClick(form->btnSecileniAktar); }, program.sink());
    }

    static inline const QString kUnconfirmed = QStringLiteral(" AND ISNULL(WEBAKTARILDI,0)=0 ");
};

} // namespace

TEST_F(TransferOnSqlServer, EveryPageIsPostedAndTheFlagsAreWrittenThroughTheServer)
{
    // The pages the server sends are what the procedure makes of these rows (its SQLite
    // stand-in on the local database computes the same text).
    exec(QStringLiteral("CREATE TABLE MISAFIR_KART (KOD VARCHAR(30) COLLATE TURKISH_CI_AS PRIMARY KEY, "
                        "ADI NVARCHAR(60), WEBAKTARILDI BIT)"));
    const QStringList keys{QStringLiteral("K1-ığ"), QStringLiteral("K2-şö"), QStringLiteral("K3-ÇÜ")};
    for (const QString &k : keys)
        exec(QStringLiteral("INSERT INTO MISAFIR_KART (KOD, ADI) VALUES (?, ?)"), {k, QStringLiteral("Ayşe Işık")});
    const QString page = firstPage();

    using Tds = LocalTdsServer;
    const QJsonArray keyColumn{Tds::column(QStringLiteral("KOD"), QStringLiteral("nvarchar"))};
    const QString unconfirmed = QStringLiteral("FROM [MISAFIR_KART] WHERE WEBAKTARILDI IS NULL AND (1=1 \r\n)");
    QString held = QStringLiteral("UPDATE [MISAFIR_KART] SET WEBAKTARILDI = 1 WHERE WEBAKTARILDI IS NULL AND (1=1 \r\n)"
                                  " AND [KOD] <= @P1 AND [KOD] IN (");
    for (int i = 2; i <= 1001; ++i)
        held += (i > 2 ? QStringLiteral(",@P") : QStringLiteral("@P")) + QString::number(i);
    held += QLatin1Char(')');
    // The next batch is read while the web edition answers about this one.
    QJsonObject afterLast = Tds::step(QStringLiteral("SELECT TOP 1000 [KOD] ") + unconfirmed +
                                          QStringLiteral(" AND [KOD] > @P1 ORDER BY [KOD]"),
                                      Tds::rowSet(keyColumn, {}));
    afterLast[QStringLiteral("params")] = QJsonArray{keys.last()};
    const QJsonObject flagHeld = Tds::step(held, Tds::rowCount(3));
    const QJsonArray steps{
        pageCall(0, page),
        pageCall(1, QJsonValue::Null),
        Tds::step(QStringLiteral("SELECT TOP 1000 [KOD] ") + unconfirmed + QStringLiteral(" ORDER BY [KOD]"),
                  Tds::rowSet(keyColumn, {QJsonArray{keys[0]}, QJsonArray{keys[1]}, QJsonArray{keys[2]}})),
        afterLast,
        flagHeld,
        // Once the keys run out, the table is read from its start for rows left over.
        Tds::step(QStringLiteral("SELECT TOP 1000 [KOD] ") + unconfirmed + QStringLiteral(" ORDER BY [KOD]"),
                  Tds::rowSet(keyColumn, {})),
    };
    // The set-up and catalog questions around them are answered with nothing, the count of
    // rows left to check with three.
    const QJsonArray autos{
        QJsonObject{{QStringLiteral("match"), QStringLiteral("^SELECT COUNT\\(\\*\\) FROM \\[MISAFIR_KART\\]")},
                    {QStringLiteral("reply"), Tds::rowSet({Tds::column(QStringLiteral("N"), QStringLiteral("int"))},
                                                          {QJsonArray{3}})}},
        QJsonObject{{QStringLiteral("match"),
                     QStringLiteral("^(?!EXEC SP_LUMORIX_MIGRATE|SELECT TOP 1000 \\[KOD\\]|UPDATE \\[MISAFIR_KART\\] "
                                    "SET WEBAKTARILDI = 1)")}},
    };
    LocalTdsServer server(QJsonObject{{QStringLiteral("auto"), autos}, {QStringLiteral("steps"), steps}});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    moveTo(server);

    transferGuests();

    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(peer.pageRequests(), 1) << "the one page posted";
    EXPECT_EQ(peer.rowCount(QStringLiteral("Guest")), 3);
    for (const QString &k : keys)
        EXPECT_TRUE(peer.holds(QStringLiteral("Guest"), k)) << k.toStdString();
    EXPECT_EQ(peer.existingKeysBatchSizes(), QList<int>{3}) << "the check asked about the three keys";
    // The flags: up to the batch's last key, the held keys bound as values (in the web
    // edition's order, the list filled up with the last).
    QList<QJsonObject> writes;
    for (const QJsonObject &r : server.records(QStringLiteral("rpc")))
        if (r.value(QStringLiteral("sql")).toString() == held)
            writes << r;
    ASSERT_EQ(writes.size(), 1) << "the flags written through the server";
    const QJsonArray bound = writes.first().value(QStringLiteral("params")).toArray();
    ASSERT_EQ(bound.size(), 1001);
    EXPECT_EQ(bound[0].toObject().value(QStringLiteral("value")).toString(), keys.last());
    QSet<QString> inList;
    for (int i = 1; i < bound.size(); ++i)
        inList.insert(bound[i].toObject().value(QStringLiteral("value")).toString());
    EXPECT_EQ(inList, QSet<QString>(keys.begin(), keys.end()));
    EXPECT_TRUE(server.mismatches().isEmpty()) << server.mismatches().join(QLatin1Char('\n')).left(4000).toStdString();
}

TEST_F(TransferOnSqlServer, APageThatRepeatsTheLastKeyEndsTheTransferWithoutACheck)
{
    // A procedure that answers every page with the first one: the loop would post it for ever.
    exec(QStringLiteral("CREATE TABLE MISAFIR_KART (KOD VARCHAR(30) PRIMARY KEY, ADI NVARCHAR(60), WEBAKTARILDI BIT)"));
    for (const char *k : {"K1", "K2", "K<3>"})
        exec(QStringLiteral("INSERT INTO MISAFIR_KART (KOD, ADI) VALUES (?, 'Ayşe')"), {QString::fromLatin1(k)});
    const QString page = firstPage();
    // Only the preparation runs besides the two page calls: no count, no key of the check.
    const QJsonArray autos{QJsonObject{
        {QStringLiteral("match"), QStringLiteral("^(?!EXEC SP_LUMORIX_MIGRATE|SELECT COUNT|SELECT TOP|UPDATE "
                                                 "\\[MISAFIR_KART\\] SET WEBAKTARILDI = [01])")}}};
    LocalTdsServer server(QJsonObject{{QStringLiteral("auto"), autos},
                                      {QStringLiteral("steps"), QJsonArray{pageCall(0, page), pageCall(1, page)}}});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    moveTo(server);
    QElapsedTimer clock;
    clock.start();
    transferGuests();
    const qint64 elapsed = clock.elapsed();

    const QString expected = QStringLiteral("MISAFIR_KART tablosu, Sayfa 1: sayfa bir önceki sayfanın son anahtarında "
                                            "(K<3>) bitiyor, sayfalar ilerlemiyor. Aktarım durduruldu, kontrol yapılmadı.");
    EXPECT_EQ(errors(), QStringList{expected}) << "shown";
    EXPECT_EQ(memoLines().filter(QStringLiteral("Hata:")), QStringList{QStringLiteral("Hata:") + expected}) << "logged";
    EXPECT_LT(elapsed, 1000) << "the transfer ends at once";
    EXPECT_EQ(messages().filter(QStringLiteral("Aktarıldı.")), QStringList()) << "no completion";
    EXPECT_EQ(peer.pageRequests(), 1) << "the repeated page is not posted";
    EXPECT_TRUE(peer.existingKeysBatchSizes().isEmpty()) << "nothing asked, so nothing flagged";
    EXPECT_TRUE(server.mismatches().isEmpty()) << server.mismatches().join(QLatin1Char('\n')).left(4000).toStdString();
}
