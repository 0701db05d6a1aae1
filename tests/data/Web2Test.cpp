#include "LocalHttpServer.h"

#include "sdm/Web2.h"

#include <gtest/gtest.h>

// A GET that carries a body (as the SMS gateway wants it), the client's own headers with
// every request, and what a site set in a cookie sent back on the next request.
TEST(Web2, AnyVerbCarriesItsBodyHeadersAndTheCookiesOfTheSite)
{
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &r) {
        LocalHttpServer::Response answer{200, "cevap:" + r.method + ':' + r.body, "text/plain"};
        if (r.path == "/giris")
            answer.headers = "Set-Cookie: oturum=abc123; Path=/\r\n";
        return answer;
    });
    Web2Istemcisi client;
    client.basligiAyarla("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    client.basligiAyarla("Accept", "text/html");

    const Web2Cevabi giris = client.gonder("POST", QUrl(server.url("/giris")), Web2FormTuru,
                                           Web2FormMetni({{"kullanıcı", "Çağrı & Şükrü"}, {"a=b", "1+1 ?"}}), 5000);
    ASSERT_TRUE(giris.basarili()) << giris.hataMetni().toStdString();
    const Web2Cevabi get = client.gonder("GET", QUrl(server.url("/gateway")), "text/xml; charset=utf-8", "<Action>4</Action>", 5000);
    ASSERT_TRUE(get.basarili()) << get.hataMetni().toStdString();
    EXPECT_EQ(get.body, "cevap:GET:<Action>4</Action>");

    ASSERT_EQ(server.requests().size(), 2);
    const auto &form = server.requests()[0];
    EXPECT_EQ(form.body, "kullan%C4%B1c%C4%B1=%C3%87a%C4%9Fr%C4%B1+%26+%C5%9E%C3%BCkr%C3%BC&a%3Db=1%2B1+%3F");
    EXPECT_EQ(form.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(form.headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(form.headers.value("accept"), "text/html");
    const auto &gateway = server.requests()[1];
    EXPECT_EQ(gateway.method, "GET");
    EXPECT_EQ(gateway.headers.value("cookie"), "oturum=abc123");
    EXPECT_EQ(gateway.headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");

    // Another client starts without the site's cookies.
    Web2Istemcisi other;
    other.gonder("GET", QUrl(server.url("/gateway")), {}, {}, 5000);
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

// What the user is told when an answer is no success: an error status, a body cut off, no
// answer at all.
TEST(Web2, AnAnswerThatIsNoSuccessSaysWhy)
{
    LocalHttpServer server;
    struct Case {
        const char *fault;
        LocalHttpServer::Response answer;
        QString says;
    };
    const Case cases[] = {
        {"an error status taken for an answer", {500, "<html>hata</html>"}, QStringLiteral("HTTP 500")},
        {"a body cut off taken for a whole answer", {200, QByteArray(400, 'x'), "text/plain", false, true}, {}},
        {"no answer waited for without end", {200, {}, "text/plain", true}, QStringLiteral("Sunucu zamanında cevap vermedi.")},
    };
    for (const Case &c : cases) {
        server.setHandler([&](const LocalHttpServer::Request &) { return c.answer; });
        const Web2Cevabi answer = Web2Get(QUrl(server.url("/")), 500);
        EXPECT_FALSE(answer.basarili()) << c.fault;
        EXPECT_FALSE(answer.hataMetni().isEmpty()) << c.fault;
        if (!c.says.isEmpty())
            EXPECT_EQ(answer.hataMetni(), c.says) << c.fault;
    }
}
