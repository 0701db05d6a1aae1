/*
 * Builds the state that the SQL Server tests start from: a running program whose main connection
 * has been moved to a scripted server. The constructor puts the connecting steps before the test's
 * own, starts the server, stores a company row with the server's string and connects through that
 * row. The script is answered in order, so connectSteps() must match what connecting really sends.
 * Tests check connected before they use the main connection.
 */
#include "SqlServerProgram.h"

#include "db/ConnectionString.h"
#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/TFSDM.h"

#include <QJsonObject>

QJsonArray SqlServerProgram::connectSteps()
{
    // The last reply has a column but no rows, so the program finds no PTARIH table.
    return {LocalTdsServer::step(QStringLiteral("SET TEXTSIZE 2147483647"), {}),
            LocalTdsServer::step(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), {}),
            LocalTdsServer::step(QStringLiteral("select * from sysobjects where id = object_id(N'[dbo].[PTARIH]') and "
                                                "OBJECTPROPERTY(id, N'IsUserTable') = 1"),
                                 LocalTdsServer::rowSet({LocalTdsServer::column(QStringLiteral("id"),
                                                                                QStringLiteral("int"))},
                                                        {}))};
}

QString SqlServerProgram::companyString(const LocalTdsServer &server, const QString &password)
{
    ConnectionString cs;
    cs.set(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB.1"));
    cs.set(QStringLiteral("Password"), password);
    cs.set(QStringLiteral("Persist Security Info"), QStringLiteral("True"));
    cs.set(QStringLiteral("User ID"), QStringLiteral("otel"));
    cs.set(QStringLiteral("Initial Catalog"), QStringLiteral("OTEL"));
    cs.set(QStringLiteral("Data Source"), server.dataSource());
    return cs.toString();
}

SqlServerProgram::SqlServerProgram(const QJsonArray &steps, const QJsonArray &autoReplies)
{
    QJsonArray all = connectSteps();
    for (const auto &s : steps)
        all.append(s);
    server = std::make_unique<LocalTdsServer>(
        QJsonObject{{QStringLiteral("steps"), all}, {QStringLiteral("auto"), autoReplies}});
    // Without a server the program is not started, and connected stays false.
    if (!server->error().isEmpty())
        return;
    TFSDM &sdm = program.start();
    // The row must exist before SirketeBaglan() is asked for company 1.
    sdm.DBSetup->Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)"),
                         {QStringLiteral("Merkez"), companyString(*server, QStringLiteral("gizli"))});
    connected = SirketeBaglan(QStringLiteral("1"), {}, 7);
}
