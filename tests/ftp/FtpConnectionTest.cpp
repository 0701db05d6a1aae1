/*
 * Checks how the FTP window connects to a server on the local machine, and what has to happen
 * before it may try. The tests look from both ends: at the texts in the window and the message
 * sink, and at the server's files and its log of connections and logins. Most cases are table rows
 * run in a loop over one fixture, so settings written for one row are still there for the next.
 * For that reason the loops clear the sink or rewrite a setting before a row starts.
 */
#include "FtpFixture.h"

#include "db/TCorvanaDB.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "opener/IslemSifreleri.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>

#include <functional>

namespace {

// Every text the user could have seen: the window's lines and status, and the messages.
QStringList shownTexts(const TFStdFtp &window, const ScriptedMessageSink &sink)
{
    // Gathers both memos, the status line and the sink's entries of every kind, so one search
    // covers them all.
    QStringList out = memoLines(window.mmGeldi) + memoLines(window.mmGelmedi);
    out << window.pnlStatus->text();
    for (const auto &e : sink.entries())
        out << e.text;
    return out;
}

} // namespace

TEST_F(FtpTest, AWrongPasswordOrHostIsReportedWithItsReasonAndChangesNothing)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/A.fr3"), "site"));
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/A.fr3"), "yerel"));
    const QString password = LocalFtpServer::Options().password;
    // Listening lets the system pick a free port; closing it again leaves a number where nobody
    // answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    // The rows build on each other: the wrong password from the first stays stored while the later
    // ones run. They fail on the host before a login, so their reasons don't depend on it.
    const struct {
        const char *fault;
        std::function<void()> arrange;
        const char *reason;   // a part of libcurl's text
    } rows[] = {
        {"wrong_password",
         [&] { ParamYaz(QString::fromLatin1(kSection), QStringLiteral("password II"), QStringLiteral("yanlis-Parola")); },
         "Access denied"},
        {"nobody_listens",
         [&] { ayar(QStringLiteral("host II"), QStringLiteral("127.0.0.1:%1").arg(closedPort)); },
         "Couldn't connect"},
        {"host_that_is_no_name", [&] { ayar(QStringLiteral("host II"), QStringLiteral("a/b@c")); },
         "Geçersiz FTP sunucusu adı"},
    };
    for (const auto &r : rows) {
        r.arrange();
        // The messages are compared as a whole list below, so those of the previous row must be
        // gone.
        program.sink().clear();
        TFStdFtp window;
        EXPECT_FALSE(window.ftpConnect()) << r.fault;
        const QStringList pink = memoLines(window.mmGelmedi);
        // One failed connection gives a single line, made of a fixed beginning, the reason and the
        // remote folder.
        ASSERT_EQ(pink.size(), 1) << r.fault;
        EXPECT_TRUE(pink[0].startsWith(QStringLiteral("FTP ye bağlanılamadı....Nedeni: "))) << pink[0].toStdString();
        EXPECT_TRUE(pink[0].contains(QString::fromUtf8(r.reason))) << pink[0].toStdString();
        EXPECT_TRUE(pink[0].endsWith(QStringLiteral(" Otel/"))) << pink[0].toStdString();
        EXPECT_TRUE(window.pnlStatus->text().endsWith(QStringLiteral(" FTP Server\"ına Bağlanılamadı. ")));
        for (const QString &text : shownTexts(window, program.sink()))
            EXPECT_FALSE(text.contains(password)) << r.fault << ": " << text.toStdString();

        // The download connects through a window of its own, FStdFtp, and reports the failure only
        // in its status line. It adds nothing to the sink's messages: the list checked after the
        // upload holds the upload's text alone.
        EXPECT_FALSE(stdFtp::FTPdenDosyalariIndir(QStringLiteral("FR3\\A.fr3"), QString())) << r.fault;
        EXPECT_EQ(FStdFtp->pnlStatus->text(), QStringLiteral("FTP ye bağlanılamadı")) << r.fault;
        // Freed so that the upload starts without the download's window.
        FormuSerbestBirak(FStdFtp);
        EXPECT_FALSE(stdFtp::FTPyeDosyalariYukle(QStringLiteral("FR3\\A.fr3"), QString())) << r.fault;
        EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("ftp sitesine bağlanılamadı.")}) << r.fault;
        // The local content is unchanged, and one name on each side shows that no temporary or
        // dated copy was left behind.
        EXPECT_EQ(readLocal(QStringLiteral("FR3/A.fr3")), QByteArray("yerel")) << r.fault;
        EXPECT_EQ(localNames(QStringLiteral("FR3")).size(), 1) << r.fault;
        EXPECT_EQ(site->names(QStringLiteral("Otel/FR3")), QStringList{QStringLiteral("A.fr3")}) << r.fault;
    }
}

TEST_F(FtpTest, TheAccountPasswordIsKeptSealed)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    TFStdFtp window;
    ASSERT_TRUE(window.ftpConnect()) << memoLines(window.mmGelmedi).join(QLatin1Char('\n')).toStdString();

    // Reads the CONFIG row with plain SQL, to see the text as it is stored and not as the
    // parameter functions return it.
    QSqlQuery q = program.db().Execute(
        QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'ftp params' AND KEYNAME = 'password II'"));
    ASSERT_TRUE(q.next());
    const QString stored = q.value(0).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("CFP1:"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(LocalFtpServer::Options().password));
    // After the connection there is also this file in the local folder, apart from the database
    // that holds the sealed text.
    EXPECT_TRUE(QFileInfo::exists(local(QStringLiteral("CorvanaFtp.key"))));

    // A password kept in clear from before is still used, and sealed from then on.
    ParamYaz(QString::fromLatin1(kSection), QStringLiteral("password II"), LocalFtpServer::Options().password);
    // This connection has to work with the clear text and replace it with the sealed form in the
    // same step.
    EXPECT_TRUE(window.ftpConnect());
    QSqlQuery again = program.db().Execute(
        QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'ftp params' AND KEYNAME = 'password II'"));
    ASSERT_TRUE(again.next());
    EXPECT_TRUE(again.value(0).toString().startsWith(QStringLiteral("CFP1:"))) << again.value(0).toString().toStdString();
    // Now the stored value is the one sealed by the call before, so success shows that sealing and
    // opening fit together.
    EXPECT_TRUE(window.ftpConnect()) << "the sealed form opens to the same password";
}

TEST_F(FtpTest, TlsIsUsedWheneverOfferedAndCanBeRequired)
{
    // Two authorities are made, but only the file of the first is entered in the settings. A
    // certificate from the second is just as well formed and differs in its issuer alone.
    TestCertificateAuthority ca;
    ASSERT_TRUE(ca.error().isEmpty()) << ca.error().toStdString();
    TestCertificateAuthority stranger(QStringLiteral("Someone Else"));
    ASSERT_TRUE(stranger.error().isEmpty()) << stranger.error().toStdString();
    kurulum(QStringLiteral("CA Sertifika Dosyasi"), ca.caFile());

    // A null issuer goes with a server without TLS. The last row doesn't require TLS and still
    // must not connect: a refused certificate may not lead to a plain login instead.
    const struct {
        const char *row;
        bool serverTls;
        TestCertificateAuthority *issuer;
        bool required;
        bool connects;
        bool overTls;
    } rows[] = {
        {"tls_offered_is_used", true, &ca, false, true, true},
        {"plain_site_still_works", false, nullptr, false, true, false},
        {"required_refuses_a_plain_site", false, nullptr, true, false, false},
        {"required_with_tls", true, &ca, true, true, true},
        {"foreign_certificate_is_refused", true, &stranger, false, false, false},
    };
    for (const auto &r : rows) {
        LocalFtpServer::Options options;
        options.tls = r.serverTls;
        // The certificate names the loopback address, since the name check compares it with the
        // host that was connected to.
        if (r.issuer)
            options.identity = r.issuer->issue({QStringLiteral("IP:127.0.0.1")});
        auto site = server(options);
        ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
        ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/A.fr3"), "tasarım"));
        // Written for both cases, because a "1" from an earlier row would otherwise stay in force.
        ayar(QStringLiteral("TLS Zorunlu"), r.required ? QStringLiteral("1") : QStringLiteral("0"));

        TFStdFtp window;
        EXPECT_EQ(window.ftpConnect(), r.connects)
            << r.row << ": " << memoLines(window.mmGelmedi).join(QLatin1Char('\n')).toStdString();
        const QList<QJsonObject> logins = site->log(QStringLiteral("login"));
        // Refusing is not enough: the server must not have seen a login, as by then the password
        // would have gone over the line.
        if (!r.connects) {
            EXPECT_TRUE(logins.isEmpty()) << r.row << ": the password was sent";
            continue;
        }
        ASSERT_EQ(logins.size(), 1) << r.row;
        EXPECT_EQ(logins[0][QStringLiteral("tls")].toBool(), r.overTls) << r.row;
        // Fetches a file too, so the data connection is tested along with the login.
        EXPECT_TRUE(window.DosyaIndir_ftpSetup(QStringLiteral("A.fr3"), QStringLiteral("A.fr3"), QStringLiteral("FR3/")))
            << r.row << ": " << memoLines(window.mmGelmedi).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(readLocal(QStringLiteral("FR3/A.fr3")), QByteArray("tasarım")) << r.row;
        // Without this the next row could read the file fetched by this one and pass without a
        // download.
        QDir(local(QStringLiteral("FR3"))).removeRecursively();
    }
}

TEST_F(FtpTest, WithoutANetworkConnectionNothingIsTried)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    // Replaces the function that tells whether the network is missing, so the test doesn't depend
    // on the machine's real connection.
    internetYokMu() = [] { return true; };
    EXPECT_FALSE(stdFtp::FTPyeDosyalariYukle(QStringLiteral("FR3\\A.fr3"), QString()));
    // Both messages come in this order, the cause first, and the server's log shows that no
    // connection was opened.
    EXPECT_EQ(program.sink().messages(),
              (QStringList{QStringLiteral("Internet bağlantısı yok."), QStringLiteral("ftp sitesine bağlanılamadı.")}));
    EXPECT_TRUE(site->log(QStringLiteral("connect")).isEmpty());
}

TEST_F(FtpTest, TheOperationPasswordAndTheQuestionComeFirst)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/A.fr3"), "a"));
    // Upload and download get different passwords. The wrong-password rows type the other one,
    // which shows that each is checked against its own operation; the folder download shares the
    // password of the file download.
    IslemSifresiKaydet(QStringLiteral("İnternete Yükleme Şifreniz"), QStringLiteral("yukle-1"));
    IslemSifresiKaydet(QStringLiteral("İnternetten Güncelleme Şifreniz"), QStringLiteral("indir-2"));
    const auto upload = [] { return stdFtp::FTPyeDosyalariYukle(QStringLiteral("FR3\\A.fr3"), QString()); };
    const auto download = [] { return stdFtp::FTPdenDosyalariIndir(QStringLiteral("FR3\\A.fr3"), QString()); };
    const auto folder = [] { return stdFtp::FTPdenDizinIndir(QStringLiteral("FR3"), QStringLiteral("FR3")); };

    // The expected order is password, question, connection. A wrong password must end the routine
    // before the question, and a "no" must end it before the connection.
    const struct {
        const char *row;
        std::function<bool()> routine;
        const char *typed;
        OnayCevabi answer;
        const char *refusal;   // nullptr: no error
        bool connects;
    } rows[] = {
        {"upload_wrong_password", upload, "indir-2", OnayCevabi::Evet, "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.", false},
        {"download_wrong_password", download, "yukle-1", OnayCevabi::Evet, "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.", false},
        {"folder_wrong_password", folder, "", OnayCevabi::Evet, "Dizin Indirme Yetkiniz Sistemde Bulunamadı.", false},
        {"upload_answered_no", upload, "yukle-1", OnayCevabi::Hayir, nullptr, false},
        {"download_answered_no", download, "indir-2", OnayCevabi::Hayir, nullptr, false},
        {"folder_answered_no", folder, "indir-2", OnayCevabi::Hayir, nullptr, false},
        {"upload_answered_yes", upload, "yukle-1", OnayCevabi::Evet, nullptr, true},
        {"folder_answered_yes", folder, "indir-2", OnayCevabi::Evet, nullptr, true},
    };
    for (const auto &r : rows) {
        program.sink().clear();
        // The server's log grows over all rows, so a new connection shows only as a difference
        // from the count taken here.
        const qsizetype connectsBefore = site->log(QStringLiteral("connect")).size();
        const QString typed = QString::fromUtf8(r.typed);
        // The text is captured by value, and the handler fills in and confirms the prompt when the
        // routine opens it.
        SonrakiModaliCevapla([typed](QDialog &dlg) {
            auto &prompt = static_cast<TFSifreGir &>(dlg);
            prompt.ESifre->setText(typed);
            prompt.BtnPost->click();
        });
        // Only a question that comes gets an answer: a left-over one would answer the next row.
        if (!r.refusal)
            program.sink().answer(r.answer);
        // A wrong password leaves by SilentAbort after one error. An answered "no" returns true
        // just like a finished transfer, so the return value alone doesn't tell whether anything
        // was sent; the connection count does.
        if (r.refusal) {
            EXPECT_THROW(r.routine(), SilentAbort) << r.row;
            EXPECT_EQ(program.sink().errors(), QStringList{QString::fromUtf8(r.refusal)}) << r.row;
            EXPECT_TRUE(program.sink().texts(ScriptedMessageSink::Kind::Confirm).isEmpty()) << r.row;
        } else {
            EXPECT_TRUE(r.routine()) << r.row;
            EXPECT_EQ(program.sink().texts(ScriptedMessageSink::Kind::Confirm).size(), 1) << r.row;
        }
        EXPECT_EQ(site->log(QStringLiteral("connect")).size() > connectsBefore, r.connects) << r.row;
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << r.row << ": the password was not asked";
        // The window of this row is freed so that the next routine starts without it.
        FormuSerbestBirak(FStdFtp);
    }
}
