/*
 * Tests login and logout at a SOAP service against a local HTTP server with prepared replies. The
 * login fills a request template with user, password and application id, posts it to the URL in
 * the settings and judges the JSON text inside the result element of the reply. An accepted login
 * sets WebServisGirisYapildi and an accepted logout clears it. A refusal or an HTTP error status
 * shows a message and throws SilentAbort, while a failed connection throws EWebServisHatasi and
 * shows nothing. The flag and ProgramTuru are globals, so the fixture resets them.
 */
#include "LocalHttpServer.h"
#include "TestProgram.h"

#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/WebServisGiris.h"

#include <QTcpServer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The result is inserted without XML escaping, so it must not contain & or <.
QByteArray loginReply(const QByteArray &result)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><LoginResponse><LoginResult>" +
           result + "</LoginResult></LoginResponse></soap:Body></soap:Envelope>";
}

// The soap prefix is not declared here, unlike in loginReply, and the logout test still expects
// the description to be found, so the reading of replies must put up with that.
QByteArray logoutReply(const QByteArray &result)
{
    return "<soap:Envelope><soap:Body><LogOutResponse><LogOutResult>" + result +
           "</LogOutResult></LogOutResponse></soap:Body></soap:Envelope>";
}

// The text of each named element of a posted envelope, after XML unescaping.
QString elementText(const QByteArray &xml, const QString &name)
{
    // Stops at the first match and compares the local name without a prefix. "<missing>" keeps an
    // absent element apart from an empty one, which gives an empty string. Malformed XML ends the
    // loop too, as atEnd() turns true on an error.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name)
            return r.readElementText();
    return QStringLiteral("<missing>");
}

class WebServisGirisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start();
        // Cleared before the test as well as after it, so a flag left by other code cannot make a
        // login look accepted.
        WebServisGirisYapildi = false;
        ParamYaz(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"), server.url(QStringLiteral("/login")));
        ParamYaz(QStringLiteral("Login"), QStringLiteral("Logout SOAP URL"), server.url(QStringLiteral("/logout")));
    }
    void TearDown() override
    {
        // One test changes the program kind, and the others that expect application id 3 depend on
        // this value.
        ProgramTuru = ProgramTuruOtel;
        WebServisGirisYapildi = false;
    }

    TestProgram program;
    LocalHttpServer server;
};

} // namespace

TEST_F(WebServisGirisTest, AcceptedLoginPostsTheFilledTemplateAndSetsTheFlag)
{
    server.reply(200, loginReply("{\"Success\":true,\"Description\":\"\",\"Object\":null}"));
    // The password holds the five characters that XML reserves, so it survives only if it is
    // escaped before it goes into the template.
    ASSERT_TRUE(WebServisGiris(QStringLiteral("AYSE"), QStringLiteral("p&w<1>\"'")));
    EXPECT_TRUE(WebServisGirisYapildi);
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &r = server.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/login");
    const QByteArray contentType = r.headers.value("content-type");
    EXPECT_TRUE(contentType.startsWith("text/xml")) << contentType.constData();
    EXPECT_EQ(elementText(r.body, QStringLiteral("kullaniciadi")), QStringLiteral("AYSE"));
    EXPECT_EQ(elementText(r.body, QStringLiteral("sifre")), QStringLiteral("p&w<1>\"'"))
        << "the password arrives unchanged after XML unescaping";
    EXPECT_EQ(elementText(r.body, QStringLiteral("uygulamaid")), QStringLiteral("3"));
    EXPECT_TRUE(r.body.contains("http://schemas.xmlsoap.org/soap/envelope/"));
}

TEST_F(WebServisGirisTest, ApplicationIdFollowsTheProgramKind)
{
    struct Row {
        const char *fault;
        int kind;
        const char *appId;
    };
    // The last row expects an empty element, not a missing one: elementText would return
    // "<missing>" if the template had lost uygulamaid.
    const Row rows[] = {
        {"point_of_sale_gets_the_POS_id", ProgramTuruPos, "7"},
        {"second_KPZ_kind_gets_the_KPZ_id", ProgramTuruKpz2, "9"},
        {"personnel_has_no_id", ProgramTuruPersonel, ""},
    };
    // One reply serves all three logins, since only the posted bodies matter here.
    server.reply(200, loginReply("{\"Success\":true,\"Description\":\"\",\"Object\":null}"));
    for (const Row &row : rows) {
        ProgramTuru = row.kind;
        WebServisGiris(QStringLiteral("U"), QStringLiteral("P"));
        EXPECT_EQ(elementText(server.requests().last().body, QStringLiteral("uygulamaid")),
                  QString::fromUtf8(row.appId))
            << row.fault;
    }
}

TEST_F(WebServisGirisTest, TemplateWithoutApplicationIdIsSentUnchanged)
{
    // This template has places for user and password only. The body is compared byte for byte, so
    // nothing may be added for the application id.
    const QString tmpl = QStringLiteral("<Login><kullaniciadi>[USER]</kullaniciadi><sifre>[PSWD]</sifre></Login>");
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Login Request"), tmpl);
    server.reply(200, loginReply("{\"Success\":true,\"Description\":\"\",\"Object\":null}"));
    WebServisGiris(QStringLiteral("U"), QStringLiteral("P"));
    EXPECT_EQ(server.requests().last().body, QByteArray("<Login><kullaniciadi>U</kullaniciadi><sifre>P</sifre></Login>"));
}

TEST_F(WebServisGirisTest, RefusalsShowTheServiceDescriptionAndKeepTheFlag)
{
    struct Row {
        // Names the fault that a failing row would reveal, so "..._accepted" describes the wrong
        // outcome. Every row here must be refused.
        const char *fault;
        QByteArray result;
        const char *message;
    };
    // Success takes the exact text "Success":true, without a blank, as a member of the outer
    // object in complete JSON. The rows each miss one of these conditions. The description is cut
    // from the raw text: its \" stays escaped in the message, and "d" is found even in the reply
    // that breaks off after "Object":.
    const Row rows[] = {
        {"refusal_with_description",
         "{\"Success\":false,\"Description\":\"Kullanıcı kilitli\",\"Object\":null}",
         "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : Kullanıcı kilitli"},
        {"blank_after_colon_is_no_success_mark",
         "{\"Success\": true,\"Description\":\"x\",\"Object\":null}",
         "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : x"},
        {"no_result_element_gives_an_empty_description", "", "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : "},
        {"success_mark_inside_the_description_accepted",
         "{\"Success\":false,\"Description\":\"\\\"Success\\\":true\",\"Object\":null}",
         "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : \\\"Success\\\":true"},
        {"success_mark_in_another_member_accepted", "{\"Success\":false,\"Description\":\"d\",\"Object\":{\"Success\":true}}",
         "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : d"},
        {"reply_that_is_no_json_accepted", "{\"Success\":true,\"Description\":\"d\",\"Object\":",
         "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : d"},
    };
    for (const Row &row : rows) {
        program.sink().clear();
        // An empty result stands for an envelope without any LoginResult, not for an empty
        // LoginResult.
        server.reply(200, row.result.isEmpty() ? QByteArray("<soap:Envelope/>") : loginReply(row.result));
        EXPECT_THROW(WebServisGiris(QStringLiteral("U"), QStringLiteral("P")), SilentAbort) << row.fault;
        EXPECT_EQ(program.sink().errors(), QStringList{QString::fromUtf8(row.message)}) << row.fault;
        EXPECT_FALSE(WebServisGirisYapildi) << row.fault;
    }
}

TEST_F(WebServisGirisTest, LogoutClearsTheFlagAndItsRefusalHasNoBlankAfterTheColon)
{
    // Starts as logged in, so that the refused logout has a flag to keep and the accepted one a
    // flag to clear.
    WebServisGirisYapildi = true;
    server.reply(200, logoutReply("{\"Success\":false,\"Description\":\"Oturum yok\",\"Object\":null}"));
    EXPECT_THROW(WebServisCikis(QStringLiteral("U")), SilentAbort);
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Sisteme Çıkış Yapılamadı.\r\nWeb Servis Hata :Oturum yok")});
    EXPECT_TRUE(WebServisGirisYapildi);
    EXPECT_EQ(elementText(server.requests().last().body, QStringLiteral("uygulamaid")), QStringLiteral("3"));
    EXPECT_EQ(server.requests().last().path, "/logout");

    server.reply(200, logoutReply("{\"Success\":true,\"Description\":\"\",\"Object\":null}"));
    EXPECT_TRUE(WebServisCikis(QStringLiteral("U")));
    EXPECT_FALSE(WebServisGirisYapildi);
}

TEST_F(WebServisGirisTest, HttpErrorStatusStopsWithTheUrl)
{
    server.reply(500, "<soap:Fault/>");
    EXPECT_THROW(WebServisGiris(QStringLiteral("U"), QStringLiteral("P")), SilentAbort);
    // The status is judged before the body: a 200 reply without a result element gives the refusal
    // text with an empty description, while this message names the URL.
    EXPECT_EQ(program.sink().errors(),
              QStringList{QStringLiteral("İşlem gerçekleştirilemedi. URL:") + server.url(QStringLiteral("/login"))});
    EXPECT_FALSE(WebServisGirisYapildi);
}

TEST_F(WebServisGirisTest, NoServiceListeningReachesTheCallerAsTheClientError)
{
    // Port 0 lets the system choose a free port. Closing the server again leaves a port number
    // with nothing listening, so the connection fails without a wait for a timeout.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"), QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    // Set to true because a flag that was already false could not show whether the failed post had
    // touched it.
    WebServisGirisYapildi = true;
    EXPECT_THROW(WebServisGiris(QStringLiteral("U"), QStringLiteral("P")), EWebServisHatasi);
    EXPECT_TRUE(WebServisGirisYapildi) << "a failed post keeps the flag";
    // Nothing has been shown to the user at this point, so reporting the error is up to the caller
    // that catches the exception.
    EXPECT_TRUE(program.sink().errors().isEmpty());
}
