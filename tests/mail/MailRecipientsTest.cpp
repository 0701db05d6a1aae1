/*
 * Checks what a mail started without a recipient does: the program shows a mail form, and the
 * answer decides between a delivery, an abort and a message. The answer is queued before
 * MailiGonder is called, because the form is answered while that call is still running.
 */
#include "MailFixture.h"

#include "dialogs/DiyalogServisleri.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "sdm/MailService.h"
#include "simple/TFMailForm.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Answers the next mail form with the entries and the button.
void answerMailForm(const QString &kime, const QString &cc, const QString &konu, const QString &icerik, bool send)
{
    // Captures by value, because the answer runs inside a later MailiGonder, when the parameters
    // of this function are gone. The cast to a reference throws std::bad_cast if another dialog
    // comes up instead of the mail form.
    SonrakiModaliCevapla([=](QDialog &d) {
        auto &form = dynamic_cast<TFMailForm &>(d);
        form.eKime->setText(kime);
        form.eCC->setText(cc);
        form.eKonu->setText(konu);
        form.eIcerik->setPlainText(icerik);
        (send ? form.BtnPost : form.BtnVazgec)->click();
    });
}

} // namespace

class MailRecipients : public MailTest {
protected:
    void SetUp() override
    {
        // This override replaces the base one, so the program start and the mail settings have to
        // be called for here.
        MailTest::SetUp();
        DiyalogServisleriniKur();
    }
    void TearDown() override { EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "a mail form was not shown"; }
};

TEST_F(MailRecipients, WithoutRecipientsTheMailFormAsksForThem)
{
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    answerMailForm(QStringLiteral("veli@example.com"), QStringLiteral("Ayşe <ayse@example.com>"), QStringLiteral("Form konusu"),
                   QStringLiteral("Formdan gelen metin"), true);
    // The subject and text given here must lose to the form's entries, which is why the two sets
    // differ. The Cc address joins the envelope as a bare address after the main recipient, while
    // the cc header keeps the display name.
    MailiGonder(QString(), QStringLiteral("verilen konu"), QStringLiteral("verilen metin"), 0, QString(), 1, true);

    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(strings(got[0][QStringLiteral("rcpt_tos")]),
              (QStringList{QStringLiteral("veli@example.com"), QStringLiteral("ayse@example.com")}));
    EXPECT_EQ(got[0][QStringLiteral("cc")].toString(), QStringLiteral("Ayşe <ayse@example.com>"));
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("Form konusu"));
    EXPECT_EQ(got[0][QStringLiteral("parts")][0][QStringLiteral("text")].toString().trimmed(),
              QStringLiteral("Formdan gelen metin"));
}

TEST_F(MailRecipients, AConfirmedFormWithoutARecipientAbortsAndACancelledOneLeavesNoRecipient)
{
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    answerMailForm(QString(), QStringLiteral("ayse@example.com"), QStringLiteral("k"), QStringLiteral("i"), true);
    // A Cc alone does not count as a recipient. The abort comes even though the last argument is
    // false, which for a failed delivery gives a message and no exception.
    EXPECT_THROW(MailiGonder(QString(), QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, false), SilentAbort);
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!")});

    program.sink().clear();
    answerMailForm(QStringLiteral("veli@example.com"), QString(), QString(), QString(), false);
    // The form is cancelled with an address typed in, and that address must not be used. The call
    // then returns normally and reports the lack of a recipient as a message.
    MailiGonder(QString(), QStringLiteral("x"), QStringLiteral("x"), 0, QString(), 1, false);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Mail Gönderilemedi. Nedeni: Alıcı adresi yok.")});
    EXPECT_TRUE(smtp->messages().isEmpty());
}

TEST(TFMailForm, HasTheFieldsAndTheSendButton)
{
    TFMailForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mail Form"));
    EXPECT_EQ(form.BtnPost->text(), QStringLiteral("&Gönder"));
    for (const char *name : {"eKime", "eCC", "eKonu"})
        EXPECT_NE(form.findChild<QLineEdit *>(QString::fromLatin1(name)), nullptr) << name;
    // Ties the child found by object name to the public member, so both lead to the same widget.
    EXPECT_EQ(form.findChild<QPlainTextEdit *>(QStringLiteral("eIcerik")), form.eIcerik);
}
