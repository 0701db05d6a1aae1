/*
 * Checks JsonPost through a test web peer: what it returns, what it throws, and what it leaves in
 * the daily request and response logs. The sent request and the returned reply stay unmasked,
 * whereas passwords and tokens are masked in the logs and in the failure text. A failure arrives
 * as an EWebIstekHatasi with two texts, a long one for the log and a single line for the user. The
 * log files are found by date, so the tests depend on the log clock.
 */
#include "MigrationFixture.h"

#include "webedition/JsonPost.h"
#include "webedition/LogClock.h"

namespace {

class JsonPostTest : public MigrationFixture {
protected:
    // Posts to the peer with the optional texts left empty; a failure passes through as an
    // exception.
    QString post(const QString &body, int timeoutMs = 5000)
    {
        return JsonPost(peer.url(), QString(), body, QString(), QString(), timeoutMs);
    }
    // Posts something that is expected to fail and returns the log text, with the user's line in
    // shown if a pointer is given. The relation between the two texts is checked on each call. If
    // nothing is thrown, the test is marked as failed and an empty text comes back, so the
    // caller's checks fail as well.
    QString failure(const QString &body, int timeoutMs = 5000, QString *shown = nullptr)
    {
        try {
            post(body, timeoutMs);
        } catch (const EWebIstekHatasi &e) {
            if (shown)
                *shown = e.shown();
            EXPECT_EQ(QString::fromUtf8(e.what()), e.shown()) << "the failure handler shows the one line";
            EXPECT_TRUE(e.text().endsWith(QStringLiteral("\r\n") + e.shown())) << "and the log keeps it last";
            return e.text();
        }
        ADD_FAILURE() << "the post did not fail";
        return {};
    }
    // Kept with its line breaks, since the test compares the received body with it character by
    // character.
    const QString login = QStringLiteral("{\r\n\"Action\":\"Login\",\r\n\"Tenant\":\"1\",\r\n\"Usercode\":\"admin\",\r\n"
                                         "\"Password\":\"secret\"\r\n}");
};

} // namespace

TEST_F(JsonPostTest, BothLogsHoldTheExchangeWithPasswordAndTokenMasked)
{
    EXPECT_EQ(post(login), QStringLiteral("{\"Success\":true,\"LoginToken\":\"TOKEN-123\"}")) << "the reply is not masked";
    EXPECT_EQ(peer.requestBodies().value(0), login) << "the request is sent unmasked, as UTF-8";
    // The day in the file names is the log clock's day, not the day on which the test runs.
    const QString requests = actionsFile(QStringLiteral("HttpIstek_16.12.2026.log"));
    const QString replies = actionsFile(QStringLiteral("HttpCevap_16.12.2026.log"));
    // Only the value is replaced; the quotes and the line break after it stay as they were.
    EXPECT_TRUE(requests.contains(QStringLiteral("\"Password\":\"***\"\r\n}"))) << requests.toStdString();
    EXPECT_FALSE(requests.contains(QStringLiteral("secret")));
    EXPECT_TRUE(replies.contains(QStringLiteral("\"LoginToken\":\"***\"")));
    EXPECT_FALSE(replies.contains(QStringLiteral("TOKEN-123")));
}

TEST_F(JsonPostTest, FailuresAndClientErrors)
{
    // The canned reply is chosen by action and object, so each step below uses another object.
    peer.setCannedReply(QStringLiteral("Select"), QStringLiteral("A"), QStringLiteral("yok böyle bir şey"), 404);
    EXPECT_EQ(post(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"A\"}")), QStringLiteral("yok böyle bir şey"))
        << "a 404 completes the exchange with its body";
    EXPECT_TRUE(actionsFile(QStringLiteral("HttpCevap_16.12.2026.log")).contains(QStringLiteral("yok böyle bir şey")));

    peer.setCannedReply(QStringLiteral("Select"), QStringLiteral("B"), QStringLiteral("{\"LoginToken\":\"t\"}"), 500);
    QString shown;
    // The log text is built in a fixed order: the status line, then the masked body, then the
    // user's line.
    const QString serverError = failure(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"B\"}"), 5000, &shown);
    EXPECT_TRUE(serverError.startsWith(QStringLiteral("500 Internal Server Error\r\n"))) << serverError.toStdString();
    EXPECT_TRUE(serverError.contains(QStringLiteral("\r\n{\"LoginToken\":\"***\"}\r\n"))) << "the body, masked";
    EXPECT_EQ(shown, QStringLiteral("Web sürümü isteği işleyemedi (%1; HTTP 500 Internal Server Error).").arg(peer.url()));

    // The peer takes the request but gives no answer, so the 300 ms limit decides. Without a
    // status from the server, the log text begins with 0.
    peer.setRequestFault(WebPeer::Fault::Stall);
    const QString timeout = failure(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"C\"}"), 300, &shown);
    EXPECT_TRUE(timeout.startsWith(QStringLiteral("0 "))) << timeout.toStdString();
    EXPECT_EQ(shown, QStringLiteral("Web sürümü zamanında cevap vermedi (%1; 300 ms).").arg(peer.url()));

    peer.setRequestFault(WebPeer::Fault::Drop);
    EXPECT_TRUE(failure(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"D\"}")).startsWith(QStringLiteral("0 ")));

    // The masked token was part of the 500 reply above. Finding it in the response log would mean
    // that a failed exchange had been logged as a reply.
    EXPECT_FALSE(actionsFile(QStringLiteral("HttpCevap_16.12.2026.log")).contains(QStringLiteral("\"LoginToken\":\"***\"")))
        << "a failed exchange writes no response entry";

    const QString closed = QStringLiteral("http://127.0.0.1:1/api/");
    // The helper isn't used here because it posts to the running peer, and this case needs an
    // address where nothing listens.
    try {
        JsonPost(closed, QString(), login, QString(), QString(), 2000);
        ADD_FAILURE() << "posting to a closed port succeeded";
    } catch (const EWebIstekHatasi &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("0 ")));
        // The login body was sent in vain, but its password must not surface in the failure text
        // either.
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret")));
        EXPECT_EQ(e.shown(), QStringLiteral("Web sürümüne ulaşılamadı (http://127.0.0.1:1/api/): bağlantı reddedildi; bu "
                                            "adreste çalışan bir web sürümü yok."))
            << "one line with the address and the reason, not a bare status";
    }
}

TEST_F(JsonPostTest, RequestsOfTwoDaysGoToTwoFiles)
{
    // The two posts are one second apart on the clock, just before and exactly at midnight;
    // 00:00:00 must already count as the new day.
    setLogClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)); });
    post(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"gün1\"}"));
    setLogClock([] { return QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)); });
    post(QStringLiteral("{\"Action\":\"Select\",\"Object\":\"gün2\"}"));
    // Removes the fixed clock so that it doesn't carry over beyond this test.
    setLogClock({});
    EXPECT_TRUE(actionsFile(QStringLiteral("HttpIstek_31.12.2026.log")).contains(QStringLiteral("gün1")));
    EXPECT_FALSE(actionsFile(QStringLiteral("HttpIstek_31.12.2026.log")).contains(QStringLiteral("gün2")));
    EXPECT_TRUE(actionsFile(QStringLiteral("HttpIstek_01.01.2027.log")).contains(QStringLiteral("gün2")));
}
