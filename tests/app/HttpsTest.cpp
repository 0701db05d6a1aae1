// The migration against a web edition served over TLS with a certificate the test makes.
#include "MigrationFixture.h"

#include "TestTls.h"
#include "sdm/Connections.h"
#include "sdm/Settings.h"

#include <QFile>

namespace {

// Adds a certificate authority of its own to the common fixture. A test first gives a peer a
// certificate, then calls use() to point the form at it, and only then logs in.
class Https : public MigrationFixture {
protected:
    // A failed assertion here keeps the test body from running, so a certificate problem isn't
    // mistaken for a fault in the program.
    void SetUp() override
    {
        MigrationFixture::SetUp();
        ASSERT_TRUE(authority.error().isEmpty()) << authority.error().toStdString();
    }

    // Points the program at `server` and trusts the test's authority through Kurulum.Ini,
    // whose file name may be relative to the program folder.
    void use(WebPeer &server, const QString &caFile)
    {
        // Both settings are written before show(), because the form picks up the address and the
        // authority file from what is stored. The address goes to the parameters and the file name
        // to the ini file.
        ParamYaz(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), server.url());
        IniYaz(QStringLiteral("Kurulum"), QStringLiteral("CorvanaWeb"), QStringLiteral("CA Sertifika Dosyasi"), caFile);
        show();
    }

    TestCertificateAuthority authority;
};

} // namespace

TEST_F(Https, LoginTableListPagesAndCheckRunOverTls)
{
    // TLS has to be set before use(), which stores the peer's address; the https check below
    // confirms that the stored address took the scheme over.
    peer.setTls(authority.issue({QStringLiteral("IP:127.0.0.1")}).serverConfiguration());
    // The copy lies in the program folder and is named without a path, so this test covers the
    // relative file name, while the refusal test below passes the authority's own path.
    ASSERT_TRUE(QFile::copy(authority.caFile(), program.path(QStringLiteral("web-ca.pem"))));
    use(peer, QStringLiteral("web-ca.pem"));
    ASSERT_TRUE(form->EndPointURL.startsWith(QStringLiteral("https://127.0.0.1:")));
    login();

    // The table has no WEBAKTARILDI column, yet the last check reads it: the transfer has to add
    // the column itself.
    exec(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, AD VARCHAR(10))"));
    // Enough rows for several pages; the expected actions below show three page calls. The letter
    // outside ASCII also takes the rows through the encoding.
    for (int i = 1; i <= 650; ++i)
        exec(QStringLiteral("INSERT INTO N VALUES (?, 'ş')"), {i});
    peer.addTable({QStringLiteral("SP_N"), QStringLiteral("Num"), QStringLiteral("ID")});
    peer.setTableList({listRow(QStringLiteral("N"), QStringLiteral("ID"), QStringLiteral("SP_N"), QStringLiteral("Sayılar"),
                               1, QString(), QStringLiteral("Num"), QStringLiteral("Id"))},
                      1);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    ASSERT_EQ(form->tTablolar->count(), 1) << memoLines().join(QLatin1Char('\n')).toStdString();
    // Only the current row of the list is transferred by the button clicked next.
    form->tTablolar->setCurrent(0);
    click([&] { form->btnSecileniAktarClick(form->btnSecileniAktar); }, program.sink());

    EXPECT_EQ(errors(), QStringList());
    // The order matters as much as the names: login, table list, the pages, and the check of the
    // existing ids only after the last page.
    EXPECT_EQ(peer.actions(), (QStringList{QStringLiteral("Login"), QStringLiteral("Select MIGRATE_INFO"),
                                           QStringLiteral("Execute SP_N"), QStringLiteral("Execute SP_N"),
                                           QStringLiteral("Execute SP_N"),
                                           QStringLiteral("Execute SP_LUMORIX_GETEXISTINGIDS")}));
    EXPECT_EQ(peer.rowCount(QStringLiteral("Num")), 650);
    // Every local row must be marked as transferred, not just present on the web side.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI = 1")), 650);
}

TEST_F(Https, ACertificateThatIsNotTrustedForTheAddressIsRefusedWithItsAddressAndProblem)
{
    TestCertificateAuthority stranger(QStringLiteral("Stranger CA"));
    const struct {
        const char *fault;
        TlsIdentity server;
        const char *problem;
    } cases[] = {
        {"issued by an authority the program does not trust", stranger.issue({QStringLiteral("IP:127.0.0.1")}),
         "sertifikayı veren kuruluş güvenilir değil"},
        {"issued for another host", authority.issue({QStringLiteral("DNS:web.corvana.example")}),
         "sertifika bu adres için verilmemiş"},
    };
    for (const auto &c : cases) {
        // Each case gets its own peer, so its address, its port and its list of actions belong to
        // that case alone.
        WebPeer server;
        server.setTls(c.server.serverConfiguration());
        use(server, authority.caFile());
        // Drops the messages of the earlier case, so that the count of one below covers this login
        // only.
        program.sink().clear();
        // The fields are filled by hand because this login is meant to fail.
        form->txtTenant->setText(QStringLiteral("1"));
        form->txtUserCode->setText(QStringLiteral("admin"));
        form->txtPassword->setText(QStringLiteral("secret"));
        click([&] { form->btnLoginClick(form->btnLogin); }, program.sink());
        ASSERT_EQ(errors().size(), 1) << c.fault;
        const QString shown = errors()[0];
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Web sürümüne ulaşılamadı (https://127.0.0.1:%1/").arg(server.port())))
            << c.fault << ": one line with the address; " << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n'))) << c.fault;
        EXPECT_TRUE(shown.contains(QStringLiteral("https://127.0.0.1:%1 sertifikası kabul edilmedi: ").arg(server.port())))
            << c.fault << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.problem))) << c.fault << ": " << shown.toStdString();
        // A refused login must leave no token behind that later calls could use.
        EXPECT_TRUE(form->TokenStr.isEmpty()) << c.fault;
        EXPECT_TRUE(server.actions().isEmpty()) << c.fault << ": the password never left";
    }
}
