/*
 * Runs the SMS batch form against local servers that play four gateways, then compares the
 * requests, the logs, the shown messages and the text editor with what is expected. A program
 * comes first, since the password and the gateway's settings are written into it; Gecitler then
 * starts the servers and points the settings at them. smsGonder runs the whole batch, and its
 * optional callback gets the form beforehand, to change waits or prepare an answer to a dialog.
 * The expected texts rest on one message, one password and two numbers shared by the tests. The
 * last test replaces the local servers with the demo web edition.
 */
#include "RehberFixture.h"

#include "LocalHttpServer.h"
#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"
#include "WebPeer.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "rehber/SmsAyarlari.h"
#include "rehber/TFSendSMS.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Settings.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Picks the settings Gecitler writes. TTMesaj is served by the SOAP server, the other three by the
// HTTP server.
enum class Gecit { Mobilus, TTMesaj, UrlForm, Sablon };
// What the gateway does to the messages it is sent (or, for KisaKredi, to the credit query).
enum class Ariza { Yok, Http500, Kesik, BozukXml, Sessiz, BilinmeyenKod, KisaKredi, SoapHatasi, WP };

// The text needs escaping in XML (&, <, >) and in a form body, has letters outside ASCII, and
// breaks its line with a bare line feed.
const QString kMesaj = QStringLiteral("Çağrı & <Şükrü>\nİyi günler");
// The batch turns the line feed into CR LF, so this is the form looked for in the batch log; in
// the requests it appears as "&#13;" and a line feed, or as "%0D%0A".
const QString kMesajSatirlari = QStringLiteral("Çağrı & <Şükrü>\r\nİyi günler");
// Both special characters change on the way: "p&amp;ss&lt;1" in XML, "p%26ss%3C1" in a form. A
// password sent or logged raw is therefore told apart from an encoded one.
const QString kSifre = QStringLiteral("p&ss<1");
const QString kIlk = QStringLiteral("05321110003");   // the last row selected: sent first
const QString kSon = QStringLiteral("05321110001");

// Swaps a good answer for the faulty one. Faults without a case of their own (KisaKredi,
// SoapHatasi, WP) fall to the default and give the good answer, so a caller that wants them has to
// handle them first.
LocalHttpServer::Response bozuk(Ariza ariza, const QByteArray &iyi)
{
    switch (ariza) {
    case Ariza::Http500: return {500, "<html>Sunucu hatası</html>", "text/html"};
    // The good answer stands in front and 200 blanks follow. Blanks after the root element are
    // still well-formed XML, so the cut itself has to be noticed, not only the text.
    case Ariza::Kesik: return {200, iyi + QByteArray(200, ' '), "text/xml", false, true};
    case Ariza::BozukXml: return {200, "<SONUC>OK", "text/xml"};
    case Ariza::Sessiz: return {200, {}, "text/xml", true};
    // Two digits are read as a Mobilus code, and 17 is one without a message.
    case Ariza::BilinmeyenKod: return {200, "17", "text/plain"};
    default: return {200, iyi, "text/xml; charset=utf-8"};
    }
}

// The three HTTP gateways on one local server (each at its own path) and the TTMesaj service
// on another, with the settings that choose one.
class Gecitler {
public:
    // Writes just the keys its gateway needs and clears none of the others, so it expects a
    // program whose settings do not yet choose a gateway. It has to exist before smsGonder and
    // stay alive until the batch is over.
    explicit Gecitler(Gecit gecit, Ariza ariza = Ariza::Yok) : m_ariza(ariza)
    {
        // Both handlers hold this object's address to reach the fault, the planned replies and the
        // counter; a copied or moved Gecitler would leave them pointing at the old one.
        http.setHandler([this](const LocalHttpServer::Request &r) { return cevapla(r); });
        soap.setHandler([this](const LocalHttpServer::Request &r) { return ttmesaj(r); });
        const QString crm = QStringLiteral("CRMSMS");
        switch (gecit) {
        case Gecit::Mobilus:
            // Only an address is needed here: with no firm and no "Aktif" switch set, the batch
            // goes to Mobilus.
            ParamYaz(crm, QStringLiteral("Mobilus SMS Adresi"), http.url(QStringLiteral("/com.mobilus")));
            break;
        case Gecit::TTMesaj:
            ParamYaz(crm, QStringLiteral("SMS Firma"), QStringLiteral("ttmesaj"));
            ParamYaz(crm, QStringLiteral("TTMesaj Servis Adresi"), soap.url(QStringLiteral("/service1.asmx")));
            break;
        case Gecit::UrlForm:
            // This gateway and the template one read their sending address from the same key; the
            // "Aktif" switch decides which of them uses it. Here a single address serves the
            // credit query and the messages.
            ParamYaz(crm, QStringLiteral("URL Post SMS Aktif"), QStringLiteral("1"));
            ParamYaz(crm, QStringLiteral("URL Post SMS Adresi"), http.url(QStringLiteral("/kurecellapiV2/api-center/")));
            break;
        case Gecit::Sablon:
            ParamYaz(crm, QStringLiteral("XML Post SMS Aktif"), QStringLiteral("1"));
            ParamYaz(crm, QStringLiteral("URL Post SMS Adresi"), http.url(QStringLiteral("/gonder")));
            // The template gateway asks for the credit at an address of its own, which lets the
            // handler tell the query from a message by the path.
            ParamYaz(crm, QStringLiteral("URL Bakiye SMS Adresi"), http.url(QStringLiteral("/kredi")));
            break;
        }
    }

    // Every request of either server, in order, as "<path or action> <body>".
    QList<LocalHttpServer::Request> istekler() const { return http.requests() + soap.requests(); }

    LocalHttpServer http;
    LocalSoapServer soap;
    // Replies to the Mobilus messages, by number (otherwise a reference).
    QHash<QString, QByteArray> mobilusCevaplari;

private:
    // Sorts requests by path; one that matches none of the three fixed paths is taken for the URL
    // form. Credit queries get a good answer, except under KisaKredi, so that the other faults
    // strike the messages.
    LocalHttpServer::Response cevapla(const LocalHttpServer::Request &r)
    {
        const QString body = QString::fromUtf8(r.body);
        if (r.path == "/com.mobilus") {
            // Action 4 is the credit query, Action 0 a message. The good report is the credit and
            // one originator a line, without a final line feed; the short one is the credit alone,
            // which cannot be processed.
            if (body.contains(QStringLiteral("<Action>4</Action>")))
                return {200, m_ariza == Ariza::KisaKredi ? "1500" : "1500\nDEMO OTEL\nKAMPANYA", "text/plain"};
            // A planned reply goes before the fault. The key is compared with the start of the
            // number, as no closing tag is included, so keys should be whole numbers: "0532" would
            // answer for both test numbers.
            for (auto it = mobilusCevaplari.cbegin(); it != mobilusCevaplari.cend(); ++it)
                if (body.contains(QStringLiteral("<Numbers>") + it.key()))
                    return {200, it.value(), "text/plain"};
            // Mobilus answers in plain text, where broken XML has no meaning; that fault is
            // replaced by the normal reference "4711".
            return bozuk(m_ariza == Ariza::BozukXml ? Ariza::Yok : m_ariza, "4711");
        }
        if (r.path == "/kredi")
            return {200, "<RAPOR><KREDI>900</KREDI></RAPOR>", "text/xml"};
        if (r.path == "/gonder")
            return bozuk(m_ariza, "<SONUC>OK</SONUC>");
        // The form's body is itself a query string; its apiNo tells the credit query (2) from a
        // message (1).
        const QUrlQuery form(body);
        if (form.queryItemValue(QStringLiteral("apiNo")) == QLatin1String("2")) {
            LocalHttpServer::Response kredi{200, "900", "text/plain"};
            // The cookie is set with the credit answer so that the test can see it come back with
            // the message that follows.
            kredi.headers = "Set-Cookie: oturum=k123; Path=/\r\n";
            return kredi;
        }
        return bozuk(m_ariza == Ariza::BozukXml ? Ariza::Yok : m_ariza, "OK");
    }

    // Tells the operations apart by the SOAPAction header. Credit and originators are answered
    // properly under each fault; whatever else arrives counts as a send and is where the fault
    // strikes.
    LocalHttpServer::Response ttmesaj(const LocalHttpServer::Request &r)
    {
        // The header's value is wrapped in quotes, so the operation is looked for inside it and
        // not compared as a whole.
        const QByteArray action = r.headers.value("soapaction");
        // Builds the reply from the operation's name, e.g. sendSingleSMSResponse around
        // sendSingleSMSResult. The result goes in unescaped, which lets the originator list pass
        // its <string> element as markup. Both arguments are given to one arg call, so a percent
        // sign in the result is not taken for a place marker.
        const auto cevap = [](const char *op, const QString &result) {
            return LocalHttpServer::Response{
                200,
                replyEnvelope(QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response>")
                                  .arg(QString::fromLatin1(op), result)),
                "text/xml; charset=utf-8"};
        };
        if (action.contains("getSMSCredit"))
            return cevap("getSMSCredit", QStringLiteral("1500"));
        if (action.contains("getSmsOriginatorListbyList"))
            return cevap("getSmsOriginatorListbyList", QStringLiteral("<string>DEMO OTEL</string>"));
        // Counts sends alone, not the two queries before them, so the references come out as 4711
        // for the first number and 4712 for the second.
        ++m_gonderim;
        switch (m_ariza) {
        case Ariza::SoapHatasi:
            return {500, faultEnvelope(QStringLiteral("soap:Server"), QStringLiteral("Hesap kilitli")), "text/xml"};
        case Ariza::WP:
            return cevap("sendSingleSMS", QStringLiteral("WP: Gönderim izni yok"));
        // The envelope stops after the opening Body tag: the HTTP exchange succeeds, and only
        // reading the XML can show the fault.
        case Ariza::BozukXml:
            return {200, "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>", "text/xml"};
        case Ariza::Yok:
            return cevap("sendSingleSMS", QStringLiteral("*OK*471%1").arg(m_gonderim));
        // Http500, Kesik and Sessiz do not depend on SOAP and come from the shared helper. The
        // good answer is empty here, so a cut-off reply consists of blanks only.
        default:
            return bozuk(m_ariza, {});
        }
    }

    Ariza m_ariza;
    int m_gonderim = 0;
};

// A batch log value that says the number was sent.
bool gonderildi(const QStringList &values, const QString &number)
{
    // Accepts the number alone or followed by a blank and a reference: "05321110003 4711" counts,
    // "05321110003 HATA: Yetersiz kredi" does not. The blank keeps a longer number with the same
    // beginning from matching.
    for (const QString &v : values)
        if ((v == number || v.startsWith(number + QLatin1Char(' '))) && !v.contains(QStringLiteral(" HATA: ")))
            return true;
    return false;
}

// Stores the password sealed, as the program expects to find it. Call it after the program is made
// and before smsGonder; without a stored password the batch stops to ask for one.
void sifreyiSakla()
{
    ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), SmsSifresiniMuhurle(kSifre));
}

// One program for the whole test, made before SetUp writes the password into its settings. The
// SmsGateways tests go through several gateways and make a program for each run instead.
class SmsBatch : public ::testing::Test {
protected:
    void SetUp() override { sifreyiSakla(); }

    RehberProgram p;
};

} // namespace

// Three selected rows, one without a mobile number: two messages, last row first, through each
// gateway, as the gateway reads them; the batch log holds the message and what each number got,
// and goes to the text editor.
TEST(SmsGateways, EachSendsTheSelectedNumbersLastToFirstAndTheBatchIsLogged)
{
    struct Case {
        Gecit gecit;
        const char *name;
        // One credit query and two messages make 3; TTMesaj needs a separate request for the
        // originators, hence 4.
        int requests;
        QStringList logged;   // after the message
    };
    // Mobilus and the template gateway log the bare number, TTMesaj adds the reference it got, and
    // the URL form logs the message without any number.
    const Case cases[] = {
        {Gecit::Mobilus, "Mobilus", 3, {kIlk, kSon}},
        {Gecit::TTMesaj, "TTMesaj", 4, {kIlk + QStringLiteral(" 4711"), kSon + QStringLiteral(" 4712")}},
        {Gecit::UrlForm, "URL-form", 3, {}},
        {Gecit::Sablon, "template", 3, {kIlk, kSon}},
    };
    for (const Case &c : cases) {
        // Made anew for each gateway, since the settings of the former one would still choose it
        // and its batch log would be counted below.
        RehberProgram program;
        sifreyiSakla();
        Gecitler g(c.gecit);
        program.smsGonder(kMesaj);
        EXPECT_TRUE(program.sink().errors().isEmpty()) << c.name << ": " << program.sink().errors().join('|').toStdString();
        const auto requests = g.istekler();
        ASSERT_EQ(requests.size(), c.requests) << c.name;
        // The two messages are the last requests, so the second from the end is the first one
        // sent: index 1 of 3, or index 2 of TTMesaj's 4.
        const QByteArray first = requests[requests.size() - 2].body;
        switch (c.gecit) {
        case Gecit::Mobilus:
            EXPECT_EQ(requests[0].body, QStringLiteral("<MainReportRoot><UserName>CORVANA-DM0001</UserName><PassWord>p&amp;ss&lt;1"
                                                       "</PassWord><Action>4</Action></MainReportRoot>")
                                            .toUtf8());
            // The message goes out as a GET that nevertheless carries a body.
            EXPECT_EQ(requests[1].method, "GET");
            // The user name joins the account and the company code with a hyphen. The carriage
            // return is written as "&#13;" because an XML parser turns a raw CR LF into a single
            // line feed, which would lose it.
            EXPECT_EQ(first, QStringLiteral("<MainmsgBody><UserName>CORVANA-DM0001</UserName><PassWord>p&amp;ss&lt;1</PassWord>"
                                            "<Action>0</Action><Mesgbody>Çağrı &amp; &lt;Şükrü&gt;&#13;\nİyi günler</Mesgbody>"
                                            "<Numbers>05321110003</Numbers><Originator></Originator><SDate></SDate>"
                                            "</MainmsgBody>")
                                 .toUtf8());
            break;
        case Gecit::TTMesaj:
            // The credit and originators come from the service itself, not from Mobilus.
            EXPECT_EQ(requests[0].headers.value("soapaction"), "\"http://tempuri.org/getSMSCredit\"");
            // The order matters: the credit is asked first, the originators second, and only then
            // are messages sent.
            EXPECT_EQ(requests[1].headers.value("soapaction"), "\"http://tempuri.org/getSmsOriginatorListbyList\"");
            // Unlike Mobilus, TTMesaj gets the account without the company code; the code travels
            // as the origin.
            EXPECT_EQ(first, requestEnvelope(QStringLiteral(
                                 "<NS1:sendSingleSMS xmlns:NS1=\"http://tempuri.org/\"><NS1:username>CORVANA</NS1:username>"
                                 "<NS1:password>p&amp;ss&lt;1</NS1:password><NS1:numbers>05321110003</NS1:numbers>"
                                 "<NS1:message>Çağrı &amp; &lt;Şükrü&gt;&#13;\nİyi günler</NS1:message>"
                                 "<NS1:origin>DM0001</NS1:origin><NS1:sd>0</NS1:sd><NS1:ed>0</NS1:ed></NS1:sendSingleSMS>")));
            break;
        case Gecit::UrlForm:
            // The credit query names no title and no number, just the account. Its characters are
            // encoded like those of the message below, where a blank becomes a plus sign.
            EXPECT_EQ(requests[0].body, "apiNo=2&user=CORVANA&pass=p%26ss%3C1");
            // The company code is the title once the credit query has run; the site's cookie goes back.
            EXPECT_EQ(first, "apiNo=1&user=CORVANA&pass=p%26ss%3C1&mesaj=%C3%87a%C4%9Fr%C4%B1+%26+%3C%C5%9E%C3%BCkr%C3%BC%3E"
                             "%0D%0A%C4%B0yi+g%C3%BCnler&numaralar=05321110003&baslik=DM0001");
            EXPECT_EQ(requests[1].headers.value("content-type"), "application/x-www-form-urlencoded");
            EXPECT_EQ(requests[1].headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
            EXPECT_EQ(requests[1].headers.value("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
            // Only the name and value return; the Path attribute is for the client and is not sent
            // back.
            EXPECT_EQ(requests[1].headers.value("cookie"), "oturum=k123");
            break;
        case Gecit::Sablon:
            EXPECT_EQ(requests[0].path, "/kredi");
            EXPECT_EQ(requests[0].body, "<RAPOR><oturum><kullanici>CORVANA</kullanici><sifre>p&amp;ss&lt;1</sifre></oturum></RAPOR>");
            // The template's title is the company code too, and the values are escaped as XML
            // text, so the message's own angle brackets cannot break the document.
            EXPECT_EQ(first, QStringLiteral("<SMS><oturum><kullanici>CORVANA</kullanici><sifre>p&amp;ss&lt;1</sifre></oturum>"
                                            "<mesaj><baslik>DM0001</baslik><metin>Çağrı &amp; &lt;Şükrü&gt;&#13;\nİyi günler"
                                            "</metin><alicilar>05321110003</alicilar></mesaj></SMS>")
                                 .toUtf8());
            break;
        }
        const QStringList logs = program.paketLoglari();
        // One log serves the whole batch, not one for each number.
        ASSERT_EQ(logs.size(), 1) << c.name;
        EXPECT_EQ(program.logDegerleri(logs[0]), QStringList{kMesajSatirlari} + c.logged) << c.name;
        // The editor is given the full path under Actions, and only once.
        EXPECT_EQ(program.editor(), QStringList{program.path(QStringLiteral("Actions/")) + logs[0]}) << c.name;
    }
}

// The template gateway's daily log shows requests and replies, never the password in any form.
TEST_F(SmsBatch, TheDailyLogOfTheTemplateGatewayCarriesNoPassword)
{
    Gecitler g(Gecit::Sablon);
    p.smsGonder(kMesaj);
    const QString log = p.dosya(QStringLiteral("Actions/") + SmsGunlukLogAdi(QDate::currentDate()));
    // One entry for the credit query and one for each of the two messages, each with its reply.
    EXPECT_EQ(log.count(QStringLiteral("Gönderilen :")), 3);
    EXPECT_EQ(log.count(QStringLiteral("Sms Sonuç:")), 3);
    // The element stays in the log and just its content is replaced, so the request can still be
    // read there.
    EXPECT_TRUE(log.contains(QStringLiteral("<sifre>") + GizliAyarMaskesi() + QStringLiteral("</sifre>")));
    // Both forms are looked for: the log holds XML, where the password would stand escaped, but a
    // raw copy would count just as much.
    EXPECT_FALSE(log.contains(QStringLiteral("p&amp;ss&lt;1")));
    EXPECT_FALSE(log.contains(kSifre));
    for (const QString &name : p.paketLoglari())
        EXPECT_FALSE(p.dosya(QStringLiteral("Actions/") + name).contains(QStringLiteral("ss<1")));
}

// With no stored password the batch asks once, masked; Cancel sends nothing.
TEST_F(SmsBatch, AnEmptyStoredPasswordIsAskedOnceAndCancelSendsNothing)
{
    // Takes back the password that SetUp stored, so that the batch has to ask.
    ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString());
    for (const bool cancel : {true, false}) {
        Gecitler g(Gecit::Mobilus);
        p.kayitlariSil();
        int asked = 0;
        p.smsGonder(kMesaj, [&](TFSendSMS &) {
            // The answer is prepared before the batch runs, because a modal dialog holds up the
            // calling code until it is closed. A single answer is registered, meant for a single
            // question.
            SonrakiModaliCevapla([&, cancel](QDialog &d) {
                ++asked;
                // Casting to a reference throws if another kind of dialog appears, so a wrong one
                // cannot pass unnoticed.
                auto &box = dynamic_cast<QInputDialog &>(d);
                EXPECT_EQ(box.textEchoMode(), QLineEdit::Password);
                EXPECT_EQ(box.labelText(), QStringLiteral("Şifre"));
                if (cancel) {
                    box.reject();
                    return;
                }
                box.setTextValue(kSifre);
                box.accept();
            });
        });
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "asked more than once";
        if (cancel) {
            EXPECT_TRUE(g.istekler().isEmpty());
            EXPECT_TRUE(p.paketLoglari().isEmpty());
            EXPECT_TRUE(p.editor(300).isEmpty());
            continue;
        }
        ASSERT_EQ(g.istekler().size(), 3);
        // The last of the three requests is the second message; it carries the typed password as
        // well, so one answer serves the whole batch.
        EXPECT_TRUE(g.istekler()[2].body.contains("<PassWord>p&amp;ss&lt;1</PassWord>"));
    }
}

// A code of the gateway is shown and logged as a refusal, the batch going on; "2" is a reference.
// The last originator of a credit report without a final line feed is kept.
TEST_F(SmsBatch, MobilusCodesAreShownAndLoggedAsRefusals)
{
    Gecitler g(Gecit::Mobilus);
    // The refused number is the one sent first, so the log can show that the second is still
    // tried. "02" is a code for its two digits, while "2" with one digit is a reference.
    g.mobilusCevaplari.insert(kIlk, "02");
    g.mobilusCevaplari.insert(kSon, "2");
    QStringList originators;
    p.smsGonder(kMesaj, [&](TFSendSMS &f) {
        // The callback runs before the credit query, when the report has not yet arrived; the list
        // is therefore copied at the click and not in the callback itself.
        QObject::connect(f.BitBtn1, &QPushButton::clicked, &f, [&] {
            for (int i = 0; i < f.cmbOriginator->count(); ++i)
                originators << f.cmbOriginator->itemText(i);
        });
    });
    EXPECT_EQ(originators, (QStringList{"DEMO OTEL", "KAMPANYA"}));
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Yetersiz kredi")});
    EXPECT_TRUE(p.sink().errors().isEmpty());
    const QStringList logs = p.paketLoglari();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(p.logDegerleri(logs[0]), (QStringList{kMesajSatirlari, kIlk + QStringLiteral(" HATA: Yetersiz kredi"), kSon}));
}

// Every peer's bad answers: reported, and the number not logged as sent. A refusal lets the batch
// go on; a failure ends it there, before the editor.
TEST(SmsGateways, BadAnswersAreReportedAndTheNumberIsNotLoggedAsSent)
{
    // Each fault text names the mistake a failing case would reveal, and is printed with the
    // failure.
    struct Case {
        const char *fault;
        Gecit gecit;
        Ariza ariza;
        QString says;          // in the first error (or in the message, for a refusal)
        bool refusal = false;  // shown and logged; the batch goes on
    };
    // The beginnings shared by several cases. The shown text is searched for them, so a case that
    // gives the beginning alone leaves the detail after it open.
    const QString rd287 = QStringLiteral("Dönüş bilgisi alınamadı. (287)");
    const QString rd285 = QStringLiteral("Sorgu bilgisi gönderilemedi. (285)");
    const QString form = QStringLiteral("/kurecellapiV2/api-center/> Sayfa Açılamadı.");
    // Two cases are refusals: the gateway answered in its proper way but said no. In the rest the
    // exchange or the form of the answer fails. KisaKredi strikes the credit query, before any
    // message is sent.
    const Case cases[] = {
        {"Mobilus: an error page taken for a reference", Gecit::Mobilus, Ariza::Http500, rd287 + "\nHTTP 500"},
        {"Mobilus: a cut-off answer taken for a reference", Gecit::Mobilus, Ariza::Kesik, rd287},
        {"Mobilus: no answer waited for without end", Gecit::Mobilus, Ariza::Sessiz, rd285 + "\nSunucu zamanında cevap vermedi."},
        {"Mobilus: a code without a message logged as sent", Gecit::Mobilus, Ariza::BilinmeyenKod,
         QStringLiteral("Bilinmeyen cevap kodu: 17"), true},
        {"Mobilus: a credit report without originators sent on", Gecit::Mobilus, Ariza::KisaKredi,
         QStringLiteral("Rapor bilgisi işlenemiyor. (397)")},
        {"template: an error page logged as sent", Gecit::Sablon, Ariza::Http500, rd287 + "\nHTTP 500"},
        {"template: a cut-off answer logged as sent", Gecit::Sablon, Ariza::Kesik, rd287},
        {"template: an answer that is no XML logged as sent", Gecit::Sablon, Ariza::BozukXml,
         rd287 + "\nCevap bir XML belgesi değil."},
        {"template: no answer waited for without end", Gecit::Sablon, Ariza::Sessiz, rd285},
        {"URL-form: an error page taken for an answer", Gecit::UrlForm, Ariza::Http500, form + "HTTP 500"},
        {"URL-form: a cut-off answer taken for an answer", Gecit::UrlForm, Ariza::Kesik, form},
        {"URL-form: no answer waited for without end", Gecit::UrlForm, Ariza::Sessiz, form + "Sunucu zamanında cevap vermedi."},
        {"TTMesaj: an error page taken for a reference", Gecit::TTMesaj, Ariza::Http500,
         QStringLiteral("The service at")},
        {"TTMesaj: a cut-off answer taken for a reference", Gecit::TTMesaj, Ariza::Kesik, QString()},
        {"TTMesaj: a broken envelope taken for a reference", Gecit::TTMesaj, Ariza::BozukXml,
         QStringLiteral("The reply is not a SOAP message")},
        {"TTMesaj: no answer waited for without end", Gecit::TTMesaj, Ariza::Sessiz, QString()},
        {"TTMesaj: a fault taken for a reference", Gecit::TTMesaj, Ariza::SoapHatasi, QStringLiteral("Hesap kilitli")},
        {"TTMesaj: a refusal never shown and logged as sent", Gecit::TTMesaj, Ariza::WP,
         QStringLiteral("WP: Gönderim izni yok"), true},
    };
    for (const Case &c : cases) {
        RehberProgram program;
        sifreyiSakla();
        Gecitler g(c.gecit, c.ariza);
        // Shortens both waits before the batch starts, so that the silent cases end soon instead
        // of holding up the run.
        program.smsGonder(kMesaj, [](TFSendSMS &f) {
            f.BeklemeSuresi = 300;
            f.FormBeklemeSuresi = 300;
        });
        const QStringList logs = program.paketLoglari();
        // A batch that ended early may leave no log. The empty list then holds no sent number, and
        // the check below still works.
        const QStringList values = logs.isEmpty() ? QStringList() : program.logDegerleri(logs[0]);
        EXPECT_FALSE(gonderildi(values, kIlk)) << c.fault;
        // Refusals are shown as messages and failures as errors, so each case looks in its own
        // list.
        const QStringList shown = c.refusal ? program.sink().messages() : program.sink().errors();
        // Has to stop the test here, as first() may not be called on an empty list.
        ASSERT_FALSE(shown.isEmpty()) << c.fault;
        EXPECT_TRUE(shown.first().contains(c.says)) << c.fault << ": " << shown.first().toStdString();
        if (c.refusal) {
            // For a refusal the expected text must be the whole message, since the log entry is
            // compared in full: "05321110003 HATA: Bilinmeyen cevap kodu: 17".
            EXPECT_TRUE(values.contains(kIlk + QStringLiteral(" HATA: ") + c.says)) << c.fault;
            EXPECT_EQ(shown.size(), 2) << c.fault << ": both numbers refused, both shown";
            EXPECT_FALSE(program.editor().isEmpty()) << c.fault;
        } else {
            EXPECT_TRUE(program.editor(300).isEmpty()) << c.fault << ": the batch went on";
        }
    }
}

// The stored password: read from a value kept in clear before and sealed where it lies; the
// settings editor knows it as a secret.
TEST_F(SmsBatch, APasswordStoredInClearIsSealedAndIsASecretSetting)
{
    // Overwrites the sealed value from SetUp with the clear one.
    ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), kSifre);
    EXPECT_TRUE(GizliAyarKoruyucusu(QStringLiteral("SMS"), QStringLiteral("SMS Şifre")));
    Gecitler g(Gecit::Mobilus);
    p.smsGonder(kMesaj);
    ASSERT_EQ(g.istekler().size(), 3);
    // The first message already carries the right password, so the clear value was understood as
    // it stood.
    EXPECT_TRUE(g.istekler()[1].body.contains("<PassWord>p&amp;ss&lt;1</PassWord>"));
    // Reads the row straight from the table to see the value as it is stored, with the prefix that
    // marks a sealed one.
    QSqlQuery q = p.db().Execute(
        QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='SMS' AND KEYNAME=?"), {QStringLiteral("SMS Şifre")});
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("CSP1:")));
    EXPECT_FALSE(q.value(0).toString().contains(QStringLiteral("ss<1")));
}

// The demo web edition answers as both gateways the embedded default points at: a batch through
// each reaches it with the demo's account, and a wrong password is refused as each refuses it.
TEST(SmsGateways, TheDemoPeerAnswersAsMobilusAndTTMesaj)
{
    WebPeer peer;
    const QString host = peer.url().section(QLatin1Char('/'), 0, 2);
    for (const bool ttmesaj : {false, true})
        for (const QString &password : {QStringLiteral("secret"), QStringLiteral("yanlış")}) {
            RehberProgram program;
            ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), SmsSifresiniMuhurle(password));
            // Both addresses are written in each run; the firm alone decides which one is used.
            ParamYaz(QStringLiteral("CRMSMS"), QStringLiteral("Mobilus SMS Adresi"), host + QStringLiteral("/com.mobilus"));
            ParamYaz(QStringLiteral("CRMSMS"), QStringLiteral("TTMesaj Servis Adresi"), host + QStringLiteral("/service1.asmx"));
            if (ttmesaj)
                ParamYaz(QStringLiteral("CRMSMS"), QStringLiteral("SMS Firma"), QStringLiteral("ttmesaj"));
            program.smsGonder(kMesaj);
            const QString name = QLatin1String(ttmesaj ? "TTMesaj" : "Mobilus") + QLatin1Char('/') + password;
            if (password == QLatin1String("secret")) {
                const QStringList logs = program.paketLoglari();
                ASSERT_EQ(logs.size(), 1) << name.toStdString();
                const QStringList values = program.logDegerleri(logs[0]);
                EXPECT_TRUE(gonderildi(values, kIlk) && gonderildi(values, kSon)) << name.toStdString();
                EXPECT_TRUE(program.sink().errors().isEmpty() && program.sink().messages().isEmpty()) << name.toStdString();
            } else {
                const QString refusal = ttmesaj ? QStringLiteral("WP: Kullanıcı adı veya şifre hatalı")
                                                : QStringLiteral("Hatalı Kullanıcı Adı/Parola");
                // The lists are joined because the gateways may refuse in different ways, as an
                // error or as a message. The refusal must match a whole entry, not a part of one.
                const QStringList shown = program.sink().errors() + program.sink().messages();
                EXPECT_TRUE(shown.contains(refusal)) << name.toStdString() << ": " << shown.join('|').toStdString();
            }
        }
}
