/*
 * Starts the program for a test and points its mail settings at an SMTP server on the loopback
 * address. Host, account and password go into the installation's Kurulum.Ini, while the port and
 * the switches go through ParamYaz, and rows() reads the CONFIG table back for checking. A test
 * that expects a delivery calls server() before it sends, because the port is known and stored
 * only then.
 */
#pragma once

#include "LocalSmtpServer.h"
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QJsonArray>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

// A started program whose installation names a local SMTP server as its mail host, with
// the account and password the server asks for.
class MailTest : public ::testing::Test {
protected:
    static constexpr const char *kUser = "otel@example.com";
    static constexpr const char *kPassword = "s3cr3t-Parola";
    const QString kAli = QStringLiteral("ali@example.com");
    // The list of values belongs to the key, so a lookup or comparison needs the whole text.
    const QString kKind =
        QStringLiteral("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)");

    void SetUp() override
    {
        program.start();
        kurulum(QStringLiteral("Mail Server Host"), QStringLiteral("127.0.0.1"));
        kurulum(QStringLiteral("Mail Server UserName"), QString::fromLatin1(kUser));
        kurulum(QStringLiteral("Mail Server Password"), QString::fromLatin1(kPassword));
    }

    void kurulum(const QString &key, const QString &value)
    {
        // ASSERT_TRUE returns from this helper only, so after a failed write the caller goes on to
        // its next statement.
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("MailServer"), key, value);
        ASSERT_TRUE(ini.flush());
    }

    static void ayar(const QString &key, const QString &value, const QString &section = QStringLiteral("MailServer"))
    {
        ParamYaz(section, key, value);
    }

    // A server that asks for the installation's account; its port becomes the setting.
    std::unique_ptr<LocalSmtpServer> server() { return server(LocalSmtpServer::Options()); }
    std::unique_ptr<LocalSmtpServer> server(LocalSmtpServer::Options options)
    {
        // Replaces an account the caller put in the options, so the login matches Kurulum.Ini.
        options.user = QString::fromLatin1(kUser);
        options.password = QString::fromLatin1(kPassword);
        auto s = std::make_unique<LocalSmtpServer>(options);
        // A server that failed to start leaves the port setting as it was; the caller has to check
        // error() itself.
        if (s->error().isEmpty())
            ayar(QStringLiteral("Mail Server Port"), QString::number(s->port()));
        return s;
    }

    // The CONFIG rows of a section, key -> value.
    QMap<QString, QString> rows(const QString &section)
    {
        // Sorted by key, so a test can compare a whole section whatever order the query returns.
        QMap<QString, QString> out;
        QSqlQuery q = program.db().Execute(
            QStringLiteral("SELECT KEYNAME, VALUESTR FROM CONFIG WHERE SECTIONSTR = '%1'").arg(section));
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }

    // A value that is not an array gives an empty list.
    static QStringList strings(const QJsonValue &array)
    {
        QStringList out;
        for (const QJsonValue &v : array.toArray())
            out << v.toString();
        return out;
    }

    TestProgram program;
};
