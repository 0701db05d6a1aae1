#include "webedition/HttpExchange.h"

#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString readLine(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000))
            return {};
    return QString::fromUtf8(p.readLine()).trimmed();
}

} // namespace

// The demo web edition as the README starts it: with its standard input closed (as under a
// service manager or a pipe) it keeps running, and it prints one line per request naming
// the action, the object and what was answered.
TEST(WebPeerProgram, RunsWithoutInputAndPrintsEachRequest)
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::SeparateChannels);
    peer.start(QStringLiteral(CORVANA_WEBPEER), {QStringLiteral("--demo"), QStringLiteral("--log")});
    ASSERT_TRUE(peer.waitForStarted());
    peer.closeWriteChannel();
    const QString first = readLine(peer);
    ASSERT_TRUE(first.startsWith(QLatin1String("URL "))) << first.toStdString();
    const QUrl url(first.mid(4));

    const QList<QPair<QByteArray, QByteArray>> json{{"Content-Type", "application/json"}};
    const struct {
        const char *body;
        const char *line;
    } requests[] = {
        {R"({"Action":"Login","Tenant":"1","Usercode":"admin","Password":"secret"})", "Login -> 200 "},
        {R"({"Action":"Login","Tenant":"1","Usercode":"admin","Password":"wrong"})", "Login -> 200 {\"Success\":false"},
        {R"({"LoginToken":"TOKEN-123","Action":"Select","Object":"MIGRATE_INFO"})", "Select MIGRATE_INFO -> 200 "},
        {"not json", "(unreadable request) -> 400 "},
    };
    for (const auto &r : requests) {
        const HttpAnswer answer = httpPost(url, json, QByteArray(r.body), 5000);
        EXPECT_TRUE(answer.complete) << r.body;
        const QString line = readLine(peer);
        EXPECT_TRUE(line.contains(QString::fromUtf8(r.line))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("secret"))) << "the line names the request, not its password";
    }
    EXPECT_EQ(peer.state(), QProcess::Running) << "a closed standard input does not stop it";
    peer.terminate();
    EXPECT_TRUE(peer.waitForFinished(5000));
}
