// What the program's connections send at login through the ODBC driver, read back by the
// scripted server: the fields of LOGIN7 and the session set-up.
#include "LocalTdsServer.h"
#include "SqlServerProgram.h"
#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Utilities.h"
#include "text/Sifre.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The first statement of a new session. It raises the limit on how much of a long text the server
// returns to the largest int.
const QString kTextSize = QStringLiteral("SET TEXTSIZE 2147483647");

// The script of a server that sees nothing but logins: one set-up step for each expected
// connection, since every new session sends the statement again. With 7 connections the list holds
// seven equal steps.
QJsonObject textSizeOnly(int connections = 1)
{
    QJsonArray steps;
    for (int i = 0; i < connections; ++i)
        steps.append(LocalTdsServer::step(kTextSize, {}));
    return {{QStringLiteral("steps"), steps}};
}

// A field that is absent or not a string reads as an empty string, so a login that lacks it fails
// the comparison instead of passing unnoticed.
QString field(const QJsonObject &login, const char *name)
{
    return login.value(QLatin1String(name)).toString();
}

// An ADO value in double quotes, the quote doubled inside.
QString adoQuoted(QString value)
{
    // The parameter is taken by value because replace() changes it in place. For example ab"cd
    // becomes "ab""cd" with its outer quotes.
    return QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

// Follows the path from the ini file to the wire: the settings are read, a connection is prepared
// from them, and the login that the server records is compared with what was written.
TEST(TdsLogin, TheDatabaseIniStringLogsInWithItsUserPasswordAndDatabase)
{
    LocalTdsServer server(textSizeOnly());
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    TestProgram program;
    const QString password = QStringLiteral("Gizli Şifre ığ");
    {
        // The block ends the writer's life, after a checked flush, before the program reads the
        // same file.
        IniFile ini(program.path(QStringLiteral("Database.Ini")));
        ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QStringLiteral("SQLOLEDB"));
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), server.dataSource());
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("otel_kullanici"));
        // The password is stored through Sifrele() but expected in the clear at the server, so the
        // test also covers its decryption on the way.
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(password));
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
        ASSERT_TRUE(ini.flush());
    }
    // This must come before BaglantiyiHazirla(), which is given no connection details of its own:
    // the second argument is empty.
    BaglantiBilgileriniOku();
    TCorvanaDB db(QStringLiteral("ini"));
    ASSERT_TRUE(BaglantiyiHazirla(db, {}));
    ASSERT_NO_THROW(db.Open());
    EXPECT_EQ(db.engine(), DbEngine::SqlServer);

    const QList<QJsonObject> logins = server.records(QStringLiteral("login"));
    // Exactly one login: a silent second attempt with other options would show up here.
    ASSERT_EQ(logins.size(), 1);
    const QJsonObject &login = logins.first();
    EXPECT_EQ(field(login, "user"), QStringLiteral("otel_kullanici"));
    EXPECT_EQ(field(login, "password"), password);
    EXPECT_EQ(field(login, "database"), QStringLiteral("OTEL"));
    EXPECT_EQ(field(login, "tds_version"), QStringLiteral("74000004")) << "TDS 7.4";
    EXPECT_FALSE(login.value(QStringLiteral("encrypted")).toBool());
    // The whole list is compared, so an additional statement sent on opening fails as well as a
    // missing one.
    EXPECT_EQ(server.statements(), QStringList{kTextSize}) << "the session set-up, and nothing else";
    EXPECT_TRUE(server.mismatches().isEmpty()) << server.mismatches().join(QLatin1Char('\n')).toStdString();
}

TEST(TdsLogin, ACompanyStringCarriesTheProgramAndTheUserAsApplicationAndWorkstation)
{
    // The name must be set before SqlServerProgram is built, because its constructor already
    // performs the login that carries it.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvana Otel Yönetim Sistemi"));
    SqlServerProgram sqlServer({});
    ASSERT_TRUE(sqlServer.server->error().isEmpty()) << sqlServer.server->error().toStdString();
    ASSERT_TRUE(sqlServer.connected);
    const QList<QJsonObject> logins = sqlServer.server->records(QStringLiteral("login"));
    ASSERT_EQ(logins.size(), 1);
    const QJsonObject &login = logins.first();
    EXPECT_EQ(field(login, "user"), QStringLiteral("otel"));
    EXPECT_EQ(field(login, "password"), QStringLiteral("gizli"));
    EXPECT_EQ(field(login, "database"), QStringLiteral("OTEL"));
    EXPECT_EQ(field(login, "app"), QStringLiteral("Corvana Otel Yönetim Sistemi - V") + VersiyonGetir());
    // The 7 is the user id that SqlServerProgram passes to SirketeBaglan().
    EXPECT_EQ(field(login, "host"), QStringLiteral("7")) << "the user id as the workstation";
    EXPECT_TRUE(sqlServer.server->mismatches().isEmpty())
        << sqlServer.server->mismatches().join(QLatin1Char('\n')).toStdString();
}

// Each password passes two kinds of quoting, out of the ADO string and into the ODBC one, and must
// reach the server unchanged. The fault text names the mistake that the case would reveal.
TEST(TdsLogin, AHardPasswordArrivesExactlyAsStored)
{
    struct Case {
        const char *fault;
        QString password;
    };
    const QList<Case> cases = {
        {"a semicolon ends the ODBC value", QStringLiteral("ab;cd")},
        {"a double quote is taken for ADO quoting", QStringLiteral("ab\"cd")},
        {"blanks at the ends are trimmed", QStringLiteral(" a b ")},
        {"Turkish letters lose their code page", QStringLiteral("ŞifreİğüÖç")},
        {"braces inside are taken for ODBC braces", QStringLiteral("x}=}{y")},
        {"a leading brace opens ODBC braces", QStringLiteral("{x=y")},
        {"all of them together", QStringLiteral(" a;b\"c Ş{= ")},
    };
    // One server takes all the logins, so it needs one set-up step per case, seven here.
    LocalTdsServer server(textSizeOnly(int(cases.size())));
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    for (const Case &c : cases) {
        TCorvanaDB db(QStringLiteral("hard"));
        // The string is written by hand, not through ConnectionString, so the ADO quoting under
        // test does not come from the class that also reads it. The first case gives
        // Password="ab;cd".
        db.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;User ID=sa;Password=") + adoQuoted(c.password) +
                               QStringLiteral(";Initial Catalog=OTEL;Data Source=") + server.dataSource());
        try {
            db.Open();
        } catch (const EDatabaseError &e) {
            // A failed open is noted without leaving the loop, so the other passwords are still
            // tried.
            ADD_FAILURE() << c.fault << ": " << e.message().toStdString();
        }
    }
    const QList<QJsonObject> logins = server.records(QStringLiteral("login"));
    // Logins and cases are paired by index below; unequal counts would pair them wrongly or read
    // past the end, hence ASSERT.
    ASSERT_EQ(logins.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(field(logins[i], "password"), cases[i].password) << cases[i].fault;
}

TEST(TdsLogin, AServerThatOffersEncryptionGetsTheLoginEncrypted)
{
    struct Case {
        const char *fault;
        LocalTdsServer::Tls tls;
    };
    for (const Case &c : {Case{"the whole session in the clear", LocalTdsServer::Tls::Full},
                          Case{"the login in the clear", LocalTdsServer::Tls::LoginOnly}}) {
        // Each mode gets a fresh server, so its records hold one login and its script one
        // connection.
        LocalTdsServer server(textSizeOnly(), c.tls);
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        TCorvanaDB db(QStringLiteral("tls"));
        // The semicolon and the Turkish letter make sure that the quoting and the letters also
        // survive when the login is encrypted.
        db.setConnectionString(SqlServerProgram::companyString(server, QStringLiteral("Gizli;Şifre")));
        ASSERT_NO_THROW(db.Open()) << c.fault;
        const QList<QJsonObject> logins = server.records(QStringLiteral("login"));
        ASSERT_EQ(logins.size(), 1) << c.fault;
        EXPECT_TRUE(logins.first().value(QStringLiteral("encrypted")).toBool()) << c.fault;
        EXPECT_EQ(field(logins.first(), "password"), QStringLiteral("Gizli;Şifre")) << c.fault;
        EXPECT_EQ(server.statements(), QStringList{kTextSize}) << c.fault;
    }
}
