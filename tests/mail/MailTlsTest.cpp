/*
 * Sends mails over TLS to the local server, with certificates issued by authorities made inside
 * the test. The program learns which authority to accept from a file named in Kurulum.Ini, and it
 * uses TLS only when \"Mail Server SSL Aktif\" and \"TLS Kullan\" are both on. The kind then sets
 * how the connection is secured, while the server's options set what it offers. Where the two do
 * not fit or the certificate does not verify, the mail must fail and nothing may arrive.
 */
#include "MailFixture.h"

#include "messages/MessageSink.h"
#include "sdm/MailService.h"

TEST_F(MailTest, EachTlsKindReachesItsServerOnAVerifiedCertificate)
{
    TestCertificateAuthority ca;
    ASSERT_TRUE(ca.error().isEmpty()) << ca.error().toStdString();
    // Without this entry the test's own authority would be unknown and its certificates would be
    // rejected.
    kurulum(QStringLiteral("CA Sertifika Dosyasi"), ca.caFile());
    // Kinds 2 and 3 both reach the server through STARTTLS, so it reports the same for them; only
    // kind 1 starts with TLS.
    const struct {
        const char *row;
        LocalSmtpServer::Tls server;
        const char *kind;
        const char *expected;
    } cases[] = {
        {"implicit", LocalSmtpServer::Tls::Implicit, "1", "implicit"},
        {"required", LocalSmtpServer::Tls::StartTls, "2", "starttls"},
        {"explicit", LocalSmtpServer::Tls::StartTls, "3", "starttls"},
    };
    ayar(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("1"));
    ayar(QStringLiteral("TLS Kullan"), QStringLiteral("1"));
    for (const auto &c : cases) {
        LocalSmtpServer::Options options;
        options.tls = c.server;
        options.identity = ca.issue({QStringLiteral("IP:127.0.0.1")});
        auto smtp = server(options);
        ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
        // The kind changes between mails of one running program, so the settings have to be read
        // again for the next mail and not kept from the first.
        ayar(kKind, QString::fromLatin1(c.kind));
        // The sink's errors are added to the failure text, because SilentAbort alone would not
        // tell why the mail failed.
        EXPECT_NO_THROW(MailiGonder(kAli, QString::fromLatin1(c.row), QStringLiteral("."), 0, QString(), 1, true))
            << c.row << ": " << program.sink().errors().join(QLatin1Char('\n')).toStdString();
        const QList<QJsonObject> got = smtp->messages(1);
        ASSERT_EQ(got.size(), 1) << c.row;
        EXPECT_EQ(got[0][QStringLiteral("tls")].toString(), QString::fromLatin1(c.expected)) << c.row;
        const QString version = got[0][QStringLiteral("tls_version")].toString();
        EXPECT_TRUE(version == QLatin1String("TLSv1.2") || version == QLatin1String("TLSv1.3")) << c.row;
        EXPECT_EQ(got[0][QStringLiteral("auth_user")].toString(), QString::fromLatin1(kUser)) << c.row;
    }
}

TEST_F(MailTest, TheLegacyMethodKeysAreReadUpToTheFirstOneOnAndNoneOffersLessThanTls12)
{
    const QString method = QStringLiteral("Mail Server SSL Method %1 Aktif");
    const QString mode = QStringLiteral("Mail Server SSL Mode %1 Aktif");
    ayar(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("1"));
    ayar(method.arg(QStringLiteral("sslvTLSv1")), QStringLiteral("1"));
    ayar(mode.arg(QStringLiteral("sslmClient")), QStringLiteral("1"));
    // Reading the settings is enough for this part, as the defaults are written while they are
    // read. The rows then show which keys were looked at.
    const MailSunucuAyarlari a = MailAyarlariniOku();
    // The SSL switch is on, but \"TLS Kullan\" has no row yet and defaults to off, so the mode is
    // None.
    EXPECT_EQ(a.smtp.tls, SmtpTls::None) << "\"TLS Kullan\" is off";
    const QMap<QString, QString> written = rows(QStringLiteral("MailServer"));
    // These two keys come before sslvTLSv1 and got their default row. The search stopped at
    // sslvTLSv1, which is on, so the keys in the loop below must have no row.
    EXPECT_EQ(written.value(method.arg(QStringLiteral("sslvSSLv23"))), QStringLiteral("0"));
    EXPECT_EQ(written.value(method.arg(QStringLiteral("sslvSSLv3"))), QStringLiteral("0"));
    for (const char *later : {"sslvTLSv1_1", "sslvTLSv1_2", "sslvSSLv2"})
        EXPECT_FALSE(written.contains(method.arg(QString::fromLatin1(later)))) << later;
    // The same rule holds for the mode keys: sslmClient is on, so sslmBoth is not reached.
    EXPECT_FALSE(written.contains(mode.arg(QStringLiteral("sslmBoth"))));
    EXPECT_EQ(written.value(QStringLiteral("TLS Kullan")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("Rapor Mail")).value(QStringLiteral("TLS Kullan")), QStringLiteral("0"));

    // The key that once chose SSL 3 (on by default) now means TLS 1.2 or newer like the rest.
    TestCertificateAuthority ca;
    ASSERT_TRUE(ca.error().isEmpty()) << ca.error().toStdString();
    kurulum(QStringLiteral("CA Sertifika Dosyasi"), ca.caFile());
    // With this key off the search goes on through the later keys until it comes to sslvSSLv2,
    // whose default is on.
    ayar(method.arg(QStringLiteral("sslvTLSv1")), QStringLiteral("0"));
    ayar(QStringLiteral("TLS Kullan"), QStringLiteral("1"));
    ayar(kKind, QStringLiteral("1"));
    LocalSmtpServer::Options options;
    options.tls = LocalSmtpServer::Tls::Implicit;
    options.identity = ca.issue({QStringLiteral("IP:127.0.0.1")});
    auto smtp = server(options);
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    EXPECT_NO_THROW(MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("."), 0, QString(), 1, true))
        << program.sink().errors().join(QLatin1Char('\n')).toStdString();
    // The test never sets this key, so the 1 is the default written when the search reached it.
    EXPECT_EQ(rows(QStringLiteral("MailServer")).value(method.arg(QStringLiteral("sslvSSLv2"))), QStringLiteral("1"));
    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    // The version comes from the server's side of the connection, so it shows what was really
    // negotiated whatever the key's name says.
    const QString version = got[0][QStringLiteral("tls_version")].toString();
    EXPECT_TRUE(version == QLatin1String("TLSv1.2") || version == QLatin1String("TLSv1.3")) << version.toStdString();
}

TEST_F(MailTest, NoTlsMeansNoMailWhenTheServerDoesNotOfferIt)
{
    TestCertificateAuthority ca;
    kurulum(QStringLiteral("CA Sertifika Dosyasi"), ca.caFile());
    auto smtp = server();   // plain, offers no STARTTLS
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    ayar(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("1"));
    ayar(QStringLiteral("TLS Kullan"), QStringLiteral("1"));
    // Kind 3 asks for STARTTLS, which this server lacks. Falling back to an unencrypted connection
    // would send the password in clear, so the mail has to fail.
    ayar(kKind, QStringLiteral("3"));
    MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("."), 0, QString(), 1, false);
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages().first().startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni: ")));
    EXPECT_TRUE(smtp->messages().isEmpty()) << "the login and the mail went in clear";
}

TEST_F(MailTest, AnExpiredOrForeignCertificateFailsWithItsReason)
{
    TestCertificateAuthority ca;
    // Its file is not named in Kurulum.Ini, so a certificate it issues has no accepted issuer.
    TestCertificateAuthority foreign(QStringLiteral("Foreign CA"));
    ASSERT_TRUE(ca.error().isEmpty() && foreign.error().isEmpty());
    kurulum(QStringLiteral("CA Sertifika Dosyasi"), ca.caFile());
    ayar(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("1"));
    ayar(QStringLiteral("TLS Kullan"), QStringLiteral("1"));
    ayar(kKind, QStringLiteral("1"));
    // Each certificate has a single flaw, so the reason in the error can be traced to it. The last
    // one is in date and from the accepted authority but names mail.example.com, and the error has
    // to mention the host that was asked for, 127.0.0.1.
    const struct {
        const char *row;
        TlsIdentity identity;
        const char *reason;
    } cases[] = {
        {"expired", ca.issueExpired({QStringLiteral("IP:127.0.0.1")}), "certificate has expired"},
        {"foreign", foreign.issue({QStringLiteral("IP:127.0.0.1")}), "unable to get local issuer certificate"},
        {"another host", ca.issue({QStringLiteral("DNS:mail.example.com")}), "127.0.0.1"},
    };
    for (const auto &c : cases) {
        // A certificate that could not be made would also stop the mail, but for another reason
        // than the one under test.
        ASSERT_FALSE(c.identity.certificate.isNull()) << c.row << ca.error().toStdString();
        LocalSmtpServer::Options options;
        options.tls = LocalSmtpServer::Tls::Implicit;
        options.identity = c.identity;
        auto smtp = server(options);
        ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
        // The sink outlives the cases of the loop, so without this the count of one error would
        // fail from the second case on.
        program.sink().clear();
        EXPECT_THROW(MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("."), 0, QString(), 1, true), SilentAbort) << c.row;
        ASSERT_EQ(program.sink().errors().size(), 1) << c.row;
        const QString error = program.sink().errors().first();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.row << ": " << error.toStdString();
        EXPECT_TRUE(smtp->messages().isEmpty()) << c.row;
    }
}
