/*
 * Checks how a prepared report becomes a mail attachment, from the file name made of its title to
 * the message a local SMTP server receives. The fixture prepares a one-page report and sends the
 * temporary files to its own folder, so that leftovers can be counted. ReportMailExport either
 * asks through the recipients hook and mails by itself, or hands its values to a delivery function
 * of the host. The hook belongs to the whole process and is cleared after each test.
 */
#include "tests/mail/MailFixture.h"

#include "engine/Band.h"
#include "engine/Preparation.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "preview/ExportDialog.h"
#include "preview/ReportMailExport.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FormKancalari.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace report;

TEST(ExportFileName, ATitleLosesWhatAFileNameCannotHold)
{
    // Forbidden characters are dropped, not replaced, and blanks at the ends are cut after that:
    // in the third row the removed "*?" leaves a blank at the end, which must go too. "Rapor"
    // steps in when nothing remains. The first field says what went wrong if the row fails.
    const struct {
        const char *fault;
        QString title;
        const char *name;
    } cases[] = {
        {"a slash taken for a folder", QStringLiteral("Gelir/Gider"), "GelirGider.pdf"},
        {"a backslash taken for a folder", QStringLiteral("Gelir\\Gider"), "GelirGider.pdf"},
        {"characters Windows refuses kept", QStringLiteral("Oda: \"101\" <A|B> *?"), "Oda 101 AB.pdf"},
        {"a control character kept", QStringLiteral("Konuk\tListesi\n"), "KonukListesi.pdf"},
        {"blanks around the name kept", QStringLiteral("  Günlük Satış  "), "Günlük Satış.pdf"},
        {"nothing left gives no name", QStringLiteral("/:*?"), "Rapor.pdf"},
        {"an untitled report gives no name", QString(), "Rapor.pdf"},
    };
    for (const auto &c : cases) {
        PreparedReport prepared;
        prepared.title = c.title;
        // The extension is passed without its dot.
        EXPECT_EQ(exportFileName(prepared, QStringLiteral("pdf")), QString::fromUtf8(c.name)) << c.fault;
    }
}

// A one-page report mailed through the mail service to a local SMTP server.
class ReportMail : public MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        // The export's temporary files land in a folder of the test's own.
        oldTemp = qgetenv("TMPDIR");
        // The variable holds for the whole process, so the old value is kept for TearDown. It must
        // be set before an export asks for the temporary folder.
        qputenv("TMPDIR", temp.path().toUtf8());
        report.setDescription(QStringLiteral("Gelir/Gider Listesi"));
        ReportPage *page = report.addPage();
        Band *title = page->addBand(Kind::ReportTitle);
        title->setHeight(30);
        auto *text = title->add<TextObject>(Kind::Text);
        text->setGeometry(0, 0, 300, 30);
        text->setText(QStringLiteral("Şükrü Çağlar"));
        ReportPreparation preparation(report);
        ASSERT_EQ(preparation.run(), PreparationOutcome::Finished);
        // The result is shared, so it stays valid after the preparation object is gone at the end
        // of SetUp.
        prepared = preparation.result();
    }
    void TearDown() override
    {
        // The tests' hooks capture local variables by reference. A hook left in place would reach
        // into a test that has ended.
        formKancalari().mailAlicilari = nullptr;
        qputenv("TMPDIR", oldTemp);
    }

    // The PDF files under the folder (the local server keeps its messages there too).
    QStringList filesIn(const QString &folder) const
    {
        QStringList out;
        // Hidden files and subfolders are searched too, so a PDF left in a temporary folder of its
        // own is also found.
        QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

    QTemporaryDir temp;
    QByteArray oldTemp;
    Report report;
    std::shared_ptr<const PreparedReport> prepared;
};

TEST_F(ReportMail, TheFormAsksAndThePdfArrivesAttachedAndIsRemoved)
{
    auto smtp = server();
    ASSERT_TRUE(smtp->error().isEmpty()) << smtp->error().toStdString();
    MailAlicilari shown;
    // Takes the place of the recipients form. It copies the entries as they were offered before it
    // fills them in, and its true stands for a confirmed form.
    formKancalari().mailAlicilari = [&](MailAlicilari &entries) {
        shown = entries;
        entries.kime = kAli;
        entries.cc = QStringLiteral("veli@example.com");
        entries.icerik = QStringLiteral("Liste ekte.");
        return true;
    };
    ReportMailExport mail;
    mail.subject = QStringLiteral("Günlük Konuk Listesi");   // as a design's SetMailExportInfo sets it
    ASSERT_TRUE(mail.send(*prepared));

    EXPECT_EQ(shown.kime, QString()) << "\".\" is no address";
    EXPECT_EQ(shown.konu, QStringLiteral("Günlük Konuk Listesi"));
    const QList<QJsonObject> got = smtp->messages(1);
    ASSERT_EQ(got.size(), 1);
    const QJsonObject &m = got.first();
    // The SMTP envelope lists the copy's receiver along with the main one, while the cc header
    // below names only the copy.
    EXPECT_EQ(strings(m[QStringLiteral("rcpt_tos")]), (QStringList{kAli, QStringLiteral("veli@example.com")}));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("veli@example.com"));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Günlük Konuk Listesi"));
    const QJsonArray parts = m[QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0][QStringLiteral("text")].toString().trimmed(), QStringLiteral("Liste ekte."));
    EXPECT_EQ(parts[1][QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
    // The attachment's name comes from the report's title without its slash, not from the subject
    // set above.
    EXPECT_EQ(parts[1][QStringLiteral("filename")].toString(), QStringLiteral("GelirGider Listesi.pdf"));
    EXPECT_TRUE(QByteArray::fromBase64(parts[1][QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
    EXPECT_TRUE(program.sink().entries().isEmpty());
    // The exported PDF must be gone from the temporary folder once the mail is sent.
    EXPECT_TRUE(filesIn(temp.path()).isEmpty()) << filesIn(temp.path()).join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportMail, ACancelledFormSendsNothing)
{
    auto smtp = server();
    // Returning false stands for a cancelled form: send() must then return false, and no PDF may
    // remain.
    formKancalari().mailAlicilari = [](MailAlicilari &) { return false; };
    ReportMailExport mail;
    EXPECT_FALSE(mail.send(*prepared));
    EXPECT_TRUE(smtp->messages(0).isEmpty());
    EXPECT_TRUE(filesIn(temp.path()).isEmpty());
}

TEST_F(ReportMail, AHostsDeliveryGetsTheExportsValuesAndAPdfThatStays)
{
    int asked = 0;
    // Counts its calls through the comma expression and would confirm the form. With showDialog
    // off the count must stay 0.
    formKancalari().mailAlicilari = [&](MailAlicilari &) { return ++asked, true; };
    ReportMailExport mail;
    mail.showDialog = false;
    mail.address = QStringLiteral("ali@example.com");
    mail.message = QStringLiteral("Ekte");
    MailDelivery handed;
    // An empty string returned from the delivery means success; other text is the reason it
    // failed.
    mail.delivery = [&](const MailDelivery &m) {
        handed = m;
        EXPECT_TRUE(QFile::exists(m.attachment));
        return QString();
    };
    ASSERT_TRUE(mail.send(*prepared));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(handed.to, QStringLiteral("ali@example.com"));
    EXPECT_EQ(handed.subject, QStringLiteral(".")) << "the host tells a value that is not set by its \".\"";
    EXPECT_EQ(handed.text, QStringLiteral("Ekte"));
    EXPECT_EQ(QFileInfo(handed.attachment).fileName(), QStringLiteral("GelirGider Listesi.pdf"));
    // The attachment lies in the folder for mail attachments and is still there after send()
    // returns, unlike the temporary PDF of the form's own mail.
    EXPECT_TRUE(handed.attachment.startsWith(MailEkiKlasoru()));
    EXPECT_TRUE(QFile::exists(handed.attachment)) << "the mail program reads it later";

    // A delivery that fails says why.
    mail.delivery = [](const MailDelivery &) { return QStringLiteral("Error sending mail (2)."); };
    // The same export is sent again with a delivery that fails. Its text must arrive unchanged as
    // the message of a ReportError, since a plain return would pass for sent.
    try {
        mail.send(*prepared);
        ADD_FAILURE() << "a failed delivery passed for sent";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error sending mail (2)."));
    }
}
