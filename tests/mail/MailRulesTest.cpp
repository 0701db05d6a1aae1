/*
 * Checks the mail rules that work on plain values, without a server or a started program: the
 * choice of the TLS mode, the parsing of a recipient list and the building of header text.
 */
#include "mail/MailAddress.h"
#include "sdm/MailService.h"

#include <gtest/gtest.h>

TEST(MailTlsTuru, FollowsTheSwitchesThenTheKindThenThePort)
{
    // Both switches must be on before the kind counts. Kinds 0 to 3 then decide whatever the port
    // is, and another kind falls back to the port: 9 on 465 gives Implicit, just as -1 does.
    const struct {
        const char *row;
        bool ssl;
        bool tls;
        int kind;
        int port;
        SmtpTls expected;
    } cases[] = {
        {"ssl off", false, true, 1, 465, SmtpTls::None},
        {"tls off", true, false, 1, 465, SmtpTls::None},
        {"by port 465", true, true, -1, 465, SmtpTls::Implicit},
        {"by port 587", true, true, -1, 587, SmtpTls::Explicit},
        {"by port 25", true, true, -1, 25, SmtpTls::Required},
        {"kind 0", true, true, 0, 465, SmtpTls::None},
        {"kind 1 on 587", true, true, 1, 587, SmtpTls::Implicit},
        {"kind 2", true, true, 2, 465, SmtpTls::Required},
        {"kind 3", true, true, 3, 25, SmtpTls::Explicit},
        {"unknown kind by port", true, true, 9, 465, SmtpTls::Implicit},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailTlsTuru(c.ssl, c.tls, c.kind, c.port), c.expected) << c.row;
}

TEST(MailAdresleri, ListsAsUsersWriteThemAndNothingThatCouldActAsACommand)
{
    QList<MailAddress> got;
    QString error;
    ASSERT_TRUE(parseMailAddresses(
        QStringLiteral(" ali@example.com; \"Veli, Usta\" <veli@example.com>,Ayşe Kaya <ayse@example.com> ;; "), &got, &error));
    // Both separators split the list, but the comma inside the quotes does not. The text falls
    // into five pieces, and the two blank ones after the last address are dropped, which leaves
    // three.
    EXPECT_EQ(got, (QList<MailAddress>{{QString(), QStringLiteral("ali@example.com")},
                                       {QStringLiteral("Veli, Usta"), QStringLiteral("veli@example.com")},
                                       {QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse@example.com")}}));

    const char *refused[] = {
        "ali@example.com\r\nRCPT TO:x@example.com",   // a command smuggled into the envelope
        "ali veli@example.com",
        "example.com",
        "Ali <ali@example.com",
        "<a@b@c>",
    };
    for (const char *list : refused) {
        // Cleared so that the message of the previous list cannot satisfy the checks for this one.
        error.clear();
        EXPECT_FALSE(parseMailAddresses(QString::fromLatin1(list), &got, &error)) << list;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Geçersiz e-posta adresi: "))) << list;
        // The refused text may be quoted in the message, but its line breaks may not.
        EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << list;
    }
}

TEST(MailBasliklari, NonAsciiTextIsEncodedAndLineBreaksNeverStartAHeader)
{
    EXPECT_EQ(encodedHeaderText(QStringLiteral("Rapor")), QStringLiteral("Rapor"));
    // CR and LF become one space each, hence the two spaces; the rest stays text of the same
    // header.
    EXPECT_EQ(encodedHeaderText(QStringLiteral("Rapor\r\nBcc: x@example.com")), QStringLiteral("Rapor  Bcc: x@example.com"));
    EXPECT_EQ(encodedHeaderText(QStringLiteral("Şükrü")), QStringLiteral("=?UTF-8?B?xZ7DvGtyw7w=?="));
    // Long texts become several words, none over 75 characters.
    const QString words = encodedHeaderText(QString(40, QChar(u'ğ')));
    // Forty letters of two bytes make 80 bytes. A word of 75 characters has 12 for its frame,
    // which leaves room for 60 Base64 characters or 45 bytes, so two words are needed.
    EXPECT_EQ(words.count(QStringLiteral("=?UTF-8?B?")), 2);
    for (const QString &word : words.split(QLatin1Char(' ')))
        EXPECT_LE(word.size(), 75);
    // Without the quotes the comma would end the address in a header that lists several.
    EXPECT_EQ(headerAddress({QStringLiteral("Veli, Usta"), QStringLiteral("veli@example.com")}),
              QStringLiteral("\"Veli, Usta\" <veli@example.com>"));
}
