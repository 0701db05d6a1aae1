// The server's errors as the user sees them, through the ODBC driver.
#include "LocalTdsServer.h"
#include "SqlServerProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Tds = LocalTdsServer;

// The same text serves as the scripted reply and as the expected message, so the deadlock test
// holds only if nothing is put before or after the server's sentence on its way up.
const QString kDeadlock = QStringLiteral("Transaction (Process ID 53) was deadlocked on lock resources with another "
                                         "process and has been chosen as the deadlock victim. Rerun the transaction.");

} // namespace

TEST(TdsErrors, ARefusedLoginShowsTheServersSentence)
{
    // Tds::error() wraps its content in an object under "error"; the login script wants that
    // content itself under its own "error" key, so the inner value is taken out first.
    Tds server({{QStringLiteral("login"),
                 QJsonObject{{QStringLiteral("error"), Tds::error(18456, 1, 14, QStringLiteral("Login failed for user 'otel'."))
                                                           .value(QStringLiteral("error"))}}}});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    TCorvanaDB db(QStringLiteral("refused"));
    // The password is a word that occurs in no other part of the expected message, so finding it
    // there can only mean that the connection string leaked into the text.
    db.setConnectionString(SqlServerProgram::companyString(server, QStringLiteral("yanlis")));
    try {
        db.Open();
        FAIL() << "a refused login opened the connection";
    } catch (const EDatabaseError &e) {
        // The program's own Turkish opening comes first, then the server's sentence without the
        // driver's prefixes.
        EXPECT_EQ(e.message(), QStringLiteral("Bağlantı kurulamadı: Login failed for user 'otel'."));
        EXPECT_FALSE(e.message().contains(QStringLiteral("yanlis"))) << "the password is never shown";
    }
    EXPECT_FALSE(db.Connected());
}

TEST(TdsErrors, ADeadlockVictimShowsTheServersSentence)
{
    // These steps follow the ones SqlServerProgram scripts for connecting, so the UPDATE is the
    // first statement after the move to the server.
    SqlServerProgram sqlServer({Tds::step(QStringLiteral("UPDATE ODA SET DURUM = 1"), Tds::error(1205, 51, 13, kDeadlock))});
    ASSERT_TRUE(sqlServer.connected);
    try {
        sqlServer.program.fsdm().DB->Execute(QStringLiteral("UPDATE ODA SET DURUM = 1"));
        FAIL() << "a deadlock was taken for success";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), kDeadlock);
    }
    EXPECT_TRUE(sqlServer.program.fsdm().DB->Connected()) << "a deadlock does not lose the connection";
}

TEST(TdsErrors, ALostConnectionIsClosedAndTheNextUseConnectsAgain)
{
    // The script is consumed in order: the first SELECT gets a dropped link, the two connect steps
    // answer the new session, and the repeated SELECT gets one row.
    QJsonArray steps{Tds::step(QStringLiteral("SELECT * FROM ODA"), {{QStringLiteral("drop"), true}})};
    // Connecting again sends the session set-up and the after-connect statement.
    const QJsonArray connect = SqlServerProgram::connectSteps();
    // Only the first two connect steps are repeated. The third, the question for the business
    // date, belongs to choosing a company and is not asked by a plain reconnect; these indexes
    // follow the order in connectSteps().
    steps.append(connect[0]);
    steps.append(connect[1]);
    steps.append(Tds::step(QStringLiteral("SELECT * FROM ODA"),
                           Tds::rowSet({Tds::column(QStringLiteral("ODANO"), QStringLiteral("nvarchar"))},
                                       {QJsonArray{QStringLiteral("101")}})));
    SqlServerProgram sqlServer(steps);
    ASSERT_TRUE(sqlServer.connected);
    TCorvanaDB &db = *sqlServer.program.fsdm().DB;
    ScriptedMessageSink &sink = sqlServer.program.sink();
    // Messages from starting and connecting are dropped, so the check below sees only what the
    // lost link caused.
    sink.clear();

    EXPECT_FALSE(QCalistir(QStringLiteral("SELECT * FROM ODA")));
    EXPECT_TRUE(sink.errors().isEmpty()) << "a lost connection is not reported: "
                                         << sink.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(db.Connected()) << "the driver's wording for a lost link was not recognised";

    // Nothing calls Open() in between: running the query is itself what must reconnect.
    EXPECT_TRUE(QCalistir(QStringLiteral("SELECT * FROM ODA")));
    EXPECT_TRUE(db.Connected());
    // One login from SqlServerProgram's constructor and one from the reconnect.
    EXPECT_EQ(sqlServer.server->records(QStringLiteral("login")).size(), 2) << "connected again through its events";
    EXPECT_TRUE(sqlServer.server->mismatches().isEmpty())
        << sqlServer.server->mismatches().join(QLatin1Char('\n')).toStdString();
}

TEST(TdsErrors, AStatementPastItsTimeOutIsStoppedAndTheConnectionServesOn)
{
    // The answer waits far beyond the statement's time-out of 1 s: only a cancel ends it early.
    QJsonObject slow = Tds::rowCount(1);
    slow[QStringLiteral("delay_ms")] = 60000;
    SqlServerProgram sqlServer({Tds::step(QStringLiteral("UPDATE ODA SET DURUM = 2"), slow),
                                Tds::step(QStringLiteral("UPDATE ODA SET DURUM = 3"), Tds::rowCount(1))});
    ASSERT_TRUE(sqlServer.connected);
    TCorvanaDB &db = *sqlServer.program.fsdm().DB;
    // The last argument is the time-out in seconds; against the 60000 ms delay, a driver that
    // ignored it would keep the test waiting for a minute and then succeed.
    EXPECT_THROW(db.Execute(QStringLiteral("UPDATE ODA SET DURUM = 2"), {}, 1), EDatabaseError)
        << "a statement past its time-out was taken for success";
    EXPECT_EQ(sqlServer.server->records(QStringLiteral("attention")).size(), 1)
        << "the time-out never reached the driver, which cancels the statement";
    // A second statement on the same connection shows that the cancelled answer left nothing
    // behind that would be read as this one's result.
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("UPDATE ODA SET DURUM = 3")), 1);
}
