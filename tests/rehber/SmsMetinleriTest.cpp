/*
 * Checks the text functions behind the SMS batch and the record links by plain calls, with no
 * form, database or server. The SMS part covers what a gateway's reply means, how request bodies
 * and templates are filled, and how logs are named. The link part covers which web and mail fields
 * may be opened and in what form. Most tests walk a table whose fault text names the mistake a
 * failing row would show.
 */
#include "rehber/RehberBaglantilari.h"
#include "rehber/SmsMetinleri.h"

#include <gtest/gtest.h>

// Two digits make a code and any other length here a result: "17" is refused although it has no
// message, "2" and "4711" are references. Even code 16, whose text tells of a success, counts as a
// refusal, since it is no reference for a message.
TEST(SmsMetinleri, MobilusRepliesAreCodesOrResults)
{
    struct Case {
        const char *fault;
        QString reply;
        QString result;
        QString refusal;
    };
    const Case cases[] = {
        {"a wrong account taken for a reference", "01", {}, "Hatalı Kullanıcı Adı/Parola"},
        {"no credit taken for a reference", "02", {}, "Yetersiz kredi"},
        {"the last code of the table missed", "16", {}, "User başarıyla eklendi"},
        {"a one-digit reference taken for a code", "2", "2", {}},
        {"a code without a message logged as sent", "17", {}, "Bilinmeyen cevap kodu: 17"},
        {"a reference cut to a code", "4711", "4711", {}},
    };
    for (const Case &c : cases) {
        // A reply fills one of the two fields and leaves the other empty, so both are compared in
        // each row.
        const SmsCevabi answer = MobilusCevabi(c.reply);
        EXPECT_EQ(answer.sonuc, c.result) << c.fault;
        EXPECT_EQ(answer.ret, c.refusal) << c.fault;
    }
}

// The credit report: the credit, then one originator a line.
TEST(SmsMetinleri, TheMobilusCreditReportGivesTheCreditAndEveryOriginator)
{
    struct Case {
        const char *fault;
        QString reply;
        QString credit;
        QStringList originators;  // none: the report names no originator
    };
    const Case cases[] = {
        {"originators ending in a line feed missed", "1500\nDEMO OTEL\nKAMPANYA\n", "1500", {"DEMO OTEL", "KAMPANYA"}},
        {"the last originator dropped without a final line feed", "1500\nDEMO OTEL\nKAMPANYA", "1500", {"DEMO OTEL", "KAMPANYA"}},
        {"a single originator dropped", "1500\nDEMO OTEL", "1500", {"DEMO OTEL"}},
        {"a credit alone taken for a report", "1500\n", {}, {}},
        {"a text without a line feed taken for a report", "1500", {}, {}},
    };
    for (const Case &c : cases) {
        const std::optional<KrediBilgisi> bilgi = MobilusKrediCevabi(c.reply);
        // A row without originators expects no report at all; it is left here, before the value is
        // read, because there is none to read.
        if (c.originators.isEmpty()) {
            EXPECT_FALSE(bilgi) << c.fault;
            continue;
        }
        ASSERT_TRUE(bilgi) << c.fault;
        EXPECT_EQ(bilgi->kredi, c.credit) << c.fault;
        EXPECT_EQ(bilgi->originatorler, c.originators) << c.fault;
    }
}

// Every placeholder, every time it stands, in one pass; values as XML text; the log's copy
// shows no form of the password.
TEST(SmsMetinleri, TemplatesAreFilledInOnePassAndTheLogsCopyHidesThePassword)
{
    // [KONU] stands twice to show that each occurrence is filled, and [BILINMEYEN] has no value
    // and must stay as it is.
    const QString sablon = QStringLiteral("<SMS><k>[UNAME]</k><s>[PWD]</s><b>[KONU]</b><m>[MESAJ]</m><a>[TELNO]</a>"
                                          "<b2>[KONU]</b2><x>[BILINMEYEN]</x></SMS>");
    // The message itself contains "[TELNO]". If the placeholders were replaced one after another,
    // the number could end up inside the message; in a single pass the text stays as typed.
    const SablonDegerleri d{QStringLiteral("CORVANA"), QStringLiteral("p&ss<1"), QStringLiteral("DM0001"),
                            QStringLiteral("[TELNO] & <b>\r\nŞükrü"), QStringLiteral("05321110003")};
    EXPECT_EQ(SablonuDoldur(sablon, d),
              QStringLiteral("<SMS><k>CORVANA</k><s>p&amp;ss&lt;1</s><b>DM0001</b><m>[TELNO] &amp; &lt;b&gt;&#13;\nŞükrü</m>"
                             "<a>05321110003</a><b2>DM0001</b2><x>[BILINMEYEN]</x></SMS>"));
    // The masked copy is filled from the same values, and both the escaped and the raw password
    // are looked for.
    const QString maskeli = SablonuMaskeliDoldur(sablon, d);
    EXPECT_TRUE(maskeli.contains(QStringLiteral("<s>****</s>")));
    EXPECT_FALSE(maskeli.contains(QStringLiteral("p&amp;ss&lt;1")));
    EXPECT_FALSE(maskeli.contains(QStringLiteral("p&ss<1")));

    // The company code comes before the password in the arguments; in the body it is joined to the
    // user name.
    EXPECT_EQ(MobilusGonderimGovdesi("CORVANA", "DM0001", "p&ss<1", "A&B", "0532"),
              QStringLiteral("<MainmsgBody><UserName>CORVANA-DM0001</UserName><PassWord>p&amp;ss&lt;1</PassWord>"
                             "<Action>0</Action><Mesgbody>A&amp;B</Mesgbody><Numbers>0532</Numbers><Originator></Originator>"
                             "<SDate></SDate></MainmsgBody>"));
    // Escaping covers the joined user name too, so a company code such as "DM<1>" cannot open an
    // element.
    EXPECT_EQ(MobilusKrediGovdesi("CORVANA", "DM<1>", "gizli"),
              QStringLiteral("<MainReportRoot><UserName>CORVANA-DM&lt;1&gt;</UserName><PassWord>gizli</PassWord>"
                             "<Action>4</Action></MainReportRoot>"));
}

// A TTMesaj reply starting with "WP:" is a refusal and kept whole; otherwise each "*OK*" is taken
// out, which makes "*OK*12*OK*34" the result "1234". A text passes as XML only if it is complete
// and well-formed.
TEST(SmsMetinleri, RepliesLogNamesAndTheBatchLogsNumber)
{
    EXPECT_EQ(TTMesajCevabi("WP: Yetersiz bakiye").ret, QStringLiteral("WP: Yetersiz bakiye"));
    EXPECT_EQ(TTMesajCevabi("*OK*12*OK*34").sonuc, QStringLiteral("1234"));
    EXPECT_FALSE(TTMesajCevabi("*OK*12").reddedildi());
    EXPECT_TRUE(XmlBelgesiMi("<SONUC kod=\"0\">OK</SONUC>"));
    EXPECT_FALSE(XmlBelgesiMi("<SONUC>OK"));
    EXPECT_FALSE(XmlBelgesiMi("OK"));
    EXPECT_FALSE(XmlBelgesiMi(""));

    // Thousandths of a day since 30 December 1899.
    EXPECT_EQ(SmsPaketLogAdi(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), QStringLiteral("SMS1500.Txt"));
    // 1 January 2024 is day 45292 and six o'clock a quarter of a day: 45292.250 gives 45292250.
    EXPECT_EQ(SmsPaketLogAdi(QDateTime(QDate(2024, 1, 1), QTime(6, 0))), QStringLiteral("SMS45292250.Txt"));
    // The last millisecond is cut down to 999 and not rounded up, which would give the name the
    // next day's number, 45293000.
    EXPECT_EQ(SmsPaketLogAdi(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59, 999))), QStringLiteral("SMS45292999.Txt"));
    EXPECT_EQ(SmsGunlukLogAdi(QDate(2024, 3, 5)), QStringLiteral("Sms_05.03.24.log"));
    // The batch log marks a refused number this way; a bare number or one with a reference means
    // it was sent.
    EXPECT_EQ(RetSatiri("0532", "Yetersiz kredi"), QStringLiteral("0532 HATA: Yetersiz kredi"));
}

// A record's web field opens only as a web address.
TEST(RehberBaglantilari, TheWebFieldOpensHttpAndHttpsOnly)
{
    struct Case {
        const char *fault;
        QString field;
        QString opens;  // empty: refused
    };
    const Case cases[] = {
        {"an address without a scheme handed on as it is", "www.example.com", "http://www.example.com"},
        {"blanks around an address kept", "  www.example.com/a  ", "http://www.example.com/a"},
        {"a host with its port read as a scheme", "localhost:8080/rehber", "http://localhost:8080/rehber"},
        {"https refused, or its path left raw", "HTTPS://example.com/ç?a=1", "https://example.com/%C3%A7?a=1"},
        {"a script opened", "javascript:alert(1)", {}},
        {"a local file opened", "file:///etc/passwd", {}},
        {"another program's scheme opened", "ftp://example.com", {}},
        {"a mail address opened as a page", "mailto:ali@example.com", {}},
        {"an address without a host opened", "http://", {}},
        {"a host with a blank opened", "exa mple.com", {}},
    };
    for (const Case &c : cases) {
        QString neden;
        EXPECT_EQ(AcilacakWebAdresi(c.field, &neden), c.opens) << c.fault;
        // A reason is given exactly when the address is refused.
        EXPECT_EQ(neden.isEmpty(), !c.opens.isEmpty()) << c.fault;
    }
}

// A mail field's texts cannot add recipients, a subject or a body to the link.
TEST(RehberBaglantilari, MailAddressesAreCheckedAndEncoded)
{
    struct Case {
        const char *fault;
        QString field;
        QString encoded;  // empty: no address
    };
    const Case cases[] = {
        {"a plain address changed", "ali@example.com", "ali@example.com"},
        {"a display name put into the link", "Ali Veli <ali@example.com>", "ali@example.com"},
        {"a list run together", "a@example.com; b@example.com", "a@example.com;b@example.com"},
        {"a query added to the link", "ali?cc=x@example.com", "ali%3Fcc%3Dx@example.com"},
        {"a second address smuggled into one", "ali@example.com?cc=evil@example.net", {}},
        {"a body added to the link", "ali&body=x@example.com", "ali%26body%3Dx@example.com"},
        {"an apostrophe or a plus kept raw", "o'brien+tag@example.com", "o%27brien%2Btag@example.com"},
        {"a text taken for an address", "yok", {}},
    };
    for (const Case &c : cases) {
        QString encoded;
        // The encoded text is compared only on success; after a refusal its content is left open.
        EXPECT_EQ(MailAdresleri(c.field, &encoded), !c.encoded.isEmpty()) << c.fault;
        if (!c.encoded.isEmpty())
            EXPECT_EQ(encoded, c.encoded) << c.fault;
    }
    // A blank becomes %20 and not a plus sign, which a mailto link would show as a plus.
    EXPECT_EQ(MailLinkiDegeri("Şükrü & Co ?"), QStringLiteral("%C5%9E%C3%BCkr%C3%BC%20%26%20Co%20%3F"));
}
