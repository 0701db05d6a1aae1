/*
 * Checks how a report's mail is put together and handed over. The first test passes export fields
 * and up to two small query results straight to RaporMailiniHazirla and compares the recipients,
 * subject and body that come back. The second goes through a TFFastReport3 host: a design is
 * prepared, its pages are mailed, and the arguments recorded for the mail program are read back.
 * In the export fields "." stands for a value that is not set.
 */
#include "HostFixture.h"

#include "engine/ReportObjects.h"
#include "hosts/RaporMaili.h"
#include "hosts/TFFastReport3.h"
#include "sdm/Settings.h"

using namespace report;

class RaporMailiTest : public HostTest {
protected:
    // Opens a query made of literals, so that a test decides which address columns exist and what
    // they hold. The caller owns the dataset and must keep it alive while raw pointers from get()
    // are in use.
    std::unique_ptr<DataSet> veri(const QString &select)
    {
        auto ds = std::make_unique<DataSet>();
        ds->setConnection(&p.db());
        ds->setCommandText(select);
        ds->Open();
        return ds;
    }
};

// Who gets a report's mail and under which subject.
TEST_F(RaporMailiTest, RecipientsAndSubject)
{
    AktifRaporAdi = QStringLiteral("FOLYO.FR3");
    p.fsdm().RaporuMaileEmailAt = QStringLiteral("muhasebe@example.com");
    // The three sources differ in EMAIL: a filled column, a column holding NULL, and no such
    // column. The empty EMAIL3 here adds no recipient below.
    const auto adresli = veri(QStringLiteral("SELECT 'misafir@example.com' AS EMAIL, 'ek@example.com' AS EMAIL2, '' AS EMAIL3"));
    const auto bosAdresli = veri(QStringLiteral("SELECT NULL AS EMAIL, 'iki@example.com' AS EMAIL3"));
    const auto adressiz = veri(QStringLiteral("SELECT 1 AS ID"));
    // In the third row frDB does have an EMAIL column, so its NULL becomes an empty first
    // recipient and frDB2's EMAIL is passed over; frDB's EMAIL3 and then frDB2's EMAIL2 follow.
    const struct {
        const char *fault;
        const char *to;
        DataSet *frDB;
        DataSet *frDB2;
        QStringList expected;
    } rows[] = {
        {"the export's recipient comes first", "ali@example.com", adresli.get(), nullptr,
         {QStringLiteral("ali@example.com"), QStringLiteral("ek@example.com")}},
        {"frDB's EMAIL without a recipient", ".", adresli.get(), bosAdresli.get(),
         {QStringLiteral("misafir@example.com"), QStringLiteral("ek@example.com"), QStringLiteral("iki@example.com")}},
        {"an empty EMAIL is still taken", ".", bosAdresli.get(), adresli.get(),
         {QString(), QStringLiteral("iki@example.com"), QStringLiteral("ek@example.com")}},
        {"frDB2's EMAIL when frDB has none", ".", adressiz.get(), adresli.get(),
         {QStringLiteral("misafir@example.com"), QStringLiteral("ek@example.com")}},
        {"the module's report address when neither has one", ".", adressiz.get(), nullptr,
         {QStringLiteral("muhasebe@example.com")}},
    };
    for (const auto &row : rows) {
        const RaporMaili mail = RaporMailiniHazirla({QString::fromUtf8(row.to), QStringLiteral("."), QStringLiteral(".")},
                                                    row.frDB, row.frDB2);
        EXPECT_EQ(mail.alicilar, row.expected) << row.fault;
        EXPECT_EQ(mail.konu, QStringLiteral("Corvana FOLYO.FR3 Çıktısı")) << row.fault;
        EXPECT_EQ(mail.govde, QString()) << row.fault;
    }
    p.fsdm().RaporuMaileEmailAt.clear();
    const auto ucuncu = veri(QStringLiteral("SELECT 'uc@example.com' AS EMAIL3"));
    EXPECT_EQ(RaporMailiniHazirla({}, adressiz.get(), ucuncu.get()).alicilar, QStringList{QStringLiteral("uc@example.com")})
        << "with no address anywhere only the extra addresses remain";

    EXPECT_EQ(RaporMailiniHazirla({QStringLiteral("."), QStringLiteral("Fatura"), QStringLiteral("Ekte")}, nullptr, nullptr).konu,
              QStringLiteral("Fatura"));
    // The setting stays for the rest of the test, which is why the last check gets this subject
    // without any export fields.
    ParamYaz(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"), QStringLiteral("Otelimizden"));
    EXPECT_EQ(RaporMailiniHazirla({QStringLiteral("."), QStringLiteral("Fatura"), QStringLiteral("Ekte")}, nullptr, nullptr).konu,
              QStringLiteral("Otelimizden")) << "the standard subject wins even over the design's";
    EXPECT_EQ(RaporMailiniHazirla({}, nullptr, nullptr).konu, QStringLiteral("Otelimizden"));
}

// A report's mail goes to the user's mail program with what the design set, after which
// the export is unset again; a refused mail says so.
TEST_F(RaporMailiTest, TheReportGoesToTheMailProgram)
{
    const QString out = mailProgrami();

    TFFastReport3 host;
    host.setDataSet(1, stok.get());
    // The bracketed call is evaluated while the pages are prepared, so the export's fields can be
    // checked only after prepare().
    host.fr().find<TextObject>(QStringLiteral("Memo1"))->setText(
        QStringLiteral("[SetMailExportInfo('veli@example.com', 'Fatura', 'Ekte bulabilirsiniz', 'Otel')]Fatura"));
    auto pages = host.prepare();
    ASSERT_TRUE(pages);
    EXPECT_EQ(host.frxMailExport1().address, QStringLiteral("veli@example.com"));
    host.mail(*pages);
    const QStringList args = ArgumentRecorderOku(out);
    // The indexes below need all eight arguments: five for encoding, subject and body, two for the
    // attachment, and the recipient last.
    ASSERT_EQ(args.size(), 8) << args.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(args.mid(0, 5), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Fatura"),
                                           QStringLiteral("--body"), QStringLiteral("Ekte bulabilirsiniz")}));
    EXPECT_EQ(args[5], QStringLiteral("--attach"));
    QFile pdf(args[6]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_EQ(args[7], QStringLiteral("veli@example.com"));
    EXPECT_EQ(host.frxMailExport1().address, QStringLiteral(".")) << "the export is unset after the mail";
    EXPECT_EQ(host.frxMailExport1().subject, QStringLiteral("."));
    EXPECT_EQ(host.frxMailExport1().message, QStringLiteral("."));
    EXPECT_TRUE(p.sink().messages().isEmpty());

    // From here the mail program reports 3, the number expected in the message at the end.
    mailProgrami(3);
    host.fr().find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("Liste"));
    // The recipient is read from a row of stok, so the dataset is put on the row with the expected
    // address first.
    ASSERT_TRUE(stok->Locate(QStringLiteral("ID"), 1));
    pages = host.prepare();
    ASSERT_TRUE(pages);
    host.mail(*pages);
    EXPECT_EQ(ArgumentRecorderOku(out).mid(7), QStringList{QStringLiteral("cay@example.com")}) << "frDB's EMAIL";
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Error sending mail (3).")});
}
