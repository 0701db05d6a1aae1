/*
 * Sends mails through MailiGonder to the local server and compares what arrived with what the
 * program reported and stored. The argument after the attachment is the mail's number in its
 * batch, which matters for reusing the connection. The flag after it chooses how a failure shows:
 * true puts an error in the sink and throws SilentAbort, false puts a message there and returns.
 * Where a delivery is expected, server() has to run first, since it stores the port.
 */
#include "MailFixture.h"

#include "messages/MessageSink.h"
#include "sdm/MailService.h"

#include <QDirIterator>
#include <QFile>
#include <QTimer>

// Of the CONFIG settings the test stores only the port, through server(), so the other rows found
// afterwards come from the program itself.
TEST_F(MailTest, TheFirstMailWritesTheDefaultRowsAndGoesWithoutTls)
{
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();

    MailiGonder(kAli, QStringLiteral("Günlük Rapor"), QStringLiteral("Merhaba"), 0, QString(), 1, true);

    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    const QJsonObject &m = got.first();
    EXPECT_EQ(m[QStringLiteral("tls")].toString(), QStringLiteral("none"));
    EXPECT_EQ(m[QStringLiteral("auth_user")].toString(), QString::fromLatin1(kUser));
    // No sender is configured, so the account name serves as the sender address; the row written
    // for it below holds the same value.
    EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QString::fromLatin1(kUser));
    EXPECT_EQ(strings(m[QStringLiteral("rcpt_tos")]), QStringList{kAli});
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Günlük Rapor"));
    EXPECT_EQ(m[QStringLiteral("from")].toString(), QStringLiteral("Vesno Bilişim <otel@example.com>"));
    EXPECT_EQ(m[QStringLiteral("to")].toString(), kAli);
    EXPECT_FALSE(m[QStringLiteral("date")].toString().isEmpty());
    const QJsonArray parts = m[QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0][QStringLiteral("content_type")].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(parts[0][QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(parts[0][QStringLiteral("text")].toString().trimmed(), QStringLiteral("Merhaba"));
    EXPECT_TRUE(program.sink().entries().isEmpty());

    // The rows it read were written with their defaults, the TLS details not (SSL is off).
    QMap<QString, QString> server = rows(QStringLiteral("MailServer"));
    // take() removes the password from the map, so the exact comparison below can leave out its
    // stored form, of which only the prefix is checked.
    const QString password = server.take(QStringLiteral("Mail Server Password"));
    EXPECT_TRUE(password.startsWith(QStringLiteral("CMP1:"))) << password.toStdString();
    // The comparison is exact, so a surplus row fails as much as a missing one; a \"TLS Kullan\"
    // row would show that the TLS details were read with SSL off. Host and account were set only
    // in Kurulum.Ini, so their rows show that the values were carried over into the table.
    EXPECT_EQ(server, (QMap<QString, QString>{{QStringLiteral("Mail Server Host"), QStringLiteral("127.0.0.1")},
                                              {QStringLiteral("Mail Server Port"), QString::number(smtp->port())},
                                              {QStringLiteral("Mail Server UserName"), QString::fromLatin1(kUser)},
                                              {QStringLiteral("Standart GÖnderen Email Adresi"), QString::fromLatin1(kUser)},
                                              {QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Vesno Bilişim")},
                                              {QStringLiteral("Mail Server Max Mail Sayısı"), QStringLiteral("25")},
                                              {kKind, QStringLiteral("-1")},
                                              {QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("0")}}));
    // The kind and the SSL switch get a default row in this section too, although the test sets
    // nothing here.
    EXPECT_EQ(rows(QStringLiteral("Rapor Mail")),
              (QMap<QString, QString>{{kKind, QStringLiteral("-1")}, {QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("0")}}));

    // The password is nowhere beside the program but in the installation's own file.
    QDirIterator files(program.folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Skipped because the fixture itself writes the password there in plain text.
        if (path.endsWith(QStringLiteral("/Kurulum.Ini")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // Searches the raw bytes, so a binary file is covered as well as a text file.
        EXPECT_FALSE(f.readAll().contains(kPassword)) << path.toStdString();
    }
}

TEST_F(MailTest, EveryMailOfABatchIsSentAndTheConnectionIsRenewedEveryNMails)
{
    // Each case gives the mail numbers to send and, for each mail, which connection it should use,
    // counted from 0 in order of first use. With N 25, mails 1 and 2 share connection 0 and mail
    // 26, the first one past 25, opens connection 1.
    const struct {
        const char *row;
        const char *n;
        QList<int> numbers;
        QList<int> connection;   // the same number: the same connection
    } cases[] = {
        {"renewed at 26 with N 25", "25", {1, 2, 26}, {0, 0, 1}},
        {"N of 1 sends every mail", "1", {1, 2, 3}, {0, 1, 2}},
        {"a first mail whose number is not 1 connects", "25", {3, 4}, {0, 0}},
    };
    for (const auto &c : cases) {
        auto smtp = server();
        ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
        ayar(QStringLiteral("Mail Server Max Mail Sayısı"), QString::fromLatin1(c.n));
        // Drops the connection left by the previous case, whose server is already gone. The last
        // case depends on it: it starts at number 3, and that mail has to connect although its
        // number calls for no renewal.
        FSDM->SMTP->close();
        for (int number : c.numbers)
            MailiGonder(kAli, QStringLiteral("Mail %1").arg(number), QStringLiteral("."), 0, QString(), number, true);
        const QList<QJsonObject> got = smtp->messages(int(c.numbers.size()));
        ASSERT_EQ(got.size(), c.numbers.size()) << c.row;
        QMap<int, int> seen;   // the client's port -> the case's connection number
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i][QStringLiteral("subject")].toString(), QStringLiteral("Mail %1").arg(c.numbers[i])) << c.row;
            const int port = got[i][QStringLiteral("connection")].toInt();
            // Client ports differ from run to run, so they are turned into running numbers. The
            // size is taken before the insertion: ports 5001, 5001, 5002 become 0, 0, 1.
            if (!seen.contains(port))
                seen.insert(port, int(seen.size()));
            EXPECT_EQ(seen.value(port), c.connection[i]) << c.row << " mail " << c.numbers[i];
        }
    }
}

TEST_F(MailTest, ARefusedRecipientAbortsInErrorModeAndIsAMessageOtherwise)
{
    LocalSmtpServer::Options options;
    // Only this address is refused, so a mail to another recipient still goes through on the same
    // server.
    options.refuse = QStringList{QStringLiteral("yok@example.com")};
    auto smtp = server(options);
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();

    EXPECT_THROW(MailiGonder(QStringLiteral("yok@example.com"), QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, true),
                 SilentAbort);
    ASSERT_EQ(program.sink().errors().size(), 1);
    const QString error = program.sink().errors().first();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni: "))) << error.toStdString();
    // The server's own reply has to reach the user whole, with its codes and the address.
    EXPECT_TRUE(error.contains(QStringLiteral("550 5.1.1 <yok@example.com>: Recipient address rejected"))) << error.toStdString();

    // Message mode: told, and the caller goes on with the next mail of its batch.
    program.sink().clear();
    MailiGonder(QStringLiteral("yok@example.com"), QStringLiteral("1"), QStringLiteral("x"), 0, QString(), 1, false);
    // Number 2 does not ask for a new connection by itself, so this also checks that a refusal
    // leaves the service able to send the next mail.
    MailiGonder(kAli, QStringLiteral("2"), QStringLiteral("x"), 0, QString(), 2, false);
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages().first().startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni: ")));
    EXPECT_TRUE(program.sink().errors().isEmpty());
    // The refused mail must not be among the received ones; the subject below tells the two apart.
    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first()[QStringLiteral("subject")].toString(), QStringLiteral("2"));
}

TEST_F(MailTest, WithoutAHostNothingIsSentAndTheSettingsAreAskedFor)
{
    // An empty host counts as not configured. No server is started here, because the call has to
    // stop before it connects, as the last check confirms.
    kurulum(QStringLiteral("Mail Server Host"), QString());
    EXPECT_THROW(MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, true), SilentAbort);
    // The text comes without the prefix that delivery failures carry, so the user is sent to the
    // settings and not to a server fault.
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Mail Ayarlarınızı Yapınız")});
    program.sink().clear();
    MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, false);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Mail Ayarlarınızı Yapınız")});
    EXPECT_TRUE(program.sink().errors().isEmpty());
    EXPECT_FALSE(FSDM->SMTP->isConnected());
}

TEST_F(MailTest, AnHtmlBodyAndAnAttachmentGoAsMimeParts)
{
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    const QString file = program.path(QStringLiteral("Gelir Raporu.pdf"));
    const QByteArray bytes("%PDF-1.4\n\x00\x01\x02\xff binary", 24);
    {
        // The inner block ends the life of the QFile, which flushes and closes it before the mail
        // reads the file from disk.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The 1 after the text marks the body as HTML; the 0 in the next call gives text/plain.
    MailiGonder(kAli, QStringLiteral("Ekli"), QStringLiteral("<p>Rapor <b>ekte</b></p>"), 1, file, 1, true);
    // Two rules in one call: an attachment path that does not exist is no error, and body lines,
    // when given, replace the text argument.
    MailiGonder(kAli, QStringLiteral("Eksiz"), QStringLiteral("yok sayılır"), 0, program.path(QStringLiteral("yok.pdf")), 2,
                true, QStringList{QStringLiteral("birinci satır"), QStringLiteral("ikinci satır")});

    const QList<QJsonObject> got = smtp->messages(2);
    ASSERT_EQ(got.size(), 2);
    const QJsonArray attached = got[0][QStringLiteral("parts")].toArray();
    // The order of the parts matters: the body comes first and the attachment second.
    ASSERT_EQ(attached.size(), 2);
    EXPECT_EQ(got[0][QStringLiteral("content_type")].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(attached[0][QStringLiteral("content_type")].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(attached[0][QStringLiteral("text")].toString().trimmed(), QStringLiteral("<p>Rapor <b>ekte</b></p>"));
    EXPECT_EQ(attached[1][QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(attached[1][QStringLiteral("filename")].toString(), QStringLiteral("Gelir Raporu.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(attached[1][QStringLiteral("data")].toString().toLatin1()), bytes);

    // A file that is not there is left out; the body lines make the body.
    const QJsonArray plain = got[1][QStringLiteral("parts")].toArray();
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0][QStringLiteral("content_type")].toString(), QStringLiteral("text/plain"));
    // The lines are joined with CR LF.
    EXPECT_EQ(plain[0][QStringLiteral("text")].toString().trimmed(), QStringLiteral("birinci satır\r\nikinci satır"));
}

TEST_F(MailTest, TheEventLoopKeepsRunningWhileAMailGoes)
{
    LocalSmtpServer::Options options;
    // The delay keeps the first mail under way for long enough: a 20 ms timer can fire about 40
    // times in 800 ms, so the limit of 10 below leaves room for a slow machine.
    options.delayMs = 800;
    auto smtp = server(options);
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    int ticks = 0;
    QTimer timer;
    // The slot runs in the event loop that turns while MailiGonder waits. The fifth tick comes
    // about 100 ms in, well within the delay, and the equality makes the second mail start just
    // once. It uses message mode because Qt does not support exceptions thrown out of a slot.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A mail started meanwhile waits its turn: it is refused, never sent over the
        // connection in use.
        if (++ticks == 5)
            MailiGonder(kAli, QStringLiteral("y"), QStringLiteral("y"), 0, QString(), 2, false);
    });
    timer.start(20);
    MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, true);
    // Stopped at once, so the count covers only the ticks that came during the send.
    timer.stop();
    EXPECT_GT(ticks, 10) << "the wait form would not have been painted";
    // The one message belongs to the second mail; the first, sent in error mode, finished without
    // a report.
    EXPECT_EQ(program.sink().messages(),
              QStringList{QStringLiteral("Mail Gönderilemedi. Nedeni: Önceki mail henüz gönderiliyor.")});
    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("x"));
}

TEST_F(MailTest, APasswordTheSettingsHoldInPlainTextIsUsedAsItIs)
{
    // Set by the settings editor or another program of the suite.
    kurulum(QStringLiteral("Mail Server Password"), QStringLiteral("installation value"));
    // The settings row has to win over Kurulum.Ini: the file now holds another password, which the
    // server would not accept, so a delivery proves that the row was used.
    ayar(QStringLiteral("Mail Server Password"), QString::fromLatin1(kPassword));
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    MailiGonder(kAli, QStringLiteral("x"), QStringLiteral("."), 0, QString(), 1, true);
    EXPECT_EQ(smtp->messages(1).size(), 1);
    // Sending must not convert a plain value into the prefixed form that the program writes when
    // it creates the row itself.
    EXPECT_EQ(rows(QStringLiteral("MailServer")).value(QStringLiteral("Mail Server Password")), QString::fromLatin1(kPassword))
        << "left as the suite's other programs read it";
}
